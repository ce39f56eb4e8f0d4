/*
 * Appends each callback to one list in order of arrival, so that tests can compare whole
 * sequences; an entry is written before the node may be destroyed or turned off.
 */
#include "EventRecorder.h"

#include "platform/Reflect.h"

void EventRecorder::reflect(TypeBuilder<EventRecorder>& t) {
    // Registered by name so that scene JSON can set them.
    t.field("destroyOnEnter", &EventRecorder::destroyOnEnter).field("deactivateOnEnter", &EventRecorder::deactivateOnEnter);
}
OFFROAD_REFLECT(EventRecorder)

void EventRecorder::onTriggerEnter(SceneNode& other) {
    events.push_back("enter " + other.name());
    if (destroyOnEnter) node().destroy();
    if (deactivateOnEnter) node().setActive(false);
}

void EventRecorder::onTriggerLeave(SceneNode& other) { events.push_back("leave " + other.name()); }

void EventRecorder::onContactBegin(const Contact& contact) {
    events.push_back("contact " + contact.other->name());
    lastContactSpeed = contact.relativeSpeed;
}
