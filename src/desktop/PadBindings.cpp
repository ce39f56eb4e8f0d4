/*
 * Keeps one controller input per game action and turns those inputs into display names and
 * settings-file ids and back. bind is the gate for changes after defaults: it keeps an input from
 * driving two actions, and pedalsOn goes through it for that reason. Ids use SDL's own names, so
 * inputFromId can read back what inputId wrote. shapeStick stands apart and uses no bindings; it
 * only reshapes a raw axis value.
 */
#include "desktop/PadBindings.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace {
// Must stay in the order of PadAction, because padActionInfo uses the enum value as the index. The
// first string is a settings key, so changing it would orphan bindings already saved under it.
constexpr std::array<PadActionInfo, kPadActionCount> kActions{{
    {"steerLeft", "Steer left"},
    {"steerRight", "Steer right"},
    {"accelerate", "Accelerate"},
    {"reverse", "Brake / reverse"},
    {"handbrake", "Handbrake"},
    {"toggleAwd", "All-wheel drive"},
    {"toggleAbs", "Anti-lock brakes"},
    {"camera", "Change camera"},
}};

// The kind must go with the code, since SDL numbers buttons and axes separately: button A and the
// left stick's x axis are both 0.
PadInput button(SDL_GameControllerButton b) { return {PadInput::Kind::Button, b}; }
PadInput axis(SDL_GameControllerAxis a, bool plus) { return {plus ? PadInput::Kind::AxisPlus : PadInput::Kind::AxisMinus, a}; }

std::string buttonName(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "A";
        case SDL_CONTROLLER_BUTTON_B: return "B";
        case SDL_CONTROLLER_BUTTON_X: return "X";
        case SDL_CONTROLLER_BUTTON_Y: return "Y";
        case SDL_CONTROLLER_BUTTON_BACK: return "Back";
        case SDL_CONTROLLER_BUTTON_START: return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "Left stick press";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "Right stick press";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Left shoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Right shoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "D-pad up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "D-pad down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "D-pad left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "D-pad right";
        default: {
            // Other buttons fall back to SDL's own name. SDL returns null for a code it doesn't
            // know, and a std::string must not be built from null.
            const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
            return n ? n : "?";
        }
    }
}

std::string axisName(int a, bool plus) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return plus ? "Left stick right" : "Left stick left";
        // SDL's vertical stick axes grow downwards, so plus is down.
        case SDL_CONTROLLER_AXIS_LEFTY: return plus ? "Left stick down" : "Left stick up";
        case SDL_CONTROLLER_AXIS_RIGHTX: return plus ? "Right stick right" : "Right stick left";
        case SDL_CONTROLLER_AXIS_RIGHTY: return plus ? "Right stick down" : "Right stick up";
        // A trigger rests at 0 and moves only one way, so its name ignores the direction.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "Left trigger";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "Right trigger";
        default: return "?";
    }
}
}  // namespace

// `action` must be a real action; Count would index past the end of the table.
const PadActionInfo& padActionInfo(PadAction action) { return kActions[static_cast<size_t>(action)]; }

PadBindings PadBindings::defaults() {
    PadBindings b;
    // Writes straight into the array instead of calling bind, which is enough because the inputs
    // below all differ. The two steering entries share an axis but not a direction.
    auto set = [&](PadAction a, PadInput in) { b.inputs_[static_cast<size_t>(a)] = in; };
    set(PadAction::SteerLeft, axis(SDL_CONTROLLER_AXIS_LEFTX, false));
    set(PadAction::SteerRight, axis(SDL_CONTROLLER_AXIS_LEFTX, true));
    set(PadAction::Accelerate, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true));
    set(PadAction::Reverse, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, true));
    set(PadAction::Handbrake, button(SDL_CONTROLLER_BUTTON_A));
    set(PadAction::ToggleAwd, button(SDL_CONTROLLER_BUTTON_X));
    set(PadAction::ToggleAbs, button(SDL_CONTROLLER_BUTTON_Y));
    set(PadAction::Camera, button(SDL_CONTROLLER_BUTTON_B));
    return b;
}

// The old input of `a` is dropped, not handed over. With the defaults, binding button A to Camera
// leaves Handbrake with no input and returns Handbrake, while B becomes free.
std::optional<PadAction> PadBindings::bind(PadAction a, PadInput input) {
    std::optional<PadAction> lost;
    // Any number of actions may be unbound at once, so None is not treated as a clash; otherwise
    // clearing one action would report another unbound one as the loser.
    if (input.kind != PadInput::Kind::None)
        for (size_t i = 0; i < kPadActionCount; ++i)
            if (i != static_cast<size_t>(a) && inputs_[i] == input) {
                inputs_[i] = {};
                lost = static_cast<PadAction>(i);
            }
    inputs_[static_cast<size_t>(a)] = input;
    return lost;
}

// Both pedals are set whichever way it goes. An action that held one of these inputs loses it
// without notice, since the results of bind are not passed on.
void PadBindings::pedalsOn(bool stick) {
    if (stick) {
        bind(PadAction::Accelerate, axis(SDL_CONTROLLER_AXIS_LEFTY, false));
        bind(PadAction::Reverse, axis(SDL_CONTROLLER_AXIS_LEFTY, true));
    } else {
        bind(PadAction::Accelerate, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true));
        bind(PadAction::Reverse, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, true));
    }
}

bool PadBindings::pedalsOnStick() const {
    PadInput a = input(PadAction::Accelerate);
    // Judged by the accelerator alone. Any stick axis counts, even a horizontal one, while a
    // button or no input gives false.
    return a.isAxis() && a.code != SDL_CONTROLLER_AXIS_TRIGGERLEFT && a.code != SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

std::string PadBindings::inputName(PadInput in) {
    switch (in.kind) {
        case PadInput::Kind::Button: return buttonName(in.code);
        case PadInput::Kind::AxisPlus: return axisName(in.code, true);
        case PadInput::Kind::AxisMinus: return axisName(in.code, false);
        default: return "-";
    }
}

// An input SDL has no name for gives the same empty string as an unbound one. The sign sits before
// the axis name, as in "axis:-lefty" for the left stick pushed up.
std::string PadBindings::inputId(PadInput in) {
    if (in.kind == PadInput::Kind::Button) {
        const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(in.code));
        return n ? std::string("button:") + n : "";
    }
    if (in.isAxis()) {
        const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(in.code));
        return n ? std::string("axis:") + (in.kind == PadInput::Kind::AxisPlus ? "+" : "-") + n : "";
    }
    return "";
}

std::optional<PadInput> PadBindings::inputFromId(std::string_view id) {
    // Empty is a valid id meaning unbound, which is different from the nullopt returned for text
    // that isn't understood.
    if (id.empty()) return PadInput{};
    // SDL's lookups need a null-terminated string, which a string_view doesn't promise.
    std::string s(id);
    if (s.rfind("button:", 0) == 0) {
        // 7 is the length of "button:". For an axis the sign is at position 5 and the name starts
        // at 6, so the size check there also ensures the name isn't empty.
        SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(s.c_str() + 7);
        if (b != SDL_CONTROLLER_BUTTON_INVALID) return button(b);
    } else if (s.rfind("axis:", 0) == 0 && s.size() > 6 && (s[5] == '+' || s[5] == '-')) {
        SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(s.c_str() + 6);
        if (a != SDL_CONTROLLER_AXIS_INVALID) return axis(a, s[5] == '+');
    }
    return std::nullopt;
}

// With the default shape a raw 0.575 becomes (0.575 - 0.15) / 0.85 = 0.5. A linearity of 2 would
// lower that to 0.25, and a sensitivity of 2 would then bring it back to 0.5.
float shapeStick(float raw, const StickShape& shape) {
    if (!std::isfinite(raw)) return 0;
    // The cap of 0.9 keeps the divisor below at 0.1 or more.
    float dead = std::clamp(shape.deadZone, 0.0f, 0.9f);
    float mag = std::min(std::fabs(raw), 1.0f);
    if (mag <= dead) return 0;
    // Rescaled so the axis still spans 0 … 1 past the dead zone.
    float t = (mag - dead) / (1 - dead);
    // Exponents below 1 are raised to 1, so the curve can soften the centre but never sharpen it.
    t = std::pow(t, std::max(1.0f, shape.linearity));
    // The work above is done on the magnitude; the sign of `raw` comes back here, after the gain
    // has been limited to 1.
    return std::copysign(std::min(1.0f, t * std::max(0.0f, shape.sensitivity)), raw);
}
