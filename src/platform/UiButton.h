#pragma once
// A button: a click on the node (a press and release over it without dragging) runs its
// bound call. The node or a child needs an ImageWidget to take the pointer. A button that is
// not interactable still takes the pointer, so it blocks what lies under it, but does nothing.

#include "platform/Component.h"
#include "platform/UiCall.h"

class UiButton : public Component {
    OFFROAD_COMPONENT(UiButton)
public:
    UiCall onClick;
    bool interactable = true;

    /// Reports a binding that cannot run (unknown component or operation) once, at creation.
    void onCreate() override;
    /// Runs the bound call if the button is interactable, active and enabled.
    void click();
};
