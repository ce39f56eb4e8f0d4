/*
 * Reads a stored speed each frame, scales it, and shows the result as a number and as a needle
 * angle.
 */
#include "vehicle/SpeedMeter.h"

#include "platform/Reflect.h"
#include "platform/SettingsStore.h"
#include "vehicle/GaugeText.h"

namespace {
constexpr float kStoredSpeedScale = 3;  ///< shown value per stored unit
}  // namespace

void SpeedMeter::reflect(TypeBuilder<SpeedMeter>& t) {
    t.field("BusSpeed", &SpeedMeter::BusSpeed)
        .field("minSpeed", &SpeedMeter::minSpeed)
        .field("maxSpeed", &SpeedMeter::maxSpeed)
        .field("minangle", &SpeedMeter::minangle)
        .field("maxAngle", &SpeedMeter::maxAngle)
        .field("finalAngle", &SpeedMeter::finalAngle)
        .field("busSpeedText", &SpeedMeter::busSpeedText)
        .field("needle", &SpeedMeter::needle);
}
OFFROAD_REFLECT(SpeedMeter)

void SpeedMeter::onFrame() {
    BusSpeed = services().store->getFloat("BusSpeed", 0) * kStoredSpeedScale;
    TextLabel* label = present(busSpeedText, "busSpeedText");
    // Without a label the needle is not moved either.
    if (!label) return;
    label->setText(wholeNumberText(BusSpeed));
    // With the default fields a value of 50 gives 0.5 × −160 × 0.5 = −40 degrees. Nothing limits
    // the angle, so values above `maxSpeed` turn the needle further.
    finalAngle = BusSpeed / maxSpeed * maxAngle * 0.5f;
    if (SceneNode* n = present(needle, "needle")) n->setLocalEulerAngles({0, 0, finalAngle});
}
