/*
 * Registers CallLog's field and operations by name, so scene JSON can set its label and buttons
 * can call it.
 */
#include "UiFixture.h"

#include "platform/Reflect.h"

std::vector<std::string>& CallLog::calls() {
    static std::vector<std::string> list;
    return list;
}

void CallLog::reflect(TypeBuilder<CallLog>& t) {
    t.field("label", &CallLog::label)
        .operation("Hit", &CallLog::Hit)
        .operation("HitLevel", &CallLog::HitLevel)
        .operation("HitScale", &CallLog::HitScale);
}
OFFROAD_REFLECT(CallLog)
