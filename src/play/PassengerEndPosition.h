#pragma once
// Arrival volumes of the passenger stops: a figure tagged "passengers" that enters is counted
// at its bay and leaves the scene (boards the vehicle).
//   PassengerEndPosition               counts for the ordinary bays
//   PassengerEndPositionFinalPosition  counts for the final bay

#include "platform/Component.h"

class PassengerEndPosition : public Component {
    OFFROAD_COMPONENT(PassengerEndPosition)
public:
    void onTriggerEnter(SceneNode& other) override;
};

class PassengerEndPositionFinalPosition : public Component {
    OFFROAD_COMPONENT(PassengerEndPositionFinalPosition)
public:
    void onTriggerEnter(SceneNode& other) override;
};
