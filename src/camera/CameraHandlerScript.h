#pragma once
// Switches the top-view follower (`CamSmoothFollow` on "Main Camera") on and off.

#include "platform/Component.h"

class CameraHandlerScript : public Component {
    OFFROAD_COMPONENT(CameraHandlerScript)
public:
    void EnableTopView();
    void DisableTopView();

private:
    void setTopView(bool on);
};
