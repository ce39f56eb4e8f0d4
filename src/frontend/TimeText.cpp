#include "frontend/TimeText.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kMaxShownSeconds = 3.6e10;  ///< s; larger times are shown as this (keeps the integers exact)
}  // namespace

int formatMinuteSeconds(double seconds, char* out) {
    if (!std::isfinite(seconds)) seconds = 0;
    const bool negative = seconds < 0;
    const double magnitude = std::fmin(std::fabs(seconds), kMaxShownSeconds);
    // Rounding first keeps 999.6 ms from showing as a fourth digit.
    const long long millis = std::llround(magnitude * 1000.0);
    const long long minutes = millis / 60000, secs = millis / 1000 % 60, thousandths = millis % 1000;
    if (negative && millis == 0) return std::snprintf(out, kTimerTextCapacity, "00:00:000");
    return std::snprintf(out, kTimerTextCapacity, "%s%02lld:%02lld:%03lld", negative ? "-" : "", minutes, secs,
                         thousandths);
}
