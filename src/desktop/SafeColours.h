#pragma once
// Recolouring a signal's mesh (platform/SignalColours.h has the colours); shapes keep their
// dark outline either way, so brightness alone still separates them.

#include "desktop/MeshBuilder.h"
#include "platform/SignalColours.h"

/// `mesh` with its light colours turned to `hue`; dark parts (outlines) and each vertex's
/// alpha (the roughness) stay.
MeshData recoloured(MeshData mesh, Color hue);
