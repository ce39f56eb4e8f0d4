#pragma once
// The colour each ground look gives its samples, so a terrain with a surface map shows its
// road, mud, sand and snow where the wheels meet them.

#include <vector>

#include "platform/Math.h"

class HeightfieldTerrain;

/// Per sample of `terrain`, its surface's colour with alpha as the weight it has over the
/// terrain's own height-and-slope colouring; empty when the terrain has no usable map.
std::vector<Color> surfaceTints(const HeightfieldTerrain& terrain);
