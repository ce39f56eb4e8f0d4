/*
 * Forwards control values from the scene to whichever vehicle is active. The four setters share
 * `withActiveCar`, which does the lookup and the null check, and each adds just the vehicle method
 * to call.
 */
#include "vehicle/MainCarController.h"

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "vehicle/CarController.h"

void MainCarController::reflect(TypeBuilder<MainCarController>& t) {
    t.field("drivebutton", &MainCarController::drivebutton)
        .operation("setRaceValue", &MainCarController::setRaceValue)
        .operation("setBrake", &MainCarController::setBrake)
        .operation("isBrake", &MainCarController::isBrake)
        .operation("setsteerValue", &MainCarController::setsteerValue);
}
OFFROAD_REFLECT(MainCarController)

template <class Fn> void MainCarController::withActiveCar(Fn&& fn) {
    // The vehicle is looked up again on each call and not cached, so a change of active vehicle
    // needs no update here. Without one the value is dropped, not kept for later.
    if (CarController* car = present(scene().findFirstActive<CarController>(), "CarController")) fn(*car);
}

void MainCarController::setRaceValue(float race) {
    withActiveCar([&](CarController& car) { car.setRaceValue(race); });
}

void MainCarController::setBrake(float brakeValue) {
    withActiveCar([&](CarController& car) { car.handBrake(brakeValue); });
}

void MainCarController::isBrake(bool isBrakeHeld) {
    withActiveCar([&](CarController& car) { car.ishandBrake(isBrakeHeld); });
}

void MainCarController::setsteerValue(float steer) {
    withActiveCar([&](CarController& car) { car.setSteerValue(steer); });
}
