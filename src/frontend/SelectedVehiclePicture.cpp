/*
 * Picks the picture name once, when the component is created, so a choice stored later does not
 * change this image.
 */
#include "frontend/SelectedVehiclePicture.h"

#include "frontend/ProgressKeys.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"
#include "platform/Widgets.h"

void SelectedVehiclePicture::reflect(TypeBuilder<SelectedVehiclePicture>&) {}
OFFROAD_REFLECT(SelectedVehiclePicture)

void SelectedVehiclePicture::onCreate() {
    ImageWidget* image = present(node().getComponent<ImageWidget>(), "an ImageWidget on its node");
    if (!image) return;
    int vehicle = store().getInt(kSelectedBus, kSelectedBusDefault);
    // The number becomes part of a picture name, so one outside 1 to kVehicleCount is replaced
    // first.
    if (vehicle < 1 || vehicle > kVehicleCount) vehicle = kSelectedBusDefault;
    image->picture = "vehicle_" + std::to_string(vehicle);
}
