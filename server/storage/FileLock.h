#pragma once
// An exclusive advisory lock (flock) on a file, held for the object's life, so that a second
// server process over the same SQLite file is refused at start instead of serving totals the
// first one no longer agrees with. flock locks are separate from the POSIX record locks that
// SQLite takes on the same file; the descriptor must outlive every SQLite connection to the
// file, since closing any descriptor of a file drops the process's POSIX locks on it.
#include <string>

class FileLock
{
  public:
    FileLock() = default;
    // Locks path (created when missing); throws StorageError when another process holds it.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_ = -1;
};
