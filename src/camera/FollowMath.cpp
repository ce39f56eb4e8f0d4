/*
 * Turns a target's movement into a camera position: measure the velocity, ease it into a heading,
 * then place the camera at that heading.
 */
#include "camera/FollowMath.h"

#include <cmath>

#include "platform/SceneNode.h"

Vec3 horizontalVelocity(Vec3 lastPos, Vec3 pos, float dt) {
    // Written as a negation so that a NaN dt also yields zero.
    if (!(dt > 0)) return {};
    Vec3 v = (pos - lastPos) / dt;
    v.y = 0;
    return v;
}

void smoothFollowVelocity(Vec3 measured, float damping, float dt, Vec3& smoothed, float& wantedYaw) {
    if (!(measured.length() > 1.0f)) return;
    smoothed = lerp(smoothed, measured, clamp01(damping * dt));
    // With x as the first argument, +z gives 0° and +x gives 90°.
    wantedYaw = std::atan2(smoothed.x, smoothed.z) * kRadToDeg;
}

void placeBehind(SceneNode& camera, Vec3 targetPos, float wantedYaw, const FollowPlacement& p, float dt) {
    float yaw = lerpAngle(camera.eulerAngles().y, wantedYaw, p.rotationDamping * dt);
    float height = lerpClamped(camera.position().y, targetPos.y + p.height, p.heightDamping * dt);
    Vec3 back = Quat::euler({0, yaw, 0}) * Vec3::forward() * p.distance;
    Vec3 pos = targetPos - back;
    pos.y = height;
    camera.setPosition(pos);
}
