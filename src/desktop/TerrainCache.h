#pragma once
// Meshes of the scene's heightfield terrains, built once from the collider's own samples (so
// the ground is drawn exactly where the wheels meet it) and rebuilt only if the terrain's node
// moves. Each terrain is cut into chunks: chunks outside the view are skipped and far ones
// drawn coarser, since a software rasteriser pays for every triangle. The visible ones are
// drawn nearest first, so hidden ground fails the depth test before it is shaded, and in two
// sets: those the sun's shadow map covers and the rest. Terrains that leave the scene are
// dropped at the end of the frame.

#include <algorithm>
#include <memory>
#include <vector>

#include "desktop/CourseTrack.h"
#include "desktop/Frustum.h"
#include "desktop/Scenery.h"
#include "desktop/GpuMesh.h"
#include "desktop/MeshBuilder.h"
#include "platform/Handle.h"

class HeightfieldTerrain;
class SceneNode;

class TerrainCache {
public:
    static constexpr int kChunkCells = 16;          ///< cells along a chunk's side
    static constexpr float kFullDetailCells = 10;   ///< within this many cells of the camera: every sample
    static constexpr float kHalfDetailCells = 28;   ///< within this many: every 2nd sample; beyond: every 4th

    void beginFrame();
    /// A node met while drawing, with its world transform.
    void visit(const SceneNode& node, const Mat4& world);
    void endFrame();
    /// Picks the chunks the camera can see for this frame's draws, nearest first, and whether
    /// each lies in `shadowBox` (the shadow map's volume).
    void sortChunks(const Frustum& view, Vec3 camera, const Frustum& shadowBox);
    /// Draws the chosen chunks in or out of the shadow box; returns the number of draw calls.
    int draw(bool inShadowBox);
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    /// The course whose track the terrains built from now on show.
    void setCourse(CourseLine course) { course_ = std::move(course); }
    int trianglesDrawn() const { return triangles_; }

    /// The terrain's chunks in world space (pure, for tests).
    /// With `scenery`, also scatters the terrain's trees and bushes into it.
    static TerrainChunks buildChunks(const HeightfieldTerrain& terrain, const Mat4& world, const CourseLine& course, float& cellSize,
                                     std::vector<SceneryItem>* scenery = nullptr);
    bool hasScenery() const {
        return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.scenery.empty(); });
    }
    /// Calls `f` with each tree and bush of the terrains in the scene.
    template <class F> void forEachScenery(F&& f) const {
        for (const Entry& e : entries_)
            for (const SceneryItem& item : e.scenery) f(item);
    }

private:
    struct Entry {
        Handle<const HeightfieldTerrain> terrain;
        Mat4 world;
        std::unique_ptr<GpuMesh> mesh;
        std::vector<TerrainChunks::Chunk> chunks;
        float cellSize = 1;  ///< m, world
        bool seen = false;
        std::vector<SceneryItem> scenery;
    };
    /// A visible chunk at its level of detail.
    struct Visible {
        float distance;  ///< m from the camera
        uint32_t entry;
        bool shadowed;
        TerrainChunks::Range range;
    };
    std::vector<Entry> entries_;
    std::vector<Visible> visible_;        ///< this frame's, reused
    std::vector<int> counts_;             ///< per draw's range, reused
    std::vector<const void*> offsets_;    ///< per draw's range, reused
    int triangles_ = 0;
    CourseLine course_;
};
