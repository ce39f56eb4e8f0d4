/*
 * Hashes the four grid corners round a point to 0 … 1 and blends them with smoothed weights, so
 * neighbouring cells meet without a crease.
 */
#include "desktop/ValueNoise.h"

#include <cmath>

float valueNoise(float x, float z, float period, uint32_t seed) {
    auto hash = [seed](int i, int j) {
        uint32_t h = static_cast<uint32_t>(i) * 73856093u ^ static_cast<uint32_t>(j) * 19349663u ^ seed * 83492791u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    float fx = x / period, fz = z / period;
    // floor, unlike a plain cast, keeps the weights in 0 … 1 below zero: fx = -0.25 gives ix = -1,
    // tx = 0.75.
    int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
    float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    tx = tx * tx * (3 - 2 * tx);
    tz = tz * tz * (3 - 2 * tz);
    float top = hash(ix, iz) + (hash(ix + 1, iz) - hash(ix, iz)) * tx;
    float bottom = hash(ix, iz + 1) + (hash(ix + 1, iz + 1) - hash(ix, iz + 1)) * tx;
    return top + (bottom - top) * tz;
}
