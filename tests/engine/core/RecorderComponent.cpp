/*
 * Registers the fields and operations of the test component by name, so scene files can fill them
 * and messages or delayed calls can reach them.
 */
#include "RecorderComponent.h"

#include "platform/Reflect.h"

void Waypoint::reflect(RecordBuilder<Waypoint>& b) {
    b.field("at", &Waypoint::at).field("wait", &Waypoint::wait).field("marker", &Waypoint::marker);
}

std::vector<std::string>& Recorder::log() {
    // Created on first use and shared by every Recorder, so entries outlive their scene until
    // cleared.
    static std::vector<std::string> entries;
    return entries;
}

void Recorder::RemoveSelf() { node().destroy(); }

// ticks and steps are not registered here.
void Recorder::reflect(TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label)
        .field("count", &Recorder::count)
        .field("speed", &Recorder::speed)
        .field("flag", &Recorder::flag)
        .field("target", &Recorder::target)
        .field("peer", &Recorder::peer)
        .field("route", &Recorder::route)
        .operation("Tick", &Recorder::Tick)
        .operation("SetSpeed", &Recorder::SetSpeed)
        .operation("RemoveSelf", &Recorder::RemoveSelf);
}
OFFROAD_REFLECT(Recorder)
