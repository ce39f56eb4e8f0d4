#pragma once
// Moves the vehicle body's centre of mass to where the vehicle wants it (usually low and a
// little forward, so it neither tips in corners nor lifts its nose on climbs).

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/PhysicsBody.h"

class CentreOfMass : public Component {
    OFFROAD_COMPONENT(CentreOfMass)
public:
    Vec3 com;                 ///< m, node-local
    Handle<PhysicsBody> rb;   ///< found on the first frame

    void onFirstFrame() override;
};
