#pragma once
// GLSL 3.30 of the 3D view. Meshes and terrain share the lighting: a hemisphere ambient, the
// sun with its shadow, a glow for emissive parts, and fog toward the sky's horizon colour so
// the far edge of the world melts into the sky. The software rasteriser is bound by the work
// per pixel, so everything but the shadow is lit per vertex (the models are faceted and the
// terrain finely meshed, so it looks the same) and folded into two colours: a pixel adds the
// sun's share where its one shadow lookup says it is lit.

namespace scene_shaders {

// Fog per vertex: it changes slowly across a triangle. kLighting builds on it.
constexpr const char* kFog = R"(
uniform vec3 uCameraPos;
uniform float uFogDensity;
float fogAt(vec3 world) {
    float d = length(world - uCameraPos) * uFogDensity;
    return 1.0 - exp(-d * d);
}
)";

constexpr const char* kLighting = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform mat4 uShadowViewProj;
out vec3 vBase;         // fogged ambient and glow
out vec3 vSun;          // fogged sunlight, where not in shadow
out vec3 vShadowCoord;  // in the shadow map, biased
// Returns the fog's share. Outside the shadow map's box the border reads as lit.
float light(vec3 world, vec3 n, vec3 albedo, float emissive, float highlight) {
    n = normalize(n);
    float fog = fogAt(world);
    float sun = max(dot(n, -uSunDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vBase = mix(albedo * (ambient + emissive * 1.6), uFogColor, fog);
    vSun = (albedo * sun + (sun > 0.0 ? highlight : 0.0)) * uSunColor * (1.0 - fog);
    vec3 p = (uShadowViewProj * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    float bias = 0.0008 + 0.002 * (1.0 - sun);
    vShadowCoord = vec3(p.xy, p.z >= 1.0 ? 0.0 : p.z - bias);
    return fog;
}
)";

constexpr const char* kShadow = R"(
uniform sampler2DShadow uShadowMap;
in vec3 vBase;
in vec3 vSun;
in vec3 vShadowCoord;
float sunShadow() { return texture(uShadowMap, vShadowCoord); }
)";

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec3 iN0;
layout(location = 8) in vec3 iN1;
layout(location = 9) in vec3 iN2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in float iEmissive;
uniform mat4 uViewProj;
out float vAlpha;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = normalize(vec3(dot(iN0, aNormal), dot(iN1, aNormal), dot(iN2, aNormal)));
    // A model's colour is its vertices' (alpha: roughness) tinted by the instance's.
    vec3 albedo = iColor.rgb * aColor.rgb;
    // The sun's highlight: smooth parts (paint, glass, chrome) glint, matte ones not.
    float gloss = 1.0 - aColor.a;
    vec3 h = normalize(normalize(uCameraPos - world) - uSunDir);
    float highlight = gloss > 0.0 ? gloss * gloss * pow(max(dot(n, h), 0.0), 6.0 + 60.0 * gloss) : 0.0;
    light(world, n, albedo, iEmissive, highlight);
    vAlpha = iColor.a;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kMeshFragment = R"(
in float vAlpha;
out vec4 fragColor;
void main() {
    fragColor = vec4(vBase + vSun * sunShadow(), vAlpha);
}
)";

constexpr const char* kTerrainVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vGrain;  // xy: the detail texture's place; z + w * detail: the albedo's scale
out float vFog;
void main() {
    // The large patches come with the vertex colour, fine detail from the texture. A track
    // (the colour's alpha) has a finer, harder grain: gravel rather than turf.
    float track = aColor.a;
    vGrain = vec4(aUv * (0.35 + 0.9 * track), 0.55 - 0.2 * track, 0.9 + 0.4 * track);
    float fog = light(aPos, aNormal, aColor.rgb, 0.0, 0.0);
    // The fog's colour is kept apart so that the grain scales only the lit ground.
    vBase -= uFogColor * fog;
    vFog = fog;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// SUN_SHADOW is defined for the ground within the shadow map's box; beyond it all is lit.
constexpr const char* kTerrainFragment = R"(
uniform sampler2D uGround;
uniform vec3 uFogColor;
in vec4 vGrain;
in float vFog;
out vec4 fragColor;
void main() {
    float scale = vGrain.z + vGrain.w * texture(uGround, vGrain.xy).r;
#ifdef SUN_SHADOW
    vec3 lit = vBase + vSun * sunShadow();
#else
    vec3 lit = vBase + vSun;
#endif
    fragColor = vec4(scale * lit + uFogColor * vFog, 1.0);
}
)";

// Attribute locations match kMeshVertex, so the same vertex layout serves both. For shadows,
// uViewProj must be the matrix that the lit passes receive as uShadowViewProj, or their lookups
// miss.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
uniform mat4 uViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// Depth is written from gl_Position without any fragment output.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky: a dome round the camera at the far plane, drawn after everything solid so only
// the pixels nothing covered are shaded. Its colour (horizon in the fog colour, deeper toward
// the zenith, the sun's glow) and where its clouds lie are worked out per vertex; a pixel
// reads the cloud noise once and blends. The software rasteriser pays for each per-pixel sum.
constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;  // the camera's turn only: the dome travels with it
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uCloudColor;
uniform vec2 uCloudDrift;
out vec3 vSky;
out vec3 vCloud;
out vec2 vCloudUv;
out float vCover;
void main() {
    vec3 ray = normalize(aPos);
    float up = clamp(ray.y, 0.0, 1.0);
    float s = max(dot(ray, -uSunDir), 0.0);
    float glow = pow(s, 90.0) * 1.2 + pow(s, 12.0) * 0.25 + s * s * 0.04;
    vSky = mix(uHorizon, uZenith, sqrt(up)) + uSunColor * glow;
    vCloud = uCloudColor + uSunColor * pow(s, 12.0) * 0.3;
    // The clouds lie on a plane overhead and thin out toward the horizon, seen edge-on there.
    vCloudUv = ray.xz / (up + 0.12) * 0.045 + uCloudDrift;
    vCover = smoothstep(0.0, 0.25, ray.y) * 0.92;
    gl_Position = (uViewProj * vec4(ray, 1.0)).xyww;
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
uniform sampler2D uClouds;
uniform float uCloudCover;
in vec3 vSky;
in vec3 vCloud;
in vec2 vCloudUv;
in float vCover;
out vec4 fragColor;
void main() {
    float n = texture(uClouds, vCloudUv).r;
    float cloud = clamp((n - 0.48 + uCloudCover) * 4.0, 0.0, 1.0);
    vec3 tone = vCloud * (0.76 + 0.24 * clamp((n - 0.55) * 3.3, 0.0, 1.0));
    fragColor = vec4(mix(vSky, tone, cloud * vCover), 1.0);
}
)";

// Skid marks: dark strips on the ground, fading with age (alpha) and into the fog.
constexpr const char* kMarkVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aAlpha;
uniform mat4 uViewProj;
out float vAlpha;
out float vFog;
void main() {
    vAlpha = aAlpha;
    vFog = fogAt(aPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kMarkFragment = R"(#version 330 core
uniform vec3 uFogColor;
in float vAlpha;
in float vFog;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vec3(0.1, 0.085, 0.07), uFogColor, vFog), vAlpha * (1.0 - vFog));
}
)";

// The quad lies in the XZ plane and is turned to face the camera; corners at 0.5 give vCorner 1.
// uFogTowardBlack is 1 for glows and 0 for smoke: at fog 0.5 a glow's colour and alpha both halve,
// while smoke keeps its alpha. The fog formula must stay in step with kFog.
constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec3 iCenter;
layout(location = 5) in float iSize;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogTowardBlack;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iCenter + (uCameraRight * aPos.x + uCameraUp * aPos.z) * iSize;
    vCorner = aPos.xz * 2.0;
    float d = length(world - uCameraPos) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
    // Additive glows fade out in fog; blended smoke takes the fog's colour.
    vColor = vec4(mix(iColor.rgb, mix(uFogColor, vec3(0.0), uFogTowardBlack), fog), iColor.a * (1.0 - fog * uFogTowardBlack));
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// r is the squared distance from the centre, so halfway out it is 0.25 and the alpha factor 0.56.
// The factor reaches 0 at the rim, so the discard leaves no visible edge.
constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = dot(vCorner, vCorner);
    if (r >= 1.0) discard;
    float soft = (1.0 - r) * (1.0 - r);
    fragColor = vec4(vColor.rgb, vColor.a * soft);
}
)";

}  // namespace scene_shaders
