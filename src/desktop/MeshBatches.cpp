/*
 * Turns the frame's shapes into per-mesh instance lists and draws them with OpenGL. Between
 * clear() and prepare(), add() stores a finished instance and a bounding sphere for each shape;
 * prepare() tests the spheres, picks the mesh detail and fills and uploads three sets of lists.
 * The draw methods then read the same lists for their instance counts, so they must follow
 * prepare() and show what it last saw. The constructor and destructor create and delete GL
 * buffers, so both need a current context.
 */
#include "desktop/MeshBatches.h"

#include <cmath>

#include <GL/glew.h>

namespace {

/// Bounding radius of each unit shape (MeshBuilder's sizes), by MeshShape.
constexpr float kUnitRadius[] = {0.8661f, 0.7072f, 0.5f, 1.0f, 0.7072f};

/// Rows of the inverse transpose of the 3×3 part, for normals under non-uniform scale.
void normalMatrix(const Mat4& m, float out[3][3]) {
    // Cofactors divided by the determinant give the inverse transpose directly, with no separate
    // transpose. A scale of (2, 1, 1) has determinant 2 and yields the diagonal (0.5, 1, 1), which
    // keeps normals perpendicular to the stretched surface.
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A shape flattened to nothing has no inverse; zero gives zero normals here instead of
    // infinities.
    float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    out[0][0] = (e * i - f * h) * inv; out[0][1] = -(d * i - f * g) * inv; out[0][2] = (d * h - e * g) * inv;
    out[1][0] = -(b * i - c * h) * inv; out[1][1] = (a * i - c * g) * inv; out[1][2] = -(a * h - b * g) * inv;
    out[2][0] = (b * f - c * e) * inv; out[2][1] = -(a * f - c * d) * inv; out[2][2] = (a * e - b * d) * inv;
}

}  // namespace

MeshBatches::MeshBatches() {
    glGenBuffers(static_cast<GLsizei>(kSlots), viewBuffers_.data());
    glGenBuffers(static_cast<GLsizei>(kSlots), translucentBuffers_.data());
    glGenBuffers(static_cast<GLsizei>(kSlots), shadowBuffers_.data());
    for (MeshShape shape : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Plane}) {
        meshes_[slotOf(shape, false)].upload(buildPrimitive(shape, kNearSegments));
        // Box and plane share one slot for near and far, so a second upload would only replace the
        // mesh with itself.
        if (slotOf(shape, true) != slotOf(shape, false)) meshes_[slotOf(shape, true)].upload(buildPrimitive(shape, kFarSegments));
    }
    items_.reserve(1024);
    for (size_t s = 0; s < kSlots; ++s) {
        view_[s].reserve(256);
        translucent_[s].reserve(64);
        shadow_[s].reserve(256);
    }
}

MeshBatches::~MeshBatches() {
    glDeleteBuffers(static_cast<GLsizei>(kSlots), viewBuffers_.data());
    glDeleteBuffers(static_cast<GLsizei>(kSlots), translucentBuffers_.data());
    glDeleteBuffers(static_cast<GLsizei>(kSlots), shadowBuffers_.data());
}

MeshBatches::Slot MeshBatches::slotOf(MeshShape shape, bool far) {
    switch (shape) {
    case MeshShape::Box: return kBox;
    case MeshShape::Cylinder: return far ? kCylinderFar : kCylinder;
    case MeshShape::Sphere: return far ? kSphereFar : kSphere;
    case MeshShape::Capsule: return far ? kCapsuleFar : kCapsule;
    case MeshShape::Plane: return kPlane;
    }
    return kBox;
}

void MeshBatches::clear() { items_.clear(); }

void MeshBatches::add(MeshShape shape, const Mat4& world, Color color, float emissive, bool castsShadow) {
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
    // The matrix columns are the scaled local axes, and the longest one bounds the sphere for
    // uneven scales: a cylinder scaled (2, 1, 1) gets 0.7072 × 2 = 1.4144.
    float scale = std::max({Vec3{world.at(0, 0), world.at(1, 0), world.at(2, 0)}.length(),
                            Vec3{world.at(0, 1), world.at(1, 1), world.at(2, 1)}.length(),
                            Vec3{world.at(0, 2), world.at(1, 2), world.at(2, 2)}.length()});
    item.radius = kUnitRadius[static_cast<size_t>(shape)] * scale;
    item.shape = shape;
    item.caster = castsShadow && color.a >= 1.0f;
    items_.push_back(item);
}

void MeshBatches::prepare(const Frustum& view, Vec3 camera, float pixelsPerUnitAtOneMetre, const Frustum& shadow) {
    for (size_t s = 0; s < kSlots; ++s) {
        view_[s].clear();
        translucent_[s].clear();
        shadow_[s].clear();
    }
    viewCount_ = 0;
    for (const Item& it : items_) {
        if (view.sphereVisible(it.centre, it.radius)) {
            // The floor on the distance keeps the division below finite when the camera sits at
            // the shape's centre.
            float dist = std::max(distance(it.centre, camera), 0.01f);
            // Compares the projected radius, not the diameter. With 800 pixels per unit, a radius
            // of 0.5 gives 80 pixels at 5 m (fine mesh) and 40 at 10 m (coarse).
            bool far = it.radius * pixelsPerUnitAtOneMetre / dist < kFarBelowPixels;
            (it.instance.color[3] < 1.0f ? translucent_ : view_)[slotOf(it.shape, far)].push_back(it.instance);
            ++viewCount_;
        }
        // Tested apart from the view, because a shape off screen can still throw its shadow into
        // the picture.
        if (it.caster && shadow.sphereVisible(it.centre, it.radius)) shadow_[slotOf(it.shape, true)].push_back(it.instance);
    }
    upload(view_, viewBuffers_);
    upload(translucent_, translucentBuffers_);
    upload(shadow_, shadowBuffers_);
}

void MeshBatches::upload(const std::array<std::vector<Instance>, kSlots>& lists, const std::array<uint32_t, kSlots>& buffers) {
    for (size_t s = 0; s < kSlots; ++s) {
        // The buffer of an empty list keeps its old contents; draw() skips the same list, so they
        // are not read.
        if (lists[s].empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, buffers[s]);
        auto bytes = static_cast<GLsizeiptr>(lists[s].size() * sizeof(Instance));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphans last frame's
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, lists[s].data());
    }
}

int MeshBatches::draw(const std::array<std::vector<Instance>, kSlots>& lists, const std::array<uint32_t, kSlots>& buffers) {
    // 12 + 9 + 4 + 1 floats without padding. The attribute sizes given to setInstanceLayout() add
    // up to the same 26, so a change to Instance must be made there too.
    static_assert(sizeof(Instance) == sizeof(float) * 26);
    int calls = 0;
    for (size_t s = 0; s < kSlots; ++s) {
        if (lists[s].empty()) continue;
        // The mesh reads its instances from this pass's buffer.
        meshes_[s].setInstanceLayout(buffers[s], 4, {4, 4, 4, 3, 3, 3, 4, 1});
        // Planes are seen from both sides (signs, water).
        if (s == kPlane) glDisable(GL_CULL_FACE);
        meshes_[s].drawInstanced(static_cast<int>(lists[s].size()));
        if (s == kPlane) glEnable(GL_CULL_FACE);
        ++calls;
    }
    return calls;
}

int MeshBatches::drawView() { return draw(view_, viewBuffers_); }

int MeshBatches::drawTranslucent() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writes are off so one see-through surface does not hide another drawn after it. The
    // solid batches must already be in the depth buffer to cover what lies behind them.
    glDepthMask(GL_FALSE);
    int calls = draw(translucent_, translucentBuffers_);
    // glClear obeys the depth mask, so leaving it off would keep the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

int MeshBatches::drawShadow() { return draw(shadow_, shadowBuffers_); }
