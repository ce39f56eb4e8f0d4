#pragma once
// The follow step the chase camera and the top-view follower share: smooth the target's
// horizontal velocity into a wanted yaw, then place the camera behind the target at that yaw.

#include "platform/Math.h"

class SceneNode;

/// Horizontal velocity of a target that moved from `lastPos` to `pos` in `dt` s; zero when dt ≤ 0.
Vec3 horizontalVelocity(Vec3 lastPos, Vec3 pos, float dt);

/// When `measured` is faster than 1 m/s (strictly), eases `smoothed` toward it by damping × dt
/// and sets `wantedYaw` to its heading (degrees from +z toward +x). Slower targets change nothing.
void smoothFollowVelocity(Vec3 measured, float damping, float dt, Vec3& smoothed, float& wantedYaw);

struct FollowPlacement {
    float distance;         ///< m behind the target
    float height;           ///< m above the target
    float heightDamping;    ///< 1/s
    float rotationDamping;  ///< 1/s
};

/// Eases the camera's yaw toward `wantedYaw` and its height toward target + height, and puts it
/// `distance` behind `targetPos` along that yaw.
void placeBehind(SceneNode& camera, Vec3 targetPos, float wantedYaw, const FollowPlacement& p, float dt);
