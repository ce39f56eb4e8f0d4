#pragma once
// Per-vehicle camera view preferences (data only; the chase camera uses its own settings).

#include "platform/Component.h"
#include "platform/Handle.h"

class OffRoadVehicleViewConfig : public Component {
    OFFROAD_COMPONENT(OffRoadVehicleViewConfig)
public:
    Handle<SceneNode> lookAtPoint;  ///< point of the vehicle a camera should look at
    Handle<SceneNode> driverView;   ///< driver's-eye camera position
    float viewDistance = 10;        ///< m, preferred follow distance
    float viewHeight = 3.5f;        ///< m, preferred follow height
    float viewDamping = 3;          ///< 1/s, preferred follow damping
    float viewMinDistance = 3.8f;   ///< m
    float viewMinHeight = 0;        ///< m
};
