#pragma once
// Shows the display object of the vehicle stored under "SelectedBus", and runs the scene at
// normal speed whatever the previous scene left the time scale at.

#include "platform/Component.h"
#include "platform/Handle.h"

class BusSelectedScript : public Component {
    OFFROAD_COMPONENT(BusSelectedScript)
public:
    Handle<SceneNode> bus1, bus2, bus3, bus4, bus5, bus6, bus7, bus8;  ///< inactive in the scene
    Handle<SceneNode> selectedBus;  ///< the one made visible; not read

    void onFirstFrame() override;
};
