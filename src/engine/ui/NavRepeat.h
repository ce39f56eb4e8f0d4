#pragma once
// Hold-to-repeat for menu navigation: a press moves once at once; kept held, it moves again
// after kFirstDelay and then every kInterval, as long as it stays held.

class NavRepeat {
public:
    static constexpr float kFirstDelay = 0.4f;  ///< s, real time from the press to the first repeat
    static constexpr float kInterval = 0.12f;   ///< s, real time between later repeats

    /// Moves due this frame. `pressed`: the input went down this frame; `held`: it is down now;
    /// `dt`: real seconds since the last call.
    int update(bool pressed, bool held, float dt);
    void reset() { *this = NavRepeat{}; }

private:
    bool active_ = false;
    float heldFor_ = 0;  ///< s since the press
    int repeats_ = 0;
};
