#pragma once
// A button: a click on the node (a press and release over it without dragging) runs its
// bound call. The node or a child needs an ImageWidget to take the pointer. A button that is
// not interactable still takes the pointer, so it blocks what lies under it, but does nothing.
// A press that runs plays the scene's click, the sound of the node named "buttonclick".
//
// Menu navigation (keys, controller, scripts) moves a focus between buttons: a screen or
// dialog opens on its primary button, Esc / B press its back button.

#include "platform/Component.h"
#include "platform/UiCall.h"

class UiButton : public Component {
    OFFROAD_COMPONENT(UiButton)
public:
    UiCall onClick;
    bool interactable = true;
    bool primary = false;    ///< focused when its screen or dialog opens (the last shown, if several)
    bool back = false;       ///< pressed by Esc / B on its screen or dialog
    bool focusable = true;   ///< false: navigation skips it (a driving HUD's buttons)

    /// Reports a binding that cannot run (unknown component or operation) once, at creation.
    void onCreate() override;
    /// Plays the click and runs the bound call if the button is interactable, active and enabled.
    void click();
};
