#pragma once
// The physics runtime system: one Bullet world per loaded scene (created when the scene loads,
// gone before it unloads), stepped once per fixed step after every component's onPhysicsStep,
// and the ray casts game code asks through services().physics.

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsScene.h"
#include "platform/PhysicsQueries.h"

class Component;

class PhysicsWorld : public RuntimeSystem, public PhysicsQueries {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// Joins the runtime's systems and becomes its services().physics.
    void attach(Runtime& runtime);

    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void physicsStep(Scene& scene, float step) override;

    using PhysicsQueries::raycast;
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers) const override;

    /// The world of the loaded scene, or null.
    PhysicsScene* current() const { return scene_.get(); }
    /// The world that simulates a component's scene, or null when there is none.
    static PhysicsScene* sceneOf(const Component& component);

private:
    std::unique_ptr<PhysicsScene> scene_;
};
