#pragma once
// Constant rotators of level props, about the node's own axes, scaled by game time (so they
// stand still while the game is paused).
//   RotateLifter  60 °/s about local y
//   BusRotation   30 °/s about local y
//   Propeller     RotationSpeed °/s about local z, plus 1 … 9 °/s of its own

#include "platform/Component.h"

class RotateLifter : public Component {
    OFFROAD_COMPONENT(RotateLifter)
public:
    static constexpr float kRate = 60.0f;  ///< °/s
    void onFrame() override;
};

class BusRotation : public Component {
    OFFROAD_COMPONENT(BusRotation)
public:
    static constexpr float kRate = 30.0f;  ///< °/s
    void onFrame() override;
};

class Propeller : public Component {
    OFFROAD_COMPONENT(Propeller)
public:
    int RotationSpeed = 100;  ///< °/s; a positive rate gets a random 1 … 9 added on creation

    void onCreate() override;
    void onFrame() override;
};
