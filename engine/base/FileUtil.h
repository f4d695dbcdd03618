#pragma once
// Files as the game sees them: read-only resources found along a search path (the build's
// generated res/ folder first), and one writable directory for the save file and logs.
//
// Reads never fail loudly: a missing file reads as empty. Writes go through writeFileAtomic,
// which writes a temporary file beside the target, flushes and fsyncs it, then renames it over
// the target, so a crash or a full disk leaves either the old file or the new one, never half.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FileUtil
{
public:
    static FileUtil& getInstance();

    // Folders searched, in order, for relative resource names.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of a resource: absolute names as they are, relative names in the first search
    // folder that holds them; the name itself when none does.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // The whole file, or an empty result when it is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;

    // What reading a file found. A file that exists but cannot be read (no permission, an I/O
    // error, a folder in its place) is not a missing file: callers that would start afresh on
    // a missing file must not do so on an unreadable one.
    enum class ReadStatus { Ok, Missing, Unreadable };
    // Reads the whole file at path (no search path) into out; out is empty unless Ok.
    ReadStatus readFile(const std::string& path, std::string& out) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // The writable directory, always ending with "/". Defaults to $SABLECREST_DATA_DIR, else
    // $XDG_DATA_HOME/sablecrest/, else ~/.local/share/sablecrest/; created on first use.
    // Without HOME the home folder is the account's own (from the password database); only
    // when that is missing too it is ./sablecrest-data/, which is said on stderr.
    std::string getWritablePath();
    // That rule over the values of SABLECREST_DATA_DIR, XDG_DATA_HOME, HOME and the account's
    // home folder (empty: not set).
    static constexpr const char* kLastResortWritablePath = "./sablecrest-data/";
    static std::string defaultWritablePathFrom(const std::string& dataDir,
                                               const std::string& xdgDataHome,
                                               const std::string& home,
                                               const std::string& accountHome);
    void setWritablePath(const std::string& path);

    // "" when a file can be made in dir (it is created first when missing), else why not:
    // "Permission denied", "Not a directory". Tried with a real file, as permissions alone do
    // not tell (root, read-only mounts, /proc).
    static std::string folderWriteProblem(const std::string& dir);

    // Replaces path with data atomically. False (old file untouched) when any step fails.
    bool writeFileAtomic(const std::string& path, const std::string& data);
    // Like writeFileAtomic, and the file that was at path (if any) becomes previous. Once the
    // new file is complete and synced, previous is made a second name of the old file (a hard
    // link, else a copy) and the new file is renamed over path: path names a whole file at
    // every instant, so a kill at any step leaves the old save or the new one under path.
    bool writeFileKeepingPrevious(const std::string& path, const std::string& previous,
                                  const std::string& data);
    // Renames path to path + "." + tag, or with a counter when that name is taken; the new
    // name, or "" when there was nothing to move or the rename failed.
    std::string moveAside(const std::string& path, const std::string& tag);

    // Test seam: called after the temporary file is complete and before the rename; returning
    // false aborts the write as a crash at that moment would.
    void setBeforeRenameHook(std::function<bool()> hook) { beforeRename_ = std::move(hook); }
    // Test seam: the steps of writeFileKeepingPrevious, each reported as it is reached, so a
    // test can end the process there as a kill would.
    enum class WriteStep {
        Start,            // nothing written yet
        TemporaryWritten, // path + ".tmp" complete and synced
        PreviousLinked,   // previous + ".new" names the old file
        PreviousKept,     // previous names the old file
        Replaced,         // path names the new file; the folder is not synced yet
    };
    void setStepHook(std::function<void(WriteStep)> hook) { stepHook_ = std::move(hook); }

private:
    FileUtil();
    // Writes and syncs path + ".tmp"; its name, or "" (nothing left behind) on failure.
    std::string writeSyncedTemporary(const std::string& path, const std::string& data);
    bool copyToPrevious(const std::string& path, const std::string& previous);
    void step(WriteStep reached) const;

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::function<bool()> beforeRename_;
    std::function<void(WriteStep)> stepHook_;
};
