#pragma once
// Trees and bushes over a terrain's wild ground, so a level reads at a glance: scattered at
// load from the terrain's own seed, in woods and clearings, never on the course's track or
// verge nor near them, nor on steep banks. They are looks only (nothing collides with them),
// so they keep well clear of the course.

#include <cstdint>
#include <vector>

#include "desktop/Mat4.h"
#include "desktop/MeshBuilder.h"

enum class SceneryKind : uint8_t { Pine, Broadleaf, Bush, Count };

struct SceneryItem {
    SceneryKind kind;
    Vec3 position;  ///< world, on the ground
    float yaw;      ///< degrees
    float scale;
};

struct SceneryRules {
    static constexpr float kClearOfTrackCells = 4;   ///< no scenery within this many samples of track or verge
    static constexpr float kEdgeMargin = 6;          ///< m kept free along the terrain's edge
    static constexpr float kMinUpright = 0.88f;      ///< ground normal's y: steeper banks stay bare
    static constexpr int kTriesPerHectare = 45;
};

/// Scenery for `grid` (grid frame, `looks` per sample) placed by `world`, the same for the same `seed`.
std::vector<SceneryItem> scatterScenery(const HeightGrid& grid, const std::vector<GroundLook>& looks, const Mat4& world, uint32_t seed);
