/*
 * Maps names from text to key, axis and navigation values through fixed tables, searched from the
 * top by exact, case-sensitive comparison. A parser that finds no match returns false and leaves
 * its output untouched.
 */
#include "platform/Input.h"

#include <utility>

namespace {
// The page keys are listed in two spellings, with and without a space, which lead to the same key.
constexpr std::pair<std::string_view, Key> kKeys[] = {
    {"Q", Key::Q}, {"E", Key::E}, {"Space", Key::Space}, {"C", Key::C}, {"Escape", Key::Escape},
    {"PageUp", Key::PageUp}, {"Page Up", Key::PageUp}, {"PageDown", Key::PageDown},
    {"Page Down", Key::PageDown}, {"Tab", Key::Tab}, {"Return", Key::Return}, {"F1", Key::F1},
    {"F2", Key::F2}, {"F3", Key::F3},
};
constexpr std::pair<std::string_view, Axis> kAxes[] = {
    {"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}, {"Mouse X", Axis::MouseX},
    {"Mouse Y", Axis::MouseY}, {"Mouse ScrollWheel", Axis::MouseScrollWheel},
};
constexpr std::pair<std::string_view, NavInput> kNav[] = {
    {"up", NavInput::Up}, {"down", NavInput::Down}, {"left", NavInput::Left},
    {"right", NavInput::Right}, {"accept", NavInput::Accept}, {"back", NavInput::Back},
};
}  // namespace

bool parseKey(std::string_view name, Key& out) {
    for (auto& [n, k] : kKeys)
        if (n == name) { out = k; return true; }
    return false;
}

bool parseAxis(std::string_view name, Axis& out) {
    for (auto& [n, a] : kAxes)
        if (n == name) { out = a; return true; }
    return false;
}

bool parseNav(std::string_view name, NavInput& out) {
    for (auto& [n, v] : kNav)
        if (n == name) { out = v; return true; }
    return false;
}

float InputState::getAxis(std::string_view name) const {
    Axis a;
    // The axis is read only when the parse succeeded, since a is otherwise unset; an unknown name
    // counts as no movement.
    return parseAxis(name, a) ? axis(a) : 0.0f;
}
