/*
 * Turns pointer events on the node into paired press and release calls, with held_ making sure
 * that a release follows a press.
 */
#include "play/HoldButton.h"

#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/UiPointerEvents.h"

void HoldButton::reflect(TypeBuilder<HoldButton>& t) {
    t.field("onPress", &HoldButton::onPress).field("onRelease", &HoldButton::onRelease);
}
OFFROAD_REFLECT(HoldButton)

void HoldButton::onFirstFrame() {
    auto* events = node().getComponent<UiPointerEvents>();
    // The event source is added on demand, so the node need not carry one beforehand.
    if (!events) events = &node().addComponent<UiPointerEvents>();
    events->addListener(*this, UiPointerEvent::Down, [this](Vec2) { press(); });
    events->addListener(*this, UiPointerEvent::Up, [this](Vec2) { release(); });
}

// A control hidden while held (the run ended, the game paused) lets go, or its value would stick.
void HoldButton::onDisable() { release(); }

void HoldButton::run(const std::vector<UiCall>& calls) {
    // A call that reports a problem is logged and the rest still run.
    for (const UiCall& call : calls)
        if (std::string problem = call.run(); !problem.empty()) logWarning("HoldButton on '", node().name(), "': ", problem);
}

void HoldButton::press() {
    held_ = true;
    run(onPress);
}

void HoldButton::release() {
    // Pointer up and onDisable can both follow one press; the first clears held_ and the second
    // stops here, so onRelease runs once.
    if (!held_) return;
    held_ = false;
    run(onRelease);
}
