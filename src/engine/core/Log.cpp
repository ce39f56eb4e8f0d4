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
    std::fprintf(stderr, "%s: %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

logging::Sink& sink() {
    static logging::Sink s = printToStderr;
    return s;
}
LogLevel gMinLevel = LogLevel::Info;
}  // namespace

namespace logging {
void setSink(Sink s) { sink() = s ? std::move(s) : Sink(printToStderr); }
void setMinLevel(LogLevel level) { gMinLevel = level; }
LogLevel minLevel() { return gMinLevel; }
void write(LogLevel level, std::string_view message) {
    if (level >= gMinLevel) sink()(level, escapeControl(message));
}
std::string escapeControl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}
const char* name(LogLevel level) { return levelName(level); }
}  // namespace logging
