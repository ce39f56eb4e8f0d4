#pragma once
// Colours the vehicle's health bar by what is left of it: green when whole, through yellow,
// to red when nearly wrecked, so a glance tells how many knocks remain.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Widgets.h"

class HealthBarTint : public Component {
    OFFROAD_COMPONENT(HealthBarTint)
public:
    Handle<ImageWidget> bar;  ///< the bar whose fill is the health, 1 whole … 0 wrecked

    /// The bar's colour at `health` (0 … 1).
    static Color tintFor(float health);
    void onFrame() override;
};
