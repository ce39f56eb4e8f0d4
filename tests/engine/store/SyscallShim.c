// Loaded with LD_PRELOAD into a store program by the syscall tests. Under the folder named by
// OFFROAD_SHIM_DIR it
//  - logs each write, sync, rename, unlink and truncate, one line each, to OFFROAD_SHIM_LOG,
//    and what the program writes on stdout, so a test sees what reached the disk before a message;
//  - kills the process with SIGKILL just before the OFFROAD_SHIM_KILL_AT-th of those calls;
//  - fails writes to the file named OFFROAD_SHIM_FULL with ENOSPC (a full disk);
//  - lets the file named OFFROAD_SHIM_READONLY be opened for reading only (EACCES otherwise).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Raised by step before it compares, so OFFROAD_SHIM_KILL_AT=1 kills at the first counted call.
static long calls;

// An empty variable counts as unset. The environment is read again at each use, so the driver's
// unsetenv("OFFROAD_SHIM_FULL") takes effect in the middle of a run.
static const char* env(const char* name) {
    const char* v = getenv(name);
    return v && *v ? v : NULL;
}

// RTLD_NEXT looks past this library to the next definition; a plain lookup could find the wrapper
// itself and recurse.
static void* real(const char* name) { return dlsym(RTLD_NEXT, name); }

// Compares text, so a path must be spelled as in OFFROAD_SHIM_DIR, from its first character.
// Without that variable nothing is watched.
static int watched(const char* path) {
    const char* dir = env("OFFROAD_SHIM_DIR");
    return dir && path && strncmp(path, dir, strlen(dir)) == 0;
}

// Only the part after the last slash counts, and it must be equal: "/tmp/d/a.db" matches "a.db",
// while "/tmp/d/a.db-wal" does not.
static int matches(const char* path, const char* variable) {
    const char* name = env(variable);
    const char* slash = path ? strrchr(path, '/') : NULL;
    return name && slash && strcmp(slash + 1, name) == 0;
}

// Asks /proc for the file behind a descriptor. readlink adds no terminator, hence the spare byte;
// on failure the result is "", which is never watched.
static const char* pathOf(int fd, char* buffer, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, buffer, size - 1);
    buffer[n > 0 ? n : 0] = '\0';
    return buffer;
}

// Uses the real open and write, since going through the wrappers would count the log's own writes
// or recurse. The line is handed to the kernel before the caller goes on, so it survives a SIGKILL
// that follows.
static void logLine(const char* what, const char* path, const char* extra) {
    const char* log = env("OFFROAD_SHIM_LOG");
    if (!log) return;
    static ssize_t (*realWrite)(int, const void*, size_t);
    static int (*realOpen)(const char*, int, ...);
    if (!realWrite) realWrite = real("write");
    if (!realOpen) realOpen = real("open");
    char line[4200];
    int n = snprintf(line, sizeof line, "%s %s%s%s\n", what, path, extra ? " " : "", extra ? extra : "");
    if (n < 0) return;
    // snprintf returns the length it wanted, which may exceed the buffer; this keeps the write
    // inside it.
    if ((size_t)n >= sizeof line) n = sizeof line - 1;
    int fd = realOpen(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    realWrite(fd, line, (size_t)n);
    close(fd);
}

// Counts a call on a watched file; kills at the chosen one. Returns whether it is watched.
static int step(const char* what, const char* path) {
    if (!watched(path)) return 0;
    ++calls;
    const char* at = env("OFFROAD_SHIM_KILL_AT");
    // With 3, two calls go through and the third is logged as "killed", with its path and kind,
    // then dies before its wrapper reaches the real function.
    if (at && calls == atol(at)) {
        logLine("killed", path, what);
        raise(SIGKILL);
    }
    logLine(what, path, NULL);
    return 1;
}

static int stepFd(const char* what, int fd) {
    char path[4096];
    return step(what, pathOf(fd, path, sizeof path));
}

static int refuseWrite(int fd) {
    char path[4096];
    pathOf(fd, path, sizeof path);
    if (!watched(path) || !matches(path, "OFFROAD_SHIM_FULL")) return 0;
    errno = ENOSPC;
    return 1;
}

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*next)(int, const void*, size_t);
    if (!next) next = real("write");
    // Output on stdout is logged whatever the folder and never counted, so messages do not shift
    // the kill point.
    if (fd == 1 && size > 0) {
        char text[256];
        size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
        // Keeps at most 255 bytes and drops trailing newlines, as logLine adds its own: "store
        // saved\n" becomes "stdout store saved".
        memcpy(text, data, n);
        while (n > 0 && text[n - 1] == '\n') --n;
        text[n] = '\0';
        logLine("stdout", text, NULL);
    } else {
        stepFd("write", fd);
        // Comes after stepFd, so a refused write is still logged and counted.
        if (refuseWrite(fd)) return -1;
    }
    return next(fd, data, size);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    static ssize_t (*next)(int, const void*, size_t, off_t);
    if (!next) next = real("pwrite64");
    stepFd("write", fd);
    if (refuseWrite(fd)) return -1;
    return next(fd, data, size, offset);
}

// Forwards without a step of its own, so the call is counted once.
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) { return pwrite64(fd, data, size, offset); }

int fsync(int fd) {
    static int (*next)(int);
    if (!next) next = real("fsync");
    stepFd("sync", fd);
    return next(fd);
}

// Logged as "sync" like fsync; a test need not know which one was used.
int fdatasync(int fd) {
    static int (*next)(int);
    if (!next) next = real("fdatasync");
    stepFd("sync", fd);
    return next(fd);
}

int ftruncate64(int fd, off_t length) {
    static int (*next)(int, off_t);
    if (!next) next = real("ftruncate64");
    stepFd("truncate", fd);
    return next(fd, length);
}

int ftruncate(int fd, off_t length) { return ftruncate64(fd, length); }

// The destination decides whether the call is watched, and is the path logged.
int rename(const char* from, const char* to) {
    static int (*next)(const char*, const char*);
    if (!next) next = real("rename");
    step("rename", to);
    return next(from, to);
}

int unlink(const char* path) {
    static int (*next)(const char*);
    if (!next) next = real("unlink");
    step("unlink", path);
    return next(path);
}

int remove(const char* path) {
    static int (*next)(const char*);
    if (!next) next = real("remove");
    step("unlink", path);
    return next(path);
}

// Looks the function up each time because `name` varies between callers. Opens are neither logged
// nor counted.
static int openWith(const char* name, const char* path, int flags, mode_t mode) {
    int (*next)(const char*, int, ...) = real(name);
    if (watched(path) && (flags & (O_WRONLY | O_RDWR)) && matches(path, "OFFROAD_SHIM_READONLY")) {
        errno = EACCES;
        return -1;
    }
    return next(path, flags, mode);
}

static mode_t modeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0; }

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return openWith("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return openWith("open64", path, flags, mode);
}

// Fortified glibc headers may call these instead of open when no mode is given, hence the 0.
int __open_2(const char* path, int flags) { return openWith("open", path, flags, 0); }
int __open64_2(const char* path, int flags) { return openWith("open64", path, flags, 0); }
