#pragma once
// Walks of the UI tree shared by the pointer and the focus: what is visible, what a point
// hits, which node takes the event.

#include <vector>

#include "platform/SceneNode.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"
#include "platform/UiScrollView.h"
#include "platform/Widgets.h"

namespace uitree {
template <class C> inline C* enabledOn(const SceneNode& n) {
    C* c = n.getComponent<C>();
    return c && c->enabled() ? c : nullptr;
}

inline bool visible(const SceneNode& n) { return n.activeInHierarchy() && !n.isDestroyed(); }

/// Top-level canvases (a canvas inside another belongs to the outer one's order).
inline void collectCanvases(SceneNode& n, std::vector<SceneNode*>& out) {
    for (size_t i = 0; i < n.childCount(); ++i) {
        SceneNode* c = n.child(i);
        if (!visible(*c)) continue;
        if (c->getComponent<UiCanvas>()) {
            if (enabledOn<UiCanvas>(*c)) out.push_back(c);
        } else {
            collectCanvases(*c, out);
        }
    }
}

/// Reverse draw order: later children first, then the node itself.
inline SceneNode* hitIn(SceneNode& n, Vec2 canvasPoint) {
    if (!visible(n)) return nullptr;
    if (enabledOn<UiScrollView>(n) && !uiLayoutBox(n).contains(canvasPoint)) return nullptr;
    for (size_t i = n.childCount(); i-- > 0;)
        if (SceneNode* hit = hitIn(*n.child(i), canvasPoint)) return hit;
    ImageWidget* image = enabledOn<ImageWidget>(n);
    if (image && image->raycastTarget && uiLayoutBox(n).contains(canvasPoint)) return &n;
    return nullptr;
}

/// Depth first, a parent before its children: the order widgets are drawn in.
template <class Visit> void drawIn(SceneNode& n, Visit& visit) {
    if (!visible(n)) return;
    visit(n);
    for (size_t i = 0; i < n.childCount(); ++i) drawIn(*n.child(i), visit);
}

/// The nearest node at or above `hit` that handles an event with an A or a B: a button or
/// pointer events take presses, a scroll view or pointer events take drags.
template <class A, class B> void nearestReceiver(SceneNode* hit, A*& a, B*& b) {
    a = nullptr;
    b = nullptr;
    for (SceneNode* n = hit; n; n = n->parent()) {
        if ((a = enabledOn<A>(*n))) return;
        if ((b = enabledOn<B>(*n))) return;
    }
}

inline bool isWithin(const SceneNode* n, const SceneNode& ancestor) {
    for (; n; n = n->parent())
        if (n == &ancestor) return true;
    return false;
}

}  // namespace uitree
