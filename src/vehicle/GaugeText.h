#pragma once
// Numbers on the dashboard: whole numbers without decimals, never "-0".

#include <cmath>
#include <limits>
#include <string>

/// `value` cut toward zero, as decimal text; beyond the int range it saturates.
inline std::string wholeNumberText(float value) {
    if (!std::isfinite(value)) return "0";
    constexpr float kLimit = 2.0e9f;
    float whole = std::trunc(std::fmax(-kLimit, std::fmin(kLimit, value)));
    return std::to_string(static_cast<long>(whole));
}
