/*
 * Loads a regular file whole into a string and hands failures back as a message. The path is
 * opened first and then examined through its descriptor, so the checks and the reads concern one
 * file even if the path is replaced meanwhile. The size from fstat sets the buffer, and the read
 * loop then tests whether that size still holds.
 */
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};
}  // namespace

std::string readTextFile(const std::filesystem::path& path, const std::string& shownName, std::string& text,
                         size_t maxBytes) {
    text.clear();
    // Non-blocking, so that opening a FIFO returns at once; fstat then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return shownName + ": expected a readable file (" + std::strerror(errno) + ")";
    const FileCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return shownName + ": expected a regular file";
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return shownName + ": expected a file of at most " + std::to_string(maxBytes) + " bytes";
    // A failure after this point leaves partly read, zero-filled text behind, so the returned
    // message decides whether `text` counts.
    text.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // One byte more than the limit shows a file that grows while it is read.
    char probe;
    while (true) {
        char* into = got < text.size() ? text.data() + got : &probe;
        const size_t room = got < text.size() ? text.size() - got : 1;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return shownName + ": expected a readable file (" + std::strerror(errno) + ")";
        if (n == 0) break;
        if (got >= text.size()) return shownName + ": expected a file that does not change while it is read";
        got += static_cast<size_t>(n);
    }
    // A file that shrank meanwhile ends early and is accepted, cut to the bytes that came.
    text.resize(got);
    return {};
}
