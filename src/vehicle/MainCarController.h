#pragma once
// Bridge for on-screen controls that cannot point at the vehicle itself: each call goes to the
// one active vehicle of the scene.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneNode.h"

class MainCarController : public Component {
    OFFROAD_COMPONENT(MainCarController)
public:
    Handle<SceneNode> drivebutton;

    void setRaceValue(float race);
    void setBrake(float brakeValue);
    void isBrake(bool isBrakeHeld);
    void setsteerValue(float steer);

private:
    template <class Fn> void withActiveCar(Fn&& fn);
};
