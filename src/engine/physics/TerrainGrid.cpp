/*
 * Answers clearance and ray queries directly from a terrain collider's height samples. The
 * constructor accepts only an unrotated heightfield whose samples form a full square, and returns
 * before filling in the grid otherwise. The queries then work relative to corner_, the world
 * position of sample (0, 0) at height zero, where finding a sample is a division by the cell size.
 * The samples are borrowed, so the collider's record must outlive the grid.
 */
#include "engine/physics/TerrainGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsRecords.h"

namespace {
constexpr float kAxisAligned = 1e-6f;  ///< largest off-diagonal basis entry of an unrotated grid

/// Ray against triangle (a, b, c), hit from either side; the fraction along `d` or a miss.
bool rayTriangle(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, const btVector3& c,
                 float& t) {
    // This is the Möller–Trumbore test: u and v are the hit's weights on b and c, so the hit is
    // inside when neither is negative and their sum is at most 1. Because d is the whole segment,
    // not a unit vector, t is a fraction of its length.
    const btVector3 e1 = b - a, e2 = c - a, p = d.cross(e2);
    const float det = e1.dot(p);
    // A determinant near zero means that the ray runs parallel to the triangle or that the
    // triangle has no area.
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1 / det;
    const btVector3 s = o - a;
    const float u = s.dot(p) * inv;
    if (u < 0 || u > 1) return false;
    const btVector3 q = s.cross(e1);
    const float v = d.dot(q) * inv;
    if (v < 0 || u + v > 1) return false;
    t = e2.dot(q) * inv;
    return t >= 0 && t <= 1;
}
}  // namespace

TerrainGrid::TerrainGrid(const btCollisionObject& object) {
    if (object.getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return;
    // The cast is unchecked: a terrain object's user pointer must be null or point to an
    // ObjectTag.
    auto* tag = static_cast<const ObjectTag*>(object.getUserPointer());
    const ColliderRecord* record = tag ? tag->collider : nullptr;
    if (!record || record->built.heights.empty()) return;
    const btMatrix3x3& basis = object.getWorldTransform().getBasis();
    // The queries treat the grid's axes as the world's, so even a half turn about y, with −1 on
    // the diagonal, is turned down.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(basis[r][c] - (r == c ? 1.0f : 0.0f)) > kAxisAligned) return;
    const int n = record->built.gridSamples;
    if (n < 2 || size_t(n) * size_t(n) != record->built.heights.size()) return;
    const btVector3 scale = object.getCollisionShape()->getLocalScaling();
    n_ = n;
    cellX_ = scale.x();
    cellZ_ = scale.z();
    // Bullet centres the grid on the object's origin, and its height range on the origin's height.
    const btVector3& origin = object.getWorldTransform().getOrigin();
    // With 101 samples 1 m apart around x = 0, the corner lies at x = −50. Taking off originHeight
    // makes corner_.y() plus a sample its world height.
    corner_ = btVector3(origin.x() - 0.5f * cellX_ * float(n - 1), origin.y() - record->built.originHeight,
                        origin.z() - 0.5f * cellZ_ * float(n - 1));
    heights_ = record->built.heights.data();
}

void TerrainGrid::nearestSample(const btVector3& p, int& i, int& j) const {
    // Rounds to the closest sample, so 3.6 cells gives 4; points beyond the grid get the nearest
    // edge sample.
    i = std::clamp(int(std::lround((p.x() - corner_.x()) / cellX_)), 0, n_ - 1);
    j = std::clamp(int(std::lround((p.z() - corner_.z()) / cellZ_)), 0, n_ - 1);
}

bool TerrainGrid::cells(const btVector3& lo, const btVector3& hi, int& i0, int& i1, int& j0, int& j1) const {
    // Bounds are widened outwards to whole samples: 2.3 to 4.1 cells gives samples 2 to 5. The
    // clamping leaves an empty range, and so false, for bounds well past an edge.
    i0 = std::max(0, int(std::floor((lo.x() - corner_.x()) / cellX_)));
    i1 = std::min(n_ - 1, int(std::ceil((hi.x() - corner_.x()) / cellX_)));
    j0 = std::max(0, int(std::floor((lo.z() - corner_.z()) / cellZ_)));
    j1 = std::min(n_ - 1, int(std::ceil((hi.z() - corner_.z()) / cellZ_)));
    return i0 <= i1 && j0 <= j1;
}

// Testing samples is enough because the surface between them is flat triangles: if the corners lie
// below a plane, so does the triangle. The answer is cautious, as false means only that some
// sample reaches the plane, not that the shapes touch.
bool TerrainGrid::shapeClear(const btCollisionShape& shape, const btTransform& t, float margin) const {
    btVector3 lo, hi;
    shape.getAabb(t, lo, hi);
    int i0, i1, j0, j1;
    if (!cells(lo, hi, i0, i1, j0, j1)) return true;
    // The plane under the box's lowest face (or, for other shapes, under their bounds): every
    // sample must lie below it by the margin.
    btVector3 up(0, 1, 0), across(1, 0, 0), along(0, 0, 1);
    // The huge reaches switch off the footprint test for shapes other than boxes.
    float base = lo.y() - corner_.y(), reachAcross = 1e30f, reachAlong = 1e30f;
    const btVector3 centre = t.getOrigin() - corner_;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        const btMatrix3x3& b = t.getBasis();
        // The box axis nearest the world's up, pointing up; the other two span its footprint.
        int axis = 0;
        // b[1][k] is the y component of box axis k, so the largest magnitude marks the most
        // upright axis.
        for (int k = 1; k < 3; ++k)
            if (std::fabs(b[1][k]) > std::fabs(b[1][axis])) axis = k;
        up = b.getColumn(axis);
        if (up.y() < 0) up = -up;
        base = centre.dot(up) - half[axis];
        // Samples further from the footprint than a cell's diagonal belong to no cell under it.
        const float diagonal = std::sqrt(cellX_ * cellX_ + cellZ_ * cellZ_);
        const int a = (axis + 1) % 3, c = (axis + 2) % 3;
        across = b.getColumn(a);
        along = b.getColumn(c);
        reachAcross = half[a] + diagonal + margin;
        reachAlong = half[c] + diagonal + margin;
    }
    // An upright box centred 3 m above corner_ with a half height of 0.5 m has its base at 2.5; a
    // margin of 0.1 m lowers that to 2.4, and any sample above it within reach fails the test.
    base -= margin;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const btVector3 p(float(i) * cellX_, sample(i, j), float(j) * cellZ_);
            const btVector3 off = p - centre;
            if (std::fabs(off.dot(across)) > reachAcross || std::fabs(off.dot(along)) > reachAlong) continue;
            if (p.dot(up) >= base) return false;
        }
    return true;
}

bool TerrainGrid::clearOf(const btCollisionObject& object, float margin) const {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& t = object.getWorldTransform();
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return shapeClear(shape, t, margin);
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    // Each child is placed in the world and tested alone, so gaps between children don't count as
    // solid.
    for (int k = 0; k < compound.getNumChildShapes(); ++k)
        if (!shapeClear(*compound.getChildShape(k), t * compound.getChildTransform(k), margin)) return false;
    return true;
}

bool TerrainGrid::rayTest(const btVector3& from, const btVector3& to, Hit& hit) const {
    // Only hits nearer than the hit.fraction passed in are accepted, so the caller must set it
    // first; hit is left untouched when the result is false.
    const btVector3 o = from - corner_, d = to - from;
    const float u0 = std::min(o.x(), o.x() + d.x()) / cellX_, u1 = std::max(o.x(), o.x() + d.x()) / cellX_;
    const float v0 = std::min(o.z(), o.z() + d.z()) / cellZ_, v1 = std::max(o.z(), o.z() + d.z()) / cellZ_;
    // A cell is named by its lower corner, so the last one is n_ − 2. A ray entirely off the grid
    // leaves an empty range. The loops visit the whole rectangle spanned by the ray, not just the
    // cells it crosses.
    const int i0 = std::max(0, int(std::floor(u0))), i1 = std::min(n_ - 2, int(std::floor(u1)));
    const int j0 = std::max(0, int(std::floor(v0))), j1 = std::min(n_ - 2, int(std::floor(v1)));
    bool found = false;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            auto vertex = [&](int a, int b) {
                return btVector3(float(i + a) * cellX_, sample(i + a, j + b), float(j + b) * cellZ_);
            };
            // Split from (i+1, j) to (i, j+1), as the shape is.
            const btVector3 p00 = vertex(0, 0), p10 = vertex(1, 0), p01 = vertex(0, 1), p11 = vertex(1, 1);
            // The two triangles share the edge p10–p01 and differ only in their third corner.
            for (const btVector3* t : {&p00, &p11}) {
                float f;
                // Cells aren't visited in order along the ray, so the search goes on after a hit
                // and keeps the smallest fraction.
                if (!rayTriangle(o, d, *t, p10, p01, f) || f >= hit.fraction) continue;
                btVector3 normal = (p10 - *t).cross(p01 - *t);
                // The two triangles wind in opposite directions, so one cross product points down;
                // the normal is turned upwards whichever side the ray came from.
                if (normal.y() < 0) normal = -normal;
                hit.fraction = f;
                hit.normal = normal.normalized();
                found = true;
            }
        }
    if (found) hit.point = from + d * hit.fraction;
    return found;
}
