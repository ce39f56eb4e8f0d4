#pragma once
// What the physics world keeps per component. Bullet objects carry a pointer to their
// ObjectTag (user pointer); compound child shapes carry their ColliderRecord.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BulletIncludes.h"

#include "engine/physics/RowSpeeds.h"
#include "engine/physics/ShapeFactory.h"
#include "platform/Math.h"

class Collider;
class PhysicsBody;
class WheelSim;
class HitchJoint;
struct SurfaceKind;
struct BodyRecord;
struct ColliderRecord;

/// Identity of one Bullet collision object.
struct ObjectTag {
    uint32_t id = 0;                   ///< unique while the object lives; keys contact pairs
    BodyRecord* body = nullptr;        ///< the body it moves with, if any
    ColliderRecord* collider = nullptr;  ///< set for objects of their own (static, trigger, terrain)
};

struct ColliderRecord {
    Collider* component = nullptr;
    uint32_t id = 0;                   ///< keys trigger pairs
    BuiltShape built;
    /// An object of its own (static solids, triggers, terrain); null for a body's compound child.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    BodyRecord* owner = nullptr;       ///< the simulated body it belongs to
    bool parked = false;               ///< its body exists but is not simulated: out of the world
    Vec3 syncedPosition{};             ///< node pose the own object was last placed at
    Quat syncedRotation{};
    bool isTrigger() const;
    bool ownObject() const { return object != nullptr; }
};

/// A friction curve with its divisions done, for the sub-steps.
struct FlatCurve {
    float slip1 = 1, slope1 = 0;  ///< rising part: value = slope1 × slip up to slip1
    float perSlip1 = 1;           ///< 1 / slip1
    float value1 = 0, slip2 = 1, slope2 = 0;  ///< then value1 + slope2 × (slip − slip1) up to slip2
    float value2 = 0;             ///< and value2 beyond
    float peak = 0;               ///< the curve's highest value
    float perPeak = 0;            ///< 1 / peak, 0 for a curve without grip
    float at(float slip) const {
        return slip <= slip1 ? slope1 * slip : slip < slip2 ? value1 + slope2 * (slip - slip1) : value2;
    }
};

/// Per wheel, what the wheel model keeps between and within steps.
struct WheelSlot {
    WheelSim* wheel = nullptr;
    btVector3 localHardPoint;      ///< the wheel node's origin in the body's centre-of-mass frame
    btQuaternion localRotation;    ///< the wheel node's rotation relative to the body node
    float sprungMass = 0;       ///< kg of the body this wheel carries at rest
    float stillTime = 0;        ///< s the contact has been standing still
    float brake = 0;            ///< N·m the brake applies: it follows its command with a lag
    float poseSteer = 0;        ///< degrees of steer `steerTurn` was made for
    Quat steerTurn{};           ///< the pose's turn about the wheel's up axis
    // Per step.
    bool active = false;        ///< its parameters are usable this step
    bool inContact = false, locked = false;
    btVector3 point;            ///< world, where the tyre touches
    ContactRow normal;          ///< suspension and bump stop, at the contact
    ContactRow forward, side;   ///< tyre forces, at the force point
    btRigidBody* groundBody = nullptr;  ///< dynamic ground that takes the reaction
    float x = 0;                ///< m, compression from full extension
    float mu = 0, crr = 0;      ///< ground × tyre
    const SurfaceKind* surface = nullptr;  ///< the mapped ground under the patch, if any
    float load = 0;             ///< N, suspension force this sub-step
    float closing = 0;          ///< m/s the ground closes in on the wheel along the normal
    float holdTorque = 0;       ///< N·m a locked wheel can still hold
    float bumpImpulse = 0, forwardImpulse = 0, sideImpulse = 0;  ///< N·s accumulated in a sub-step
    float slipRatio = 0, slipAngle = 0;
    float grip = 0, capX = 0, capY = 0;  ///< N·s of a sub-step: μ × normal impulse, the tyre's caps
    // The wheel's values for this step, with the divisions done once.
    float omega = 0;                        ///< rad/s, the spin while the step runs
    float radius = 0, perRadius = 0, inertia = 0, invInertia = 0;
    float motor = 0, brakeTarget = 0, damping = 0;  ///< N·m, N·m, kg·m²/s
    float rollingArm = 0;                   ///< m: rolling resistance torque per N of load
    float springBase = 0, spring = 0, damper = 0, travel = 0;  ///< F = base + k x + c ẋ
    float bumpStart = 0, bumpRate = 0;      ///< m, N/m²: the bump stop adds rate × (x − start)²
    float spinInverse = 0;                  ///< 1/kg: r² / I
    float normalMass = 0, lockedMass = 0, freeMass = 0, sideMass = 0;  ///< kg, effective
    FlatCurve forwardCurve, sideCurve;
};

struct BodyRecord {
    PhysicsBody* component = nullptr;
    ObjectTag tag;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> colliders;  ///< compound children and body triggers
    std::vector<WheelSlot> wheels;
    RowSpeeds wheelRows;                     ///< three per wheel, for the wheel model's sub-steps
    std::vector<BodyRecord*> linked;         ///< joined by a hitch: wheels do not see them
    bool inWorld = false;
    // What was last applied from the component's fields.
    Vec3 com{};
    float mass = 0;
    bool kinematic = false, frozen = false, ccd = false;
    float linearDamping = -1, angularDamping = -1;
    // The node pose last written, to notice code moving the node.
    Vec3 nodePosition{};
    Quat nodeRotation{};
    // The last state that passed the sanity check, whether a bad one was reported, how often
    // it blew up, and whether it was taken out of the simulation for good.
    btTransform goodTransform;
    btVector3 goodVelocity, goodAngularVelocity;
    bool reportedBad = false;
    int blowUps = 0;
    bool retired = false;
    // Velocities at the start of the step, for the speed of new contacts.
    btVector3 stepVelocity, stepAngularVelocity;
    // Continuous collision: Bullet sweeps only convex bodies, so the world sweeps compounds itself.
    btVector3 stepStart;        ///< centre of mass at the start of the step
    float sweepRadius = 0;      ///< m, the sphere swept along a fast step; 0: no sweep
    float sweepThreshold = 0;   ///< m of motion in a step above which it is swept
};

struct JointRecord {
    HitchJoint* component = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyRecord* trailer = nullptr;  ///< set while connected
    BodyRecord* tractor = nullptr;
    bool anchored = false;          ///< the tractor's side was fixed at the first connection
    btVector3 tractorPivot;         ///< m, the hitch in the tractor node's frame
    btQuaternion tractorFrame;      ///< the joint frame relative to the tractor node
    bool reported = false;          ///< a configuration error was logged
};

/// The collider a contact or query names: the object's own, or the compound child it hit.
inline ColliderRecord* colliderOfObject(const btCollisionObject* object, int childIndex) {
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    const btCompoundShape* compound = tag->body ? tag->body->compound.get() : nullptr;
    if (!compound || compound->getNumChildShapes() == 0) return nullptr;
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) childIndex = 0;
    return static_cast<ColliderRecord*>(compound->getChildShape(childIndex)->getUserPointer());
}
