/*
 * Turns pointer input into presses, drags and clicks on the UI tree. A press picks its receivers
 * once, by hit test, and keeps them in press_; moves and the release then go to those receivers
 * wherever the pointer has travelled. Scripts name a node by path, test that a pointer at its
 * centre would reach it, and then run the same down, move and up calls. A scripted drag is held in
 * scripted_ and moves on in frameEnd(), so frames must keep running until its release. Hit tests
 * and draw walks share canvases_, which sortCanvases() refills.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTree.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiPointerEvents.h"
#include "platform/UiRect.h"
#include "platform/UiScrollView.h"
#include "platform/Widgets.h"

using namespace uitree;

UiSystem::UiSystem() { registerUiComponents(); }

// focusables_ and backs_ hold plain pointers into the scene, so they must be emptied when it goes.
// highlight_ is left alone: the last device used still decides whether the focus shows in the next
// scene.
void UiSystem::reset() {
    press_ = Press{};
    scripted_ = ScriptedDrag{};
    focusables_.clear();
    backs_.clear();
    scope_.reset();
    inDialog_ = false;
    focus_.reset();
    screenFocus_.reset();
    for (NavRepeat& r : repeat_) r.reset();
}

void UiSystem::sceneLoaded(Scene&) { reset(); }

void UiSystem::sceneUnloading(Scene&) {
    // A drag in progress ends with its scene, so handlers see the end they saw the start of.
    if (press_.dragging)
        if (UiScrollView* s = press_.scroll.get()) s->endDrag();
    reset();
}

void UiSystem::sortCanvases(Scene& scene) {
    canvases_.clear();
    collectCanvases(scene.root(), canvases_);
    // Insertion sort: stable, in place, and a scene has a handful of canvases, so no per-frame
    // buffer as std::stable_sort would take.
    auto order = [](SceneNode* n) { return n->getComponent<UiCanvas>()->sortOrder; };
    // The strict comparison stops at an equal order, which keeps ties in tree order: 2a, 0, 2b, 1
    // becomes 0, 1, 2a, 2b.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && order(canvases_[j]) < order(canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
}

SceneNode* UiSystem::hitTest(Scene& scene, Vec2 screen) {
    Vec2 p = UiCanvas::toCanvas(screen);
    if (!UiCanvas::canvasBox().contains(p)) return nullptr;  // off the screen
    sortCanvases(scene);
    for (size_t i = canvases_.size(); i-- > 0;)
        if (SceneNode* hit = hitIn(*canvases_[i], p)) return hit;
    return nullptr;
}

// The loop runs over canvases_ itself, so `visit` must not call hitTest() or this method: either
// would refill the list under the loop.
void UiSystem::visitInDrawOrder(Scene& scene, const std::function<void(SceneNode&)>& visit) {
    sortCanvases(scene);
    for (SceneNode* c : canvases_) drawIn(*c, visit);
}

void UiSystem::pointerDown(Scene& scene, Vec2 screen) {
    if (press_.down) return;
    highlight_ = false;  // one pointer: a second press waits for the release
    SceneNode* hit = hitTest(scene, screen);
    press_ = Press{};
    // Set even when nothing was hit, so the release still has a press to end.
    press_.down = true;
    press_.downAt = screen;
    UiButton* button;
    UiPointerEvents* events;
    // At most one of the two comes back set. The walk stops at the first node with either, and the
    // button wins on a node that has both.
    nearestReceiver(hit, button, events);
    press_.button = button;
    press_.events = events;
    UiScrollView* scroll;
    UiPointerEvents* dragEvents;
    // A second walk, because drags look past buttons: a press on a button inside a scroll view can
    // still drag the view.
    nearestReceiver(hit, scroll, dragEvents);
    press_.scroll = scroll;
    press_.dragEvents = dragEvents;
    if (events) events->dispatch(UiPointerEvent::Down, screen);
}

void UiSystem::pointerMove(Scene&, Vec2 screen) {
    if (!press_.down) return;
    UiScrollView* scroll = press_.scroll.get();
    UiPointerEvents* dragEvents = press_.dragEvents.get();
    if (!press_.dragging) {
        // With nothing to take a drag, the press stays a possible click however far the pointer
        // strays.
        if ((screen - press_.downAt).length() < kDragThreshold || (!scroll && !dragEvents)) return;
        press_.dragging = true;
        if (scroll) scroll->beginDrag();
    }
    // The view follows the pointer from where it was pressed, so a drag moves it by its travel.
    if (scroll) scroll->drag(UiCanvas::toCanvas(screen) - UiCanvas::toCanvas(press_.downAt));
    if (dragEvents) dragEvents->dispatch(UiPointerEvent::Drag, screen);
}

void UiSystem::pointerUp(Scene& scene, Vec2 screen) {
    if (!press_.down) return;
    // The release counts as a last move: pressed on a scroll view and let go 40 px away, it ends
    // as a drag even if no move came between.
    pointerMove(scene, screen);
    // Copied out and cleared first, so a handler that asks pointerHeld() is told the press is
    // over.
    Press press = press_;
    press_ = Press{};
    if (press.dragging)
        if (UiScrollView* s = press.scroll.get()) s->endDrag();
    if (UiPointerEvents* e = press.events.get()) e->dispatch(UiPointerEvent::Up, screen);
    // A click needs the release over the button that took the press, and no drag between.
    if (UiButton* b = press.button.get(); b && !press.dragging) {
        UiButton* over;
        UiPointerEvents* ignored;
        nearestReceiver(hitTest(scene, screen), over, ignored);
        if (over == b) b->click();
    }
}

// "/Canvas/Play" and "Canvas/Play" name the same node; "" and "/" give nullptr, not the root.
SceneNode* UiSystem::nodeAt(const Scene& scene, std::string_view path) {
    if (path.empty()) return nullptr;
    if (path.front() == '/') path.remove_prefix(1);
    return path.empty() ? nullptr : scene.root().findChild(path);
}

const std::string* UiSystem::textAt(const Scene& scene, std::string_view path) {
    SceneNode* n = nodeAt(scene, path);
    TextLabel* label = n ? n->getComponent<TextLabel>() : nullptr;
    return label ? &label->text : nullptr;
}

SceneNode* UiSystem::nodeCentre(Scene& scene, std::string_view path, Vec2& screen, std::string& problem) {
    SceneNode* n = nodeAt(scene, path);
    if (!n) {
        problem = "no node at " + std::string(path);
        return nullptr;
    }
    if (!n->activeInHierarchy()) {
        problem = std::string(path) + " is not active";
        return nullptr;
    }
    // pointerDown() ignores a press while one is held, so a script would report success without
    // having pressed anything.
    if (press_.down) {
        problem = "the pointer is still held (a drag is under way)";
        return nullptr;
    }
    screen = UiCanvas::toScreen(uiLayoutBox(*n).center());
    return n;
}

std::string UiSystem::clickNode(Scene& scene, std::string_view path) {
    std::string problem;
    Vec2 at;
    SceneNode* n = nodeCentre(scene, path, at, problem);
    if (!n) return problem;
    UiButton* button = n->getComponent<UiButton>();
    if (!button || !button->enabled()) return std::string(path) + " has no enabled button";
    if (!button->interactable) return std::string(path) + " is not interactable";
    SceneNode* hit = hitTest(scene, at);
    UiButton* receiver;
    UiPointerEvents* events;
    nearestReceiver(hit, receiver, events);
    // Compares receivers, not nodes, since the hit may be an image below the button.
    if (receiver != button) {
        if (!hit) return "nothing takes the pointer at the centre of " + std::string(path) + " (off screen or clipped)";
        return std::string(path) + " is covered by " + hit->path();
    }
    pointerDown(scene, at);
    // Same point as the press, so the travel is 0 and this cannot turn into a drag.
    pointerUp(scene, at);
    return {};
}

std::string UiSystem::dragNode(Scene& scene, std::string_view path, Vec2 offset) {
    std::string problem;
    Vec2 at;
    SceneNode* n = nodeCentre(scene, path, at, problem);
    if (!n) return problem;
    if (offset.length() < kDragThreshold) return "a drag needs at least " + std::to_string(int(kDragThreshold)) + " px of travel";
    SceneNode* hit = hitTest(scene, at);
    if (!hit) return "nothing takes the pointer at the centre of " + std::string(path) + " (off screen or clipped)";
    // A hit above the node counts too: a node without an image of its own lets the point through
    // to its parent's.
    if (!isWithin(hit, *n) && !isWithin(n, *hit)) return std::string(path) + " is covered by " + hit->path();
    UiScrollView* scroll;
    UiPointerEvents* events;
    nearestReceiver(hit, scroll, events);
    if (!scroll && !events) return "nothing at " + std::string(path) + " takes a drag";
    pointerDown(scene, at);
    scripted_ = ScriptedDrag{kScriptedDragFrames, false, at, offset, 0};
    frameEnd(scene);  // the first step now, so the drag has begun when this returns
    return {};
}

void UiSystem::frameEnd(Scene& scene) {
    refreshFocus(scene);
    if (scripted_.releasePending) {
        scripted_.releasePending = false;
        pointerUp(scene, scripted_.from + scripted_.offset);
        return;
    }
    if (scripted_.framesLeft <= 0) return;
    ++scripted_.step;
    --scripted_.framesLeft;
    // Positions are worked out from the start, not added up: an offset of 200 px stands at 60 px
    // after step 3 and at the full 200 after step 10. The release follows one call later.
    float t = float(scripted_.step) / float(kScriptedDragFrames);
    pointerMove(scene, scripted_.from + scripted_.offset * t);
    if (scripted_.framesLeft == 0) scripted_.releasePending = true;
}
