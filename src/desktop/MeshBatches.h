#pragma once
// The scene's MeshRenderers as instanced batches: one draw call per mesh for the view and one
// for the sun's shadow map, since a software rasteriser pays per call and per triangle.
// Instances outside a pass's volume are left out of it, and a batch's are drawn nearest first;
// round shapes seen small on screen use a coarser mesh, and shadows always take the coarse one. See-through colours (alpha below 1)
// are drawn after everything solid, blended, and cast no shadow. Models' meshes join the five
// primitives as further batches (addMesh).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/Frustum.h"
#include "desktop/GpuMesh.h"
#include "platform/Visuals.h"

class MeshBatches {
public:
    static constexpr int kNearSegments = 20;       ///< around round shapes seen up close
    static constexpr int kFarSegments = 8;         ///< around round shapes seen small
    static constexpr float kFarBelowPixels = 60;   ///< on-screen size below which the coarse mesh is used

    /// One instance as the shaders read it.
    struct Instance {
        float row[3][4];     ///< world transform, rows of the 3×4 affine part
        float normal[3][3];  ///< rows of the inverse transpose
        float color[4];
        float emissive;      ///< 0 … 1
    };

    MeshBatches();
    ~MeshBatches();
    MeshBatches(const MeshBatches&) = delete;
    MeshBatches& operator=(const MeshBatches&) = delete;

    void clear();
    void add(MeshShape shape, const Mat4& world, Color color, float emissive, bool castsShadow);
    /// A further mesh (a model's node) whose vertices lie within `radius` of its origin; returns
    /// its batch for addModel. Done at load, never in a running frame.
    int addMesh(const MeshData& mesh, float radius);
    /// `farBatch` (when not −1) is drawn instead while the instance is small on screen, and in
    /// the shadow pass.
    void addModel(int batch, const Mat4& world, Color color, float emissive, bool castsShadow, int farBatch = -1);
    /// Sorts the frame's instances into the view's and the shadow's batches and uploads them.
    /// `pixelsPerUnitAtOneMetre`: the view's screen size of 1 m seen from 1 m away.
    void prepare(const Frustum& view, Vec3 camera, float pixelsPerUnitAtOneMetre, const Frustum& shadow);
    /// Draws the view's solid batches (per-instance attributes at location 4 on); returns draw calls.
    int drawView();
    /// Draws the see-through ones, blended over what is drawn (depth kept, not written).
    int drawTranslucent();
    int drawShadow();
    int viewInstances() const { return viewCount_; }

private:
    enum Slot : size_t { kBox, kCylinder, kCylinderFar, kSphere, kSphereFar, kCapsule, kCapsuleFar, kPlane, kPrimitiveSlots };
    struct Item {
        Instance instance;
        Vec3 centre;
        float radius;
        uint32_t nearSlot, farSlot;
        bool caster;
    };
    /// One mesh with the instances each pass draws of it.
    struct Batch {
        std::unique_ptr<GpuMesh> mesh;
        std::vector<Instance> view, translucent, shadow;
        uint32_t viewBuffer = 0, translucentBuffer = 0, shadowBuffer = 0;
        bool twoSided = false;
    };
    static Slot slotOf(MeshShape shape, bool far);
    void addItem(uint32_t nearSlot, uint32_t farSlot, float unitRadius, const Mat4& world, Color color, float emissive, bool castsShadow);
    static void initBatch(Batch& b, const MeshData& mesh, size_t expected);
    int draw(std::vector<Instance> Batch::*list, uint32_t Batch::*buffer);
    void upload(std::vector<Instance> Batch::*list, uint32_t Batch::*buffer);

    std::vector<Batch> batches_;
    std::vector<float> unitRadius_;  ///< by batch
    std::vector<Item> items_;
    int viewCount_ = 0;
};
