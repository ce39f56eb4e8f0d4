// Menu navigation of UiSystem. The focus lives in a scope: the top-most open dialog (a node
// marked "dialog" in its scene file), else the whole screen. Only buttons a player could
// press take it: shown, enabled, interactable, focusable and not covered at their centre (a
// lock marker over a level keeps the focus off it); a button scrolled out of its view still
// can, and its view scrolls to show it. A direction moves to the nearest button whose centre
// lies that way: one in line with the focused button first (their spans across the move
// overlap), else the nearest, where distance ahead counts far more than sideways offset.
#include <cmath>

#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"
#include "platform/GameClock.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/UiButton.h"
#include "platform/UiPointerEvents.h"

using namespace uitree;

namespace {
constexpr float kAheadWeight = 13.0f;  ///< how much distance ahead costs against sideways offset (squared)

struct Direction {
    Vec2 ahead;  ///< unit vector the move goes along
};

Direction directionOf(NavInput n) {
    switch (n) {
        case NavInput::Up: return {{0, 1}};
        case NavInput::Down: return {{0, -1}};
        case NavInput::Left: return {{-1, 0}};
        default: return {{1, 0}};
    }
}

/// Gap between two spans (0 when they overlap).
float spanGap(float aMin, float aMax, float bMin, float bMax) { return std::max({0.0f, bMin - aMax, aMin - bMax}); }

UiScrollView* scrollViewAround(const SceneNode& node, SceneNode*& viewNode) {
    for (SceneNode* n = node.parent(); n; n = n->parent())
        if (UiScrollView* view = enabledOn<UiScrollView>(*n)) {
            viewNode = n;
            return view;
        }
    return nullptr;
}
}  // namespace

bool UiSystem::reachable(SceneNode& node, Vec2 p) {
    SceneNode* viewNode = nullptr;
    if (scrollViewAround(node, viewNode) && !uiLayoutBox(*viewNode).contains(p)) return true;  // scrolls into view
    if (!UiCanvas::canvasBox().contains(p)) return false;
    for (size_t i = canvases_.size(); i-- > 0;)
        if (SceneNode* hit = hitIn(*canvases_[i], p)) {
            UiButton* button;
            UiPointerEvents* events;
            nearestReceiver(hit, button, events);
            return button && &button->node() == &node;
        }
    return false;
}

void UiSystem::collectFocusables(Scene& scene) {
    sortCanvases(scene);
    SceneNode* dialog = nullptr;
    auto findDialog = [&](SceneNode& n) {
        if (n.isDialog()) dialog = &n;  // the last in draw order is on top
    };
    for (SceneNode* c : canvases_) drawIn(*c, findDialog);
    if (dialog != scope_.get() || (dialog != nullptr) != inDialog_) {
        if (!inDialog_ && dialog) screenFocus_ = focus_;
        focus_ = dialog ? Handle<UiButton>() : screenFocus_;
        scope_ = dialog;
        inDialog_ = dialog != nullptr;
    }
    focusables_.clear();
    backs_.clear();
    auto collect = [&](SceneNode& n) {
        UiButton* b = enabledOn<UiButton>(n);
        if (!b || !b->interactable || (dialog && !isWithin(&n, *dialog))) return;
        UiBox box = uiLayoutBox(n);
        if (!reachable(n, box.center())) return;
        if (b->focusable) focusables_.push_back({b, box});
        if (b->back) backs_.push_back(b);
    };
    for (SceneNode* c : canvases_) drawIn(*c, collect);
}

UiButton* UiSystem::defaultFocus() const {
    for (size_t i = focusables_.size(); i-- > 0;)
        if (focusables_[i].button->primary) return focusables_[i].button;
    // Else the first in reading order: top-most, then left-most.
    const Focusable* first = nullptr;
    for (const Focusable& f : focusables_) {
        Vec2 c = f.box.center(), best = first ? first->box.center() : Vec2{};
        if (!first || c.y > best.y + 1 || (std::fabs(c.y - best.y) <= 1 && c.x < best.x)) first = &f;
    }
    return first ? first->button : nullptr;
}

void UiSystem::refreshFocus(Scene& scene) {
    collectFocusables(scene);
    UiButton* current = focus_.get();
    for (const Focusable& f : focusables_)
        if (f.button == current) return;
    moveFocusTo(defaultFocus());
}

void UiSystem::moveFocusTo(UiButton* button) {
    focus_ = button;
    if (!button) return;
    SceneNode* viewNode = nullptr;
    UiScrollView* view = scrollViewAround(button->node(), viewNode);
    SceneNode* content = view ? view->content.get() : nullptr;
    UiRect* rect = content ? content->getComponent<UiRect>() : nullptr;
    if (!rect || !isWithin(&button->node(), *content)) return;
    // Shift the content just enough to bring the whole button, with a margin, into the view.
    UiBox v = uiLayoutBox(*viewNode), b = uiLayoutBox(button->node());
    auto shift = [](float bMin, float bMax, float vMin, float vMax) {
        if (bMin < vMin + kScrollMargin) return vMin + kScrollMargin - bMin;
        if (bMax > vMax - kScrollMargin) return vMax - kScrollMargin - bMax;
        return 0.0f;
    };
    if (view->horizontal) rect->position.x += shift(b.min.x, b.max.x, v.min.x, v.max.x);
    if (view->vertical) rect->position.y += shift(b.min.y, b.max.y, v.min.y, v.max.y);
}

bool UiSystem::navigate(Scene& scene, NavInput direction) {
    refreshFocus(scene);
    highlight_ = true;
    const Focusable* from = nullptr;
    for (const Focusable& f : focusables_)
        if (f.button == focus_.get()) from = &f;
    if (!from) return false;
    Vec2 ahead = directionOf(direction).ahead, c = from->box.center();
    bool vertical = ahead.y != 0;
    const Focusable* best = nullptr;
    bool bestInLine = false;
    float bestScore = 0;
    for (const Focusable& f : focusables_) {
        if (&f == from) continue;
        Vec2 d = f.box.center() - c;
        if (d.x * ahead.x + d.y * ahead.y < 1.0f) continue;  // not that way
        // Distance ahead between the facing edges, and the sideways offset of the centres.
        float along = std::max(0.0f, vertical ? (ahead.y > 0 ? f.box.min.y - from->box.max.y : from->box.min.y - f.box.max.y)
                                              : (ahead.x > 0 ? f.box.min.x - from->box.max.x : from->box.min.x - f.box.max.x));
        float gap = vertical ? spanGap(from->box.min.x, from->box.max.x, f.box.min.x, f.box.max.x)
                             : spanGap(from->box.min.y, from->box.max.y, f.box.min.y, f.box.max.y);
        float side = std::fabs(vertical ? d.x : d.y);
        float score = kAheadWeight * along * along + side * side;
        bool inLine = gap == 0;
        if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = &f;
            bestInLine = inLine;
            bestScore = score;
        }
    }
    if (!best) return false;
    moveFocusTo(best->button);
    return true;
}

std::string UiSystem::accept(Scene& scene) {
    refreshFocus(scene);
    highlight_ = true;
    UiButton* b = focus_.get();
    if (!b) return "no button has the focus";
    b->click();
    return {};
}

bool UiSystem::back(Scene& scene) {
    refreshFocus(scene);
    if (backs_.empty()) return false;
    backs_.back()->click();
    return true;
}

void UiSystem::frameBegin(Scene& scene) {
    const Services& services = scene.services();
    InputState* input = services.input;
    if (!input) return;
    float dt = services.clock ? services.clock->unscaledDeltaTime() : 0.0f;
    constexpr NavInput kDirections[] = {NavInput::Up, NavInput::Down, NavInput::Left, NavInput::Right};
    for (size_t i = 0; i < repeat_.size(); ++i) {
        NavInput d = kDirections[i];
        for (int moves = repeat_[i].update(input->wasNavPressed(d), input->isNavHeld(d), dt); moves > 0; --moves)
            navigate(scene, d);
    }
    if (input->wasNavPressed(NavInput::Accept)) accept(scene);
    // Esc and the controller's back both press the back button; an Esc that did is used up.
    bool escape = input->wasPressed(Key::Escape);
    if ((escape || input->wasNavPressed(NavInput::Back)) && back(scene) && escape) input->consumePress(Key::Escape);
}
