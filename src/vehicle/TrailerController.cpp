/*
 * Drives the trailer's wheels from the towing vehicle's brake flag. The first frame checks the
 * wheels, finds the tractor through the hitch and counts the wheels; each physics step then moves
 * the wheel models and sets brake or rolling torque.
 */
#include "vehicle/TrailerController.h"

#include "platform/Log.h"
#include "platform/Reflect.h"
#include "vehicle/CarController.h"

namespace {
constexpr float kRollingTorque = 5;  ///< N·m that keeps a free trailer wheel rolling
}  // namespace

void TrailerAxleInfo::reflect(RecordBuilder<TrailerAxleInfo>& b) {
    b.field("leftWheel", &TrailerAxleInfo::leftWheel).field("rightWheel", &TrailerAxleInfo::rightWheel);
}

void TrailerController::reflect(TypeBuilder<TrailerController>& t) {
    t.field("trailerAxleInfos", &TrailerController::trailerAxleInfos)
        .field("trailerBrakeTorque", &TrailerController::trailerBrakeTorque);
}
OFFROAD_REFLECT(TrailerController)

void TrailerController::onFirstFrame() {
    for (size_t i = 0; i < trailerAxleInfos.size(); ++i) {
        // One wheel without a collider switches off the whole component, before the joint is
        // looked up, so `joint` and `tractor` are not set here in that case.
        if (!trailerAxleInfos[i].leftWheel.collider || !trailerAxleInfos[i].rightWheel.collider) {
            logError("TrailerController on '", node().path(), "': field 'trailerAxleInfos/", i,
                     "' needs a 'collider' on both wheels; the trailer's wheels are switched off");
            setEnabled(false);
            return;
        }
    }
    joint = node().getComponent<HitchJoint>();
    if (HitchJoint* hitch = present(joint, "joint")) tractor = hitch->connectedNode();
    // Two wheels per axle, kept as a float for the division in `onPhysicsStep`.
    axleNo = 2 * static_cast<float>(trailerAxleInfos.size());
}

void TrailerController::onPhysicsStep() {
    SceneNode* towing = present(tractor, "tractor");
    // Without a tractor the step ends here, so the wheel models are not moved either.
    if (!towing) return;
    CarController* car = present(towing->getComponent<CarController>(), "tractor");
    if (!car) return;
    for (TrailerAxleInfo& axle : trailerAxleInfos) {
        for (WheelInfo* wheel : {&axle.leftWheel, &axle.rightWheel}) {
            WheelSim* sim = present(wheel->collider, "collider");
            if (!sim) return;
            if (SceneNode* visual = present(wheel->visual, "visual")) placeVisualOnWheel(*sim, *visual);
            if (car->brake) {
                // The total is shared equally: three axles make six wheels, so 100000 N·m gives
                // about 16667 each.
                sim->brakeTorque = trailerBrakeTorque / axleNo;
            } else {
                // Clears the torque set by an earlier braked step.
                sim->brakeTorque = 0;
                sim->motorTorque = kRollingTorque;
            }
        }
    }
}
