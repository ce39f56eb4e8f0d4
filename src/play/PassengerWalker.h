#pragma once
// Walks a passenger figure to its stop's arrival volume once the vehicle is parked at the bay
// (or at once when no bay is set), turning to face where it goes.

#include "platform/Component.h"
#include "platform/Handle.h"

class ParkingPositionScript;

class PassengerWalker : public Component {
    OFFROAD_COMPONENT(PassengerWalker)
public:
    Handle<SceneNode> destination;      ///< where the figure walks (inside the arrival volume)
    Handle<ParkingPositionScript> bay;  ///< walks once this bay has the vehicle parked; null: at once
    float speed = 1.5f;                 ///< m/s of game time
    float startDelay = 0.0f;            ///< s after the bay is ready before it sets off

    bool walking() const { return waited_ >= startDelay && started_; }

    void onPhysicsStep() override;

private:
    bool started_ = false;
    float waited_ = 0;  ///< s since the bay became ready
};
