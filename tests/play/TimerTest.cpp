// The level timer's text.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "play/GameplayScript.h"

namespace {
std::string shown(double seconds) {
    char text[kTimerTextCapacity];
    int n = formatMinuteSeconds(seconds, text);
    return std::string(text, static_cast<size_t>(n));
}
}  // namespace

TEST(TimerText, RoundsToMillisecondsBeforeSplitting) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "00:00:000"},
        {75.25, "01:15:250"},
        {6000.0, "100:00:000"},      // minutes are not capped
        {59.9996, "01:00:000"},      // rounds up into the next minute, never ":1000"
        {59.9994, "00:59:999"},
        {0.0005, "00:00:001"},       // half a millisecond rounds up
        {3599.9999, "60:00:000"},
        {static_cast<float>(75.25), "01:15:250"},  // the timer keeps a float
        {-1.5, "-00:01:500"},        // a scene may start the timer below zero
        {-0.0001, "00:00:000"},      // rounds to zero: no sign
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.seconds), c.text) << c.seconds;
}

TEST(TimerText, AbsurdTimesStayReadable) {
    EXPECT_EQ(shown(1e30), shown(3.6e10));
    EXPECT_EQ(shown(std::numeric_limits<double>::quiet_NaN()), "00:00:000");
    EXPECT_LT(shown(1e30).size(), static_cast<size_t>(kTimerTextCapacity));
}
