#pragma once
// A camera that orbits `_target` while "Fire1" is held and the pointer moves, and zooms with the
// scroll wheel. Neither the angles nor the radius are limited.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class mouseorbitnew : public Component {
    OFFROAD_COMPONENT(mouseorbitnew)
public:
    Handle<SceneNode> _target;
    float _distance = 20;      ///< m, orbit radius
    float _zoomStep = 1;       ///< m per frame in which the wheel moves
    float _xSpeed = 1;         ///< ° of yaw per unit of "Mouse X"
    float _ySpeed = 1;         ///< ° of pitch per unit of "Mouse Y"
    float _x = 0;              ///< °, orbit yaw
    float _y = 0;              ///< °, orbit pitch
    Vec3 _distanceVector{};    ///< m, (0, 0, −_distance) once set

    /// Places the camera on the orbit for yaw `x` and pitch `y` (two arguments: code only).
    void Rotate(float x, float y);
    void RotateControls();
    void Zoom();
    void ZoomIn();
    void ZoomOut();

    void onFirstFrame() override;
    void onAfterFrame() override;
};
