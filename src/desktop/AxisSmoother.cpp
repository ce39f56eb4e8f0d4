/*
 * Steps a keyboard axis toward the held direction's target by at most the rate times dt, stopping
 * exactly at the target.
 */
#include "desktop/AxisSmoother.h"

#include <algorithm>

namespace {
float moveToward(float from, float to, float maxDelta) {
    if (from < to) return std::min(from + maxDelta, to);
    return std::max(from - maxDelta, to);
}
}  // namespace

float AxisSmoother::update(bool negative, bool positive, float dt) {
    // Both keys held cancel out to 0, as if released.
    float target = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    dt = std::max(dt, 0.0f);
    if (target == 0.0f) {
        value = moveToward(value, 0.0f, gravity * dt);
    } else {
        if (snap && value * target < 0) value = 0;
        value = moveToward(value, target, sensitivity * dt);
    }
    return value;
}
