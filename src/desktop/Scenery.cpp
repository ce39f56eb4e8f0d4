/*
 * Throws seeded random points over a height grid and turns those that pass a series of tests into
 * trees and bushes. First it builds a map of each sample's distance to the nearest non-wild one;
 * then each point is tested against that map, the slope and a noise field that forms the woods. A
 * grid under three samples a side, without heights, or with a mismatched looks list gives an empty
 * result.
 */
#include "desktop/Scenery.h"

#include <algorithm>
#include <cmath>

#include "desktop/ValueNoise.h"
#include "platform/Random.h"

std::vector<SceneryItem> scatterScenery(const HeightGrid& grid, const std::vector<GroundLook>& looks, const Mat4& world, uint32_t seed) {
    std::vector<SceneryItem> out;
    if (grid.columns < 3 || grid.rows < 3 || !grid.heights || looks.size() != static_cast<size_t>(grid.columns * grid.rows)) return out;
    // Distance in samples to the nearest track or verge, by two sweeps (city-block, enough here).
    std::vector<float> clear(looks.size(), 1e6f);
    auto at = [&](int c, int r) -> float& { return clear[static_cast<size_t>(r * grid.columns + c)]; };
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i] != GroundLook::Wild) clear[i] = 0;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            // This sweep carries distances rightward and down the rows, the next one back again;
            // at() is a full distance only after both.
            if (c > 0) at(c, r) = std::min(at(c, r), at(c - 1, r) + 1);
            if (r > 0) at(c, r) = std::min(at(c, r), at(c, r - 1) + 1);
        }
    for (int r = grid.rows - 1; r >= 0; --r)
        for (int c = grid.columns - 1; c >= 0; --c) {
            if (c + 1 < grid.columns) at(c, r) = std::min(at(c, r), at(c + 1, r) + 1);
            if (r + 1 < grid.rows) at(c, r) = std::min(at(c, r), at(c, r + 1) + 1);
        }

    float width = grid.cellSizeX * static_cast<float>(grid.columns - 1), depth = grid.cellSizeZ * static_cast<float>(grid.rows - 1);
    // 200 m by 200 m is 4 hectares, so 180 tries; a rejected try is not repeated.
    int tries = static_cast<int>(width * depth / 10000.0f * SceneryRules::kTriesPerHectare);
    Random random(seed * 2654435761u + 17);
    out.reserve(static_cast<size_t>(tries / 2));
    for (int i = 0; i < tries; ++i) {
        float x = SceneryRules::kEdgeMargin + random.unit() * (width - 2 * SceneryRules::kEdgeMargin);
        float z = SceneryRules::kEdgeMargin + random.unit() * (depth - 2 * SceneryRules::kEdgeMargin);
        // All five draws come before any rejection, so a rejected point uses up as many numbers as
        // a kept one and the later points stay where they are.
        float roll = random.unit(), yaw = random.unit() * 360.0f, size = 0.75f + random.unit() * 0.55f;
        float fc = x / grid.cellSizeX, fr = z / grid.cellSizeZ;
        int c = std::clamp(static_cast<int>(fc), 0, grid.columns - 2), r = std::clamp(static_cast<int>(fr), 0, grid.rows - 2);
        // Neighbouring samples differ by at most one step, so two opposite corners are enough to
        // judge the cell.
        if (at(c, r) < SceneryRules::kClearOfTrackCells || at(c + 1, r + 1) < SceneryRules::kClearOfTrackCells) continue;
        float tx = fc - static_cast<float>(c), tz = fr - static_cast<float>(r);
        float h00 = grid.height(c, r), h10 = grid.height(c + 1, r), h01 = grid.height(c, r + 1), h11 = grid.height(c + 1, r + 1);
        float h = std::lerp(std::lerp(h00, h10, tx), std::lerp(h01, h11, tx), tz);
        Vec3 normal = Vec3{-(h10 - h00) / grid.cellSizeX, 1, -(h01 - h00) / grid.cellSizeZ}.normalized();
        if (normal.y < SceneryRules::kMinUpright) continue;
        Vec3 local = grid.origin + Vec3{x, h - 0.15f, z};  // a little sunk, so no root floats on a slope
        Vec3 p = world.transformPoint(local);
        float wood = valueNoise(p.x, p.z, 45.0f, seed);
        // At wood 0.5 the limit is 0.45, so 45 % of the rolls stay; below about 0.18 none do.
        if (roll > wood * 1.4f - 0.25f) continue;  // thick in the woods, a few strays in the open
        SceneryKind kind = wood > 0.62f ? (roll < 0.5f ? SceneryKind::Pine : SceneryKind::Broadleaf)
                           : roll < 0.25f ? SceneryKind::Broadleaf : SceneryKind::Bush;
        out.push_back({kind, p, yaw, size});
    }
    return out;
}
