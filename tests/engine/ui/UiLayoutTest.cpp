// Rectangle layout: anchors, pivot, size and position relative to the parent, and the canvas
// scale to screen pixels.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/Scene.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"

namespace {
// The screen size is static and shared between tests, so it is put back on scope exit, even when
// an assertion ends the test early. It returns to the reference size, not to whatever was set
// before.
struct ScreenSizeGuard {
    explicit ScreenSizeGuard(Vec2 px) { UiCanvas::setScreenSize(px); }
    ~ScreenSizeGuard() { UiCanvas::setScreenSize({UiCanvas::kReferenceWidth, UiCanvas::kReferenceHeight}); }
};

// y grows upwards, so min is the bottom left corner and max the top right.
void expectBox(const UiBox& b, float x0, float y0, float x1, float y1, const std::string& what) {
    EXPECT_FLOAT_EQ(b.min.x, x0) << what;
    EXPECT_FLOAT_EQ(b.min.y, y0) << what;
    EXPECT_FLOAT_EQ(b.max.x, x1) << what;
    EXPECT_FLOAT_EQ(b.max.y, y1) << what;
}

// Size is added to the span between the anchors: Inset is 1280 - 20 = 1260 wide, and Fill, with 0
// added, equals its parent.
constexpr const char* kLayout = R"({"nodes": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
  {"name": "Centre", "components": [{"type": "UiRect", "size": [100, 50]}], "children": [
    {"name": "Corner", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "pivot": [0, 0], "position": [5, 5], "size": [10, 10]}]},
    {"name": "Plain", "children": [{"name": "Fill", "components": [{"type": "UiRect",
      "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}]}]}]},
  {"name": "Top Right", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
    "pivot": [1, 1], "position": [-10, -10], "size": [100, 50]}]},
  {"name": "Inset", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -20]}]}
]}]})";
}  // namespace

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndParent) {
    Scene& s = load(kLayout);
    auto rectOf = [&](const char* path) { return UiSystem::nodeAt(s, path)->getComponent<UiRect>()->canvasRect(); };
    expectBox(rectOf("/Canvas/Centre"), 590, 335, 690, 385, "centred on the canvas");
    // The anchor at the parent's (590, 335) plus position (5, 5) gives (595, 340), and pivot [0,
    // 0] makes the 10x10 box grow up and right from there.
    expectBox(rectOf("/Canvas/Centre/Corner"), 595, 340, 605, 350, "bottom-left corner of its parent, offset");
    expectBox(rectOf("/Canvas/Centre/Plain/Fill"), 590, 335, 690, 385, "a node without a rectangle passes its parent's through");
    expectBox(rectOf("/Canvas/Top Right"), 1170, 660, 1270, 710, "pinned to the top right corner by its pivot");
    expectBox(rectOf("/Canvas/Inset"), 10, 10, 1270, 710, "stretched, 10 units in from each edge");
    // canvasPosition is the pivot point, here the top right corner at (1280 - 10, 720 - 10), not
    // the centre.
    Vec2 p = UiSystem::nodeAt(s, "/Canvas/Top Right")->getComponent<UiRect>()->canvasPosition();
    EXPECT_FLOAT_EQ(p.x, 1270);
    EXPECT_FLOAT_EQ(p.y, 710);
}

TEST_F(UiTest, CanvasKeepsItsHeightAndScalesToTheScreen) {
    ScreenSizeGuard wide({2560, 1080});  // 1.5 px per unit, a wider canvas than 16:9
    Scene& s = load(kLayout);
    UiRect* topRight = UiSystem::nodeAt(s, "/Canvas/Top Right")->getComponent<UiRect>();
    // The height stays 720 units, so the scale is 1080 / 720 = 1.5 and only the width changes, to
    // about 1706.67 units.
    float canvasWidth = 2560.0f / 1.5f;
    expectBox(topRight->canvasRect(), canvasWidth - 110, 660, canvasWidth - 10, 710, "follows the right edge");
    auto corners = topRight->screenCorners();
    // Units times 1.5: 110 in from the right becomes 165 px, and 660 up becomes 990.
    EXPECT_FLOAT_EQ(corners[0].x, 2560 - 165);  // bottom left
    EXPECT_FLOAT_EQ(corners[0].y, 990);
    EXPECT_FLOAT_EQ(corners[2].x, 2560 - 15);   // top right
    EXPECT_FLOAT_EQ(corners[2].y, 1065);
}
