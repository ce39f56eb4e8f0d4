/*
 * Walks a passenger straight to its destination in physics steps, once the bay has parked its
 * vehicle and the start delay has passed.
 */
#include "play/PassengerWalker.h"

#include "platform/GameClock.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "play/ParkingPositionScript.h"

void PassengerWalker::reflect(TypeBuilder<PassengerWalker>& t) {
    t.field("destination", &PassengerWalker::destination)
        .field("bay", &PassengerWalker::bay)
        .field("speed", &PassengerWalker::speed)
        .field("startDelay", &PassengerWalker::startDelay);
}
OFFROAD_REFLECT(PassengerWalker)

void PassengerWalker::onPhysicsStep() {
    SceneNode* goal = destination.get();
    if (!goal) return;
    // The bay removes itself once the passengers are aboard; an empty handle after that is fine.
    if (!started_) started_ = !bay || bay->isReadyTostartParking;
    if (!started_) return;
    const float dt = services().clock->deltaTime();
    if (waited_ < startDelay) {
        waited_ += dt;
        return;
    }
    Vec3 here = node().position(), to = goal->position() - here;
    // Dropping the height difference keeps the walker at its own height and upright.
    to.y = 0;
    float distance = to.length();
    // Stops at the goal, and avoids dividing by a distance near zero below.
    if (distance < 1e-3f) return;
    // At 1.5 m/s and a 0.02 s step this moves 0.03 m; the last step is cut to the remaining
    // distance, so the goal is not overshot.
    float step = std::min(speed * dt, distance);
    node().setPosition(here + to * (step / distance));
    node().setRotation(Quat::lookRotation(to, Vec3::up()));
}
