/*
 * Makes the physics component types known through one explicit list, so a new type needs its own
 * line here. SurfaceTable is among them because HeightfieldTerrain refers to one for its mapped
 * surfaces.
 */
#include "engine/physics/PhysicsComponents.h"

#include "platform/Colliders.h"
#include "platform/HitchJoint.h"
#include "platform/PhysicsBody.h"
#include "platform/Reflect.h"
#include "platform/Surfaces.h"
#include "platform/WheelSim.h"

void registerPhysicsComponents() {
    registerComponent<PhysicsBody>();
    registerComponent<WheelSim>();
    registerComponent<BoxCollider>();
    registerComponent<SphereCollider>();
    registerComponent<CapsuleCollider>();
    registerComponent<CylinderCollider>();
    registerComponent<ConvexHullCollider>();
    registerComponent<HeightfieldTerrain>();
    registerComponent<HitchJoint>();
    registerComponent<SurfaceTable>();
}
