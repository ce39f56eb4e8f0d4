#pragma once
// The smallest useful component: turns its node about the vertical axis.
// Copy this pair when you add a behaviour, and add its row to your folder's table of
// components (registerPlayComponents() in src/play/PlayComponents.cpp, for one).

#include "platform/Component.h"

class Spinner : public Component {
    OFFROAD_COMPONENT(Spinner)
public:
    float degreesPerSecond = 90.0f;  ///< °/s of scaled game time
    void Reverse() { degreesPerSecond = -degreesPerSecond; }  // callable by buttons and messages
    void onFrame() override;
};
