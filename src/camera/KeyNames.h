#pragma once
// Key fields in scene files are written by name ("C", "PageUp").

#include <array>

#include "platform/Input.h"

template <class E> struct EnumNames;
template <> struct EnumNames<Key> {
    static constexpr std::array<const char*, static_cast<size_t>(Key::Count)> names{
        "Q", "E", "Space", "C", "Escape", "PageUp", "PageDown", "Tab", "Return", "F1", "F2", "F3"};
};
