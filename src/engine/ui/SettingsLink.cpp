/*
 * Forwards a scene-bound OpenSettings call to the application host, and does nothing when the
 * services hold no host.
 */
#include "engine/ui/SettingsLink.h"

#include "platform/AppHost.h"
#include "platform/Reflect.h"
#include "platform/Services.h"

void SettingsLink::reflect(TypeBuilder<SettingsLink>& t) { t.operation("OpenSettings", &SettingsLink::OpenSettings); }
OFFROAD_REFLECT(SettingsLink)

void SettingsLink::OpenSettings() {
    if (AppHost* app = services().app) app->openSettings();
}
