/*
 * Describes a wheel's tunable parameters to the reflection system, checks them, and ties the
 * wheel's enabled state to its physics scene. Values arrive through the reflected fields or
 * configureSubsteps, and neither path checks them here. The check runs on the first enable and its
 * result is only logged, so a wheel with a bad value still joins the scene. Enabling adds the
 * wheel to the scene and disabling takes it out again.
 */
#include "platform/WheelSim.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "platform/Log.h"
#include "platform/Reflect.h"

void FrictionCurve::reflect(RecordBuilder<FrictionCurve>& b) {
    b.field("extremumSlip", &FrictionCurve::extremumSlip)
        .field("extremumValue", &FrictionCurve::extremumValue)
        .field("asymptoteSlip", &FrictionCurve::asymptoteSlip)
        .field("asymptoteValue", &FrictionCurve::asymptoteValue)
        .field("stiffness", &FrictionCurve::stiffness);
}

// The slips must be strictly ordered: 0.4 and 0.8 pass, 0.4 and 0.4 fail. A NaN in any field fails
// its comparison, so the curve is rejected.
bool FrictionCurve::isValid() const {
    return extremumSlip > 0 && asymptoteSlip > extremumSlip && extremumValue >= 0 && asymptoteValue >= 0 &&
           stiffness >= 0;
}

void WheelSim::reflect(TypeBuilder<WheelSim>& t) {
    t.field("radius", &WheelSim::radius)
        .field("mass", &WheelSim::mass)
        .field("dampingRate", &WheelSim::dampingRate)
        .field("suspensionDistance", &WheelSim::suspensionDistance)
        .field("spring", &WheelSim::spring)
        .field("damper", &WheelSim::damper)
        .field("targetPosition", &WheelSim::targetPosition)
        .field("forceAppPointDistance", &WheelSim::forceAppPointDistance)
        .field("rollingResistance", &WheelSim::rollingResistance)
        .field("friction", &WheelSim::friction)
        .field("forwardFriction", &WheelSim::forwardFriction)
        .field("sidewaysFriction", &WheelSim::sidewaysFriction)
        .field("subStepThreshold", &WheelSim::subStepThreshold_)
        .field("subStepsBelow", &WheelSim::subStepsBelow_)
        .field("subStepsAbove", &WheelSim::subStepsAbove_);
}
OFFROAD_REFLECT(WheelSim)

void WheelSim::configureSubsteps(float speedThreshold, int below, int above) {
    // A body speed equal to the threshold already takes the above count, because
    // WheelSimAccess::subSteps compares with a strict less-than.
    subStepThreshold_ = speedThreshold;
    subStepsBelow_ = below;
    subStepsAbove_ = above;
}

// Returns the first problem found, or nullptr when there is none. Each text starts with the
// reflected field name, so renaming a field means changing both places.
const char* WheelSim::parameterError() const {
    // Negated comparisons so that NaN fails them too.
    if (!(radius > 0)) return "radius: expected a number > 0";
    if (!(mass > 0)) return "mass: expected a number > 0";
    if (!(dampingRate >= 0)) return "dampingRate: expected a number >= 0";
    if (!(suspensionDistance >= 0)) return "suspensionDistance: expected a number >= 0";
    if (!(spring >= 0)) return "spring: expected a number >= 0";
    if (!(damper >= 0)) return "damper: expected a number >= 0";
    if (!(targetPosition >= 0 && targetPosition <= 1)) return "targetPosition: expected a number from 0 to 1";
    // Either sign is accepted here; just NaN and infinity are refused.
    if (!std::isfinite(forceAppPointDistance)) return "forceAppPointDistance: expected a finite number";
    if (!(rollingResistance >= 0)) return "rollingResistance: expected a number >= 0";
    if (!(friction >= 0)) return "friction: expected a number >= 0";
    if (!forwardFriction.isValid()) return "forwardFriction: expected 0 < extremumSlip < asymptoteSlip, values >= 0";
    if (!sidewaysFriction.isValid()) return "sidewaysFriction: expected 0 < extremumSlip < asymptoteSlip, values >= 0";
    if (subStepsBelow_ < 1 || subStepsAbove_ < 1) return "subStepsBelow/subStepsAbove: expected at least 1";
    if (!std::isfinite(subStepThreshold_)) return "subStepThreshold: expected a finite number";
    return nullptr;
}

void WheelSim::onEnable() {
    if (!checked_) {
        // Set before the check, so a bad wheel logs once however often it is re-enabled.
        checked_ = true;
        if (const char* error = parameterError()) logError(node().path(), ": WheelSim/", error);
    }
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(*this)) scene->addWheel(*this);
}

void WheelSim::onDisable() {
    // Clears the two values WheelSimAccess::setState writes; the spin speed and angle are left as
    // they were.
    rpm_ = 0;
    grounded_ = false;
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(*this)) scene->removeWheel(*this);
}
