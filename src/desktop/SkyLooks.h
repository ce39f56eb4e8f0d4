#pragma once
// The light a level is seen in: the sun, the sky's colours, the clouds and the fog. Levels
// whose theme asks for another time of day or weather have their own look, keyed by scene
// name; the rest keep a clear midday and their camera's clear colour as the horizon.

#include <span>
#include <string_view>

#include "desktop/Mat4.h"
#include "platform/Visuals.h"

/// The sun and sky the scene is lit by.
struct Lighting {
    Vec3 sunDirection = Vec3{0.4f, -0.55f, 0.75f}.normalized();  ///< the way the light travels; 33° up
    Color sunColor{1.0f, 0.95f, 0.85f};
    Color skyAmbient{0.45f, 0.52f, 0.62f};
    Color groundAmbient{0.30f, 0.27f, 0.22f};
    Color zenithTint{0.55f, 0.7f, 1.0f};  ///< the zenith is the horizon's colour times this
    Color cloudColor{1.0f, 0.99f, 0.97f};
    float cloudCover = 0.0f;              ///< −0.3 … 0.4: fewer or more clouds than a fair day's
    float fogShareOfFar = 0.35f;          ///< fog is 63 % thick at this share of the far clip …
    float minFogDistance = 120.0f;        ///< m … but no nearer than this
    float maxFogDistance = 350.0f;        ///< m … and no further than this
};

struct SkyLook {
    std::string_view scene;
    Color horizon;  ///< also the fog's colour
    Lighting lighting;
};

/// The way sunlight travels when the sun stands `elevation` degrees above the horizon, at
/// `azimuth` degrees round from +z toward +x.
Vec3 sunFrom(float elevation, float azimuth);

/// The look of `scene`, or nullptr for a fair midday.
const SkyLook* skyLookFor(std::string_view scene);

/// Every look, for tests.
std::span<const SkyLook> skyLooks();
