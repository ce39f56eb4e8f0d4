#pragma once
// The objective dialog holds the run: the timer starts only when its OK button is pressed.

#include "platform/Component.h"
#include "platform/Handle.h"

class ObjectiveDialogScript : public Component {
    OFFROAD_COMPONENT(ObjectiveDialogScript)
public:
    Handle<SceneNode> ObjectiveDialog;

    void ShowObjectiveDialog();
    void HideObjectiveDialog();
    void OkButtonClicked();
};
