#pragma once
// A second follow camera (the top view of `CameraHandlerScript`): the chase camera's follow
// step, initialised inside the step while `reset` is set, aiming at the target body's centre
// of mass when it has one.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class CamSmoothFollow : public Component {
    OFFROAD_COMPONENT(CamSmoothFollow)
public:
    Handle<SceneNode> target;
    float distance = 10;           ///< m behind the target
    float height = 5;              ///< m above the target
    float targetHeightRatio = 0.5f;///< looks height × this above the look point
    float heightDamping = 2;       ///< 1/s
    float rotationDamping = 3;     ///< 1/s
    bool followVelocity = true;    ///< swing behind the direction of travel (false: the target's yaw)
    float velocityDamping = 5;     ///< 1/s
    Vec3 lastPos{};                ///< m, target position at the previous step
    Vec3 currentVelocity{};        ///< m/s, smoothed horizontal velocity
    float wantedRotationAngle = 0; ///< °
    bool reset = true;             ///< the next step first re-initialises the follow state

    void onAfterFrame() override;

private:
    Vec3 lookPoint(const SceneNode& t) const;
};
