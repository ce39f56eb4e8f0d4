// A log line reads as an output stream would have written the same values: messages that tests,
// players and the runner's transcripts quote keep their exact text.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "engine/core/LogSink.h"

namespace {

// The fold writes the arguments from left to right into one line, as chained << would. viaStream()
// does the same with a standard stream, so the two results can be compared directly.
template <class... Args> std::string viaLine(const Args&... args) {
    logging::Line line;
    (line << ... << args);
    return line.text();
}
template <class... Args> std::string viaStream(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

TEST(LogLine, WritesEveryValueAsAStreamDoes) {
    const std::string name = "4x4 jeep";
    const std::string_view view = "Cube";
    EXPECT_EQ(viaLine("node '", name, "' hit ", view), viaStream("node '", name, "' hit ", view));
    // The smallest 64-bit value is written as a subtraction because 9223372036854775808 does not
    // fit a signed literal.
    EXPECT_EQ(viaLine(0, -7, 2147483647, -9223372036854775807LL - 1), viaStream(0, -7, 2147483647, -9223372036854775807LL - 1));
    EXPECT_EQ(viaLine(4294967295u, 18446744073709551615ull, size_t{12}), viaStream(4294967295u, 18446744073709551615ull, size_t{12}));
    // A stream keeps six significant digits by default, so 123456.0 stays 123456 while 1234567.0
    // becomes 1.23457e+06.
    for (double v : {0.0, -0.0, 0.1, 1.0 / 3.0, 123456.0, 1234567.0, 1e-5, 2.5e20, -42.125})
        EXPECT_EQ(viaLine(v), viaStream(v)) << v;
    for (float v : {0.1f, 9.81f, 1e-7f, 3.4e38f}) EXPECT_EQ(viaLine(v), viaStream(v)) << v;
    EXPECT_EQ(viaLine(std::numeric_limits<double>::infinity()), viaStream(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(viaLine(true, false, 'x', static_cast<unsigned char>('y')), viaStream(true, false, 'x', static_cast<unsigned char>('y')));
    enum Gear { Reverse = -1, Neutral = 0 };
    // An unscoped enum prints as its number, giving "-13" for these two values.
    EXPECT_EQ(viaLine(Reverse, short{3}), viaStream(Reverse, short{3}));
}

TEST(LogLine, ReachesTheSinkEscapedAndOnlyAtItsLevel) {
    std::string got;
    // The assignment copies the characters, so `got` does not depend on the view after the sink
    // returns.
    logging::setSink([&](LogLevel, std::string_view line) { got = line; });
    logInfo("level ", 3, "\nforged: line");
    EXPECT_EQ(got, "level 3\\nforged: line");
    // Emptied so that text left from logInfo() cannot be taken for output of logDebug().
    got.clear();
    logDebug("not built");
    EXPECT_EQ(got, "");
    // The sink refers to the local `got`, so it must be removed before the test returns.
    logging::setSink(nullptr);
}

}  // namespace
