#pragma once
// The save file: "<writable dir>data", Base64 of the AES-enciphered compact JSON of the player
// state (GameDataPool). It is written atomically (a file beside it, flushed and synced, renamed
// over the old one), so an interrupted write leaves the previous save intact, and never while
// no save was loaded or set up, so a save that failed to load is never overwritten.
//
// Beside "data" lies "data.prev", the save written before it: each save rotates the file it
// replaces there, and only once the new file is complete and synced. When "data" cannot be read
// or decoded the loading screen adopts "data.prev"; files that fail are moved aside
// (".broken-<time>"), never deleted.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DialogPresenter;

class SaveStore
{
  public:
    // load results.
    static constexpr int kLoadOk = 0;
    static constexpr int kLoadNoFile = 1;
    static constexpr int kLoadUndecodable = 2;
    static constexpr int kLoadNotADocument = 3;
    static constexpr int kLoadUnreadable = 4;

    // The cipher of the save file: plain JSON to file text and back ("" when it fails).
    struct Codec
    {
        std::function<std::string(const std::string& plain)> encode;
        std::function<std::string(const std::string& text)> decode;
    };
    // When set, save hands the save document's JSON text (transient keys left out) to the sink
    // instead of writing the save file, and succeeds when the sink does.
    using Sink = std::function<bool(const std::string& json)>;

    // now: seconds since the epoch (names the files moved aside). The codec is AES-128-ECB
    // under the save key, in Base64, until another is set.
    explicit SaveStore(std::function<int64_t()> now);

    void setCodec(Codec codec) { codec_ = std::move(codec); }
    void setSink(Sink sink) { sink_ = std::move(sink); }
    // The failed-save notice ("DL_SAVE_FAILED") opens here; none when null.
    void setDialogPresenter(DialogPresenter* dialogs) { dialogs_ = dialogs; }

    std::string saveFilePath() const;
    std::string previousSaveFilePath() const;
    // "" when the save file can be written where it lives, else one line saying why not (the
    // data directory cannot be written, the save path is a folder).
    std::string saveLocationProblem() const;
    // 0 adopted, 1 no file or empty, 2 decodes to nothing, 3 not a JSON object with a key,
    // 4 the file exists but cannot be read (permissions, an I/O error, a folder in its place).
    // When "data" is missing but a complete, decodable "data.tmp" newer than "data.prev" is
    // there (a write killed before its last rename), that file becomes "data" first.
    int load();
    // Loads "data.prev" the same way (same codes). On success the damaged "data" is moved
    // aside so the next save does not rotate it over the good previous one.
    int loadPrevious();
    // The save document's JSON text inside a save file's text; "" when it does not decode.
    std::string decodeSaveText(const std::string& fileText) const;
    // Adopts a save document given as JSON text, touching no file: 0 adopted, 1 empty text,
    // 3 not a JSON object with a key (the load codes).
    int loadDocument(const std::string& json);
    // Moves both save files aside (named with the time); the paths they were moved to.
    std::vector<std::string> moveSavesAside();
    // Writes the save file when data is loaded. False when nothing was written: not loaded,
    // no cipher, or the write failed (the old file is then untouched and the state stays in
    // memory). A failed write is reported on stderr every time and to the player in a dialog
    // once per store; the next save tries again.
    bool save();
    bool isDataLoaded() const { return dataLoaded_; }
    // A new game was set up in the player state: it may be saved from now on.
    void setDataLoaded() { dataLoaded_ = true; }

  private:
    int loadFile(const std::string& path);
    void adoptFinishedTemporary();
    std::string timeTag() const;

    std::function<int64_t()> now_;
    Codec codec_;
    Sink sink_;
    DialogPresenter* dialogs_ = nullptr;
    bool dataLoaded_ = false;
    bool failureShown_ = false;
};
