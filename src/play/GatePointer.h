#pragma once
// The edge-of-screen pointer: while the next checkpoint (the arrow's target) is off the screen
// or behind the camera, an arrow at the screen's edge points the way to turn to it, in the
// signal colour of the checkpoint arrow (colour-blind-safe when the player asked for it).
// Sits on a node covering the canvas; its child `pointer` is placed and turned each frame.

#include <optional>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class ImageWidget;

/// Where the pointer goes: its centre as a share of the screen's half size from the centre
/// (−1 … 1 on both axes) and the way it points, degrees counter-clockwise from screen right.
struct EdgePointer {
    Vec2 at;
    float degrees = 0;
};

/// The pointer for `target` seen from a camera at `position` turned by `rotation`, with a
/// vertical field of view of `fovDegrees` on a screen `aspect` wide per high; none while the
/// target lies on the screen at least `inset` (share of the half size) inside its edge.
std::optional<EdgePointer> edgePointer(Vec3 position, Quat rotation, float fovDegrees, float aspect, Vec3 target, float inset);

class GatePointer : public Component {
    OFFROAD_COMPONENT(GatePointer)
public:
    Handle<SceneNode> pointer;  ///< turned so its +x points the way; hidden when not needed
    Handle<ImageWidget> arrow;  ///< tinted with the signal colour

    static constexpr float kInset = 0.12f;      ///< share of the half screen: the pointer's room at the edge
    static constexpr float kGateHeight = 2.0f;  ///< m above a checkpoint's origin that it points at
    static constexpr float kMaxRise = 0.5f;     ///< share of the half screen the pointer may stand above or below the middle

    void onAfterFrame() override;
};
