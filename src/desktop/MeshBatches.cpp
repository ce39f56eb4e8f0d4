/*
 * Queues shapes for a frame and draws them with one instanced call per mesh and pass. The add
 * methods turn each world matrix into a ready instance plus a bounding sphere, prepare culls and
 * distributes these into per-mesh lists and uploads them, and the draw methods read what prepare
 * left behind. A frame therefore runs clear, adds, prepare, then draws. A batch's index is its
 * identity throughout: primitives take the fixed slots and added meshes follow, with batches_ and
 * unitRadius_ growing in step. Construction, uploads, drawing and destruction issue GL calls, so
 * they need a current context.
 */
#include "desktop/MeshBatches.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

namespace {

/// Bounding radius of each unit shape (MeshBuilder's sizes), by MeshShape.
constexpr float kUnitRadius[] = {0.8661f, 0.7072f, 0.5f, 1.0f, 0.7072f};

/// Rows of the inverse transpose of the 3×3 part, for normals under non-uniform scale.
void normalMatrix(const Mat4& m, float out[3][3]) {
    // Each output entry is the matching cofactor divided by the determinant, which is the inverse
    // transpose without a separate transpose step. For a scale of (2, 1, 1) the determinant is 2
    // and the diagonal becomes 0.5, 1, 1.
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A flattened matrix has no inverse; the zero factor gives zero normals instead of infinities.
    float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    out[0][0] = (e * i - f * h) * inv; out[0][1] = -(d * i - f * g) * inv; out[0][2] = (d * h - e * g) * inv;
    out[1][0] = -(b * i - c * h) * inv; out[1][1] = (a * i - c * g) * inv; out[1][2] = -(a * h - b * g) * inv;
    out[2][0] = (b * f - c * e) * inv; out[2][1] = -(a * f - c * d) * inv; out[2][2] = (a * e - b * d) * inv;
}

// Reads the position back from the translation column of the instance, so the sort can work on the
// batch lists, which no longer hold the item's centre.
float distanceSquared(const MeshBatches::Instance& i, Vec3 p) {
    float dx = i.row[0][3] - p.x, dy = i.row[1][3] - p.y, dz = i.row[2][3] - p.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

MeshBatches::MeshBatches() {
    batches_.resize(kPrimitiveSlots);
    for (MeshShape shape : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Plane})
        for (bool far : {false, true}) {
            Batch& b = batches_[slotOf(shape, far)];
            // Box and plane map near and far to the same slot. Without this check the second round
            // would rebuild the mesh and lose the buffer names already generated.
            if (b.mesh) continue;
            initBatch(b, buildPrimitive(shape, far ? kFarSegments : kNearSegments), 256);
            b.twoSided = shape == MeshShape::Plane;  // planes are seen from both sides (signs, water)
        }
    // The zeros are placeholders, as add takes primitive radii from kUnitRadius. They keep this
    // list as long as batches_, so that addMesh's push_back lands at the new batch's index.
    unitRadius_.assign(kPrimitiveSlots, 0.0f);
    items_.reserve(1024);
}

MeshBatches::~MeshBatches() {
    for (Batch& b : batches_) {
        glDeleteBuffers(1, &b.viewBuffer);
        glDeleteBuffers(1, &b.translucentBuffer);
        glDeleteBuffers(1, &b.shadowBuffer);
    }
}

void MeshBatches::initBatch(Batch& b, const MeshData& mesh, size_t expected) {
    b.mesh = std::make_unique<GpuMesh>(mesh);
    glGenBuffers(1, &b.viewBuffer);
    glGenBuffers(1, &b.translucentBuffer);
    glGenBuffers(1, &b.shadowBuffer);
    b.view.reserve(expected);
    b.translucent.reserve(expected / 4);
    b.shadow.reserve(expected);
}

// Hands out an index rather than a reference because growing batches_ may move its elements. The
// mesh and its radius must be appended together, or addModel would cull with another mesh's
// radius.
int MeshBatches::addMesh(const MeshData& mesh, float radius) {
    initBatch(batches_.emplace_back(), mesh, 32);
    unitRadius_.push_back(radius);
    return static_cast<int>(batches_.size() - 1);
}

MeshBatches::Slot MeshBatches::slotOf(MeshShape shape, bool far) {
    switch (shape) {
    case MeshShape::Box: return kBox;
    case MeshShape::Cylinder: return far ? kCylinderFar : kCylinder;
    case MeshShape::Sphere: return far ? kSphereFar : kSphere;
    case MeshShape::Capsule: return far ? kCapsuleFar : kCapsule;
    case MeshShape::Plane: return kPlane;
    }
    // Reached when the value is none of the listed shapes; the box stands in.
    return kBox;
}

// Empties just the queue. The batch lists keep the last prepared frame until prepare runs again.
void MeshBatches::clear() { items_.clear(); }

void MeshBatches::add(MeshShape shape, const Mat4& world, Color color, float emissive, bool castsShadow) {
    // kUnitRadius is indexed by the enum's value, so its entries must stay in the order of
    // MeshShape.
    addItem(slotOf(shape, false), slotOf(shape, true), kUnitRadius[static_cast<size_t>(shape)], world, color, emissive, castsShadow);
}

void MeshBatches::addModel(int batch, const Mat4& world, Color color, float emissive, bool castsShadow, int farBatch) {
    // The index must come from addMesh: the radius stored for a primitive slot is 0, which would
    // cull it as a point. Without a far batch the same slot serves both distances.
    auto slot = static_cast<uint32_t>(batch);
    addItem(slot, farBatch >= 0 ? static_cast<uint32_t>(farBatch) : slot, unitRadius_[slot], world, color, emissive, castsShadow);
}

void MeshBatches::addItem(uint32_t nearSlot, uint32_t farSlot, float unitRadius, const Mat4& world, Color color, float emissive,
                          bool castsShadow) {
    Item item{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) item.instance.row[r][c] = world.at(r, c);
    normalMatrix(world, item.instance.normal);
    item.instance.color[0] = color.r;
    item.instance.color[1] = color.g;
    item.instance.color[2] = color.b;
    item.instance.color[3] = color.a;
    item.instance.emissive = emissive;
    item.centre = world.transformPoint({});
    // The lengths of the matrix columns are the scales along the local axes, and the largest one
    // gives a sphere that holds under any rotation. A box scaled by (1, 4, 2) gets 0.8661 × 4 =
    // 3.4644.
    float scale = std::max({Vec3{world.at(0, 0), world.at(1, 0), world.at(2, 0)}.length(),
                            Vec3{world.at(0, 1), world.at(1, 1), world.at(2, 1)}.length(),
                            Vec3{world.at(0, 2), world.at(1, 2), world.at(2, 2)}.length()});
    item.radius = unitRadius * scale;
    item.nearSlot = nearSlot;
    item.farSlot = farSlot;
    item.caster = castsShadow && color.a >= 1.0f;
    items_.push_back(item);
}

void MeshBatches::prepare(const Frustum& view, Vec3 camera, float pixelsPerUnitAtOneMetre, const Frustum& shadow) {
    for (Batch& b : batches_) {
        b.view.clear();
        b.translucent.clear();
        b.shadow.clear();
    }
    viewCount_ = 0;
    for (const Item& it : items_) {
        if (view.sphereVisible(it.centre, it.radius)) {
            // The floor keeps the division below finite when the camera sits at the item's centre.
            float dist = std::max(distance(it.centre, camera), 0.01f);
            // Compares the projected radius, not the diameter. With 1000 pixels per unit, a radius
            // of 0.5 covers 50 pixels at 10 m and goes coarse, but 62.5 at 8 m and stays fine.
            bool far = it.radius * pixelsPerUnitAtOneMetre / dist < kFarBelowPixels;
            Batch& b = batches_[far ? it.farSlot : it.nearSlot];
            (it.instance.color[3] < 1.0f ? b.translucent : b.view).push_back(it.instance);
            ++viewCount_;
        }
        // Tested apart from the view, since a caster outside the picture can still throw its
        // shadow into it.
        if (it.caster && shadow.sphereVisible(it.centre, it.radius)) batches_[it.farSlot].shadow.push_back(it.instance);
    }
    // Nearest first: what they hide fails the depth test before it is shaded.
    auto nearer = [camera](const Instance& a, const Instance& b) {
        return distanceSquared(a, camera) < distanceSquared(b, camera);
    };
    // Just the solid lists are sorted; see-through and shadow instances stay in the order they
    // were added.
    for (Batch& b : batches_) std::sort(b.view.begin(), b.view.end(), nearer);
    upload(&Batch::view, &Batch::viewBuffer);
    upload(&Batch::translucent, &Batch::translucentBuffer);
    upload(&Batch::shadow, &Batch::shadowBuffer);
}

void MeshBatches::upload(std::vector<Instance> Batch::*list, uint32_t Batch::*buffer) {
    for (Batch& b : batches_) {
        const std::vector<Instance>& instances = b.*list;
        // The buffer keeps its old contents here, which is harmless because draw skips the same
        // empty lists.
        if (instances.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, b.*buffer);
        auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphans last frame's
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    }
}

int MeshBatches::draw(std::vector<Instance> Batch::*list, uint32_t Batch::*buffer) {
    // The attribute sizes below add up to these 26 floats: 12 for the transform, 9 for the normal
    // rows, 4 for the colour and 1 for emissive. A change to Instance must change that list and
    // the shaders' inputs too.
    static_assert(sizeof(Instance) == sizeof(float) * 26);
    int calls = 0;
    for (Batch& b : batches_) {
        const std::vector<Instance>& instances = b.*list;
        if (instances.empty()) continue;
        // The mesh reads its instances from this pass's buffer.
        b.mesh->setInstanceLayout(b.*buffer, 4, {4, 4, 4, 3, 3, 3, 4, 1});
        if (b.twoSided) glDisable(GL_CULL_FACE);
        b.mesh->drawInstanced(static_cast<int>(instances.size()));
        // Culling is switched on again whatever it was before, so the passes count on it being
        // enabled.
        if (b.twoSided) glEnable(GL_CULL_FACE);
        ++calls;
    }
    return calls;
}

int MeshBatches::drawView() { return draw(&Batch::view, &Batch::viewBuffer); }

int MeshBatches::drawTranslucent() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still hidden by solid ones but must not hide each other. The mask
    // is restored afterwards because it would also block a later clear of the depth buffer.
    glDepthMask(GL_FALSE);
    int calls = draw(&Batch::translucent, &Batch::translucentBuffer);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

int MeshBatches::drawShadow() { return draw(&Batch::shadow, &Batch::shadowBuffer); }
