#pragma once
// Shows the player's chosen vehicle ("SelectedBus") in the image on its node, by the picture
// name the garage uses for it, so a menu shows the same turning model the garage and the
// level do. A stored number outside the roster shows vehicle 1.

#include "frontend/ScreenComponent.h"

class SelectedVehiclePicture : public ScreenComponent {
    OFFROAD_COMPONENT(SelectedVehiclePicture)
public:
    void onCreate() override;
};
