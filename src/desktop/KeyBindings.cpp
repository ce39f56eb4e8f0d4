/*
 * Holds which keys trigger which action, and converts keys to and from the names SDL gives them.
 * Actions index both the fixed table of names and the slots, and a scancode of 0 means an empty
 * slot throughout. bind() keeps a key on one action at a time, which lets actionFor() stop at its
 * first match.
 */
#include "desktop/KeyBindings.h"

#include <SDL.h>

namespace {
// Rows must stay in the order of BindAction, since bindActionInfo() looks them up by its number.
// The four driving actions have no key because InputMapper turns them into axes.
constexpr std::array<BindActionInfo, kBindActionCount> kActions{{
    {"steerLeft", "Steer left", std::nullopt},
    {"steerRight", "Steer right", std::nullopt},
    {"accelerate", "Accelerate", std::nullopt},
    {"reverse", "Brake / reverse", std::nullopt},
    {"handbrake", "Handbrake", Key::Space},
    {"toggleAwd", "Toggle all-wheel drive", Key::Q},
    {"toggleAbs", "Toggle anti-lock brakes", Key::E},
    {"camera", "Change camera", Key::C},
    {"pause", "Pause / back", Key::Escape},
    {"pageUp", "Page Up", Key::PageUp},
    {"pageDown", "Page Down", Key::PageDown},
    {"tab", "Tab", Key::Tab},
    {"confirm", "Confirm", Key::Return},
}};
}  // namespace

const BindActionInfo& bindActionInfo(BindAction action) { return kActions[static_cast<size_t>(action)]; }

// Scancodes name positions on the keyboard, not letters, so W, A, S and D keep their shape on
// other layouts.
KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    auto set = [&](BindAction a, SDL_Scancode first, SDL_Scancode second = SDL_SCANCODE_UNKNOWN) {
        b.slots_[static_cast<size_t>(a)] = {first, second};
    };
    set(BindAction::SteerLeft, SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
    set(BindAction::SteerRight, SDL_SCANCODE_RIGHT, SDL_SCANCODE_D);
    set(BindAction::Accelerate, SDL_SCANCODE_UP, SDL_SCANCODE_W);
    set(BindAction::Reverse, SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
    set(BindAction::Handbrake, SDL_SCANCODE_SPACE);
    set(BindAction::ToggleAwd, SDL_SCANCODE_Q);
    set(BindAction::ToggleAbs, SDL_SCANCODE_E);
    set(BindAction::Camera, SDL_SCANCODE_C);
    set(BindAction::Pause, SDL_SCANCODE_ESCAPE);
    set(BindAction::PageUp, SDL_SCANCODE_PAGEUP);
    set(BindAction::PageDown, SDL_SCANCODE_PAGEDOWN);
    set(BindAction::Tab, SDL_SCANCODE_TAB);
    set(BindAction::Confirm, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER);
    return b;
}

// Binding Q to the camera's first slot takes it from all-wheel drive, which is then left without a
// key, and replaces C. A scancode of 0 just empties the given slot. The slot number is not
// checked.
void KeyBindings::bind(BindAction a, size_t slot, int scancode) {
    if (scancode != 0)
        for (auto& s : slots_)
            for (int& code : s)
                if (code == scancode) code = 0;
    slots_[static_cast<size_t>(a)][slot] = scancode;
}

std::optional<BindAction> KeyBindings::actionFor(int scancode) const {
    // Without this, 0 would match the first empty slot.
    if (scancode == 0) return std::nullopt;
    for (size_t i = 0; i < kBindActionCount; ++i)
        for (int code : slots_[i])
            if (code == scancode) return static_cast<BindAction>(i);
    return std::nullopt;
}

std::string KeyBindings::keyName(int scancode) {
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

int KeyBindings::scancodeFromName(std::string_view name) {
    if (name.empty()) return 0;
    // SDL wants a zero-terminated string, which a string_view does not promise. An unknown name
    // gives SDL_SCANCODE_UNKNOWN, which is 0 and so reads as unbound.
    std::string n(name);
    return SDL_GetScancodeFromName(n.c_str());
}
