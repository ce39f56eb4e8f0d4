/*
 * Binds the view preferences to their reflected names; the component has no behaviour of its own.
 */
#include "camera/OffRoadVehicleViewConfig.h"

#include "platform/Reflect.h"

// The strings are separate from the members, so renaming a member alone does not change its
// reflected name.
void OffRoadVehicleViewConfig::reflect(TypeBuilder<OffRoadVehicleViewConfig>& t) {
    t.field("lookAtPoint", &OffRoadVehicleViewConfig::lookAtPoint)
        .field("driverView", &OffRoadVehicleViewConfig::driverView)
        .field("viewDistance", &OffRoadVehicleViewConfig::viewDistance)
        .field("viewHeight", &OffRoadVehicleViewConfig::viewHeight)
        .field("viewDamping", &OffRoadVehicleViewConfig::viewDamping)
        .field("viewMinDistance", &OffRoadVehicleViewConfig::viewMinDistance)
        .field("viewMinHeight", &OffRoadVehicleViewConfig::viewMinHeight);
}
OFFROAD_REFLECT(OffRoadVehicleViewConfig)
