#pragma once
// A camera with smooth-follow settings, as the vehicle's crash and finish sequences see it
// (they switch velocity following off). Header-only, for the same reason as play/LevelPlay.h.

#include "camera/CameraSettings.h"

class FollowCamera {
public:
    virtual CameraSmoothFollowSettings& followSettings() = 0;

protected:
    ~FollowCamera() = default;
};
