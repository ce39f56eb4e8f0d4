#pragma once
// A button that turns a pivot node by 45° of yaw per press.

#include "platform/Component.h"
#include "platform/Handle.h"

class CameraRotateScript : public Component {
    OFFROAD_COMPONENT(CameraRotateScript)
public:
    static constexpr float kStep = 45.0f;  ///< ° of yaw per press

    Handle<SceneNode> COM;     ///< the pivot turned by the button
    Handle<SceneNode> camera;  ///< set per scene; not read

    void CameraButtonClicked();
};
