#pragma once
// The desktop's own screens (controls page, settings) hold the game while open: time stops
// when the first opens and comes back as it was when the last closes, unless the game
// changed it meanwhile (a scene switch sets its own).

#include "platform/GameClock.h"

class ScreenPause {
public:
    void update(GameClock& clock, bool anyOpen) {
        if (anyOpen && !holding_) {
            held_ = clock.timeScale();
            clock.setTimeScale(0);
            holding_ = true;
        } else if (!anyOpen && holding_) {
            if (clock.timeScale() == 0) clock.setTimeScale(held_);
            holding_ = false;
        }
    }
    /// A new scene: its screens are gone and its time is its own.
    void forget() { holding_ = false; }

private:
    bool holding_ = false;
    float held_ = 1;
};
