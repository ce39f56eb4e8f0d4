/*
 * Shows and hides the objective dialog and, on OK, brings up the driving controls and starts the
 * run.
 */
#include "play/ObjectiveDialogScript.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "play/GameplayScript.h"

void ObjectiveDialogScript::reflect(TypeBuilder<ObjectiveDialogScript>& t) {
    t.field("ObjectiveDialog", &ObjectiveDialogScript::ObjectiveDialog)
        .operation("ShowObjectiveDialog", &ObjectiveDialogScript::ShowObjectiveDialog)
        .operation("HideObjectiveDialog", &ObjectiveDialogScript::HideObjectiveDialog)
        .operation("OkButtonClicked", &ObjectiveDialogScript::OkButtonClicked);
}
OFFROAD_REFLECT(ObjectiveDialogScript)

void ObjectiveDialogScript::ShowObjectiveDialog() {
    if (SceneNode* d = present(ObjectiveDialog, "ObjectiveDialog")) d->setActive(true);
}

void ObjectiveDialogScript::HideObjectiveDialog() {
    if (SceneNode* d = present(ObjectiveDialog, "ObjectiveDialog")) d->setActive(false);
}

void ObjectiveDialogScript::OkButtonClicked() {
    if (GameplayScript* gameplay = present(scene().findFirstActive<GameplayScript>(), "GameplayScript"))
        gameplay->ControlsButtonsActive();
    // The flag is static, so the run starts even if no active controller was found above.
    // GameplayScript::onFirstFrame clears it, so OK has to come after that frame.
    GameplayScript::isGameStarted = true;
    HideObjectiveDialog();
}
