#pragma once
// One small logger for the whole game. Per-frame diagnostics use Debug, which is off by default,
// and the message is only built when its level is enabled. Where the lines go is the runtime's
// business (engine/core/LogSink.h).

#include <string>
#include <string_view>

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace logging {

void setMinLevel(LogLevel level);  ///< lines below this level are dropped
LogLevel minLevel();
void write(LogLevel level, std::string_view message);
const char* name(LogLevel level);  ///< "debug", "info", "warning", "error"
/// `text` with control characters written as \n, \r, \t or \xHH, so that a value from a
/// file or a command line can neither split a line nor forge one. Every log line goes through it.
std::string escapeControl(std::string_view text);

/// One message, built from its parts as an output stream writes them (numbers as "%g", bools
/// as 0 and 1). Not a stream: every file that logs would otherwise pay for <sstream>.
class Line {
public:
    Line& operator<<(std::string_view text) { text_ += text; return *this; }
    Line& operator<<(const char* text) { text_ += text; return *this; }
    Line& operator<<(char c) { text_ += c; return *this; }
    Line& operator<<(signed char c) { return *this << static_cast<char>(c); }
    Line& operator<<(unsigned char c) { return *this << static_cast<char>(c); }
    Line& operator<<(bool b) { text_ += b ? '1' : '0'; return *this; }
    Line& operator<<(int v) { return *this << static_cast<long long>(v); }
    Line& operator<<(long v) { return *this << static_cast<long long>(v); }
    Line& operator<<(long long v);
    Line& operator<<(unsigned v) { return *this << static_cast<unsigned long long>(v); }
    Line& operator<<(unsigned long v) { return *this << static_cast<unsigned long long>(v); }
    Line& operator<<(unsigned long long v);
    Line& operator<<(double v);
    Line& operator<<(const void* p);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

template <class... Args>
void print(LogLevel level, const Args&... args) {
    if (level < minLevel()) return;
    Line line;
    (line << ... << args);
    write(level, line.text());
}

}  // namespace logging

template <class... Args> void logDebug(const Args&... a) { logging::print(LogLevel::Debug, a...); }
template <class... Args> void logInfo(const Args&... a) { logging::print(LogLevel::Info, a...); }
template <class... Args> void logWarning(const Args&... a) { logging::print(LogLevel::Warning, a...); }
template <class... Args> void logError(const Args&... a) { logging::print(LogLevel::Error, a...); }
