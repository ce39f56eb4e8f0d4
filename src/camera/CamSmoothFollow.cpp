/*
 * Places its own node behind the target after each frame. A step optionally seeds the follow
 * state, blends the target's measured velocity into `currentVelocity` and a wanted angle, moves
 * the node with `placeBehind`, then aims it through `lookPoint`. That state carries over between
 * steps.
 */
#include "camera/CamSmoothFollow.h"

#include <cmath>

#include "camera/FollowMath.h"
#include "platform/GameClock.h"
#include "platform/PhysicsBody.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void CamSmoothFollow::reflect(TypeBuilder<CamSmoothFollow>& t) {
    t.field("target", &CamSmoothFollow::target)
        .field("distance", &CamSmoothFollow::distance)
        .field("height", &CamSmoothFollow::height)
        .field("targetHeightRatio", &CamSmoothFollow::targetHeightRatio)
        .field("heightDamping", &CamSmoothFollow::heightDamping)
        .field("rotationDamping", &CamSmoothFollow::rotationDamping)
        .field("followVelocity", &CamSmoothFollow::followVelocity)
        .field("velocityDamping", &CamSmoothFollow::velocityDamping)
        .field("reset", &CamSmoothFollow::reset);
}
OFFROAD_REFLECT(CamSmoothFollow)

Vec3 CamSmoothFollow::lookPoint(const SceneNode& t) const {
    const PhysicsBody* body = t.getComponent<PhysicsBody>();
    if (!body) return t.position();
    // The body's centre of mass ignores the node's scale; undo it before transforming.
    const Vec3 com = body->centerOfMass, s = t.localScale();
    // With scale 2 and a centre at 1, this passes 0.5, which `transformPoint` scales back to 1. A
    // scale near zero skips the division, which would otherwise blow up.
    auto unscale = [](float v, float scale) { return std::fabs(scale) > 1e-9f ? v / scale : v; };
    return t.transformPoint({unscale(com.x, s.x), unscale(com.y, s.y), unscale(com.z, s.z)});
}

void CamSmoothFollow::onAfterFrame() {
    SceneNode* t = target.get();
    if (!t) return;
    const Vec3 targetPos = t->position();
    // Seeding `lastPos` with the present position keeps the first step from measuring a jump from
    // an old one.
    if (reset) {
        lastPos = targetPos;
        wantedRotationAngle = t->eulerAngles().y;
        currentVelocity = t->forward() * 2.0f;
        reset = false;
    }
    const float dt = services().clock->deltaTime();
    smoothFollowVelocity(horizontalVelocity(lastPos, targetPos, dt), velocityDamping, dt, currentVelocity,
                   wantedRotationAngle);
    lastPos = targetPos;
    // Runs after the smoothing so that the target's yaw replaces the angle derived from velocity.
    if (!followVelocity) wantedRotationAngle = t->eulerAngles().y;
    placeBehind(node(), targetPos, wantedRotationAngle, {distance, height, heightDamping, rotationDamping}, dt);
    node().lookAt(lookPoint(*t) + Vec3{0, height * targetHeightRatio, 0});
}
