/*
 * Builds vertex and index lists on the CPU for the primitive shapes and for the terrain. The shape
 * builders append vertices first and then triangles, and the helpers turn each triangle to face a
 * wanted outward direction, so callers need not work out the winding. The terrain is first made as
 * one full-detail grid with normals and tints; the chunk builder then copies samples out of that
 * grid for every level, which keeps shading the same wherever levels share a sample. Indices are
 * absolute within their mesh, so vertices must not be reordered once triangles refer to them.
 */
#include "desktop/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "desktop/ValueNoise.h"

namespace {

void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // a b c d go around the face; the winding is fixed up against the wanted normal.
    auto base = static_cast<uint32_t>(m.vertices.size());
    // The corners belong to this quad alone, so its flat normal does not blend into neighbouring
    // faces.
    m.vertices.push_back({a, n, {}, {0, 0}});
    m.vertices.push_back({b, n, {}, {1, 0}});
    m.vertices.push_back({c, n, {}, {1, 1}});
    m.vertices.push_back({d, n, {}, {0, 1}});
    // A negative dot product means that a, b, c turns away from the wanted normal; swapping the
    // last two indices of both triangles flips them.
    if (dot(cross(b - a, c - a), n) >= 0)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Makes six separate quads, 24 vertices in all. For each axis, u and v are the next two axes in
// cyclic order: axis 0 with side 1 gives n = +x, u = y and v = z, so the face centre is (0.5, 0,
// 0) and the corners are (0.5, ±0.5, ±0.5).
MeshData box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n{}, u{}, v{};
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side;
            (axis == 0 ? u.y : axis == 1 ? u.z : u.x) = 1;
            (axis == 0 ? v.z : axis == 1 ? v.x : v.y) = 1;
            Vec3 c = n * h;
            addQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    return m;
}

// Appends one triangle over existing vertices, swapping b and c when its cross product points
// against `outward`. The direction needs to be only roughly right, on the correct side of the
// triangle's plane.
void addTriangleOriented(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    if (dot(cross(pb - pa, pc - pa), outward) >= 0) m.indices.insert(m.indices.end(), {a, b, c});
    else m.indices.insert(m.indices.end(), {a, c, b});
}

// Emits ten vertices per segment: four for the side and three for each cap slice. Nothing is
// shared between segments, yet the side looks smooth because its normals are radial and equal
// where segments meet. The caps need their own copies since their normals point along y.
MeshData cylinder(int segments) {
    MeshData m;
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / segments;
        float a1 = 2 * kPi * static_cast<float>(i + 1) / segments;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        // The direction through the middle of the segment is outward for both side triangles.
        Vec3 mid = (d0 + d1).normalized();
        auto base = static_cast<uint32_t>(m.vertices.size());
        float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        m.vertices.push_back({d0 * r + Vec3{0, -h, 0}, d0, {}, {u0, 0}});
        m.vertices.push_back({d1 * r + Vec3{0, -h, 0}, d1, {}, {u1, 0}});
        m.vertices.push_back({d1 * r + Vec3{0, h, 0}, d1, {}, {u1, 1}});
        m.vertices.push_back({d0 * r + Vec3{0, h, 0}, d0, {}, {u0, 1}});
        addTriangleOriented(m, base, base + 1, base + 2, mid);
        addTriangleOriented(m, base, base + 2, base + 3, mid);
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n{0, side, 0};
            auto cap = static_cast<uint32_t>(m.vertices.size());
            m.vertices.push_back({{0, side * h, 0}, n, {}, {0.5f, 0.5f}});
            // Cap texture coordinates map the circle into the unit square: a direction of (1, 0)
            // lands at (1, 0.5), around the centre at (0.5, 0.5).
            m.vertices.push_back({d0 * r + Vec3{0, side * h, 0}, n, {}, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f}});
            m.vertices.push_back({d1 * r + Vec3{0, side * h, 0}, n, {}, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f}});
            addTriangleOriented(m, cap, cap + 1, cap + 2, n);
        }
    }
    return m;
}

/// A sphere of radius `r` whose upper half is lifted by `stretch` and lower half lowered by it
/// (a capsule when stretch > 0).
MeshData roundedShape(float r, float stretch, int segments) {
    MeshData m;
    // Clearing the lowest bit rounds down to an even count: 20 segments give 10, and 6 give 3,
    // then 2.
    const int latitudes = std::max(2, segments / 2) & ~1;  // even, so the equator is a ring
    // Two rings at the equator when stretched, so the straight part has its own band.
    int rings = latitudes + (stretch > 0 ? 1 : 0);
    for (int ring = 0; ring <= rings; ++ring) {
        // A stretched shape repeats the equator's latitude. With 4 latitudes the rings 0 to 5 use
        // latitudes 0, 1, 2, 2, 3, 4; rings 0 to 2 are lifted and 3 to 5 lowered, which leaves the
        // straight wall between rings 2 and 3.
        int latRing = stretch > 0 && ring > latitudes / 2 ? ring - 1 : ring;
        float lat = kPi * static_cast<float>(latRing) / latitudes;  // 0 at the top pole
        float y = std::cos(lat), s = std::sin(lat);
        float lift = stretch > 0 ? (ring <= latitudes / 2 ? stretch : -stretch) : 0.0f;
        // The last column repeats the first one's position so that u can reach 1 there; sharing
        // the vertices would squeeze the whole texture backwards into the final segment.
        for (int seg = 0; seg <= segments; ++seg) {
            float a = 2 * kPi * static_cast<float>(seg) / segments;
            Vec3 n{s * std::cos(a), y, s * std::sin(a)};
            m.vertices.push_back({n * r + Vec3{0, lift, 0}, n, {},
                                  {static_cast<float>(seg) / segments, static_cast<float>(ring) / rings}});
        }
    }
    const uint32_t stride = segments + 1;
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg) {
            uint32_t a = static_cast<uint32_t>(ring) * stride + static_cast<uint32_t>(seg);
            // In each cell b is the next vertex around, c the one a ring below a, and d the corner
            // diagonal to a.
            uint32_t b = a + 1, c = a + stride, d = c + 1;
            Vec3 out = (m.vertices[a].normal + m.vertices[d].normal).normalized();
            // Covers normals that cancel out and leave no usable direction.
            if (out.lengthSquared() < 0.5f) out = m.vertices[a].normal;
            // Skip the degenerate triangles at the poles.
            if (ring != 0) addTriangleOriented(m, a, b, d, out);
            // The first ring keeps only this triangle and the last ring only the other. A sphere
            // with 8 segments has 4 rings and so 2 × 8 × 3 = 48 triangles.
            if (ring != rings - 1) addTriangleOriented(m, a, d, c, out);
        }
    return m;
}

MeshData plane() {
    MeshData m;
    addQuad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, Vec3::up());
    return m;
}

Color mix(Color a, Color b, float t) {
    // Clamping lets callers pass a plain ramp such as (x − start) / width without limiting it. The
    // result's alpha is 1 whatever the inputs carry.
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

/// Ground colour from height above the lowest point and steepness (0 flat … 1 vertical).
Color groundColor(float heightAboveMin, float steepness) {
    constexpr Color kSand{0.76f, 0.70f, 0.50f}, kGrass{0.36f, 0.52f, 0.22f};
    constexpr Color kDirt{0.48f, 0.37f, 0.25f}, kRock{0.50f, 0.48f, 0.46f};
    // Sand fades into grass over the first 1.5 units above the lowest point, so 0.75 is an even
    // mix.
    Color c = mix(kSand, kGrass, heightAboveMin / 1.5f);
    // Dirt comes in between steepness 0.25 and 0.45, then rock between 0.55 and 0.75 over whatever
    // is there. The order matters: rock is mixed last, so it covers everything on the steepest
    // ground.
    c = mix(c, kDirt, (steepness - 0.25f) / 0.2f);
    return mix(c, kRock, (steepness - 0.55f) / 0.2f);
}


}  // namespace

MeshData buildPrimitive(MeshShape shape, int segments) {
    // Fewer than four segments are raised to four; box and plane ignore the number.
    segments = std::max(segments, 4);
    switch (shape) {
    case MeshShape::Box: return box();
    case MeshShape::Cylinder: return cylinder(segments);
    case MeshShape::Sphere: return roundedShape(0.5f, 0, segments);
    // The radius of 0.5 plus a lift of 0.5 puts the poles at y = ±1, hence a total height of 2.
    case MeshShape::Capsule: return roundedShape(0.5f, 0.5f, segments);
    case MeshShape::Plane: return plane();
    }
    return box();
}

MeshData buildTerrain(const HeightGrid& g) {
    MeshData m;
    // One cell needs two samples each way. The empty mesh returned here is what buildTerrainChunks
    // tests for.
    if (g.columns < 2 || g.rows < 2 || !g.heights) return m;
    float minHeight = g.heights[0];
    for (int i = 0; i < g.columns * g.rows; ++i) minHeight = std::min(minHeight, g.heights[i]);
    // Clamping lets the slope code ask for neighbours beyond the border; it gets the edge sample
    // again instead of reading outside the array.
    auto at = [&](int c, int r) {
        return g.height(std::clamp(c, 0, g.columns - 1), std::clamp(r, 0, g.rows - 1));
    };
    m.vertices.reserve(static_cast<size_t>(g.columns * g.rows));
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            // Central differences give a smooth normal that matches the collider's surface.
            float dx = (at(c + 1, r) - at(c - 1, r)) / (2 * g.cellSizeX);
            float dz = (at(c, r + 1) - at(c, r - 1)) / (2 * g.cellSizeZ);
            // For a surface y = h(x, z) the upward normal is (−dh/dx, 1, −dh/dz), normalised.
            Vec3 n = Vec3{-dx, 1, -dz}.normalized();
            float h = g.height(c, r);
            Vec3 p = g.origin + Vec3{static_cast<float>(c) * g.cellSizeX, h, static_cast<float>(r) * g.cellSizeZ};
            // Cubing makes the value climb quickly on moderate slopes. At 30° n.y is 0.866, giving
            // about 0.35 and half dirt; at 45° it is 0.707, giving about 0.65 and roughly half
            // rock.
            float steepness = 1 - n.y * n.y * n.y;
            Color tint = groundColor(h - minHeight, steepness);
            float track = 0;
            GroundLook look = g.looks ? g.looks[r * g.columns + c] : GroundLook::Wild;
            // A track is packed gravel and dirt; on a steep bank the rock still shows through.
            constexpr Color kTrack{0.58f, 0.5f, 0.39f};
            if (look == GroundLook::Track) {
                // The ground tint returns from steepness 0.45 and has replaced the track colour
                // fully at 0.75; at 0.6 the two are mixed evenly.
                tint = mix(kTrack, tint, (steepness - 0.45f) / 0.3f);
                track = 1;
            } else if (look == GroundLook::Verge) {
                tint = mix(tint, kTrack, 0.3f);
                track = 0.35f;
            }
            if (g.surfaceTints) {
                const Color s = g.surfaceTints[r * g.columns + c];
                // The mapped colour's alpha is its weight, so 0 leaves the tint as it was. This
                // comes after the look, and therefore tints tracks and verges too, but does not
                // change `track`.
                tint = mix(tint, s, s.a);
            }
            float patch = 0.75f + 0.5f * valueNoise(p.x, p.z, 23.0f);
            // Alpha stops being opacity here: it carries the track amount in place of the 1 that
            // mix sets.
            tint = {tint.r * patch, tint.g * patch, tint.b * patch, track};
            // Texture coordinates are the position's own x and z, so they run on evenly across the
            // whole terrain.
            m.vertices.push_back({p, n, tint, {p.x, p.z}});
        }
    m.indices.reserve(static_cast<size_t>((g.columns - 1) * (g.rows - 1) * 6));
    for (int r = 0; r + 1 < g.rows; ++r)
        for (int c = 0; c + 1 < g.columns; ++c) {
            auto a = static_cast<uint32_t>(r * g.columns + c);
            uint32_t b = a + 1, d = a + static_cast<uint32_t>(g.columns), e = d + 1;
            // Seen from above (+y), a → d → e turns the way that gives an upward cross product.
            m.indices.insert(m.indices.end(), {a, d, e, a, e, b});
        }
    return m;
}

namespace {
/// Sample positions from `from` to `to` every `step`, always ending on `to`.
int samplesAlong(int from, int to, int step, std::array<int, 258>& out) {
    // From 0 to 10 in steps of 4 this yields 0, 4, 8, 10, so the last interval may be shorter. The
    // limit of 257 keeps one place in the array for the closing `to`.
    int n = 0;
    for (int i = from; i < to && n < 257; i += step) out[static_cast<size_t>(n++)] = i;
    out[static_cast<size_t>(n++)] = to;
    return n;
}
}  // namespace

// Cuts the full-detail grid into chunks and writes, for each one and each level, a block of
// surface vertices and triangles followed by its skirts. All blocks go into one mesh, and a chunk
// refers to its own through index ranges.
TerrainChunks buildTerrainChunks(const HeightGrid& g, int chunkCells, float skirtDepth) {
    TerrainChunks out;
    MeshData grid = buildTerrain(g);
    if (grid.vertices.empty()) return out;
    // With at most 256 cells, a side has at most 257 samples, which fit the arrays below. At least
    // 4 lets the coarsest step fit into a full chunk.
    chunkCells = std::clamp(chunkCells, 4, 256);
    std::array<int, 258> cols{}, rows{};
    for (int r0 = 0; r0 < g.rows - 1; r0 += chunkCells)
        for (int c0 = 0; c0 < g.columns - 1; c0 += chunkCells) {
            // Both ends are inclusive, so neighbouring chunks repeat the samples on their common
            // edge. With 101 columns and 32 cells the chunks start at 0, 32, 64 and 96, and the
            // last spans just 4 cells.
            int c1 = std::min(c0 + chunkCells, g.columns - 1), r1 = std::min(r0 + chunkCells, g.rows - 1);
            TerrainChunks::Chunk chunk;
            // The bounds start from a real vertex, not from zero, which might lie outside the
            // chunk. They use every sample and so hold for the coarser levels too.
            chunk.min = chunk.max = grid.vertices[static_cast<size_t>(r0 * g.columns + c0)].position;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    Vec3 p = grid.vertices[static_cast<size_t>(r * g.columns + c)].position;
                    chunk.min = {std::min(chunk.min.x, p.x), std::min(chunk.min.y, p.y), std::min(chunk.min.z, p.z)};
                    chunk.max = {std::max(chunk.max.x, p.x), std::max(chunk.max.y, p.y), std::max(chunk.max.z, p.z)};
                }
            // The skirts reach this far down and have to lie within the bounds as well.
            chunk.min.y -= skirtDepth;
            for (int level = 0; level < TerrainChunks::kLevels; ++level) {
                // Each level of each chunk has its own block of vertices, so drawing it shades
                // only the samples it uses.
                int nc = samplesAlong(c0, c1, 1 << level, cols), nr = samplesAlong(r0, r1, 1 << level, rows);
                auto base = static_cast<uint32_t>(out.mesh.vertices.size());
                for (int j = 0; j < nr; ++j)
                    for (int i = 0; i < nc; ++i)
                        out.mesh.vertices.push_back(grid.vertices[static_cast<size_t>(rows[static_cast<size_t>(j)] * g.columns + cols[static_cast<size_t>(i)])]);
                auto index = [&](int i, int j) { return base + static_cast<uint32_t>(j * nc + i); };
                auto first = static_cast<uint32_t>(out.mesh.indices.size());
                for (int j = 0; j + 1 < nr; ++j)
                    for (int i = 0; i + 1 < nc; ++i) {
                        uint32_t a = index(i, j), b = index(i + 1, j), d = index(i, j + 1), e = index(i + 1, j + 1);
                        out.mesh.indices.insert(out.mesh.indices.end(), {a, d, e, a, e, b});
                    }
                // Skirts hang below the four edges, facing out of the chunk.
                auto edge = [&](auto vertexAt, int n, Vec3 outward) {
                    uint32_t lowStart = static_cast<uint32_t>(out.mesh.vertices.size());
                    for (int k = 0; k < n; ++k) {
                        // The copy keeps the normal and colour of the edge above, so a visible
                        // piece of skirt blends with the ground.
                        MeshVertex low = out.mesh.vertices[vertexAt(k)];
                        low.position.y -= skirtDepth;
                        out.mesh.vertices.push_back(low);
                    }
                    for (int k = 0; k + 1 < n; ++k) {
                        uint32_t a = vertexAt(k), b = vertexAt(k + 1);
                        uint32_t sa = lowStart + static_cast<uint32_t>(k), sb = sa + 1;
                        // The edges run along x or z with the chunk on different sides, so one
                        // fixed index order would face inwards on some of them; the outward
                        // direction settles it for each.
                        addTriangleOriented(out.mesh, a, b, sb, outward);
                        addTriangleOriented(out.mesh, a, sb, sa, outward);
                    }
                };
                edge([&](int k) { return index(k, 0); }, nc, Vec3{0, 0, -1});
                edge([&](int k) { return index(k, nr - 1); }, nc, Vec3{0, 0, 1});
                edge([&](int k) { return index(0, k); }, nr, Vec3{-1, 0, 0});
                edge([&](int k) { return index(nc - 1, k); }, nr, Vec3{1, 0, 0});
                // The count is taken after the skirts are added, so one range draws a level's
                // surface and skirts together.
                chunk.levels[static_cast<size_t>(level)] = {first, static_cast<uint32_t>(out.mesh.indices.size()) - first};
            }
            out.chunks.push_back(chunk);
        }
    return out;
}
