/*
 * Registers the concrete camera component classes with the reflection registry in a single call,
 * and includes their headers because each registration names its class as a template argument.
 */
#include "camera/CameraComponents.h"

#include "camera/BusSelectedScript.h"
#include "camera/CamSmoothFollow.h"
#include "camera/CameraDefault.h"
#include "camera/CameraHandlerScript.h"
#include "camera/CameraRotateScript.h"
#include "camera/ControlHandlerScript.h"
#include "camera/OffRoadVehicleManager.h"
#include "camera/OffRoadVehicleViewConfig.h"
#include "camera/VehicleCameraController.h"
#include "camera/mouseorbitnew.h"
#include "platform/Reflect.h"

// One row per component class; a class missing here is "unknown" to every scene file.
void registerCameraComponents() {
    registerComponent<BusSelectedScript>();
    registerComponent<CamSmoothFollow>();
    // The shared base of this class and VehicleCameraController has no row of its own: its orbit
    // step is pure virtual, so no object of it can be created.
    registerComponent<CameraDefault>();
    registerComponent<CameraHandlerScript>();
    registerComponent<CameraRotateScript>();
    registerComponent<ControlHandlerScript>();
    registerComponent<OffRoadVehicleManager>();
    registerComponent<OffRoadVehicleViewConfig>();
    registerComponent<VehicleCameraController>();
    registerComponent<mouseorbitnew>();
}
