#pragma once
// Stand-ins for the window tests: a car that drives its node from the input axes and a camera
// that follows it, so the path from keys to the picture is tested without the vehicle
// simulation or the chase camera.

#include "platform/Component.h"
#include "platform/Handle.h"

class SceneNode;
class TextLabel;

/// Registers both for the window tests' scenes.
void registerTestDrivers();

class TestDriver : public Component {
    OFFROAD_COMPONENT(TestDriver)
public:
    float topSpeed = 12.0f;   ///< m/s at full throttle
    float turnRate = 50.0f;   ///< °/s at full steering
    Handle<TextLabel> speedText;
    Handle<SceneNode> wheelImage;  ///< turns with the steering
    int honks = 0;                 ///< clicks of the horn button
    void Honk() { ++honks; }
    void onPhysicsStep() override;
    void onFrame() override;

private:
    float speed_ = 0;  ///< m/s
};

class TestFollowCamera : public Component {
    OFFROAD_COMPONENT(TestFollowCamera)
public:
    Handle<SceneNode> target;
    float distance = 9.0f;  ///< m behind
    float height = 4.0f;    ///< m above
    void onAfterFrame() override;
};
