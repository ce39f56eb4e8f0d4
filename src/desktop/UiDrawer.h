#pragma once
// Draws the scene's UI widgets with Dear ImGui's draw lists, in the UI system's draw order:
// pictures (tinted, filled horizontally, vertically or radially, turned with their node),
// texts centred in their rectangle, buttons that light up under the pointer and sink while
// pressed. Scroll views clip what they hold. Drawing only reads the scene.

#include "platform/Math.h"

class PictureLibrary;
class Scene;
class SceneNode;
class UiSystem;
struct ImDrawList;
struct ImFont;

/// Where the player's pointer is, for button feedback (screen pixels, origin bottom left).
struct PointerView {
    Vec2 position{-1, -1};
    bool held = false;
    Vec2 pressedAt{-1, -1};
};

class UiDrawer {
public:
    UiDrawer(PictureLibrary& pictures, ImFont* font) : pictures_(pictures), font_(font) {}

    void draw(Scene& scene, UiSystem& ui, ImDrawList& list, const PointerView& pointer, double realTime);
    struct Frame;  ///< what one draw call sees

private:
    void drawNode(SceneNode& node);
    PictureLibrary& pictures_;
    ImFont* font_;
    const Frame* frame_ = nullptr;  ///< the frame being drawn
};
