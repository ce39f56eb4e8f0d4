#include "desktop/SkyLooks.h"

#include <array>
#include <cmath>

namespace {

// The themes' light. Every sky and its clouds keep at least as much blue as red, so they still
// read as sky; the warmth of a low sun is in its light and its glow.
const std::array<SkyLook, 6> kLooks{{
    // The village in the late afternoon: a lower, warmer sun and longer shadows.
    {"Level3", {0.62f, 0.70f, 0.86f, 1},
     {.sunDirection = sunFrom(21, 200), .sunColor = {1.0f, 0.88f, 0.70f}, .groundAmbient = {0.32f, 0.26f, 0.20f}}},
    // Morning haze over the railway: a low, pale sun and the far hills lost in the haze.
    {"Level5", {0.72f, 0.77f, 0.86f, 1},
     {.sunDirection = sunFrom(20, 175), .sunColor = {1.0f, 0.93f, 0.80f}, .skyAmbient = {0.52f, 0.57f, 0.66f},
      .zenithTint = {0.72f, 0.82f, 1.0f}, .cloudCover = -0.15f, .maxFogDistance = 210}},
    // Overcast over the mud: a weak sun, a bright grey sky and low heavy clouds.
    {"Level6", {0.60f, 0.64f, 0.72f, 1},
     {.sunColor = {0.55f, 0.55f, 0.56f}, .skyAmbient = {0.58f, 0.61f, 0.66f}, .groundAmbient = {0.36f, 0.34f, 0.31f},
      .zenithTint = {0.82f, 0.87f, 0.97f}, .cloudColor = {0.80f, 0.81f, 0.83f}, .cloudCover = 0.30f, .maxFogDistance = 260}},
    // Evening at the depot: a low sun, golden light, a lavender sky.
    {"Level8", {0.66f, 0.64f, 0.82f, 1},
     {.sunDirection = sunFrom(14, 215), .sunColor = {1.0f, 0.76f, 0.50f}, .skyAmbient = {0.50f, 0.49f, 0.62f},
      .groundAmbient = {0.36f, 0.29f, 0.25f}, .zenithTint = {0.50f, 0.58f, 0.95f}, .cloudColor = {0.92f, 0.84f, 0.92f}}},
    // The snow on the high pass under a grey sky, and fog closing in.
    {"Level9", {0.66f, 0.70f, 0.79f, 1},
     {.sunColor = {0.62f, 0.63f, 0.66f}, .skyAmbient = {0.60f, 0.64f, 0.71f}, .groundAmbient = {0.38f, 0.37f, 0.36f},
      .zenithTint = {0.84f, 0.88f, 0.97f}, .cloudColor = {0.84f, 0.85f, 0.88f}, .cloudCover = 0.35f, .maxFogDistance = 190}},
    // The summit in thick cloud: the course ahead fades out within a few gates.
    {"Level10", {0.70f, 0.74f, 0.83f, 1},
     {.sunColor = {0.50f, 0.51f, 0.54f}, .skyAmbient = {0.66f, 0.70f, 0.77f}, .groundAmbient = {0.42f, 0.41f, 0.40f},
      .zenithTint = {0.90f, 0.93f, 0.98f}, .cloudColor = {0.86f, 0.87f, 0.90f}, .cloudCover = 0.40f, .minFogDistance = 90,
      .maxFogDistance = 140}},
}};

}  // namespace

Vec3 sunFrom(float elevation, float azimuth) {
    float e = elevation * kDegToRad, a = azimuth * kDegToRad;
    return Vec3{-std::sin(a) * std::cos(e), -std::sin(e), -std::cos(a) * std::cos(e)};
}

const SkyLook* skyLookFor(std::string_view scene) {
    for (const SkyLook& look : kLooks)
        if (look.scene == scene) return &look;
    return nullptr;
}

std::span<const SkyLook> skyLooks() { return kLooks; }
