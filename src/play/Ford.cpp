/*
 * Each physics step samples the water at the wheels' ground contacts, averages it into one depth,
 * and uses that for both the drag on the body and the flooding timer. flooded_ latches, so the
 * engine stalls and the run fails once per ford, while drag and splashes carry on afterwards.
 */
#include "play/Ford.h"

#include <algorithm>
#include <cmath>

#include "platform/Colliders.h"
#include "platform/GameClock.h"
#include "platform/Scene.h"
#include "platform/PhysicsBody.h"
#include "platform/Reflect.h"
#include "play/LevelPlay.h"
#include "vehicle/CarController.h"

void Ford::reflect(TypeBuilder<Ford>& t) { t.field("drag", &Ford::drag).field("floodTime", &Ford::floodTime); }
OFFROAD_REFLECT(Ford)

float Ford::waterOver(Vec3 p) const {
    const auto* box = node().getComponent<BoxCollider>();
    const Vec3 size = box ? box->size : Vec3{1, 1, 1}, center = box ? box->center : Vec3{};
    const Vec3 local = node().inverseTransformPoint(p) - center;
    if (std::fabs(local.x) > 0.5f * size.x || std::fabs(local.z) > 0.5f * size.z || std::fabs(local.y) > 0.5f * size.y)
        return -1;
    // Measured down from the top face in the box's own space, then scaled to metres: a box 1 high
    // on a node scaled by 2, with the point at local height 0.1, gives (0.5 - 0.1) * 2 = 0.8.
    return (0.5f * size.y - local.y) * node().lossyScale().y;
}

void Ford::onPhysicsStep() {
    if (!car_.get()) car_ = scene().findFirstActive<CarController>();
    CarController* car = car_.get();
    depth_ = 0;
    if (!car) return;
    // The mean depth over the wheels in the water, and how many of them are. Each wheel is told
    // the water over it for the splashes; one this ford wetted and let go is dry again.
    float sum = 0;
    int wheels = 0, wet = 0;
    for (AxleInfo& axle : car->axleInfos)
        for (WheelInfo* w : {&axle.leftWheel, &axle.rightWheel}) {
            WheelSim* sim = w->collider.get();
            if (!sim) continue;
            const size_t index = static_cast<size_t>(wheels++);
            // A wheel off the ground has no contact point and counts as dry, even above the water.
            const float d = sim->isGrounded() ? waterOver(sim->contactPoint()) : -1;
            if (d >= 0) sum += d, ++wet;
            if (index >= wetted_.size()) continue;
            // A dry wheel is written only on the step it leaves, so this ford does not overwrite
            // the depth another ford gives it.
            if (d >= 0 || wetted_[index]) sim->setWaterDepth(std::max(d, 0.0f));
            wetted_[index] = d >= 0;
        }
    if (wet == 0) return deepFor_ = 0, void();
    depth_ = sum / float(wet);
    if (PhysicsBody* body = car->node().getComponent<PhysicsBody>()) {
        Vec3 v = body->velocity();
        v.y = 0;
        // Grows with the square of the horizontal speed and the share of wheels in the water: 0.5
        // m deep at 4 m/s with 2 of 4 wheels wet gives 500 * 0.5 * 16 * 0.5 = 2000 N. Vertical
        // motion is left undamped.
        body->addForce(v * (-drag * depth_ * v.length() * float(wet) / float(wheels)));
    }
    if (flooded_) return;
    deepFor_ = depth_ > car->wadingDepth ? deepFor_ + services().clock->fixedDeltaTime() : 0.0f;
    if (deepFor_ < floodTime) return;
    flooded_ = true;
    car->engineStalled = true;
    if (LevelPlay* level = scene().findFirstActive<LevelPlay>()) level->failRun(FailCause::Flooded);
}
