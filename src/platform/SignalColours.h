#pragma once
// The colours that tell the player something: split times ahead or behind, and the checkpoint
// arrow. The colour-blind-safe set trades green / red and yellow-on-grass for sky blue and
// orange, a pair that stays apart for red-green and blue-yellow deficits alike.

#include "platform/Math.h"

struct SignalColours {
    Color ahead, behind;  ///< split times
    Color arrow;          ///< the checkpoint arrow's body
};

inline SignalColours signalColours(bool colourBlindSafe) {
    if (colourBlindSafe) return {{0.34f, 0.71f, 0.91f, 1}, {0.9f, 0.6f, 0.0f, 1}, {0.34f, 0.71f, 0.91f, 1}};
    return {{0.3f, 0.95f, 0.4f, 1}, {1.0f, 0.35f, 0.3f, 1}, {1.0f, 0.82f, 0.05f, 1}};
}
