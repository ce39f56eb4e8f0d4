/*
 * Keeps a camera on a sphere around its target. The first frame takes the starting angles from the
 * node; after that, drag and wheel input change the angles or the radius, and Rotate rebuilds the
 * whole pose from them. With no input the pose is not recomputed, so a moving target is not
 * followed until the next drag or zoom.
 */
#include "camera/mouseorbitnew.h"

#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void mouseorbitnew::reflect(TypeBuilder<mouseorbitnew>& t) {
    t.field("_target", &mouseorbitnew::_target)
        .field("_distance", &mouseorbitnew::_distance)
        .field("_zoomStep", &mouseorbitnew::_zoomStep)
        .field("_xSpeed", &mouseorbitnew::_xSpeed)
        .field("_ySpeed", &mouseorbitnew::_ySpeed)
        .field("_x", &mouseorbitnew::_x)
        .field("_y", &mouseorbitnew::_y)
        .operation("RotateControls", &mouseorbitnew::RotateControls)
        .operation("Zoom", &mouseorbitnew::Zoom)
        .operation("ZoomIn", &mouseorbitnew::ZoomIn)
        .operation("ZoomOut", &mouseorbitnew::ZoomOut);
}
OFFROAD_REFLECT(mouseorbitnew)

void mouseorbitnew::onFirstFrame() {
    if (!_target) return;
    _distanceVector = {0, 0, -_distance};
    Vec3 e = node().localEulerAngles();
    // The axes cross over: yaw is the turn about y and pitch the turn about x, hence _x from e.y.
    _x = e.y;
    _y = e.x;
    Rotate(_x, _y);
}

void mouseorbitnew::onAfterFrame() {
    if (!_target) return;
    RotateControls();
    Zoom();
}

void mouseorbitnew::Rotate(float x, float y) {
    SceneNode* t = _target.get();
    if (!t) return;
    Quat r = Quat::euler({y, x, 0});
    node().setRotation(r);
    // At yaw and pitch 0 with a radius of 20, the camera sits at the target plus (0, 0, −20),
    // looking along +z at it.
    node().setPosition(t->position() + r * _distanceVector);
}

void mouseorbitnew::RotateControls() {
    const InputState& input = *services().input;
    if (!input.isFire1Held()) return;
    _x += input.axis(Axis::MouseX) * _xSpeed;
    _y -= input.axis(Axis::MouseY) * _ySpeed;
    Rotate(_x, _y);
}

void mouseorbitnew::Zoom() {
    float wheel = services().input->axis(Axis::MouseScrollWheel);
    // Only the wheel's sign counts; a fast spin within one frame still moves one _zoomStep.
    if (wheel < 0) ZoomOut();
    else if (wheel > 0) ZoomIn();
}

void mouseorbitnew::ZoomIn() {
    _distance -= _zoomStep;
    // Rotate reads the vector, not _distance, so the two must change together.
    _distanceVector = {0, 0, -_distance};
    Rotate(_x, _y);
}

void mouseorbitnew::ZoomOut() {
    _distance += _zoomStep;
    _distanceVector = {0, 0, -_distance};
    Rotate(_x, _y);
}
