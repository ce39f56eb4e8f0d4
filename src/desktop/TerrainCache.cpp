/*
 * Turns heightfield terrains into world-space chunk meshes and draws the visible part of them.
 * Each frame, beginFrame clears the seen marks, visit sets them and builds what is new or moved,
 * and endFrame drops the unmarked entries. sortChunks then fills a list that refers to entries by
 * index, and draw reads it once per shadow set, so the entries must not change between those two
 * calls.
 */
#include "desktop/TerrainCache.h"

#include <algorithm>

#include "desktop/SurfaceLooks.h"
#include "platform/Colliders.h"
#include "platform/SceneNode.h"

namespace {
constexpr float kSkirtCells = 0.5f;  ///< skirt depth in cells: deeper than any gap between details
}

void TerrainCache::beginFrame() {
    for (Entry& e : entries_) e.seen = false;
}

void TerrainCache::visit(const SceneNode& node, const Mat4& world) {
    const HeightfieldTerrain* t = node.getComponent<HeightfieldTerrain>();
    if (!t || !t->enabled() || t->isTrigger) return;
    auto it = std::find_if(entries_.begin(), entries_.end(), [t](const Entry& e) { return e.terrain.get() == t; });
    if (it == entries_.end()) {
        entries_.push_back({Handle<const HeightfieldTerrain>(t), world, nullptr, {}, 1, false, {}});
        it = entries_.end() - 1;
    }
    it->seen = true;
    // A new entry has no mesh yet, which triggers its first build. After that only a changed
    // transform does: new samples or a new course leave the mesh as it is.
    if (!it->mesh || it->world.m != world.m) {
        it->world = world;
        TerrainChunks built = buildChunks(*t, world, course_, it->cellSize, &it->scenery);
        it->mesh = std::make_unique<GpuMesh>(built.mesh);
        it->chunks = std::move(built.chunks);
        size_t chunks = 0;
        for (const Entry& e : entries_) chunks += e.chunks.size();
        // Each chunk is listed at most once a frame, so room for every chunk spares the per-frame
        // lists from growing while drawing.
        visible_.reserve(chunks);
        counts_.reserve(chunks);
        offsets_.reserve(chunks);
    }
}

void TerrainCache::endFrame() {
    std::erase_if(entries_, [](const Entry& e) { return !e.seen || !e.terrain.get(); });
}

void TerrainCache::sortChunks(const Frustum& view, Vec3 camera, const Frustum& shadowBox) {
    visible_.clear();
    triangles_ = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        for (const TerrainChunks::Chunk& c : e.chunks) {
            if (!view.boxVisible(c.min, c.max)) continue;
            // The box's closest point to the camera; with the camera inside the box the distance
            // is 0, which gives full detail.
            Vec3 nearest{std::clamp(camera.x, c.min.x, c.max.x), std::clamp(camera.y, c.min.y, c.max.y),
                         std::clamp(camera.z, c.min.z, c.max.z)};
            float d = distance(nearest, camera), cells = d / e.cellSize;
            // Detail goes by cells, not metres: 30 m away with 2 m cells is 15 cells, so level 1.
            int level = cells < kFullDetailCells ? 0 : cells < kHalfDetailCells ? 1 : 2;
            const TerrainChunks::Range& r = c.levels[static_cast<size_t>(level)];
            visible_.push_back({d, static_cast<uint32_t>(i), shadowBox.boxVisible(c.min, c.max), r});
            triangles_ += static_cast<int>(r.count / 3);
        }
    }
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
}

// Makes at most one call per terrain. Ranges keep the sorted order, so nearest first holds within
// a terrain, not across several.
int TerrainCache::draw(bool inShadowBox) {
    int calls = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        counts_.clear();
        offsets_.clear();
        for (const Visible& v : visible_) {
            if (v.entry != i || v.shadowed != inShadowBox) continue;
            counts_.push_back(static_cast<int>(v.range.count));
            // GL wants the offset in bytes: a range starting at index 300 begins at byte 1200.
            offsets_.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(v.range.first) * sizeof(uint32_t)));
        }
        if (counts_.empty()) continue;
        entries_[i].mesh->drawRanges(counts_.data(), offsets_.data(), static_cast<int>(counts_.size()));
        ++calls;
    }
    return calls;
}

TerrainChunks TerrainCache::buildChunks(const HeightfieldTerrain& t, const Mat4& world, const CourseLine& course, float& cellSize,
                                        std::vector<SceneryItem>* scenery) {
    int n = t.resolution;
    // Needs at least one cell and a full square of samples; otherwise the result is empty and
    // cellSize and scenery stay untouched.
    if (n < 2 || t.samples().size() != static_cast<size_t>(n) * static_cast<size_t>(n)) return {};
    HeightGrid grid;
    grid.columns = grid.rows = n;
    // n samples span n - 1 cells, so 101 samples over 100 m give 1 m cells.
    grid.cellSizeX = t.size.x / static_cast<float>(n - 1);
    grid.cellSizeZ = t.size.z / static_cast<float>(n - 1);
    grid.origin = {-t.size.x * 0.5f, 0, -t.size.z * 0.5f};
    grid.heights = t.samples().data();
    std::vector<GroundLook> looks = paintCourse(grid, world, course);
    // The grid only points at looks, tints and samples, so they must outlive the building below.
    grid.looks = looks.data();
    const std::vector<Color> tints = surfaceTints(t);
    if (!tints.empty()) grid.surfaceTints = tints.data();
    if (scenery) *scenery = scatterScenery(grid, looks, world, static_cast<uint32_t>(t.seed));
    TerrainChunks chunks = buildTerrainChunks(grid, kChunkCells, kSkirtCells * std::max(grid.cellSizeX, grid.cellSizeZ));
    // Into world space; normals by the inverse transpose so a stretched terrain still lights right.
    Vec3 ax{world.at(0, 0), world.at(1, 0), world.at(2, 0)};
    Vec3 ay{world.at(0, 1), world.at(1, 1), world.at(2, 1)};
    Vec3 az{world.at(0, 2), world.at(1, 2), world.at(2, 2)};
    // These equal the inverse transpose up to a scale that normalizing removes. Stretching x by 2
    // turns normal (1, 1, 0) into the direction of (1, 2, 0).
    Vec3 nx = cross(ay, az), ny = cross(az, ax), nz = cross(ax, ay);  // cofactor columns
    for (MeshVertex& v : chunks.mesh.vertices) {
        v.position = world.transformPoint(v.position);
        v.normal = (nx * v.normal.x + ny * v.normal.y + nz * v.normal.z).normalized();
    }
    for (TerrainChunks::Chunk& c : chunks.chunks) {
        Vec3 lo = world.transformPoint(c.min), hi = lo;
        // The bits of k choose a corner: 5 takes max x, min y, max z. All eight are needed because
        // a rotation can make any of them the extreme.
        for (int k = 1; k < 8; ++k) {
            Vec3 p = world.transformPoint({k & 1 ? c.max.x : c.min.x, k & 2 ? c.max.y : c.min.y, k & 4 ? c.max.z : c.min.z});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        c.min = lo;
        c.max = hi;
    }
    // Scaled to world metres, because sortChunks divides world distances by it.
    cellSize = std::max(grid.cellSizeX * ax.length(), grid.cellSizeZ * az.length());
    return chunks;
}
