/*
 * Activates one vehicle of the roster, chosen by the stored selection, when the component is
 * enabled. An empty roster, an unknown number or an absent vehicle leaves the roster as it was.
 */
#include "camera/OffRoadVehicleManager.h"

#include "camera/CameraDefault.h"
#include "camera/KeyNames.h"
#include "frontend/ProgressKeys.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SettingsStore.h"
#include "vehicle/CarController.h"

void OffRoadVehicleManager::reflect(TypeBuilder<OffRoadVehicleManager>& t) {
    t.field("vehicles", &OffRoadVehicleManager::vehicles)
        .field("defaultVehicle", &OffRoadVehicleManager::defaultVehicle)
        .field("previousVehicleKey", &OffRoadVehicleManager::previousVehicleKey)
        .field("nextVehicleKey", &OffRoadVehicleManager::nextVehicleKey)
        .field("alternateNextVehicleKey", &OffRoadVehicleManager::alternateNextVehicleKey)
        .field("cameraController", &OffRoadVehicleManager::cameraController)
        .field("overrideVehicleComponents", &OffRoadVehicleManager::overrideVehicleComponents);
}
OFFROAD_REFLECT(OffRoadVehicleManager)

void OffRoadVehicleManager::onEnable() {
    // The stored number counts from 1 and the roster from 0, so a stored 3 activates vehicles[2].
    // This replaces whatever defaultVehicle the scene had set.
    defaultVehicle = services().store->getInt(kSelectedBus, kSelectedBusDefault) - 1;
    if (vehicles.empty()) return;
    // A stored 0 becomes −1 and stops here, before it can index the roster; the warning adds the 1
    // back to report the stored number.
    if (defaultVehicle < 0 || static_cast<size_t>(defaultVehicle) >= vehicles.size()) {
        logWarning("OffRoadVehicleManager on '", node().name(), "': no vehicle ", defaultVehicle + 1,
                   " in the roster of ", vehicles.size());
        return;
    }
    if (CarController* car = present(vehicles[static_cast<size_t>(defaultVehicle)], "vehicles"))
        car->node().setActive(true);
}
