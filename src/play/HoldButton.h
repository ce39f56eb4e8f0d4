#pragma once
// An on-screen control that acts while it is held: one call when the pointer goes down on it,
// another when it comes up (pedals, steering buttons, the lift's buttons).

#include <vector>

#include "platform/Component.h"
#include "platform/UiCall.h"

class HoldButton : public Component {
    OFFROAD_COMPONENT(HoldButton)
public:
    std::vector<UiCall> onPress;    ///< run in order when the pointer goes down
    std::vector<UiCall> onRelease;  ///< run in order when it comes up
    bool held() const { return held_; }

    void onFirstFrame() override;
    void onDisable() override;

private:
    void press();
    void release();
    void run(const std::vector<UiCall>& calls);
    bool held_ = false;
};
