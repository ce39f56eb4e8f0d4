/*
 * Filters messages by level and passes the rest to one replaceable sink, which prints to stderr
 * unless set otherwise.
 */
#include "platform/Log.h"

#include <cstdio>

namespace {
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void printToStderr(LogLevel level, std::string_view message) {
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s: %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

logging::Sink& sink() {
    // Built on first use, so static initialisers elsewhere can log already.
    static logging::Sink s = printToStderr;
    return s;
}
LogLevel gMinLevel = LogLevel::Info;
}  // namespace

namespace logging {
// An empty sink restores stderr, so write can call the sink without a check.
void setSink(Sink s) { sink() = s ? std::move(s) : Sink(printToStderr); }
void setMinLevel(LogLevel level) { gMinLevel = level; }
LogLevel minLevel() { return gMinLevel; }
void write(LogLevel level, std::string_view message) {
    if (level >= gMinLevel) sink()(level, message);
}
const char* name(LogLevel level) { return levelName(level); }
}  // namespace logging
