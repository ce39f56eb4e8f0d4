#pragma once
// Bullet casts rays against convex shapes iteratively; on large boxes (a level's floor) the hit
// drifts by centimetres and its normal by a degree. Boxes, the common large shape, are hit again
// exactly here with the slab test.

#include "engine/physics/BulletIncludes.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

/// Replaces a box hit's fraction and normal (then in world space) with the exact ones; false
/// when the exact test finds the ray misses the box (or starts inside it).
inline bool refineBoxHit(btCollisionWorld::LocalRayResult& r, const btVector3& from, const btVector3& to) {
    const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
    btTransform t = r.m_collisionObject->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (child < 0 || child >= compound->getNumChildShapes()) return true;
        t = t * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform toLocal = t.inverse();
    btScalar fraction = 1;
    btVector3 normal(0, 0, 0);
    if (!btRayAabb(toLocal * from, toLocal * to, -half, half, fraction, normal) || normal.isZero()) return false;
    r.m_hitFraction = fraction;
    r.m_hitNormalLocal = t.getBasis() * -normal;  // the slab test reports the inward normal
    return true;
}

/// The closest-hit callback with exact boxes. Bullet's GJK cast (rather than its default) finds
/// the hit on very large boxes at all; the slab test then makes it exact.
struct ExactRayCallback : btCollisionWorld::ClosestRayResultCallback {
    ExactRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!refineBoxHit(r, m_rayFromWorld, m_rayToWorld) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int child = -1;  ///< compound child of the closest hit, −1 for other shapes
};
