#pragma once
// Marks the on-screen driving controls: they exist for phone builds only. On any other build
// the node turns itself off whenever something turns it on, so the keys drive and the picture
// stays clear, while the level logic may still show and hide it as on a phone.

#include "platform/Component.h"

class TouchControls : public Component {
    OFFROAD_COMPONENT(TouchControls)
public:
    void onEnable() override;
};
