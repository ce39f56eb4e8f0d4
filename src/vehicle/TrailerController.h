#pragma once
// A towed trailer: its wheels roll freely with a small forward torque and brake together
// with the tractor's brakes. The tractor is the body the trailer's hitch joint holds on to.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/HitchJoint.h"
#include "platform/SceneNode.h"
#include "vehicle/AxleInfo.h"

/// A trailer axle; only each wheel's `collider` and `visual` are used.
struct TrailerAxleInfo {
    WheelInfo leftWheel;
    WheelInfo rightWheel;
    static void reflect(RecordBuilder<TrailerAxleInfo>& b);
};

class TrailerController : public Component {
    OFFROAD_COMPONENT(TrailerController)
public:
    std::vector<TrailerAxleInfo> trailerAxleInfos;
    float trailerBrakeTorque = 100000;  ///< N·m, all trailer wheels together
    float axleNo = 0;                   ///< number of trailer wheels, counted on the first frame
    Handle<HitchJoint> joint;           ///< found on the first frame
    Handle<SceneNode> tractor;          ///< the towing vehicle, found on the first frame

    void onFirstFrame() override;
    void onPhysicsStep() override;
};
