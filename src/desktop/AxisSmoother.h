#pragma once
// A keyboard axis that moves toward the pressed direction instead of jumping, the way players
// expect from driving games: it rises at `sensitivity`, falls back at `gravity`, and snaps to
// 0 first when the opposite direction is pressed.

struct AxisSmoother {
    float sensitivity = 3.0f;  ///< units/s toward a pressed direction
    float gravity = 3.0f;      ///< units/s back to 0 when released
    bool snap = true;          ///< reversing jumps to 0 before moving the other way
    float value = 0.0f;        ///< −1 … 1

    /// `negative` and `positive`: the two directions' keys held; `dt` in real seconds.
    float update(bool negative, bool positive, float dt);
};
