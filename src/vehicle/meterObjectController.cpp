/*
 * Polls the scene for an active car every frame and copies its state into the dashboard widgets,
 * so a change of vehicle shows without any notification. Each widget is checked separately, and a
 * missing one does not stop the others; with no active car they all keep their last reading.
 */
#include "vehicle/meterObjectController.h"

#include <cmath>
#include <string>

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "vehicle/CarController.h"
#include "vehicle/GaugeText.h"

namespace {
constexpr float kKmhPerMps = 3.6f;
}  // namespace

void meterObjectController::reflect(TypeBuilder<meterObjectController>& t) {
    t.field("Speed", &meterObjectController::Speed)
        .field("Gear", &meterObjectController::Gear)
        .field("RpmText", &meterObjectController::RpmText)
        .field("racingNeedel", &meterObjectController::racingNeedel)
        .field("CarObj", &meterObjectController::CarObj);
}
OFFROAD_REFLECT(meterObjectController)

void meterObjectController::onFrame() {
    CarController* car = present(scene().findFirstActive<CarController>(), "CarController");
    if (!car) return;
    // Halves go to the even neighbour (the FPU's default rounding).
    float kmh = std::nearbyint(car->speed * kKmhPerMps);
    if (TextLabel* label = present(Speed, "Speed")) label->setText(wholeNumberText(kmh));
    if (TextLabel* label = present(Gear, "Gear")) label->setText(car->dispGear);
    if (TextLabel* label = present(RpmText, "RpmText")) label->setText(wholeNumberText(std::nearbyint(car->velocity)));
    // Uses the rounded speed, so the needle moves in whole degrees: 10 m/s is 36 km/h and turns it
    // to -36.
    if (ImageWidget* needle = present(racingNeedel, "racingNeedel")) needle->node().setLocalEulerAngles({0, 0, -kmh});
}
