#pragma once
// Pointer events of a UI image for code that follows the pointer itself (the steering
// wheel): pointer down on the image, drag (once the pointer has moved past the drag
// threshold while held) and pointer up. Listeners get the pointer's screen position.
//
//   auto* events = image.getComponent<UiPointerEvents>();
//   if (!events) events = &image.addComponent<UiPointerEvents>();
//   events->addListener(*this, UiPointerEvent::Down, [this](Vec2 p) { press(p); });
//
// A listener dies with the component that owns it.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

enum class UiPointerEvent { Down, Drag, Up };

class UiPointerEvents : public Component {
    OFFROAD_COMPONENT(UiPointerEvents)
public:
    using Listener = std::function<void(Vec2 screen)>;
    void addListener(Component& owner, UiPointerEvent event, Listener listener);
    /// Called by the UI system.
    void dispatch(UiPointerEvent event, Vec2 screen);

private:
    struct Entry {
        Handle<Component> owner;
        UiPointerEvent event;
        Listener listener;
    };
    // Entries stay put while the list grows, so a listener may add another during dispatch.
    std::vector<std::unique_ptr<Entry>> listeners_;
    int dispatching_ = 0;
};
