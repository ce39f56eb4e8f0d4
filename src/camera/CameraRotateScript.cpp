#include "camera/CameraRotateScript.h"

#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void CameraRotateScript::reflect(TypeBuilder<CameraRotateScript>& t) {
    t.field("COM", &CameraRotateScript::COM)
        .field("camera", &CameraRotateScript::camera)
        .operation("CameraButtonClicked", &CameraRotateScript::CameraButtonClicked);
}
OFFROAD_REFLECT(CameraRotateScript)

void CameraRotateScript::CameraButtonClicked() {
    SceneNode* pivot = present(COM, "COM");
    if (!pivot) return;
    // A turn about the world's vertical axis adds to the yaw and keeps pitch and roll.
    pivot->setRotation(Quat::axisAngle(Vec3::up(), kStep) * pivot->rotation());
}
