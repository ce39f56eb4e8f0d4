/*
 * Settles a wheel's friction and rolling resistance from the general to the specific: fixed
 * defaults without a collider, then the collider's own values, then those of the mapped terrain
 * sample. Wherever a lookup finds nothing, the values set so far are returned.
 */
#include "engine/physics/GroundSurface.h"

#include <algorithm>

#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/TerrainGrid.h"
#include "platform/Colliders.h"

namespace {
constexpr float kDefaultFriction = 0.8f;   ///< μ of ground that is no collider of ours
constexpr float kDefaultRolling = 0.015f;  ///< C_rr of the same
}  // namespace

GroundSurface groundSurface(const ColliderRecord* collider, const btCollisionObject& object, const btVector3& point,
                            TyreKind tyre, float sprungMass, float radius) {
    GroundSurface out;
    if (!collider) {
        out.mu = kDefaultFriction;
        out.crr = kDefaultRolling;
        return out;
    }
    out.mu = collider->component->friction;
    out.crr = collider->component->rollingResistance;
    const auto* terrain = dynamic_cast<const HeightfieldTerrain*>(collider->component);
    if (!terrain || terrain->surfaceIds().empty()) return out;
    const TerrainGrid grid(object);
    if (!grid.valid()) return out;
    int i = 0, j = 0;
    grid.nearestSample(point, i, j);
    const SurfaceKind* kind = terrain->surfaceAt(i, j);
    if (!kind) return out;
    out.kind = kind;
    // The mapped surface replaces the collider's friction and does not scale it.
    out.mu = kind->grip * kind->tyreGrip[size_t(tyre)];
    // 470 kg on a 0.5 m radius is 940 kg/m, a sink of 1; a radius of 0 skips the division.
    const float sink = radius > 0 ? std::clamp(sprungMass / radius / kSinkReference, 0.0f, kMaxSink) : 0.0f;
    out.crr = kind->rollingResistance + kind->sinkDrag * sink;
    return out;
}
