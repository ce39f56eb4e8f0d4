/*
 * Adds degreesPerSecond × deltaTime to the node's local y angle in onFrame: at 90°/s, a 0.02 s
 * frame turns it by 1.8°.
 */
#include "Spinner.h"

#include "platform/GameClock.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void Spinner::reflect(TypeBuilder<Spinner>& t) {
    t.field("degreesPerSecond", &Spinner::degreesPerSecond).operation("Reverse", &Spinner::Reverse);
}
OFFROAD_REFLECT(Spinner)

void Spinner::onFrame() {
    Vec3 e = node().localEulerAngles();
    e.y += degreesPerSecond * services().clock->deltaTime();  // stops by itself when paused
    node().setLocalEulerAngles(e);
}
