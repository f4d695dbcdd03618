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
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    // "" when a file can be made in dir (it is created first when missing), else why not:
    // "Permission denied", "Not a directory". Tried with a real file, as permissions alone do
    // not tell (root, read-only mounts, /proc).
    static std::string folderWriteProblem(const std::string& dir);

    // Replaces path with data atomically. False (old file untouched) when any step fails.
    bool writeFileAtomic(const std::string& path, const std::string& data);
    // Like writeFileAtomic, and the file that was at path (if any) becomes previous. The old
    // file is rotated only after the new one is complete and synced; a crash between the two
    // renames leaves previous and the synced temporary file, never a half-written file.
    bool writeFileKeepingPrevious(const std::string& path, const std::string& previous,
                                  const std::string& data);
    // Renames path to path + "." + tag, or with a counter when that name is taken; the new
    // name, or "" when there was nothing to move or the rename failed.
    std::string moveAside(const std::string& path, const std::string& tag);

    // Test seam: called after the temporary file is complete and before the rename; returning
    // false aborts the write as a crash at that moment would.
    void setBeforeRenameHook(std::function<bool()> hook) { beforeRename_ = std::move(hook); }

private:
    FileUtil();
    // Writes and syncs path + ".tmp"; its name, or "" (nothing left behind) on failure.
    std::string writeSyncedTemporary(const std::string& path, const std::string& data);

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::function<bool()> beforeRename_;
};
