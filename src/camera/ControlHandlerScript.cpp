/*
 * Switches the driving controls between three schemes and keeps the static flags on CarController,
 * the visible control group and the button's icon in step. A click advances controlType and calls
 * the matching Enable operation; all three of those end in apply. The Enable operations do not
 * touch controlType, so calling one directly leaves the place from which the next click counts
 * unchanged.
 */
#include "camera/ControlHandlerScript.h"

#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/Widgets.h"
#include "vehicle/CarController.h"

void ControlHandlerScript::reflect(TypeBuilder<ControlHandlerScript>& t) {
    t.field("TiltControls", &ControlHandlerScript::TiltControls)
        .field("ButtonControls", &ControlHandlerScript::ButtonControls)
        .field("SteerControl", &ControlHandlerScript::SteerControl)
        .field("Controls", &ControlHandlerScript::Controls)
        .field("ButtonsSprite", &ControlHandlerScript::ButtonsSprite)
        .field("steerSprite", &ControlHandlerScript::steerSprite)
        .field("tiltSprite", &ControlHandlerScript::tiltSprite)
        .operation("ControlsButtonClicked", &ControlHandlerScript::ControlsButtonClicked)
        .operation("EnableButtonControls", &ControlHandlerScript::EnableButtonControls)
        .operation("EnableSteerControls", &ControlHandlerScript::EnableSteerControls)
        .operation("EnableTiltControls", &ControlHandlerScript::EnableTiltControls);
}
OFFROAD_REFLECT(ControlHandlerScript)

void ControlHandlerScript::onFirstFrame() {
    // controlType is static and outlives the scene, so it is set again here to match the scheme
    // enabled below; otherwise the first click would continue from the last level's value.
    controlType = kButtons;
    EnableButtonControls();
}

void ControlHandlerScript::ControlsButtonClicked() {
    controlType += 1;
    // Wraps past the last scheme: from 2 a click gives 3 (tilt), and the next gives 4, which
    // becomes 1 (steering wheel).
    if (controlType > kTilt) controlType = kSteeringWheel;
    if (controlType == kButtons) EnableButtonControls();
    else if (controlType == kSteeringWheel) EnableSteerControls();
    else EnableTiltControls();
}

void ControlHandlerScript::EnableButtonControls() { apply(true, false, false, tiltSprite); }

void ControlHandlerScript::EnableSteerControls() { apply(false, true, false, ButtonsSprite); }

void ControlHandlerScript::EnableTiltControls() { apply(false, false, true, steerSprite); }

void ControlHandlerScript::apply(bool buttons, bool steer, bool tilt, const std::string& nextIcon) {
    CarController::isButtons = buttons;
    CarController::isSteer = steer;
    CarController::isTilt = tilt;
    // Each reference is tested on its own, so an absent one does not keep the other groups from
    // being switched.
    if (ImageWidget* icon = present(Controls, "Controls")) icon->picture = nextIcon;
    if (SceneNode* group = present(ButtonControls, "ButtonControls")) group->setActive(buttons);
    if (SceneNode* group = present(SteerControl, "SteerControl")) group->setActive(steer);
    if (SceneNode* group = present(TiltControls, "TiltControls")) group->setActive(tilt);
}
