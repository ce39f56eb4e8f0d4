/*
 * Counts arriving passengers into the static counters of the two bay types, so the volumes need no
 * link to a particular bay.
 */
#include "play/PassengerEndPosition.h"

#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "play/FinalPositionScript.h"
#include "play/ParkingPositionScript.h"

void PassengerEndPosition::reflect(TypeBuilder<PassengerEndPosition>&) {}
OFFROAD_REFLECT(PassengerEndPosition)

void PassengerEndPosition::onTriggerEnter(SceneNode& other) {
    if (!other.compareTag("passengers")) return;
    ParkingPositionScript::PassengerCount += 1;
    // Switching the figure off takes it out of the scene, so it does not go on to enter the volume
    // again.
    other.setActive(false);
}

void PassengerEndPositionFinalPosition::reflect(TypeBuilder<PassengerEndPositionFinalPosition>&) {}
OFFROAD_REFLECT(PassengerEndPositionFinalPosition)

void PassengerEndPositionFinalPosition::onTriggerEnter(SceneNode& other) {
    if (!other.compareTag("passengers")) return;
    FinalPositionScript::PassengerCount += 1;
    other.setActive(false);
}
