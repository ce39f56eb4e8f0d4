/*
 * Turns a terrain's surface map into one colour per sample, row by row, by looking up each
 * surface's look name in a fixed table. Alpha carries the weight, so a sample without a known look
 * gets zero and leaves the terrain's own colouring alone.
 */
#include "desktop/SurfaceLooks.h"

#include <string_view>

#include "platform/Colliders.h"
#include "platform/Surfaces.h"

namespace {
struct LookColor {
    std::string_view look;
    Color color;  ///< alpha: its weight; grass keeps the terrain's own greens
};
constexpr LookColor kLooks[] = {
    {"road", {0.34f, 0.33f, 0.32f, 0.9f}},  {"gravel", {0.6f, 0.56f, 0.5f, 0.75f}},
    {"grass", {0.33f, 0.5f, 0.22f, 0.0f}},  {"dirt", {0.52f, 0.41f, 0.29f, 0.6f}},
    {"sand", {0.82f, 0.74f, 0.52f, 0.8f}},  {"mud", {0.3f, 0.22f, 0.14f, 0.85f}},
    {"rock", {0.52f, 0.5f, 0.47f, 0.6f}},   {"snow", {0.93f, 0.94f, 0.97f, 0.9f}},
    {"ice", {0.74f, 0.85f, 0.93f, 0.9f}},   {"water", {0.28f, 0.4f, 0.44f, 0.8f}},
};

Color tintOf(const SurfaceKind* kind) {
    if (kind)
        for (const LookColor& l : kLooks)
            if (l.look == kind->look) return l.color;
    return {0, 0, 0, 0};
}
}  // namespace

std::vector<Color> surfaceTints(const HeightfieldTerrain& terrain) {
    const int n = terrain.resolution;
    // The map must hold exactly n × n ids, and its first sample must resolve to a surface;
    // otherwise the empty result means no tints.
    if (terrain.surfaceIds().size() != size_t(n) * size_t(n) || !terrain.surfaceAt(0, 0)) return {};
    std::vector<Color> tints(terrain.surfaceIds().size());
    // Sample (i, j) lands at j * n + i: with n = 3, (1, 2) is index 7.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) tints[size_t(j) * size_t(n) + size_t(i)] = tintOf(terrain.surfaceAt(i, j));
    return tints;
}
