/*
 * Fills an indicator while a vehicle is in the bay, then snaps the listed nodes into it, holds
 * them still and lets them go once the shared passenger count reaches the stop's number. The
 * trigger callbacks only set isInParkingPosition and the indicator; onFrame advances the state,
 * calling ActivateParking on a full indicator and DriveBusAgain on a full count. The count is not
 * raised in this class.
 */
#include "play/ParkingPositionScript.h"

#include "platform/GameClock.h"
#include "platform/PhysicsBody.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/Widgets.h"

int ParkingPositionScript::PassengerCount = 0;

void ParkingPositionScript::reflect(TypeBuilder<ParkingPositionScript>& t) {
    t.field("isInParkingPosition", &ParkingPositionScript::isInParkingPosition)
        .field("isReadyTostartParking", &ParkingPositionScript::isReadyTostartParking)
        .field("parkingImage", &ParkingPositionScript::parkingImage)
        .field("Buses", &ParkingPositionScript::Buses)
        .field("isPassengerIsInTheBus", &ParkingPositionScript::isPassengerIsInTheBus)
        .field("nextBay", &ParkingPositionScript::nextBay)
        .operation("ActivateParking", &ParkingPositionScript::ActivateParking)
        .operation("DriveBusAgain", &ParkingPositionScript::DriveBusAgain);
}
OFFROAD_REFLECT(ParkingPositionScript)

void ParkingPositionScript::onFirstFrame() {
    // Static, so it outlives the bay before: left at 3, it would make onFrame release this bay at
    // once.
    PassengerCount = 0;
    isInParkingPosition = false;
    isReadyTostartParking = false;
    isPassengerIsInTheBus = false;
}

void ParkingPositionScript::onTriggerEnter(SceneNode& other) {
    if (!other.compareTag("GameController")) return;
    isInParkingPosition = true;
    if (ImageWidget* image = present(parkingImage, "parkingImage")) image->node().setActive(true);
}

// Emptying the indicator makes a vehicle that comes back wait the full second again.
void ParkingPositionScript::onTriggerLeave(SceneNode& other) {
    if (!other.compareTag("Player")) return;
    isInParkingPosition = false;
    if (ImageWidget* image = present(parkingImage, "parkingImage")) {
        image->setFillAmount(0);
        image->node().setActive(false);
    }
}

void ParkingPositionScript::onFrame() {
    ImageWidget* image = present(parkingImage, "parkingImage");
    if (image && isInParkingPosition && !isReadyTostartParking) {
        // With frames of 0.25 s the fill goes 0.25, 0.5, 0.75, 1, and the fifth frame parks the
        // vehicle.
        if (image->fillAmount() < 1) image->setFillAmount(image->fillAmount() + services().clock->deltaTime());
        else ActivateParking();
    }
    if (PassengerCount == kPassengersPerStop && !isPassengerIsInTheBus) DriveBusAgain();
}

void ParkingPositionScript::ActivateParking() {
    if (ImageWidget* image = present(parkingImage, "parkingImage")) image->setFillAmount(0);
    isReadyTostartParking = true;
    const Vec3 bay = node().position();
    const Quat heading = node().rotation();
    for (auto& bus : Buses) {
        SceneNode* vehicle = bus.get();
        if (!vehicle) continue;
        // Height stays the vehicle's own; only x, z and the rotation come from the bay.
        vehicle->setPosition({bay.x, vehicle->position().y, bay.z});
        vehicle->setRotation(heading);
        if (PhysicsBody* body = vehicle->getComponent<PhysicsBody>()) {
            body->setKinematic(true);
            body->syncFromNode();  // the body takes the snapped pose, at rest
        }
    }
    if (SceneNode* marker = node().child(0)) marker->setActive(false);
}

void ParkingPositionScript::DriveBusAgain() {
    isPassengerIsInTheBus = true;
    for (auto& bus : Buses)
        if (PhysicsBody* body = bus ? bus->getComponent<PhysicsBody>() : nullptr) body->setKinematic(false);
    // Opened before this node is destroyed, since the handle belongs to this component.
    if (SceneNode* next = nextBay.get()) next->setActive(true);
    node().destroy();
}
