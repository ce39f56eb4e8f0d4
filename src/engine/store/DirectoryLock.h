#pragma once
// An advisory lock on a file, held for as long as this object lives. The kernel drops it when
// the process dies, so a killed game never leaves its folder locked.

#include <filesystem>

class DirectoryLock {
public:
    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    /// Takes the lock on `file` (created when missing). Returns 0, EWOULDBLOCK when someone else
    /// holds it, or the errno of what failed.
    int acquire(const std::filesystem::path& file);
    void release();

private:
    int fd_ = -1;
};
