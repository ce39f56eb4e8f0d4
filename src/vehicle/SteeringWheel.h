#pragma once
// The on-screen steering wheel: the pointer turns it by the change of its angle around the
// wheel's centre, a released wheel turns back, and every frame the active vehicle gets the
// wheel's angle as its steering value. On the first frame the wheel listens to its image's
// pointer events (OnPress, OnDragTo, OnRelease) and takes its centre from the image's layout
// rectangle (setScreenRect).

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/SceneNode.h"
#include "platform/Widgets.h"

class SteeringWheel : public Component {
    OFFROAD_COMPONENT(SteeringWheel)
public:
    Handle<ImageWidget> UI_Element;     ///< the wheel image that takes the pointer and turns
    Handle<SceneNode> rectT;            ///< the image's node, taken on the first frame
    Vec2 centerPoint;                   ///< screen px, the wheel's centre
    float maximumSteeringAngle = 200;   ///< degrees each way
    float wheelReleasedSpeed = 200;     ///< degrees per second back to the centre once released
    float wheelAngle = 0;               ///< degrees, positive clockwise
    float wheelPrevAngle = 0;           ///< degrees, pointer angle at the last pointer event
    bool wheelBeingHeld = false;
    Handle<SceneNode> InputController;

    void onFirstFrame() override;
    void onFrame() override;

    /// Places the wheel on the screen from two opposite corners of its rectangle (screen px):
    /// the first (bottom left) and the third (top right) of the four, in the UI's order.
    void setScreenRect(Vec2 firstCorner, Vec2 thirdCorner);
    void OnPress(Vec2 pointer);
    void OnDragTo(Vec2 pointer);
    void OnRelease(Vec2 pointer);

    /// Unsigned angle in degrees (0 … 180) between the screen's up and the pointer's direction
    /// from the centre.
    float pointerAngle(Vec2 pointer) const;
};
