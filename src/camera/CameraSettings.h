#pragma once
// What the chase cameras share: their modes and their two settings records.

#include <array>
#include <cstdint>

template <class R> class RecordBuilder;
template <class E> struct EnumNames;

enum class Mode : int32_t { Fixed = 0, SmoothFollow = 1, MouseOrbit = 2, Top = 3 };
template <> struct EnumNames<Mode> {
    static constexpr std::array<const char*, 4> names{"Fixed", "SmoothFollow", "MouseOrbit", "Top"};
};

/// Mode after the camera key: orbit and top go back to the follow view, others advance.
Mode modeAfterKey(Mode mode);
/// Mode after the camera button: follow → fixed → orbit → follow; top goes back to follow.
Mode modeAfterButton(Mode mode);

struct CameraOrbitSettings {
    float distance = 10;          ///< m, orbit radius taken when the camera is enabled
    float horizontalSpeed = 5;    ///< ° of yaw per unit of "Mouse X"
    float verticalSpeed = 2.5f;   ///< ° of pitch per unit of "Mouse Y"
    float distanceSpeed = 10;     ///< m per unit of "Mouse ScrollWheel"
    float minVerticalAngle = -20; ///< °, lowest orbit pitch
    float maxVerticalAngle = 80;  ///< °, highest orbit pitch
    float minDistance = 5;        ///< m
    float maxDistance = 50;       ///< m
    float orbitDamping = 4;       ///< 1/s, rate toward the orbit rotation
    float distanceDamping = 4;    ///< 1/s, rate at which the radius follows `distance`
    static void reflect(RecordBuilder<CameraOrbitSettings>& b);
};

struct CameraSmoothFollowSettings {
    float distance = 10;         ///< m, horizontal distance behind the target
    float height = 5;            ///< m above the target
    float viewHeightRatio = 0.5f;///< the camera looks at height × this above the target
    float heightDamping = 2;     ///< 1/s
    float rotationDamping = 3;   ///< 1/s
    bool followVelocity = true;  ///< swing behind the direction of travel (false: the target's yaw)
    float velocityDamping = 5;   ///< 1/s, rate of the smoothed velocity
    static void reflect(RecordBuilder<CameraSmoothFollowSettings>& b);
};
