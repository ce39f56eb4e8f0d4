/*
 * Turns a Recording into a file and back. Writing makes the folder, encodes the run, fills a
 * temporary file next to the target and renames it into place once the bytes are flushed and
 * closed; a failure before that leaves the target as it was. Reading checks the open file, loads
 * it whole and hands the bytes to decodeRecording.
 */
#include "replay/RecordingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr off_t kMaxFileBytes = 256 << 20;  ///< far beyond an hour's run; larger is not ours

// Reads errno, so call it before another system call, such as close, can overwrite the value.
std::string systemError(const std::filesystem::path& file, const char* what) {
    return file.string() + ": " + what + " (" + std::strerror(errno) + ")";
}

// write may take fewer bytes than asked, so each pass continues from `done`. An interrupted call
// is retried, and a result of 0 counts as failure, which keeps the loop from spinning forever.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::filesystem::path runsFolder(const std::filesystem::path& dataDir) { return dataDir / "runs"; }

std::filesystem::path runFilePath(const std::filesystem::path& dataDir, int level, int vehicle, const char* kind) {
    return runsFolder(dataDir) /
           ("Level" + std::to_string(level) + "-vehicle" + std::to_string(vehicle) + "-" + kind + ".run");
}

bool writeRecordingFile(const std::filesystem::path& file, const Recording& recording, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = file.parent_path().string() + ": cannot create the folder (" + ec.message() + ")";
        return false;
    }
    const std::string bytes = encodeRecording(recording);
    // The temporary stays in the target's folder because rename cannot move a file across file
    // systems.
    std::filesystem::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError(temp, "cannot write");
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = systemError(temp, "cannot write");
    // close can still report a write error, so it is checked before the rename. The `ok` test
    // keeps an earlier error's message.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = systemError(temp, "cannot write");
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = systemError(file, "cannot replace");
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool readRecordingFile(const std::filesystem::path& file, Recording& out, std::string& error) {
    // Only a regular file of a sane size is read, so a FIFO or a device cannot hang the game.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = systemError(file, "cannot read");
        return false;
    }
    struct stat info {};
    // The check uses the open descriptor, not the path, so it describes the very file that is read
    // below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes) {
        ::close(fd);
        error = file.string() + ": not a recorded run (not a regular file of a run's size)";
        return false;
    }
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Reached when a read fails or the file shrank after its size was taken.
    if (done != bytes.size()) {
        error = file.string() + ": cannot read (cut short while reading)";
        return false;
    }
    std::string problem;
    if (!decodeRecording(bytes, out, problem)) {
        error = file.string() + ": " + problem;
        return false;
    }
    return true;
}
