/*
 * Describes collision shapes and terrain to the reflection system, checks their fields, and enters
 * them into the physics scene while they are enabled. Each shape's fieldError tests its own fields
 * first and ends with the shared surface check; onCreate logs the outcome. HeightfieldTerrain
 * additionally turns its height source into metres once, in onCreate, and the height and surface
 * queries read those stored arrays afterwards. Later edits to its size, resolution or maps
 * therefore do not rebuild the samples.
 */
#include "platform/Colliders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/Base64.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Surfaces.h"
#include "platform/Log.h"
#include "platform/Reflect.h"

namespace {
constexpr int kMaxResolution = 4097;  ///< samples per side of a heightfield
constexpr int kHillOctaves = 4;       ///< layers of ever smaller hills

// Members are named through T, the concrete type being described, and the builder is returned so
// that each reflect can chain its own fields.
template <class T> TypeBuilder<T>& colliderFields(TypeBuilder<T>& t) {
    return t.template field<bool>("isTrigger", &T::isTrigger)
        .template field<Vec3>("center", &T::center)
        .template field<float>("friction", &T::friction)
        .template field<float>("rollingResistance", &T::rollingResistance);
}

/// A repeatable value in 0 … 1 for a lattice point (integer hash of seed and coordinates).
float latticeValue(uint32_t seed, int32_t x, int32_t z) {
    // Unsigned overflow wraps by definition, so a seed gives the same terrain everywhere. Changing
    // a constant or shift here reshapes all generated terrain.
    uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(z) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so both 0 and 1 can be reached.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

/// Smooth value noise: lattice values blended with a smoothstep, 0 … 1.
float smoothNoise(uint32_t seed, float x, float z) {
    // floor, not a plain cast, keeps cells uniform below zero: -0.3 belongs to cell -1 with
    // fraction 0.7.
    float fx = std::floor(x), fz = std::floor(z);
    int32_t ix = int32_t(fx), iz = int32_t(fz);
    float u = x - fx, v = z - fz;
    // The curve is flat at both ends, so neighbouring cells meet without a crease; a fraction of
    // 0.25 becomes 0.15625.
    u = u * u * (3 - 2 * u);
    v = v * v * (3 - 2 * v);
    float a = latticeValue(seed, ix, iz), b = latticeValue(seed, ix + 1, iz);
    float c = latticeValue(seed, ix, iz + 1), d = latticeValue(seed, ix + 1, iz + 1);
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

/// Hills of `hillSize` m and smaller ones on top, 0 … 1.
float hills(uint32_t seed, float hillSize, float x, float z) {
    float sum = 0, weight = 0, amplitude = 1, frequency = 1 / hillSize;
    for (int o = 0; o < kHillOctaves; ++o) {
        // Each layer gets its own seed, or the smaller hills would repeat the pattern of the large
        // ones.
        sum += amplitude * smoothNoise(seed + uint32_t(o) * 7919u, x * frequency, z * frequency);
        weight += amplitude;
        amplitude *= 0.5f;
        frequency *= 2;
    }
    // The four weights 1, 0.5, 0.25 and 0.125 add up to 1.875; dividing by that brings the sum
    // back to 0 … 1.
    return sum / weight;
}

bool positive(Vec3 v) { return v.x > 0 && v.y > 0 && v.z > 0; }

// Null means both are fine. The negated comparison also catches NaN, which `radius <= 0` would let
// through.
const char* roundShapeError(float radius, float height) {
    if (!(radius > 0)) return "radius: expected a number > 0";
    if (!(height > 0)) return "height: expected a number > 0";
    return nullptr;
}
}  // namespace

// --- the shared part -------------------------------------------------------------------------

std::string Collider::surfaceError() const {
    if (!(friction >= 0)) return "friction: expected a number >= 0";
    if (!(rollingResistance >= 0)) return "rollingResistance: expected a number >= 0";
    return {};
}

void Collider::onCreate() {
    // Only reports: the component itself lives on, so code that depends on good fields has to
    // check again, as the terrain does.
    if (std::string error = fieldError(); !error.empty())
        logError(node().sourceAndPath(), ": ", typeInfo().name, "/", error, " (the collider is left out)");
}

// Without a physics scene for this component, enabling and disabling do nothing.
void Collider::onEnable() {
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(*this)) scene->addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(*this)) scene->removeCollider(*this);
}

// --- shapes ----------------------------------------------------------------------------------

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) { colliderFields(t).field("size", &BoxCollider::size); }
OFFROAD_REFLECT(BoxCollider)

std::string BoxCollider::fieldError() const {
    if (!positive(size)) return "size: expected three numbers > 0";
    return surfaceError();
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) { colliderFields(t).field("radius", &SphereCollider::radius); }
OFFROAD_REFLECT(SphereCollider)

std::string SphereCollider::fieldError() const {
    if (!(radius > 0)) return "radius: expected a number > 0";
    return surfaceError();
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    colliderFields(t)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}
OFFROAD_REFLECT(CapsuleCollider)

std::string CapsuleCollider::fieldError() const {
    if (const char* e = roundShapeError(radius, height)) return e;
    return surfaceError();
}

void CylinderCollider::reflect(TypeBuilder<CylinderCollider>& t) {
    colliderFields(t)
        .field("radius", &CylinderCollider::radius)
        .field("height", &CylinderCollider::height)
        .field("direction", &CylinderCollider::direction);
}
OFFROAD_REFLECT(CylinderCollider)

std::string CylinderCollider::fieldError() const {
    if (const char* e = roundShapeError(radius, height)) return e;
    return surfaceError();
}

void ConvexHullCollider::reflect(TypeBuilder<ConvexHullCollider>& t) {
    colliderFields(t).field("points", &ConvexHullCollider::points);
}
OFFROAD_REFLECT(ConvexHullCollider)

std::string ConvexHullCollider::fieldError() const {
    // A volume needs 4 points off one plane: the tetrahedron of the farthest ones has a volume.
    bool spans = false;
    if (points.size() >= 4) {
        // `b` becomes the point farthest from the first one, `c` the point farthest from the line
        // through both. If even this widest triangle has no area, the points are all on a line or
        // coincide.
        Vec3 a = points[0], b = a, c = a;
        for (Vec3 p : points)
            if (distance(p, a) > distance(b, a)) b = p;
        float best = 0;
        // The cross product's length is the distance from the line times the length of b - a; that
        // factor is the same for each p, so comparing lengths is enough.
        for (Vec3 p : points)
            if (float d = cross(b - a, p - a).length(); d > best) best = d, c = p;
        Vec3 n = cross(b - a, c - a);
        // `n` is not normalized, so both sides carry its length: a point must be off the plane by
        // more than a millionth of the distance from a to b. With those 2 m apart, that is
        // 0.000002 m. A zero tolerance means there is no plane to measure from.
        const float tolerance = 1e-6f * n.length() * distance(b, a);
        for (Vec3 p : points) spans = spans || (tolerance > 0 && std::fabs(dot(n, p - a)) > tolerance);
    }
    if (!spans) return "points: expected at least 4 points that span a volume";
    return surfaceError();
}

// --- terrain ---------------------------------------------------------------------------------

void HeightfieldTerrain::reflect(TypeBuilder<HeightfieldTerrain>& t) {
    colliderFields(t)
        .field("size", &HeightfieldTerrain::size)
        .field("resolution", &HeightfieldTerrain::resolution)
        .field("seed", &HeightfieldTerrain::seed)
        .field("hillSize", &HeightfieldTerrain::hillSize)
        .field("heights", &HeightfieldTerrain::heights)
        .field("heightMap", &HeightfieldTerrain::heightMap)
        .field("surfaceMap", &HeightfieldTerrain::surfaceMap)
        .field("surfaceTable", &HeightfieldTerrain::surfaceTable);
}
OFFROAD_REFLECT(HeightfieldTerrain)

std::string HeightfieldTerrain::fieldError() const {
    // A height of 0 is allowed and gives flat ground.
    if (!(size.x > 0 && size.y >= 0 && size.z > 0)) return "size: expected x and z > 0 and y >= 0";
    // Comes before anything that multiplies or divides by the resolution: at least 2 keeps n - 1
    // above zero for the sample spacing.
    if (resolution < 2 || resolution > kMaxResolution) return "resolution: expected 2 to 4097 samples";
    if (!(hillSize > 0)) return "hillSize: expected a number > 0";
    size_t count = size_t(resolution) * size_t(resolution);
    if (!heights.empty() && heights.size() != count)
        return "heights: expected resolution × resolution = " + std::to_string(count) + " values (got " +
               std::to_string(heights.size()) + ")";
    // Decoded only to check them; onCreate decodes again to keep the result.
    std::vector<uint8_t> heights16, ids;
    if (std::string error = decodeMaps(heights16, ids); !error.empty()) return error;
    return surfaceError();
}

// Expects a resolution that was already checked. An empty map is no error and leaves its output as
// it was. Heights take two bytes per sample and surface ids one, so a resolution of 3 needs 18 and
// 9 bytes.
std::string HeightfieldTerrain::decodeMaps(std::vector<uint8_t>& heights16, std::vector<uint8_t>& ids) const {
    const size_t count = size_t(resolution) * size_t(resolution);
    auto sized = [&](const char* field, const std::string& text, std::vector<uint8_t>& out, size_t bytes) -> std::string {
        if (text.empty()) return {};
        if (!decodeBase64(text, out)) return std::string(field) + ": expected base64 text";
        if (out.size() != bytes)
            return std::string(field) + ": expected " + std::to_string(bytes) + " bytes for resolution × resolution (got " +
                   std::to_string(out.size()) + ")";
        return {};
    };
    if (!heightMap.empty() && !heights.empty()) return "heightMap: expected either heights or heightMap, not both";
    if (std::string e = sized("heightMap", heightMap, heights16, 2 * count); !e.empty()) return e;
    return sized("surfaceMap", surfaceMap, ids, count);
}

void HeightfieldTerrain::onCreate() {
    Collider::onCreate();
    // Bad fields leave `samples_` empty, and heightAt then answers 0.
    if (!fieldError().empty()) return;
    std::vector<uint8_t> heights16;
    // The result can be ignored, since fieldError has just run the same decoding without an error.
    decodeMaps(heights16, surfaceIds_);
    const int n = resolution;
    samples_.resize(size_t(n) * size_t(n));
    // n samples enclose n - 1 cells: 100 m at a resolution of 5 puts them 25 m apart.
    const float dx = size.x / float(n - 1), dz = size.z / float(n - 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            size_t k = size_t(j) * size_t(n) + size_t(i);
            // The height map goes first, then the listed heights, and generated hills fill in when
            // neither is given. Map samples have the low byte first: bytes 0 and 128 make 32768,
            // about 0.5, which is 5 m for a size.y of 10.
            float value = !heights16.empty() ? float(heights16[2 * k] | heights16[2 * k + 1] << 8) / 65535.0f
                          : heights.empty()   ? hills(uint32_t(seed), hillSize, float(i) * dx, float(j) * dz)
                                              : heights[k];
            samples_[k] = value * size.y;
        }
}

// Null means no mapped surface applies: no map, no usable table, or an id past its end. Indices
// outside the grid take the nearest edge sample.
const SurfaceKind* HeightfieldTerrain::surfaceAt(int i, int j) const {
    const SurfaceTable* table = surfaceTable.get();
    if (surfaceIds_.empty() || !table || !table->usable()) return nullptr;
    const int n = resolution;
    const uint8_t id = surfaceIds_[size_t(std::clamp(j, 0, n - 1)) * size_t(n) + size_t(std::clamp(i, 0, n - 1))];
    return id < table->surfaces.size() ? &table->surfaces[id] : nullptr;
}

float HeightfieldTerrain::heightAt(float x, float z) const {
    if (samples_.empty()) return 0;
    // The same two triangles per cell as the collision shape: split from (i+1, j) to (i, j+1).
    const int n = resolution;
    // x and z are measured from the middle of the terrain, and points outside take the edge's
    // height. For 100 m and 5 samples, x = -20 gives 1.2: cell 1, fraction 0.2.
    float u = std::clamp((x + 0.5f * size.x) / size.x * float(n - 1), 0.0f, float(n - 1));
    float v = std::clamp((z + 0.5f * size.z) / size.z * float(n - 1), 0.0f, float(n - 1));
    // On the far edge the last cell is used with a fraction of 1, so i + 1 and j + 1 stay inside
    // the grid.
    int i = std::min(int(u), n - 2), j = std::min(int(v), n - 2);
    u -= float(i);
    v -= float(j);
    auto h = [&](int a, int b) { return samples_[size_t(j + b) * size_t(n) + size_t(i + a)]; };
    // Each triangle is a plane from its right-angled corner. With heights 0, 1 and 2 at (0,0),
    // (1,0) and (0,1), u = 0.25 and v = 0.5 give 0.25 + 1 = 1.25. On the shared diagonal both
    // formulas agree.
    if (u + v <= 1) return h(0, 0) + u * (h(1, 0) - h(0, 0)) + v * (h(0, 1) - h(0, 0));
    return h(1, 1) + (1 - u) * (h(0, 1) - h(1, 1)) + (1 - v) * (h(1, 0) - h(1, 1));
}
