#include "platform/UiButton.h"

#include "platform/Log.h"
#include "platform/Reflect.h"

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
    if (!interactable || !isActiveAndEnabled()) return;
    if (std::string problem = onClick.run(); !problem.empty())
        logWarning("UiButton on '", node().path(), "': ", problem);
}
