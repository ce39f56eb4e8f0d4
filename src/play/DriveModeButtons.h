#pragma once
// The on-screen drive/reverse toggle, for scenes whose buttons cannot point at the vehicle
// itself (a roster has one per vehicle): each press goes to the scene's active vehicle.

#include "platform/Component.h"

class DriveModeButtons : public Component {
    OFFROAD_COMPONENT(DriveModeButtons)
public:
    void DriveClicked();
    void reverseClicked();
};
