/*
 * Hands the configured `com` to the physics body of the same node once, on the first frame.
 */
#include "vehicle/CentreOfMass.h"

#include "platform/Reflect.h"

void CentreOfMass::reflect(TypeBuilder<CentreOfMass>& t) { t.field("com", &CentreOfMass::com); }
OFFROAD_REFLECT(CentreOfMass)

void CentreOfMass::onFirstFrame() {
    rb = node().getComponent<PhysicsBody>();
    if (PhysicsBody* body = present(rb, "rb")) body->setCenterOfMass(com);
}
