#pragma once
// An on-screen control that acts while it is held: one call when the pointer goes down on it,
// another when it comes up (pedals, steering buttons, the lift's buttons).

#include "platform/Component.h"
#include "platform/UiCall.h"

class HoldButton : public Component {
    OFFROAD_COMPONENT(HoldButton)
public:
    UiCall onPress;
    UiCall onRelease;
    bool held() const { return held_; }

    void onFirstFrame() override;
    void onDisable() override;

private:
    void press();
    void release();
    bool held_ = false;
};
