/*
 * Polls the first active vehicle every frame and copies its engine speed and two drive-aid
 * switches onto the labels; it never writes to the vehicle.
 */
#include "vehicle/DriveAidsDisplay.h"

#include <cmath>

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "vehicle/CarController.h"
#include "vehicle/GaugeText.h"

void DriveAidsDisplay::reflect(TypeBuilder<DriveAidsDisplay>& t) {
    t.field("Rpm", &DriveAidsDisplay::Rpm)
        .field("AwdLamp", &DriveAidsDisplay::AwdLamp)
        .field("AbsLamp", &DriveAidsDisplay::AbsLamp)
        .field("litColor", &DriveAidsDisplay::litColor)
        .field("offColor", &DriveAidsDisplay::offColor);
}
OFFROAD_REFLECT(DriveAidsDisplay)

namespace {
// A missing label is skipped, so the other lamp still updates. State shows in both wording and
// colour.
void showLamp(TextLabel* lamp, bool on, const char* onText, const char* offText, Color lit, Color off) {
    if (!lamp) return;
    const char* text = on ? onText : offText;
    if (lamp->text != text) lamp->text.assign(text);  // reuses the label's buffer
    lamp->color = on ? lit : off;
}
}  // namespace

void DriveAidsDisplay::onFrame() {
    const CarController* car = scene().findFirstActive<CarController>();
    // Without an active vehicle the labels keep their last text and colour.
    if (!car) return;
    // wholeNumberText cuts toward zero, so rounding comes first: 2460 shows as 2500, 2440 as 2400.
    if (TextLabel* label = present(Rpm, "Rpm")) {
        // Whole hundreds: the last digits flicker too fast to read.
        label->setText(wholeNumberText(std::round(car->engine.currentRpm / 100.0f) * 100.0f) + " rpm");
    }
    showLamp(present(AwdLamp, "AwdLamp"), car->awd, "AWD", "AWD off", litColor, offColor);
    showLamp(present(AbsLamp, "AbsLamp"), car->abs, "ABS", "ABS off", litColor, offColor);
}
