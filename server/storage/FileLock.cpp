/*
 * Opens a file, creating it if needed, and takes a non-blocking exclusive flock that lasts until
 * the descriptor is closed.
 */
#include "server/storage/FileLock.h"

#include "server/storage/Storage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock(const std::string& path)
{
    // O_CLOEXEC keeps a program started from this process from inheriting the descriptor and with
    // it the lock.
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw StorageError("cannot open " + path + ": " + std::strerror(errno));
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close() may change errno.
        int error = errno;
        close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            throw StorageError(path + " is in use by another sablecrest-server process: one "
                                      "SQLite file is served by one process (PostgreSQL serves "
                                      "many)");
        }
        throw StorageError("cannot lock " + path + ": " + std::strerror(error));
    }
}

FileLock::~FileLock()
{
    if (fd_ >= 0) {
        close(fd_);
    }
}
