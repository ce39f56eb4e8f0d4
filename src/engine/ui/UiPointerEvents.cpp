/*
 * Passes pointer events to the listeners that components have registered for them.
 */
#include "platform/UiPointerEvents.h"

#include <algorithm>

#include "platform/Reflect.h"

void UiPointerEvents::reflect(TypeBuilder<UiPointerEvents>&) {}
OFFROAD_REFLECT(UiPointerEvents)

void UiPointerEvents::addListener(Component& owner, UiPointerEvent event, Listener listener) {
    listeners_.push_back(std::make_unique<Entry>(Entry{&owner, event, std::move(listener)}));
}

void UiPointerEvents::dispatch(UiPointerEvent event, Vec2 screen) {
    ++dispatching_;
    // By index, since a listener may add others and make the vector reallocate. Entries without an
    // owner are skipped and erased only when the outermost dispatch ends.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        Entry* e = listeners_[i].get();
        if (e->event == event && e->owner) e->listener(screen);
    }
    if (--dispatching_ == 0) std::erase_if(listeners_, [](const auto& e) { return !e->owner; });
}
