#pragma once
/// Registers the physics components (PhysicsBody, WheelSim, the colliders, HitchJoint) for
/// scene files; the physics library is static, and this call also keeps them linked.
void registerPhysicsComponents();
