#pragma once
// A rigid body on a node. The physics world (engine/physics) simulates it while the component
// is enabled on an active node, with the colliders on its node and on child nodes (down to the
// next PhysicsBody) as its shape, and writes the node's world pose back after each step.
// Moving the node from code teleports the body (a kinematic body follows its node every step,
// with the velocity of that motion). The scene fields may also be changed at run time; the
// world applies them before the next step, exactly as the setters do.

#include "platform/Component.h"
#include "platform/Math.h"

struct BodyRecord;  // the physics world's, never complete in game code

struct BodyPose {
    Vec3 position{};
    Quat rotation{};
};

class PhysicsBody : public Component {
    OFFROAD_COMPONENT(PhysicsBody)
public:
    // Scene data.
    float mass = 1.0f;                 ///< kg, > 0
    Vec3 centerOfMass{};               ///< m, along the node's axes from its origin
    bool isKinematic = false;          ///< moved by code, not by forces
    bool freezeRotation = false;       ///< rotation held (kinematic-like in rotation only)
    float linearDamping = 0.0f;        ///< 1/s
    float angularDamping = 0.05f;      ///< 1/s
    bool continuousCollision = false;  ///< sweep fast bodies so they cannot tunnel

    Vec3 velocity() const;             ///< m/s, world, of the centre of mass
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;      ///< rad/s, world
    void setAngularVelocity(Vec3 w);
    /// Moves the centre of mass (node-local) without moving the node.
    void setCenterOfMass(Vec3 local);
    void setKinematic(bool kinematic);
    void setFreezeRotation(bool freeze);
    /// Centre of mass in world space.
    Vec3 worldCenterOfMass() const;
    void addForce(Vec3 force);         ///< N, world, at the centre of mass, for the next step
    /// Teleports the body to the node's current pose, dropping its velocity.
    void syncFromNode();

    /// The node's world pose after the step before the last one and after the last one, for a
    /// renderer that draws between steps.
    BodyPose previousPose() const { return previousPose_; }
    BodyPose currentPose() const { return currentPose_; }
    /// Between the two: 0 gives the previous pose, 1 the current one.
    BodyPose interpolatedPose(float alpha) const;

    void onEnable() override;
    void onDisable() override;

private:
    friend struct PhysicsBodyAccess;  // the physics world's side (engine/physics/PhysicsBodyAccess.h)
    BodyRecord* engineBody_ = nullptr;
    BodyPose previousPose_, currentPose_;
};
