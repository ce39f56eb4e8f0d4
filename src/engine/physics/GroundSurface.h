#pragma once
// What a wheel's contact patch stands on: the collider's single surface, or on a mapped terrain
// the surface of the nearest sample, with the tyre's factor and the sinkage of soft ground.

#include "engine/physics/BulletIncludes.h"
#include "platform/Surfaces.h"

struct ColliderRecord;

struct GroundSurface {
    float mu = 0;                        ///< μ before the tyre's own grip
    float crr = 0;                       ///< C_rr before the tyre's own rolling resistance
    const SurfaceKind* kind = nullptr;   ///< the mapped surface, if any
};

/// Load per radius (kg/m) at which a surface's `sinkDrag` applies in full: a jeep's wheel.
constexpr float kSinkReference = 940.0f;
/// The most of it a wheel takes: a heavier one sinks in no further than twice as deep.
constexpr float kMaxSink = 2.0f;

/// The ground under `point` of `object` (`collider` its record, may be null), for a wheel of
/// `tyre` carrying `sprungMass` kg on `radius` m. Allocates nothing.
GroundSurface groundSurface(const ColliderRecord* collider, const btCollisionObject& object, const btVector3& point,
                            TyreKind tyre, float sprungMass, float radius);
