/*
 * Owns at most one PhysicsScene and passes it the fixed steps and ray casts. Unloading and
 * stepping act only when given the scene it was built for. Components reach it through sceneOf,
 * which finds nothing unless services().physics is this object, hence attach.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsComponents.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Scene.h"

PhysicsWorld::PhysicsWorld() { registerPhysicsComponents(); }

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::attach(Runtime& runtime) {
    runtime.addSystem(*this);
    runtime.services().physics = this;
}

void PhysicsWorld::sceneLoaded(Scene& scene) {
    if (scene.services().physics != this)
        logWarning("the physics world is not services().physics: bodies in \"", scene.name(), "\" will not move");
    scene_ = std::make_unique<PhysicsScene>(scene);
}

void PhysicsWorld::sceneUnloading(Scene& scene) {
    if (scene_ && &scene_->scene() == &scene) scene_.reset();
}

void PhysicsWorld::physicsStep(Scene& scene, float step) {
    if (scene_ && &scene_->scene() == &scene) scene_->step(step);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers) const {
    return scene_ && scene_->raycast(origin, direction, maxDistance, hit, includeTriggers);
}

PhysicsScene* PhysicsWorld::sceneOf(const Component& component) {
    auto* world = dynamic_cast<PhysicsWorld*>(component.services().physics);
    // Null also covers a physics service of another type, where the cast fails, and a component
    // whose scene is not the one now simulated.
    if (!world || !world->scene_ || &world->scene_->scene() != &component.scene()) return nullptr;
    return world->scene_.get();
}
