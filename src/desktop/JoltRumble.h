#pragma once
// Rumble from what the player's vehicle feels: a sudden change of its velocity between two
// frames is a knock (against a hurdle or a rock), a landing (a fall stopped) or, when large, a
// crash. Read from the vehicle's body only, so it needs nothing from the game's logic.

#include <optional>

#include "platform/Math.h"

struct RumblePulse {
    float strength;  ///< 0 … 1
    int ms;
};

class JoltRumble {
public:
    static constexpr float kKnock = 1.5f;    ///< m/s of sideways or forward change felt as a knock
    static constexpr float kLanding = 2.0f;  ///< m/s of upward change, after falling at least as fast
    static constexpr float kCrash = 6.0f;    ///< m/s of change in all: a crash, full strength
    static constexpr float kQuiet = 0.15f;   ///< s between pulses, so rough ground is not one long buzz

    /// The pulse this frame's velocity (m/s) calls for; `dt` in real seconds.
    std::optional<RumblePulse> update(Vec3 velocity, float dt);
    /// The vehicle stopped being followed (paused, another scene): the next frame starts afresh.
    void reset() { has_ = false; }

private:
    Vec3 last_{};
    bool has_ = false;
    float quietFor_ = 0;  ///< s left before the next pulse may start
};
