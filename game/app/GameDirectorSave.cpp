// The director's save file: loading it, the previous good save beside it, and writing it.
#include "engine/base/FileUtil.h"
#include "game/app/GameDirector.h"
#include "game/state/GameDataPool.h"
#include "game/ui/DialogPresenter.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

std::string GameDirector::saveFilePath() const
{
    return FileUtil::getInstance().getWritablePath() + "data";
}

std::string GameDirector::previousSaveFilePath() const
{
    return saveFilePath() + ".prev";
}

// Returns "" when no problem is found, otherwise a message naming the path. A save file that does
// not exist yet is fine; something else under its name, such as a folder, is not.
std::string GameDirector::saveLocationProblem() const
{
    std::string dir = FileUtil::getInstance().getWritablePath();
    if (std::string problem = FileUtil::folderWriteProblem(dir); !problem.empty()) {
        return "cannot write to the data directory " + dir + ": " + problem;
    }
    std::string path = saveFilePath();
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        return "the save file " + path + " is not a file (a folder?); move it away";
    }
    return "";
}

int GameDirector::loadData()
{
    adoptFinishedTemporary();
    return loadSaveFile(saveFilePath());
}

// Recovers a write that finished its temporary file but never gave it the save's name. It runs
// before loadSaveFile, which would otherwise report no save. The temporary is adopted only if
// nothing is at the save path, it is not older than the previous save, and it decodes to a
// non-empty document.
void GameDirector::adoptFinishedTemporary()
{
    namespace fs = std::filesystem;
    const std::string path = saveFilePath();
    const std::string temporary = path + ".tmp";
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as present and is not
    // replaced by the rename.
    if (fs::exists(fs::symlink_status(path, error)) || !fs::is_regular_file(temporary, error)) {
        return;
    }
    // Older than the previous save, it is a leftover of some earlier write, not the last one.
    const std::string previous = previousSaveFilePath();
    if (fs::exists(previous, error) &&
        fs::last_write_time(temporary, error) < fs::last_write_time(previous, error)) {
        return;
    }
    std::string text;
    if (FileUtil::getInstance().readFile(temporary, text) != FileUtil::ReadStatus::Ok) {
        return;
    }
    DataModelPtr document = DataModel::createWithJson(decodeSaveText(text));
    if (!document || document->count() == 0) {
        return; // cut short by the kill: the previous save is the one to restore
    }
    if (std::rename(temporary.c_str(), path.c_str()) == 0) {
        std::fprintf(stderr, "sablecrest: the last save was complete in %s; it is the save now\n",
                     temporary.c_str());
    }
}

// The main file is moved away only after the previous save has loaded, so a failed attempt leaves
// it where it was.
int GameDirector::loadPreviousData()
{
    int code = loadSaveFile(previousSaveFilePath());
    if (code == kLoadOk) {
        FileUtil::getInstance().moveAside(saveFilePath(), "broken-" + timeTag());
    }
    return code;
}

// Keeps the causes of failure apart in the returned code. Empty text counts as no save, while text
// that decodes to nothing is undecodable, which is also the result when no decode function is set.
int GameDirector::loadSaveFile(const std::string& path)
{
    std::string text;
    FileUtil::ReadStatus status = FileUtil::getInstance().readFile(path, text);
    if (status == FileUtil::ReadStatus::Unreadable) {
        return kLoadUnreadable;
    }
    if (text.empty()) {
        return kLoadNoFile;
    }
    std::string plain = decodeSaveText(text);
    if (plain.empty()) {
        return kLoadUndecodable;
    }
    return loadSaveDocument(plain);
}

std::string GameDirector::decodeSaveText(const std::string& fileText) const
{
    return saveCodec_.decode && !fileText.empty() ? saveCodec_.decode(fileText) : std::string();
}

// Checks the parsed document before touching any state, so a bad one leaves the pool and
// dataLoaded_ as they were. Because saveData refuses to write until dataLoaded_ is set, a failed
// load does not by itself open the way to overwriting the file.
int GameDirector::loadSaveDocument(const std::string& json)
{
    if (json.empty()) {
        return kLoadNoFile;
    }
    DataModelPtr document = DataModel::createWithJson(json);
    if (!document || document->count() == 0) {
        return kLoadNotADocument;
    }
    GameDataPool::getInstance().copyData(*document);
    dataLoaded_ = true;
    return kLoadOk;
}

// Returns the new paths of the files that were moved. The tag is computed once, so both files of a
// pair carry the same time.
std::vector<std::string> GameDirector::moveSavesAside()
{
    std::vector<std::string> moved;
    const std::string tag = "broken-" + timeTag();
    for (const std::string& path : {saveFilePath(), previousSaveFilePath()}) {
        std::string target = FileUtil::getInstance().moveAside(path, tag);
        if (!target.empty()) {
            moved.push_back(target);
        }
    }
    return moved;
}

std::string GameDirector::timeTag() const
{
    std::time_t seconds = static_cast<std::time_t>(now());
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// A saveSink_ receives the plain serialized state and takes the place of both the codec and the
// disk write. Without one, the text is encoded and written to the save file.
bool GameDirector::saveData()
{
    if (dataLoaded_ && saveSink_) {
        return saveSink_(GameDataPool::getInstance().serializeForSave());
    }
    if (!dataLoaded_ || !saveCodec_.encode) {
        return false;
    }
    std::string text = saveCodec_.encode(GameDataPool::getInstance().serializeForSave());
    if (text.empty()) {
        // An empty file would read as "no save" and start a new game over the player's.
        return false;
    }
    if (FileUtil::getInstance().writeFileKeepingPrevious(saveFilePath(), previousSaveFilePath(),
                                                         text)) {
        return true;
    }
    // The disk may be full or the folder gone: the player must hear of it once, and the game
    // goes on with its state in memory until a later save succeeds.
    std::fprintf(stderr,
                 "sablecrest: could not write the save file %s; progress is kept in "
                 "memory and saved again at the next chance\n",
                 saveFilePath().c_str());
    // The flag is set only when a dialog can be shown, so a failure while dialogs_ is null does
    // not use up the single notice.
    if (!saveFailureShown_ && dialogs_) {
        saveFailureShown_ = true;
        dialogs_->showOkDialog(nullptr, getLanguage("DL_SAVE_FAILED"), [] {});
    }
    return false;
}
