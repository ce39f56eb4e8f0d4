#pragma once
// Which keyboard keys drive which game input. Each action has two key slots; a slot holds an
// SDL scancode (0: empty). Stored by key names ("Left", "A", "Page Up") in the settings file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Input.h"

enum class BindAction : uint8_t {
    SteerLeft, SteerRight, Accelerate, Reverse,
    Handbrake, ToggleAwd, ToggleAbs, Camera, Pause, PageUp, PageDown, Tab, Confirm,
    Count
};
constexpr size_t kBindActionCount = static_cast<size_t>(BindAction::Count);

struct BindActionInfo {
    std::string_view id;     ///< key in the settings file
    std::string_view label;  ///< shown in the settings screen
    std::optional<Key> key;  ///< the game key it presses; none for the axis directions
};
const BindActionInfo& bindActionInfo(BindAction action);

class KeyBindings {
public:
    static constexpr size_t kSlots = 2;
    using Slots = std::array<int, kSlots>;  ///< SDL scancodes

    /// Arrows and WASD steer and drive; the game keys sit on their own letters.
    static KeyBindings defaults();

    const Slots& slots(BindAction a) const { return slots_[static_cast<size_t>(a)]; }
    /// Binds `scancode` to one slot, and takes it away from every other action and slot so a
    /// key never drives two things.
    void bind(BindAction a, size_t slot, int scancode);
    void clear(BindAction a, size_t slot) { slots_[static_cast<size_t>(a)][slot] = 0; }
    /// The action a key drives, if any.
    std::optional<BindAction> actionFor(int scancode) const;

    static std::string keyName(int scancode);       ///< "" for an empty slot
    static int scancodeFromName(std::string_view);  ///< 0 when unknown

    bool operator==(const KeyBindings&) const = default;

private:
    std::array<Slots, kBindActionCount> slots_{};
};
