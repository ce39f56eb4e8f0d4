#pragma once
// A diagnostic trigger: any entry logs "Tick" and shows `Cube`.

#include "platform/Component.h"
#include "platform/Handle.h"

class TestScript : public Component {
    OFFROAD_COMPONENT(TestScript)
public:
    Handle<SceneNode> Cube;

    void onTriggerEnter(SceneNode& other) override;
};
