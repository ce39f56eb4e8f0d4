#pragma once
// The dashboard's engine speed and its two lamps: all-wheel drive and anti-lock brakes, which
// the player toggles with Q and E. Reads the active vehicle each frame.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Widgets.h"

class DriveAidsDisplay : public Component {
    OFFROAD_COMPONENT(DriveAidsDisplay)
public:
    Handle<TextLabel> Rpm;      ///< "2400 rpm"
    Handle<TextLabel> AwdLamp;  ///< "AWD", or "AWD off" dimmed
    Handle<TextLabel> AbsLamp;  ///< "ABS", or "ABS off" dimmed
    Color litColor{0.35f, 1.0f, 0.45f, 1};
    Color offColor{0.55f, 0.55f, 0.55f, 1};

    void onFrame() override;
};
