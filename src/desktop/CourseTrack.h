#pragma once
// Where the course runs over a terrain, so the ground there reads as a track: the scene's
// start, its checkpoints in order and its finish make a line, and the samples near it are
// track, then verge. Until the levels carry their own surface map this is the one source of
// ground looks.

#include <vector>

#include "desktop/Mat4.h"
#include "desktop/MeshBuilder.h"

class Scene;

struct CourseLine {
    static constexpr float kTrackHalfWidth = 4.5f;  ///< m, the narrowest roads are 9 m
    static constexpr float kVergeWidth = 2.5f;      ///< m beyond the track
    std::vector<Vec3> points;                       ///< world, in driving order
};

/// The start (the roster or the player), "LightParent"'s checkpoints and the finish; empty
/// when the scene has fewer than two of them.
CourseLine findCourse(const Scene& scene);

/// The look of each of `grid`'s samples (grid frame, placed in the world by `world`).
std::vector<GroundLook> paintCourse(const HeightGrid& grid, const Mat4& world, const CourseLine& course);
