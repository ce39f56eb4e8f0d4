#pragma once
// Rectangle layout of a UI node, relative to the nearest ancestor that has a UiRect or a
// UiCanvas. Anchors pick a point (or a span, when min and max differ) of the parent's
// rectangle; `position` moves this node's pivot from that anchor point; `size` is the size,
// added to the anchor span when the anchors stretch. A node without a UiRect passes its
// parent's rectangle through.

#include <array>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UiCanvas.h"

class UiRect : public Component {
    OFFROAD_COMPONENT(UiRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< fraction of the parent's rectangle, (0, 0) bottom left
    Vec2 anchorMax{0.5f, 0.5f};  ///< fraction of the parent's rectangle, (1, 1) top right
    Vec2 position{};             ///< canvas units, the pivot's offset from its anchor point
    Vec2 size{100.0f, 100.0f};   ///< canvas units, added to the anchor span
    Vec2 pivot{0.5f, 0.5f};      ///< fraction of this rectangle that `position` places
    /// Multiplies the positions, sizes and text of everything below (not this rectangle), so a
    /// whole layer grows about its anchors; set at run time (the player's HUD size), not stored.
    float contentScale = 1.0f;

    /// Horizontal layout position (strips move their content by it), canvas units.
    float layoutX() const { return position.x; }
    void setLayoutX(float x) { position.x = x; }

    /// This node's rectangle in canvas units.
    UiBox canvasRect() const;
    /// The pivot in canvas units: the node's position on the canvas.
    Vec2 canvasPosition() const;
    /// The rectangle in screen pixels.
    UiBox screenRect() const;
    /// Screen corners in pixels: bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> screenCorners() const;
};

/// The canvas-unit rectangle a child of `node` lays itself out in (the node's own rectangle,
/// its canvas, or the nearest such ancestor's).
UiBox uiLayoutBox(const SceneNode& node);
/// The product of the ancestors' content scales up to the canvas: how much larger `node` is drawn.
float uiContentScale(const SceneNode& node);
