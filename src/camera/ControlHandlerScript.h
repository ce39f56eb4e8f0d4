#pragma once
// The control-scheme selector behind the driving screen's controls button: steering buttons,
// steering wheel or tilt. It shows the scheme's control group, sets exactly one of the vehicle's
// scheme flags and puts the icon of the next scheme on the button. Every level starts with the
// buttons scheme; the choice is not stored.

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

class ImageWidget;

class ControlHandlerScript : public Component {
    OFFROAD_COMPONENT(ControlHandlerScript)
public:
    static constexpr int kSteeringWheel = 1, kButtons = 2, kTilt = 3;

    Handle<SceneNode> TiltControls;
    Handle<SceneNode> ButtonControls;
    Handle<SceneNode> SteerControl;
    static inline int controlType = 0;  ///< 1 steering wheel, 2 buttons, 3 tilt; 0 before any level
    Handle<ImageWidget> Controls;       ///< the controls button's image
    std::string ButtonsSprite, steerSprite, tiltSprite;  ///< picture names of the three icons

    void ControlsButtonClicked();
    void EnableButtonControls();
    void EnableSteerControls();
    void EnableTiltControls();

    void onFirstFrame() override;

private:
    void apply(bool buttons, bool steer, bool tilt, const std::string& nextIcon);
};
