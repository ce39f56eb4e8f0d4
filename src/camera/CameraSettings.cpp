/*
 * Defines the mode transitions and the field lists of the two settings records. The transitions
 * keep no state: `ChaseCamera` passes in its current mode and stores the result.
 */
#include "camera/CameraSettings.h"

#include "platform/Reflect.h"

// The key never yields Fixed or Top. From Fixed, repeated presses give SmoothFollow, MouseOrbit,
// SmoothFollow, and so on.
Mode modeAfterKey(Mode mode) {
    switch (mode) {
        case Mode::Fixed: return Mode::SmoothFollow;
        case Mode::SmoothFollow: return Mode::MouseOrbit;
        case Mode::MouseOrbit:
        case Mode::Top: return Mode::SmoothFollow;
    }
    // Reached only if `mode` holds a number outside the four enumerators, such as 7; the follow
    // view is the fallback.
    return Mode::SmoothFollow;
}

// Top is never returned, so the button can leave the top view but not enter it.
Mode modeAfterButton(Mode mode) {
    switch (mode) {
        case Mode::Fixed: return Mode::MouseOrbit;
        case Mode::SmoothFollow: return Mode::Fixed;
        case Mode::MouseOrbit:
        case Mode::Top: return Mode::SmoothFollow;
    }
    return Mode::SmoothFollow;
}

void CameraOrbitSettings::reflect(RecordBuilder<CameraOrbitSettings>& b) {
    b.field("distance", &CameraOrbitSettings::distance)
        .field("horizontalSpeed", &CameraOrbitSettings::horizontalSpeed)
        .field("verticalSpeed", &CameraOrbitSettings::verticalSpeed)
        .field("distanceSpeed", &CameraOrbitSettings::distanceSpeed)
        .field("minVerticalAngle", &CameraOrbitSettings::minVerticalAngle)
        .field("maxVerticalAngle", &CameraOrbitSettings::maxVerticalAngle)
        .field("minDistance", &CameraOrbitSettings::minDistance)
        .field("maxDistance", &CameraOrbitSettings::maxDistance)
        .field("orbitDamping", &CameraOrbitSettings::orbitDamping)
        .field("distanceDamping", &CameraOrbitSettings::distanceDamping);
}

// "distance" here is separate from the orbit record's field of the same name; changing one leaves
// the other alone.
void CameraSmoothFollowSettings::reflect(RecordBuilder<CameraSmoothFollowSettings>& b) {
    b.field("distance", &CameraSmoothFollowSettings::distance)
        .field("height", &CameraSmoothFollowSettings::height)
        .field("viewHeightRatio", &CameraSmoothFollowSettings::viewHeightRatio)
        .field("heightDamping", &CameraSmoothFollowSettings::heightDamping)
        .field("rotationDamping", &CameraSmoothFollowSettings::rotationDamping)
        .field("followVelocity", &CameraSmoothFollowSettings::followVelocity)
        .field("velocityDamping", &CameraSmoothFollowSettings::velocityDamping);
}
