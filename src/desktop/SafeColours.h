#pragma once
// The colours that tell the player something: the checkpoint arrow and the split times
// (ahead, behind). The colour-blind-safe set trades green / red and yellow-on-grass for
// sky blue and orange, a pair that stays apart for red-green and blue-yellow deficits alike;
// shapes keep their dark outline either way, so brightness alone still separates them.

#include "desktop/MeshBuilder.h"
#include "platform/Math.h"

struct SignalColours {
    Color ahead, behind;  ///< split times
    Color arrow;          ///< the checkpoint arrow's body
};

SignalColours signalColours(bool colourBlindSafe);

/// `mesh` with its light colours turned to `hue`; dark parts (outlines) and each vertex's
/// alpha (the roughness) stay.
MeshData recoloured(MeshData mesh, Color hue);
