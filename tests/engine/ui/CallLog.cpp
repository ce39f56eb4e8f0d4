/*
 * Collects what UI events and Esc presses trigger into one list that tests compare; reflect
 * registers the fields and operations under the names that scene JSON uses.
 */
#include "UiFixture.h"

#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Services.h"

std::vector<std::string>& CallLog::calls() {
    // Outlives every scene, so entries add up across loads until cleared.
    static std::vector<std::string> list;
    return list;
}

void CallLog::reflect(TypeBuilder<CallLog>& t) {
    t.field("label", &CallLog::label)
        .field("watchEscape", &CallLog::watchEscape)
        .field("escapeShows", &CallLog::escapeShows)
        .operation("Hit", &CallLog::Hit)
        .operation("HitLevel", &CallLog::HitLevel)
        .operation("HitScale", &CallLog::HitScale);
}
OFFROAD_REFLECT(CallLog)

void CallLog::onFrame() {
    if (!services().input->wasPressed(Key::Escape)) return;
    if (watchEscape) calls().push_back("esc");
    if (SceneNode* n = escapeShows.get()) n->setActive(true);
}
