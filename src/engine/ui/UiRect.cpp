/*
 * Works out a rectangle's box in canvas units from its anchors, size, pivot and position, relative
 * to the nearest ancestor with a rectangle or canvas. uiLayoutBox and canvasRect call each other
 * up the tree until a canvas or the root ends the recursion. No result is cached, so each query
 * walks the ancestors again.
 */
#include "platform/UiRect.h"

#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void UiRect::reflect(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("position", &UiRect::position)
        .field("size", &UiRect::size)
        .field("pivot", &UiRect::pivot);
}
OFFROAD_REFLECT(UiRect)

namespace {
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

UiBox uiLayoutBox(const SceneNode& node) {
    // A canvas is the root of its layout even when it carries a UiRect too.
    for (const SceneNode* n = &node; n; n = n->parent()) {
        if (n->getComponent<UiCanvas>()) return UiCanvas::canvasBox();
        if (const UiRect* r = n->getComponent<UiRect>()) return r->canvasRect();
    }
    return UiCanvas::canvasBox();
}

// Starts at the parent, so a rectangle's own contentScale affects its descendants but not itself;
// scales of nested ancestors multiply.
float uiContentScale(const SceneNode& node) {
    float scale = 1;
    for (const SceneNode* n = node.parent(); n && !n->getComponent<UiCanvas>(); n = n->parent())
        if (const UiRect* r = n->getComponent<UiRect>()) scale *= r->contentScale;
    return scale;
}

UiBox UiRect::canvasRect() const {
    const SceneNode* parent = node().parent();
    UiBox outer = parent ? uiLayoutBox(*parent) : UiCanvas::canvasBox();
    float scale = uiContentScale(node());
    Vec2 outerSize = outer.size();
    Vec2 aMin = outer.min + mul(outerSize, anchorMin);
    Vec2 aMax = outer.min + mul(outerSize, anchorMax);
    Vec2 span = aMax - aMin;
    // Size adds to the anchored span. With an outer width of 200 from 0, both anchors 0.5, size
    // 100, position 10, pivot 0.5 and scale 1, the span is 0, the pivot lands at 110 and the box
    // runs from 60 to 160.
    Vec2 extent = span + size * scale;
    Vec2 pivotAt = aMin + mul(span, pivot) + position * scale;
    UiBox box;
    box.min = pivotAt - mul(extent, pivot);
    box.max = box.min + extent;
    return box;
}

Vec2 UiRect::canvasPosition() const {
    UiBox box = canvasRect();
    return box.min + mul(box.size(), pivot);
}

UiBox UiRect::screenRect() const {
    UiBox box = canvasRect();
    return {UiCanvas::toScreen(box.min), UiCanvas::toScreen(box.max)};
}

std::array<Vec2, 4> UiRect::screenCorners() const {
    UiBox s = screenRect();
    return {Vec2{s.min.x, s.min.y}, Vec2{s.min.x, s.max.y}, Vec2{s.max.x, s.max.y}, Vec2{s.max.x, s.min.y}};
}
