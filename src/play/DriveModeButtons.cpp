/*
 * Passes both button operations to the active CarController. It is looked up at each press, so a
 * change of vehicle needs no rewiring here.
 */
#include "play/DriveModeButtons.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "vehicle/CarController.h"

void DriveModeButtons::reflect(TypeBuilder<DriveModeButtons>& t) {
    t.operation("DriveClicked", &DriveModeButtons::DriveClicked)
        .operation("reverseClicked", &DriveModeButtons::reverseClicked);
}
OFFROAD_REFLECT(DriveModeButtons)

void DriveModeButtons::DriveClicked() {
    if (CarController* car = present(scene().findFirstActive<CarController>(), "CarController")) car->DriveClicked();
}

void DriveModeButtons::reverseClicked() {
    if (CarController* car = present(scene().findFirstActive<CarController>(), "CarController")) car->reverseClicked();
}
