#pragma once
// The root of a UI tree. Everything under a canvas is laid out in canvas units: the canvas is
// 720 units high whatever the window, and as wide as the window's aspect makes it (1280 at
// 16:9), so layouts written for 1280×720 keep their size on any screen.
//
// Screen points are pixels with the origin at the bottom left, as the input state gives them.

#include "platform/Component.h"
#include "platform/Math.h"

/// An axis-aligned rectangle, min at the bottom left.
struct UiBox {
    Vec2 min{}, max{};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiCanvas : public Component {
    OFFROAD_COMPONENT(UiCanvas)
public:
    static constexpr float kReferenceWidth = 1280.0f;   ///< canvas units at 16:9
    static constexpr float kReferenceHeight = 720.0f;   ///< canvas units, fixed

    int sortOrder = 0;  ///< canvases with a higher order draw on top and take hits first

    /// The window's size in pixels; the desktop sets it, headless it stays 1280×720.
    static void setScreenSize(Vec2 pixels);
    static Vec2 screenSize();
    /// Pixels per canvas unit.
    static float scaleFactor();
    /// The whole canvas in canvas units.
    static UiBox canvasBox();
    static Vec2 toScreen(Vec2 canvasPoint) { return canvasPoint * scaleFactor(); }
    static Vec2 toCanvas(Vec2 screenPoint) { return screenPoint * (1.0f / scaleFactor()); }
};
