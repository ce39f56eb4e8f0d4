#pragma once
// Our wheel model (docs/PHYSICS.md): suspension by a ground cast, tyre friction curves inside a
// friction ellipse, and wheel spin integrated against motor, brake and rolling resistance, run
// in sub-steps on a copy of the body's velocity inside Bullet's pre-tick; the summed impulses
// reach the body once per step.

#include "engine/physics/BulletIncludes.h"

struct BodyRecord;

namespace wheel_model {

constexpr float kInertiaFactor = 0.7f;  ///< spin inertia ÷ (mass × radius²): tyre and rim
constexpr float kVelocityFloor = 1.0f;  ///< m/s, slip is measured against at least this speed
constexpr float kStickSpeed = 0.2f;     ///< m/s, below it a contact is standing still …
constexpr float kStickTime = 0.1f;      ///< s … once it has been for this long: peak grip
constexpr int kMaxSubSteps = 100;

/// Splits the body's mass over its wheels so that the shares sum to the mass and their moments
/// balance about the centre of mass; the minimum-norm split when more wheels than needed.
void computeSprungMasses(BodyRecord& body);

/// One fixed step of all the body's wheels (Bullet's pre-tick, before gravity and contacts).
void step(BodyRecord& body, btCollisionWorld& world, float dt, const btVector3& gravity);

/// Visual poses from the body's transform after the step.
void updatePoses(BodyRecord& body);

}  // namespace wheel_model
