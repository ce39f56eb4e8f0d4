#pragma once
// One small logger for the whole game. Per-frame diagnostics use Debug, which is off by default,
// and the message is only built when its level is enabled.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace logging {

using Sink = std::function<void(LogLevel, std::string_view)>;

void setSink(Sink sink);           ///< replaces the sink; nullptr restores stderr
void setMinLevel(LogLevel level);  ///< lines below this level are dropped
LogLevel minLevel();
void write(LogLevel level, std::string_view message);
const char* name(LogLevel level);  ///< "debug", "info", "warning", "error"
/// `text` with control characters written as \n, \r, \t or \xHH, so that a value from a
/// file or a command line can neither split a line nor forge one. Every log line goes through it.
std::string escapeControl(std::string_view text);

template <class... Args>
void print(LogLevel level, const Args&... args) {
    if (level < minLevel()) return;
    std::ostringstream out;
    (out << ... << args);
    write(level, out.str());
}

}  // namespace logging

template <class... Args> void logDebug(const Args&... a) { logging::print(LogLevel::Debug, a...); }
template <class... Args> void logInfo(const Args&... a) { logging::print(LogLevel::Info, a...); }
template <class... Args> void logWarning(const Args&... a) { logging::print(LogLevel::Warning, a...); }
template <class... Args> void logError(const Args&... a) { logging::print(LogLevel::Error, a...); }
