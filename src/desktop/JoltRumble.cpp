/*
 * Compares each velocity with the previous one and turns a large enough change into a pulse,
 * testing crash, landing, then knock.
 */
#include "desktop/JoltRumble.h"

#include <algorithm>
#include <cmath>

std::optional<RumblePulse> JoltRumble::update(Vec3 v, float dt) {
    Vec3 last = last_;
    bool had = has_;
    // Stored even during the quiet time, so a jolt then is dropped, not felt late.
    last_ = v;
    has_ = true;
    quietFor_ = std::max(0.0f, quietFor_ - std::max(dt, 0.0f));
    if (!had || quietFor_ > 0) return std::nullopt;
    Vec3 d = v - last;
    float all = d.length(), flat = std::sqrt(d.x * d.x + d.z * d.z);
    std::optional<RumblePulse> pulse;
    // A fall at 3 m/s stopped dead has d.y = 3 and gives 0.5.
    if (all >= kCrash) pulse = RumblePulse{1.0f, 500};
    else if (d.y >= kLanding && last.y <= -kLanding) pulse = RumblePulse{std::clamp(d.y / kCrash, 0.3f, 0.9f), 160};
    else if (flat >= kKnock) pulse = RumblePulse{std::clamp(flat / kCrash, 0.25f, 0.8f), 120};
    if (pulse) quietFor_ = kQuiet;
    return pulse;
}
