/*
 * Picks the camera nodes of the selected vehicle and supplies the orbit step that the base chase
 * camera leaves open. A table of member pointers ties a vehicle number to its three handles, and
 * both the reflection code and the lookup go through it. On the first frame the chosen handles are
 * copied into the base class's own fields, and the base steps read only those, so later changes to
 * a numbered slot do not reach the camera.
 */
#include "camera/CameraDefault.h"

#include <string>

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "vehicle/CarController.h"

namespace {
using Slot = Handle<SceneNode> CameraDefault::*;
struct VehicleSlots {
    Slot target, top, fixed;
};
// Row i belongs to vehicle i + 1, and both reflect and vehicleNodes count on that order. Vehicle
// 3, for example, is row 2.
constexpr VehicleSlots kSlots[CameraDefault::kVehicleSlots] = {
    {&CameraDefault::target1, &CameraDefault::toptarget1, &CameraDefault::Fixedtarget1},
    {&CameraDefault::target2, &CameraDefault::toptarget2, &CameraDefault::Fixedtarget2},
    {&CameraDefault::target3, &CameraDefault::toptarget3, &CameraDefault::Fixedtarget3},
    {&CameraDefault::target4, &CameraDefault::toptarget4, &CameraDefault::Fixedtarget4},
    {&CameraDefault::target5, &CameraDefault::toptarget5, &CameraDefault::Fixedtarget5},
    {&CameraDefault::target6, &CameraDefault::toptarget6, &CameraDefault::Fixedtarget6},
    {&CameraDefault::target7, &CameraDefault::toptarget7, &CameraDefault::Fixedtarget7},
    {&CameraDefault::target8, &CameraDefault::toptarget8, &CameraDefault::Fixedtarget8},
};
// Only x and y are used; DoMouseOrbit replaces z with the negative orbit radius.
const Vec3 kOrbitOffset{-1, 3, 0};  ///< m, orbit offset before the radius is put on z
}  // namespace

void CameraDefault::reflect(TypeBuilder<CameraDefault>& t) {
    t.base<ChaseCamera>()
        .field("horizontalSpeed", &CameraDefault::horizontalSpeed)
        .field("verticalSpeed", &CameraDefault::verticalSpeed)
        .field("distanceSpeed", &CameraDefault::distanceSpeed)
        .field("minVerticalAngle", &CameraDefault::minVerticalAngle)
        .field("maxVerticalAngle", &CameraDefault::maxVerticalAngle)
        .field("minDistance", &CameraDefault::minDistance)
        .field("maxDistance", &CameraDefault::maxDistance)
        .field("orbitDamping", &CameraDefault::orbitDamping)
        .field("distanceDamping", &CameraDefault::distanceDamping)
        .field("distance", &CameraDefault::distance)
        .field("height", &CameraDefault::height)
        .field("viewHeightRatio", &CameraDefault::viewHeightRatio)
        .field("heightDamping", &CameraDefault::heightDamping)
        .field("rotationDamping", &CameraDefault::rotationDamping)
        .field("followVelocity", &CameraDefault::followVelocity)
        .field("velocityDamping", &CameraDefault::velocityDamping);
    // The field table copies each name.
    for (int i = 0; i < kVehicleSlots; ++i) {
        // Field names count from 1 while rows count from 0, so row 0 becomes "target1",
        // "toptarget1" and "Fixedtarget1". Scene files refer to these names, so changing them
        // breaks the link.
        std::string n = std::to_string(i + 1);
        t.field(("target" + n).c_str(), kSlots[i].target)
            .field(("toptarget" + n).c_str(), kSlots[i].top)
            .field(("Fixedtarget" + n).c_str(), kSlots[i].fixed);
    }
}
OFFROAD_REFLECT(CameraDefault)

CameraDefault::VehicleNodes CameraDefault::vehicleNodes(int vehicle) const {
    // The range check comes before the subtraction below, so 0 or 9 yields null pointers instead
    // of indexing outside the table.
    if (vehicle < 1 || vehicle > kVehicleSlots) return {nullptr, nullptr, nullptr};
    const VehicleSlots& slots = kSlots[vehicle - 1];
    return {&(this->*slots.target), &(this->*slots.top), &(this->*slots.fixed)};
}

void CameraDefault::onFirstFrame() {
    ChaseCamera::onFirstFrame();
    int vehicle = services().store->getInt(kSelectedBus, kSelectedBusDefault);
    const VehicleNodes nodes = vehicleNodes(vehicle);
    // An unknown stored number leaves the three nodes as the scene set them. Testing one pointer
    // is enough, since vehicleNodes returns all three or none.
    if (!nodes.target) return;
    target = *nodes.target;
    toptarget = *nodes.top;
    targetFixedPosition = *nodes.fixed;
    if (vehicle != 1) return;
    // The settings changed here belong to the camera the active car refers to, which need not be
    // this component. Without a car, a camera node or a CameraDefault on it, the distances stay as
    // they are.
    CarController* car = scene().findFirstActive<CarController>();
    SceneNode* cameraNode = car ? car->mycamera.get() : nullptr;
    if (CameraDefault* camera = cameraNode ? cameraNode->getComponent<CameraDefault>() : nullptr) {
        camera->smoothFollowSettings.distance = kVehicle1Distance;
        camera->smoothFollowSettings.height = kVehicle1Height;
    }
}

void CameraDefault::DoMouseOrbit() {
    SceneNode* t = target.get();
    SceneNode* camera = cameraNode();
    if (!t || !camera) return;
    logDebug("Value of m_orbitX", m_orbitX);
    logDebug("Value of m_orbitY", m_orbitY);
    const float dt = services().clock->deltaTime();
    // The blend factor is frame time times damping: at 0.02 s and a damping of 4 the camera covers
    // 8% of the remaining turn in this step. Pitch goes in x and yaw in y.
    Quat rotation = Quat::slerp(camera->rotation(), Quat::euler({m_orbitY, m_orbitX, 0}), dt * orbitSettings.orbitDamping);
    camera->setRotation(rotation);
    // The offset is turned by the eased rotation, so position and view swing together. With a
    // radius of 10 it is (-1, 3, -10) before turning, which puts the camera about 10.5 m from the
    // target.
    camera->setPosition(t->position() + rotation * Vec3{kOrbitOffset.x, kOrbitOffset.y, -m_orbitDistance});
}
