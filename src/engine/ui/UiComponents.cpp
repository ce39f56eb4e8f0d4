/*
 * The single call through which the UI component types listed here enter the component registry;
 * adding a type also needs its header included.
 */
#include "engine/ui/UiComponents.h"

#include "engine/ui/SettingsLink.h"
#include "platform/Reflect.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiPointerEvents.h"
#include "platform/UiRect.h"
#include "platform/UiScrollView.h"

void registerUiComponents() {
    registerComponent<UiCanvas>();
    registerComponent<UiRect>();
    registerComponent<UiButton>();
    registerComponent<UiScrollView>();
    registerComponent<UiPointerEvents>();
    registerComponent<SettingsLink>();
}
