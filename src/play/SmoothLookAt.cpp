/*
 * Keeps a node facing a target node, by easing or by snapping. onCreate finds the parent of the
 * checkpoints before it calls ChangeTarget, which needs it. Later calls of ChangeTarget read the
 * stored index again, so the store has to be updated first.
 */
#include "play/SmoothLookAt.h"

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/PhysicsBody.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"

void SmoothLookAt::reflect(TypeBuilder<SmoothLookAt>& t) {
    t.field("target", &SmoothLookAt::target)
        .field("damping", &SmoothLookAt::damping)
        .field("smooth", &SmoothLookAt::smooth)
        .field("LevelsParent", &SmoothLookAt::LevelsParent)
        .field("barrellPosition", &SmoothLookAt::barrellPosition)
        .field("ParkingPosition", &SmoothLookAt::ParkingPosition)
        .operation("ChangeTarget", &SmoothLookAt::ChangeTarget);
}
OFFROAD_REFLECT(SmoothLookAt)

void SmoothLookAt::onCreate() {
    CheckPoints = scene().find("LightParent");
    ChangeTarget();
}

void SmoothLookAt::onFirstFrame() {
    if (PhysicsBody* body = node().getComponent<PhysicsBody>()) body->setFreezeRotation(true);
}

void SmoothLookAt::ChangeTarget() {
    SceneNode* parent = present(CheckPoints, "CheckPoints");
    if (!parent) return;
    int index = services().store->getInt(kCheckPointCount, kCheckPointCountDefault);
    if (index < 0) return;
    // A null child leaves the previous target in place.
    if (SceneNode* next = parent->child(static_cast<size_t>(index))) target = next;
}

void SmoothLookAt::onAfterFrame() {
    SceneNode* t = target.get();
    if (!t || t->isDestroyed()) return;
    Vec3 toTarget = t->position() - node().position();
    // Closer than about a micrometre there is no usable direction to look along.
    if (toTarget.lengthSquared() < 1e-12f) return;
    Quat look = Quat::lookRotation(toTarget, Vec3::up());
    // Each frame covers a fraction of the remaining angle, 0.02 s × 6 = 0.12, so the turn slows as
    // it nears the target.
    if (smooth) node().setRotation(Quat::slerp(node().rotation(), look, services().clock->deltaTime() * damping));
    else node().setRotation(look);
}
