/*
 * Moves the player state between GameDataPool and an encoded file, with a previous save beside it.
 * Loading reads, decodes and parses in turn, each stage with its own failure code, and the pool is
 * changed only after all of them succeed. That success also sets dataLoaded_, without which save
 * refuses to write, so a failed load cannot lead to a blank state being written over the player's
 * file.
 */
#include "game/app/SaveStore.h"

#include "engine/base/FileUtil.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "game/ui/DialogPresenter.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

SaveStore::SaveStore(std::function<int64_t()> now) : now_(std::move(now))
{
    // The key is looked up at each call, not captured here, so the store can be built before the
    // settings are ready.
    codec_.encode = [](const std::string& plain) {
        return DataEncryption::encryptWithBase64(plain, AppSettings::getInstance().saveKey());
    };
    codec_.decode = [](const std::string& text) {
        return DataEncryption::decryptWithBase64(text, AppSettings::getInstance().saveKey());
    };
}

std::string SaveStore::saveFilePath() const
{
    return FileUtil::getInstance().getWritablePath() + "data";
}

std::string SaveStore::previousSaveFilePath() const
{
    return saveFilePath() + ".prev";
}

// An empty result means no problem was found. A save file that does not exist yet is no problem,
// but something else under its name is.
std::string SaveStore::saveLocationProblem() const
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

int SaveStore::load()
{
    adoptFinishedTemporary();
    return loadFile(saveFilePath());
}

// Recovers a write that was finished but not yet renamed. It acts only when nothing stands at the
// save path, so it cannot replace an existing save.
void SaveStore::adoptFinishedTemporary()
{
    namespace fs = std::filesystem;
    const std::string path = saveFilePath();
    const std::string temporary = path + ".tmp";
    std::error_code error;
    // symlink_status does not follow links, so even a link whose target is gone counts as
    // something in the way.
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
    // Decoding and parsing prove that the file is whole before the rename makes it the save.
    DataModelPtr document = DataModel::createWithJson(decodeSaveText(text));
    if (!document || document->count() == 0) {
        return; // cut short by the kill: the previous save is the one to restore
    }
    if (std::rename(temporary.c_str(), path.c_str()) == 0) {
        std::fprintf(stderr, "sablecrest: the last save was complete in %s; it is the save now\n",
                     temporary.c_str());
    }
}

int SaveStore::loadPrevious()
{
    int code = loadFile(previousSaveFilePath());
    // The current file is moved only once the previous one has loaded. A failure leaves both where
    // they are, for another attempt or for moveSavesAside.
    if (code == kLoadOk) {
        FileUtil::getInstance().moveAside(saveFilePath(), "broken-" + timeTag());
    }
    return code;
}

int SaveStore::loadFile(const std::string& path)
{
    std::string text;
    FileUtil::ReadStatus status = FileUtil::getInstance().readFile(path, text);
    if (status == FileUtil::ReadStatus::Unreadable) {
        return kLoadUnreadable;
    }
    // This code means only that no text was read, so an empty file gets it too. A caller that must
    // tell empty from absent has to ask the file system.
    if (text.empty()) {
        return kLoadNoFile;
    }
    std::string plain = decodeSaveText(text);
    if (plain.empty()) {
        return kLoadUndecodable;
    }
    return loadDocument(plain);
}

std::string SaveStore::decodeSaveText(const std::string& fileText) const
{
    // A missing decoder gives empty text as well, which loadFile reports as undecodable.
    return codec_.decode && !fileText.empty() ? codec_.decode(fileText) : std::string();
}

int SaveStore::loadDocument(const std::string& json)
{
    if (json.empty()) {
        return kLoadNoFile;
    }
    DataModelPtr document = DataModel::createWithJson(json);
    // Valid JSON with no entries is refused too, so an empty document cannot replace the state in
    // the pool.
    if (!document || document->count() == 0) {
        return kLoadNotADocument;
    }
    GameDataPool::getInstance().copyData(*document);
    dataLoaded_ = true;
    return kLoadOk;
}

std::vector<std::string> SaveStore::moveSavesAside()
{
    std::vector<std::string> moved;
    // Taken once, so both files carry the same time and can be recognised as a pair.
    const std::string tag = "broken-" + timeTag();
    for (const std::string& path : {saveFilePath(), previousSaveFilePath()}) {
        std::string target = FileUtil::getInstance().moveAside(path, tag);
        // Only moves that gave a new name are listed; a shorter list does not say which file
        // stayed.
        if (!target.empty()) {
            moved.push_back(target);
        }
    }
    return moved;
}

std::string SaveStore::timeTag() const
{
    std::time_t seconds = static_cast<std::time_t>(now_ ? now_() : std::time(nullptr));
    std::tm local{};
    localtime_r(&seconds, &local);
    // The tag takes 15 characters and a terminator, well within the buffer.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

bool SaveStore::save()
{
    // A sink receives the plain serialized state and replaces both encoding and file; its result
    // is returned as the save's own.
    if (dataLoaded_ && sink_) {
        return sink_(GameDataPool::getInstance().serializeForSave());
    }
    if (!dataLoaded_ || !codec_.encode) {
        return false;
    }
    std::string text = codec_.encode(GameDataPool::getInstance().serializeForSave());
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
    if (!failureShown_ && dialogs_) {
        // Set before the dialog opens and not cleared here, so later failures are reported on
        // stderr alone.
        failureShown_ = true;
        dialogs_->showOkDialog(nullptr, GameContext::getInstance().getLanguage("DL_SAVE_FAILED"),
                               [] {});
    }
    return false;
}
