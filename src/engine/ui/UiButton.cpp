/*
 * Exposes a button's settings and its click to reflection, and runs the bound call on a click. The
 * binding is tested at creation, so a bad one is logged before anyone presses the button, and it
 * is run through the same onClick later.
 */
#include "platform/UiButton.h"

#include "platform/Feedback.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"

void UiButton::reflect(TypeBuilder<UiButton>& t) {
    t.field("onClick", &UiButton::onClick)
        .field("interactable", &UiButton::interactable)
        .field("primary", &UiButton::primary)
        .field("back", &UiButton::back)
        .field("focusable", &UiButton::focusable)
        .operation("click", &UiButton::click);
}
OFFROAD_REFLECT(UiButton)

void UiButton::onCreate() {
    if (std::string problem = onClick.check(); !problem.empty())
        logError("UiButton on '", node().path(), "': onClick: ", problem);
}

void UiButton::click() {
    // A button that is not interactable or not active neither sounds nor runs its call.
    if (!interactable || !isActiveAndEnabled()) return;
    // Every press is heard, whatever it does; a scene without the sound stays silent.
    if (SceneNode* n = scene().find("buttonclick"))
        if (SoundEmitter* sound = n->getComponent<SoundEmitter>()) sound->play();
    if (std::string problem = onClick.run(); !problem.empty())
        logWarning("UiButton on '", node().path(), "': ", problem);
}
