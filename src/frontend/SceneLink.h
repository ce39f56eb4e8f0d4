#pragma once
// A menu button's way to another screen that no screen component leads to (the vehicle
// stepper, the fork screen, the scrolling level selection).

#include <string>

#include "platform/Component.h"

class SceneLink : public Component {
    OFFROAD_COMPONENT(SceneLink)
public:
    std::string scene;  ///< name of the scene to load, as the scene index spells it

    void Open();
};
