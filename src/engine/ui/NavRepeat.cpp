/*
 * Turns the press and hold state of one input into a count of moves per frame.
 */
#include "engine/ui/NavRepeat.h"

int NavRepeat::update(bool pressed, bool held, float dt) {
    if (pressed) {
        active_ = held;
        heldFor_ = 0;
        repeats_ = 0;
        return 1;
    }
    if (!held || !active_) {
        reset();
        return 0;
    }
    heldFor_ += dt > 0 ? dt : 0;
    int moves = 0;
    // A long frame can owe several moves: going from 0 to 0.55 s passes 0.4 and 0.52, so two.
    while (heldFor_ >= kFirstDelay + static_cast<float>(repeats_) * kInterval) {
        ++repeats_;
        ++moves;
    }
    return moves;
}
