/*
 * Finds read-only resources along an ordered list of folders, chooses the writable folder, and
 * replaces files so that a reader sees the old or the new content whole. The resource readers
 * resolve a name through the search list, while readFile and the writers take their path as given.
 * Both writers put the data in a synced temporary file, rename it over the target and then sync
 * the folder. The shared instance holds the search list, the writable path once chosen, and two
 * hooks that let tests interrupt a write.
 */
#include "engine/base/FileUtil.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string path)
{
    // An empty path stays empty: a slash would turn "the current folder" into the root folder.
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// The home folder of the account running the game, from the password database.
std::string accountHome()
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A user without an entry gives a return value of 0 with found left null, so both are tested.
    // The strings of entry live in buffer, and the returned std::string copies the folder name
    // before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return "";
    }
    return found->pw_dir;
}

std::string defaultWritablePath()
{
    auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    // An empty HOME counts as unset, and the password database is asked only in that case.
    std::string home = env("HOME");
    std::string path = FileUtil::defaultWritablePathFrom(
        env("SABLECREST_DATA_DIR"), env("XDG_DATA_HOME"), home,
        home.empty() ? accountHome() : std::string());
    if (path == FileUtil::kLastResortWritablePath) {
        std::fprintf(stderr,
                     "%s: HOME is not set and the account has no home folder; the save goes to "
                     "%s in the current folder (--data-dir or SABLECREST_DATA_DIR choose one)\n",
                     program_invocation_short_name, path.c_str());
    }
    return path;
}

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    // write may take less than it was given: of 10 bytes it may take 4, and the next round then
    // offers the 6 from offset 4. A signal that interrupts the call costs only a retry.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

FileUtil& FileUtil::getInstance()
{
    static FileUtil instance;
    return instance;
}

FileUtil::FileUtil()
{
    // This folder is first in the list until setSearchPaths, which drops it; addSearchPath keeps
    // it and appends.
    if (const char* res = std::getenv("SABLECREST_RES_DIR"); res && *res) {
        searchPaths_.push_back(withSlash(res));
    }
}

void FileUtil::setSearchPaths(std::vector<std::string> paths)
{
    searchPaths_.clear();
    for (auto& path : paths) {
        searchPaths_.push_back(withSlash(std::move(path)));
    }
}

void FileUtil::addSearchPath(const std::string& path)
{
    searchPaths_.push_back(withSlash(path));
}

std::string FileUtil::fullPathForFilename(const std::string& name) const
{
    if (name.empty() || name.front() == '/') {
        return name;
    }
    std::error_code error;
    for (const auto& folder : searchPaths_) {
        std::string candidate = folder + name;
        // The error_code form doesn't throw, so a folder that cannot be looked into counts as not
        // holding the file. A directory of the same name is passed over as well.
        if (fs::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    // A bare name is then taken from the current folder, so isFileExist can still find it there.
    return name;
}

bool FileUtil::isFileExist(const std::string& name) const
{
    std::error_code error;
    return !name.empty() && fs::is_regular_file(fullPathForFilename(name), error);
}

std::string FileUtil::getStringFromFile(const std::string& name) const
{
    if (name.empty()) {
        return {};
    }
    std::string path = fullPathForFilename(name);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return {}; // a folder opens as a stream that throws on the first read
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    try {
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

std::vector<uint8_t> FileUtil::getDataFromFile(const std::string& name) const
{
    std::string text = getStringFromFile(name);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileUtil::defaultWritablePathFrom(const std::string& dataDir,
                                              const std::string& xdgDataHome,
                                              const std::string& home,
                                              const std::string& accountHome)
{
    // The first value set wins, and only this one is used without a subfolder: "/srv/x" gives
    // "/srv/x/" here, but "/srv/x/sablecrest/" as xdgDataHome and
    // "/srv/x/.local/share/sablecrest/" as home.
    if (!dataDir.empty()) {
        return withSlash(dataDir);
    }
    if (!xdgDataHome.empty()) {
        return withSlash(xdgDataHome) + "sablecrest/";
    }
    for (const std::string& folder : {home, accountHome}) {
        if (!folder.empty()) {
            return withSlash(folder) + ".local/share/sablecrest/";
        }
    }
    return kLastResortWritablePath;
}

std::string FileUtil::getWritablePath()
{
    // The choice is made once and later changes to the environment have no effect, unless
    // setWritablePath("") empties it again.
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
    }
    std::error_code error;
    // Repeated on each call, so a folder deleted meanwhile comes back. A failure isn't reported
    // here; it shows when a file is written.
    fs::create_directories(writablePath_, error);
    return writablePath_;
}

void FileUtil::setWritablePath(const std::string& path)
{
    writablePath_ = withSlash(path);
}

std::string FileUtil::folderWriteProblem(const std::string& dir)
{
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        return error.message();
    }
    if (!fs::is_directory(dir, error)) {
        return "not a folder";
    }
    std::string probe = withSlash(dir) + ".write-check-XXXXXX";
    // mkstemp fills in the X's within probe itself, so the name removed below is the one really
    // made, and no existing file is touched.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

FileUtil::ReadStatus FileUtil::readFile(const std::string& path, std::string& out) const
{
    out.clear();
    struct stat info{};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a parent in the path is a plain file, so nothing can exist under that
        // name: it counts as missing.
        return (errno == ENOENT || errno == ENOTDIR || path.empty()) ? ReadStatus::Missing
                                                                     : ReadStatus::Unreadable;
    }
    // Tested before open, because opening a named pipe for reading would wait until someone writes
    // to it.
    if (!S_ISREG(info.st_mode)) {
        return ReadStatus::Unreadable;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The file may have gone since stat looked at it, which is still a missing file.
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            // Drops the part read so far, so a caller can't take half a file for a whole one.
            out.clear();
            return ReadStatus::Unreadable;
        }
        if (n == 0) {
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

namespace {

// Makes the renames in path's folder durable. In a browser the folder is in memory and the page
// copies it to IndexedDB in one transaction, so a tab closed meanwhile keeps the state before.
void syncFolderOf(const std::string& path)
{
#if defined(__EMSCRIPTEN__)
    EM_ASM({
        if (Module.persistWritableFolder) {
            Module.persistWritableFolder();
        }
    });
#endif
    // A bare "save.dat" has an empty parent, which stands for the current folder. The rename has
    // already happened, so a failed sync isn't reported.
    std::string folder = fs::path(path).parent_path().string();
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

std::string FileUtil::writeSyncedTemporary(const std::string& path, const std::string& data)
{
    std::string temporary = path + ".tmp";
    // The temporary sits beside the target because rename cannot cross file systems. O_TRUNC
    // clears what a killed run may have left under the same name.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {};
    }
    // Synced before any rename; otherwise a power cut could leave the final name on a file whose
    // data never reached the disk.
    bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    // close comes first in the condition so that it runs after a failed write too, and its own
    // error also counts as a failure.
    written = (::close(fd) == 0) && written;
    if (!written || (beforeRename_ && !beforeRename_())) {
        ::unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

bool FileUtil::writeFileAtomic(const std::string& path, const std::string& data)
{
    std::string temporary = writeSyncedTemporary(path, data);
    if (temporary.empty()) {
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool FileUtil::writeFileKeepingPrevious(const std::string& path, const std::string& previous,
                                        const std::string& data)
{
    step(WriteStep::Start);
    // The new data is written first, so a full disk is noticed while path and previous are both
    // untouched. With A at path, Z at previous and B as data: the temporary holds B, previous
    // becomes A, then path becomes B, while previous goes on naming A.
    std::string temporary = writeSyncedTemporary(path, data);
    if (temporary.empty()) {
        return false;
    }
    step(WriteStep::TemporaryWritten);
    std::error_code error;
    // On a first save there is nothing to keep, and an existing previous stays as it is. When the
    // old file can't be kept, the write stops rather than replace it.
    if (fs::is_regular_file(path, error) && !copyToPrevious(path, previous)) {
        ::unlink(temporary.c_str());
        return false;
    }
    step(WriteStep::PreviousKept);
    // path is replaced in one step, so it names a complete save at every instant.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    step(WriteStep::Replaced);
    syncFolderOf(path);
    return true;
}

// previous becomes a second name of the file at path (a copy where the file system has no
// hard links), made under a temporary name first so that previous too is whole at every instant.
bool FileUtil::copyToPrevious(const std::string& path, const std::string& previous)
{
    // link fails when its target exists, so a ".new" left by an interrupted run has to go first.
    // One can also remain when previous already names the same file, as rename then does nothing
    // and reports success.
    std::string fresh = previous + ".new";
    ::unlink(fresh.c_str());
    if (::link(path.c_str(), fresh.c_str()) != 0) {
        std::string bytes;
        if (readFile(path, bytes) != ReadStatus::Ok) {
            return false;
        }
        int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool copied = fd >= 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
        // Closes the file if it was opened, even after a failed write, and keeps the earlier
        // result.
        copied = (fd >= 0 && ::close(fd) == 0) && copied;
        if (!copied) {
            ::unlink(fresh.c_str());
            return false;
        }
    }
    step(WriteStep::PreviousLinked);
    if (::rename(fresh.c_str(), previous.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

void FileUtil::step(WriteStep reached) const
{
    if (stepHook_) {
        stepHook_(reached);
    }
}

std::string FileUtil::moveAside(const std::string& path, const std::string& tag)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and is moved.
    if (!fs::exists(fs::symlink_status(path, error))) {
        return {};
    }
    std::string target = path + "." + tag;
    // For "save.dat" and tag "bad" the names tried are "save.dat.bad", "save.dat.bad-2",
    // "save.dat.bad-3" and so on, with 999 as the highest number.
    for (int n = 2; fs::exists(fs::symlink_status(target, error)) && n < 1000; ++n) {
        target = path + "." + tag + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        return {};
    }
    syncFolderOf(target);
    return target;
}
