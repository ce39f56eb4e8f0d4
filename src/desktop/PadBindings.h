#pragma once
// Which game controller input drives which game action, read through SDL's game controller
// mapping (so every known pad names its buttons and axes alike). Each action has one input:
// a button, or one direction of an axis (a trigger, or a stick pushed one way). Stored in the
// settings file by SDL's names ("button:a", "axis:+righttrigger").
//
// The stick shaping turns a raw stick position into the steering the player asked for: a dead
// zone around the centre, the rest rescaled to 0 … 1, then a response curve and a gain.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class PadAction : uint8_t { SteerLeft, SteerRight, Accelerate, Reverse, Handbrake, ToggleAwd, ToggleAbs, Camera, Count };
constexpr size_t kPadActionCount = static_cast<size_t>(PadAction::Count);

struct PadActionInfo {
    std::string_view id;     ///< key in the settings file
    std::string_view label;  ///< shown on the settings screen
};
const PadActionInfo& padActionInfo(PadAction action);

struct PadInput {
    enum class Kind : uint8_t { None, Button, AxisPlus, AxisMinus };
    Kind kind = Kind::None;
    int code = 0;  ///< SDL_GameControllerButton or SDL_GameControllerAxis
    bool isAxis() const { return kind == Kind::AxisPlus || kind == Kind::AxisMinus; }
    bool operator==(const PadInput&) const = default;
};

class PadBindings {
public:
    /// Left stick steers, right trigger accelerates, left trigger brakes and reverses; A
    /// handbrake, X and Y the drive aids, B the camera.
    static PadBindings defaults();

    PadInput input(PadAction a) const { return inputs_[static_cast<size_t>(a)]; }
    /// Binds `input` to `a`; an action that had it loses it, and is returned so the screen
    /// can say so.
    std::optional<PadAction> bind(PadAction a, PadInput input);
    /// Throttle and brake on one stick's vertical axis (up accelerates), or back on the triggers.
    void pedalsOn(bool stick);
    bool pedalsOnStick() const;

    static std::string inputName(PadInput input);     ///< "A", "Right trigger", "Left stick up"; "-" when none
    static std::string inputId(PadInput input);       ///< for the settings file; "" when none
    static std::optional<PadInput> inputFromId(std::string_view id);  ///< nullopt when unknown

    bool operator==(const PadBindings&) const = default;

private:
    std::array<PadInput, kPadActionCount> inputs_{};
};

struct StickShape {
    float deadZone = 0.15f;    ///< share of the travel around the centre that reads 0, 0 … 0.5
    float sensitivity = 1.0f;  ///< gain on the rescaled value, 0.5 … 2 (the result stays within ±1)
    float linearity = 1.0f;    ///< response exponent, 1 (straight) … 3 (fine near the centre)
    bool operator==(const StickShape&) const = default;
};

/// A raw axis value −1 … 1 through the dead zone, curve and gain.
float shapeStick(float raw, const StickShape& shape);
