#pragma once
// A rigid body on a node. The physics world (engine/physics) creates the simulated body when
// the component is created and writes the node's pose back after each step.

#include "platform/Component.h"
#include "platform/Math.h"

class PhysicsBody : public Component {
    OFFROAD_COMPONENT(PhysicsBody)
public:
    // Scene data.
    float mass = 1.0f;                 ///< kg
    Vec3 centerOfMass{};               ///< m, node-local
    bool isKinematic = false;          ///< moved by code, not by forces
    bool freezeRotation = false;       ///< rotation held (kinematic-like in rotation only)
    float linearDamping = 0.0f;        ///< 1/s
    float angularDamping = 0.05f;      ///< 1/s
    bool continuousCollision = false;  ///< sweep fast bodies so they cannot tunnel

    Vec3 velocity() const;             ///< m/s, world
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;      ///< rad/s, world
    void setAngularVelocity(Vec3 w);
    /// Moves the centre of mass (node-local) without moving the node.
    void setCenterOfMass(Vec3 local);
    void setKinematic(bool kinematic);
    void setFreezeRotation(bool freeze);
    /// Centre of mass in world space.
    Vec3 worldCenterOfMass() const;
    void addForce(Vec3 force);         ///< N, world, at the centre of mass
    /// Teleports the body to the node's current pose, dropping its velocity.
    void syncFromNode();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// The engine's body behind this component (null until created).
    void* engineBody() const { return engineBody_; }
    void setEngineBody(void* body) { engineBody_ = body; }

private:
    void* engineBody_ = nullptr;
};
