/*
 * Turns a collider's dimensions and its node's world scale into a Bullet shape plus the figures
 * kept beside it. buildShape drops the signs of the scale and picks a builder by the collider's
 * dynamic type. The builders bake the scale into the dimensions, except that a heightfield bakes
 * in only its heights and leaves the cell size to local scaling. Solid shapes also get a volume,
 * while a heightfield leaves it at zero.
 */
#include "engine/physics/ShapeFactory.h"


#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "platform/Colliders.h"

namespace {
constexpr float kDefaultMargin = 0.04f;  ///< m, Bullet's collision margin on convex shapes

float axisScale(Vec3 s, ColliderAxis a) { return a == ColliderAxis::X ? s.x : a == ColliderAxis::Y ? s.y : s.z; }
// A round cross-section can't be stretched into an ellipse, so the larger of the two scales across
// the axis sizes the radius.
float crossScale(Vec3 s, ColliderAxis a) {
    return a == ColliderAxis::X ? std::max(s.y, s.z) : a == ColliderAxis::Y ? std::max(s.x, s.z) : std::max(s.x, s.y);
}

/// Small shapes get a thinner margin so that it stays a fraction of their size.
void fitMargin(btCollisionShape& shape, float smallestHalfExtent) {
    // A half extent of 0.1 m gives a margin of 0.02 m; from 0.2 m upwards the default 0.04 m
    // applies.
    shape.setMargin(std::min(kDefaultMargin, 0.2f * smallestHalfExtent));
}

BuiltShape box(const BoxCollider& c, Vec3 s) {
    btVector3 half(0.5f * c.size.x * s.x, 0.5f * c.size.y * s.y, 0.5f * c.size.z * s.z);
    BuiltShape out;
    out.shape = std::make_unique<btBoxShape>(half);
    fitMargin(*out.shape, half[half.minAxis()]);
    out.volume = 8.0f * half.x() * half.y() * half.z();
    return out;
}

BuiltShape sphere(const SphereCollider& c, Vec3 s) {
    // The largest scale wins so that the sphere stays round: radius 0.5 scaled by (1, 2, 1)
    // becomes 1. Bullet uses the radius itself as a sphere's margin, so fitMargin has no part
    // here.
    float r = c.radius * std::max({s.x, s.y, s.z});
    BuiltShape out;
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * kPi * r * r * r;
    return out;
}

BuiltShape capsule(const CapsuleCollider& c, Vec3 s) {
    float r = c.radius * crossScale(s, c.direction);
    // Bullet wants the distance between the cap centres, not the full height: height 2 with radius
    // 0.5 leaves 1. A capsule shorter than its two caps is clamped to 0 and becomes a sphere.
    float mid = std::max(0.0f, c.height * axisScale(s, c.direction) - 2.0f * r);
    BuiltShape out;
    switch (c.direction) {
        case ColliderAxis::X: out.shape = std::make_unique<btCapsuleShapeX>(r, mid); break;
        case ColliderAxis::Y: out.shape = std::make_unique<btCapsuleShape>(r, mid); break;
        case ColliderAxis::Z: out.shape = std::make_unique<btCapsuleShapeZ>(r, mid); break;
    }
    out.volume = kPi * r * r * mid + 4.0f / 3.0f * kPi * r * r * r;
    return out;
}

BuiltShape cylinder(const CylinderCollider& c, Vec3 s) {
    float r = c.radius * crossScale(s, c.direction);
    float h = 0.5f * c.height * axisScale(s, c.direction);
    BuiltShape out;
    switch (c.direction) {
        case ColliderAxis::X: out.shape = std::make_unique<btCylinderShapeX>(btVector3(h, r, r)); break;
        case ColliderAxis::Y: out.shape = std::make_unique<btCylinderShape>(btVector3(r, h, r)); break;
        case ColliderAxis::Z: out.shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h)); break;
    }
    fitMargin(*out.shape, std::min(r, h));
    out.volume = 2.0f * kPi * r * r * h;
    return out;
}

BuiltShape hull(const ConvexHullCollider& c, Vec3 s) {
    auto shape = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once for all the points.
    for (Vec3 p : c.points) shape->addPoint(btVector3(p.x * s.x, p.y * s.y, p.z * s.z), false);
    shape->recalcLocalAabb();
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    fitMargin(*shape, 0.5f * extent[extent.minAxis()]);
    // The cached bounds include the margin, which fitMargin has just changed.
    shape->recalcLocalAabb();
    BuiltShape out;
    out.volume = 0.5f * extent.x() * extent.y() * extent.z();  // a hull fills about half its box
    out.shape = std::move(shape);
    return out;
}

BuiltShape heightfield(const HeightfieldTerrain& c, Vec3 s) {
    BuiltShape out;
    const int n = c.resolution;
    out.heights.resize(c.samples().size());
    for (size_t i = 0; i < out.heights.size(); ++i) out.heights[i] = c.samples()[i] * s.y;
    auto [lo, hi] = std::minmax_element(out.heights.begin(), out.heights.end());
    float minH = *lo, maxH = *hi;
    // Bullet keeps this pointer instead of copying the samples, so the heights must live as long
    // as the shape and never be resized. Moving the BuiltShape is fine because a moved vector
    // keeps its buffer.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(n, n, out.heights.data(), minH, maxH, 1, false);
    // There is one cell fewer than samples: 100 m over 101 samples gives 1 m cells. The y factor
    // stays 1 because the heights already carry s.y.
    shape->setLocalScaling(btVector3(c.size.x * s.x / float(n - 1), 1.0f, c.size.z * s.z / float(n - 1)));
    shape->buildAccelerator();
    out.originHeight = 0.5f * (minH + maxH);  // Bullet centres the shape on its height range
    out.gridSamples = n;
    out.shape = std::move(shape);
    return out;
}
}  // namespace

BuiltShape buildShape(const Collider& collider, Vec3 scale) {
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    if (auto* c = dynamic_cast<const BoxCollider*>(&collider)) return box(*c, s);
    if (auto* c = dynamic_cast<const SphereCollider*>(&collider)) return sphere(*c, s);
    if (auto* c = dynamic_cast<const CapsuleCollider*>(&collider)) return capsule(*c, s);
    if (auto* c = dynamic_cast<const CylinderCollider*>(&collider)) return cylinder(*c, s);
    if (auto* c = dynamic_cast<const ConvexHullCollider*>(&collider)) return hull(*c, s);
    // This cast is unchecked, so a new collider type needs its own test above or it would be read
    // as terrain.
    return heightfield(static_cast<const HeightfieldTerrain&>(collider), s);
}
