#pragma once
// On the vehicle: the first direction-changer volume it enters in a run retargets the arrow.

#include "platform/Component.h"

class ChangePointerDirectionScript : public Component {
    OFFROAD_COMPONENT(ChangePointerDirectionScript)
public:
    bool isDirectionChanged = false;  ///< the arrow has been retargeted in this run

    void onFirstFrame() override;
    void onTriggerEnter(SceneNode& other) override;

private:
    void ChangeDirection();
};
