#pragma once
// Records the trigger and contact moments its node receives, as "enter Other", "leave Other",
// "contact Other". Optionally removes or turns off its own node on the first entry.

#include <string>
#include <vector>

#include "platform/Component.h"

class EventRecorder : public Component {
    OFFROAD_COMPONENT(EventRecorder)
public:
    bool destroyOnEnter = false;
    bool deactivateOnEnter = false;

    void onTriggerEnter(SceneNode& other) override;
    void onTriggerLeave(SceneNode& other) override;
    void onContactBegin(const Contact& contact) override;

    std::vector<std::string> events;
    float lastContactSpeed = 0;  ///< m/s
};
