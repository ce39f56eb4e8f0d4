/*
 * Implements the mouse-driven orbit step of the chase camera. Mouse input moves the wanted yaw,
 * pitch and radius, which are clamped; the node then eases toward them, so the camera lags the
 * pointer slightly.
 */
#include "camera/VehicleCameraController.h"

#include <algorithm>

#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void VehicleCameraController::reflect(TypeBuilder<VehicleCameraController>& t) {
    t.base<ChaseCamera>()
        .field("Fixedtarget", &VehicleCameraController::Fixedtarget)
        .field("temp", &VehicleCameraController::temp);
}
OFFROAD_REFLECT(VehicleCameraController)

void VehicleCameraController::DoMouseOrbit() {
    SceneNode* t = target.get();
    SceneNode* camera = cameraNode();
    if (!t || !camera) return;
    const InputState& input = *services().input;
    CameraOrbitSettings& s = orbitSettings;
    const float dt = services().clock->deltaTime();
    m_orbitX += input.axis(Axis::MouseX) * s.horizontalSpeed;
    m_orbitY -= input.axis(Axis::MouseY) * s.verticalSpeed;
    // The wheel changes the radius in orbitSettings itself, so the zoom lasts as long as the
    // settings do.
    s.distance -= input.axis(Axis::MouseScrollWheel) * s.distanceSpeed;
    // max(lo, min(v, hi)): a scene with the limits swapped gets the lower one, not undefined behaviour.
    m_orbitY = std::max(s.minVerticalAngle, std::min(m_orbitY, s.maxVerticalAngle));
    s.distance = std::max(s.minDistance, std::min(s.distance, s.maxDistance));
    // m_orbitDistance trails the wanted radius, which turns a wheel step into a glide.
    m_orbitDistance = lerpClamped(m_orbitDistance, s.distance, s.distanceDamping * dt);
    Quat rotation = Quat::slerp(camera->rotation(), Quat::euler({m_orbitY, m_orbitX, 0}), dt * s.orbitDamping);
    camera->setRotation(rotation);
    // Uses the eased rotation, not the wanted one, so the target stays on the camera's viewing
    // axis during a turn.
    camera->setPosition(t->position() + rotation * Vec3{0, 0, -m_orbitDistance});
}
