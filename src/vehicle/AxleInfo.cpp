/*
 * Lists the axle and wheel fields for reflection, both the scene's settings and the values
 * computed each step, and poses wheel models.
 */
#include "vehicle/AxleInfo.h"

#include "platform/Reflect.h"

void WheelInfo::reflect(RecordBuilder<WheelInfo>& b) {
    b.field("collider", &WheelInfo::collider)
        .field("visual", &WheelInfo::visual)
        .field("torque", &WheelInfo::torque)
        .field("brakeTorque", &WheelInfo::brakeTorque)
        .field("slip", &WheelInfo::slip);
}

void AxleInfo::reflect(RecordBuilder<AxleInfo>& b) {
    b.field("leftWheel", &AxleInfo::leftWheel)
        .field("rightWheel", &AxleInfo::rightWheel)
        .field("motor", &AxleInfo::motor)
        .field("steering", &AxleInfo::steering)
        .field("steerCoeff", &AxleInfo::steerCoeff)
        .field("torque", &AxleInfo::torque)
        .field("brakeBias", &AxleInfo::brakeBias)
        .field("axleRpm", &AxleInfo::axleRpm)
        .field("axleSlip", &AxleInfo::axleSlip);
}

// Works in world space, so the visual lands on the physics wheel whatever its parent node is; its
// scale is left as it was.
void placeVisualOnWheel(const WheelSim& collider, SceneNode& visual) {
    Vec3 position;
    Quat rotation;
    collider.getWorldPose(position, rotation);
    visual.setPosition(position);
    visual.setRotation(rotation);
}
