/*
 * Enters the vehicle component classes in the component registry, one template instantiation per
 * class, so their full definitions are included here. Inputs, Transmission and the feedback
 * structs have no row because they are plain records, not Components that a scene node can hold.
 */
#include "vehicle/VehicleComponents.h"

#include "platform/Reflect.h"
#include "vehicle/CarController.h"
#include "vehicle/CentreOfMass.h"
#include "vehicle/DriveAidsDisplay.h"
#include "vehicle/LightsHandler.h"
#include "vehicle/MainCarController.h"
#include "vehicle/SpeedMeter.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/TrailerController.h"
#include "vehicle/meterObjectController.h"

// One row per component class; a class missing here is "unknown" to every scene file.
void registerVehicleComponents() {
    registerComponent<CarController>();
    registerComponent<CentreOfMass>();
    registerComponent<DriveAidsDisplay>();
    registerComponent<LightsHandler>();
    registerComponent<MainCarController>();
    registerComponent<SpeedMeter>();
    registerComponent<SteeringWheel>();
    registerComponent<TrailerController>();
    registerComponent<meterObjectController>();
}
