#pragma once
// The smallest useful component: turns its node about the vertical axis.
// Copy this pair when you add a behaviour; register nothing by hand (OFFROAD_REFLECT does).

#include "platform/Component.h"

class Spinner : public Component {
    OFFROAD_COMPONENT(Spinner)
public:
    float degreesPerSecond = 90.0f;  ///< °/s of scaled game time
    void Reverse() { degreesPerSecond = -degreesPerSecond; }  // callable by buttons and messages
    void onFrame() override;
};
