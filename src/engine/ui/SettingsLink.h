#pragma once
// A button's way to the player's settings screen (the pause dialog's Settings): a scene binds
// its button to OpenSettings; the program shows its settings, where it has any.

#include "platform/Component.h"

class SettingsLink : public Component {
    OFFROAD_COMPONENT(SettingsLink)
public:
    void OpenSettings();
};
