#pragma once
// Two light objects switched from the scene: on while `isbreak`, off while `isRace` (which wins).

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneNode.h"

class LightsHandler : public Component {
    OFFROAD_COMPONENT(LightsHandler)
public:
    Handle<SceneNode> rightLight;
    Handle<SceneNode> leftLight;
    bool isbreak = false;
    bool isRace = false;

    void onFirstFrame() override;
    void onFrame() override;
};
