/*
 * Filters log messages by level, escapes their control characters and hands them to one
 * replaceable sink, which prints to stderr by default. The Line operators format numbers and
 * pointers into a line's own text.
 */
#include "platform/Log.h"

#include <cstdio>

#include "engine/core/LogSink.h"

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
    // The precision bounds the print, as a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s: %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

logging::Sink& sink() {
    // Built on first use, so a message logged while other globals are being set up still finds a
    // sink.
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
        // Where char is signed, bytes from 0x80 up would be negative; as unsigned they pass the
        // test below and UTF-8 text stays intact.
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
            // Two hex digits, high half first: byte 0x1b becomes \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}
const char* name(LogLevel level) { return levelName(level); }

// The formats an output stream uses by default.
namespace {
template <class T> void appendFormatted(std::string& text, const char* format, T value) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    // snprintf returns the length it wanted, which may exceed the buffer; then just the 63
    // characters that fit are added.
    if (n > 0) text.append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}
}  // namespace
Line& Line::operator<<(long long v) { appendFormatted(text_, "%lld", v); return *this; }
Line& Line::operator<<(unsigned long long v) { appendFormatted(text_, "%llu", v); return *this; }
Line& Line::operator<<(double v) { appendFormatted(text_, "%g", v); return *this; }
Line& Line::operator<<(const void* p) { appendFormatted(text_, "%p", p); return *this; }
}  // namespace logging
