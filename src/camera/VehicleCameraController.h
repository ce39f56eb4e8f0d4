#pragma once
// The chase camera with a single set of camera nodes (scenes without a roster, such as the
// parking scene). Its orbit follows the mouse every frame, clamped in pitch and radius.

#include "camera/ChaseCamera.h"

class VehicleCameraController : public ChaseCamera {
    OFFROAD_COMPONENT(VehicleCameraController)
public:
    VehicleCameraController() : ChaseCamera(0.0f) {}

    Handle<SceneNode> Fixedtarget;  ///< set per scene; not read
    Handle<SceneNode> temp;         ///< set per scene; not read

protected:
    void DoMouseOrbit() override;
};
