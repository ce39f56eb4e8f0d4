#pragma once
// Dashboard of the active vehicle: speed in km/h, gear, signed speed in m/s, speed needle.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Widgets.h"

class CarController;

class meterObjectController : public Component {
    OFFROAD_COMPONENT(meterObjectController)
public:
    Handle<TextLabel> Speed;
    Handle<TextLabel> Gear;
    Handle<TextLabel> RpmText;         ///< signed forward speed, m/s
    Handle<ImageWidget> racingNeedel;  ///< turns −1 degree per km/h
    Handle<CarController> CarObj;

    void onFrame() override;
};
