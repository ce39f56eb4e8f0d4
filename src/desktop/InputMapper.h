#pragma once
// SDL input into the runtime's InputState: keyboard through the key bindings (driving axes
// smoothed), mouse motion and wheel as the mouse axes, the left button as "Fire1", and game
// controllers on the same axes and keys without any setup. The steering keys, Enter, the
// D-pad, the left stick, A and B also drive menu navigation; while a menu has the focus the
// controller's buttons serve the menu only, and Start always presses the screen's back
// button (pause, resume), never Esc, which would quit from the garage. In touch mode the device tilt
// is emulated from a controller's left stick, the steering keys, or the mouse's distance from
// the window's centre while the right button is held.

#include <array>
#include <cstdint>
#include <optional>

#include <SDL.h>

#include "desktop/AxisSmoother.h"
#include "desktop/KeyBindings.h"
#include "desktop/PadBindings.h"
#include "platform/Input.h"

class InputMapper {
public:
    static constexpr float kMouseAxisPerPixel = 0.1f;   ///< "Mouse X"/"Mouse Y" units per pixel moved
    static constexpr float kWheelAxisPerNotch = 0.1f;   ///< "Mouse ScrollWheel" units per notch
    static constexpr float kStickLookRate = 20.0f;      ///< mouse-axis units per second at full right stick
    static constexpr float kTriggerDeadZone = 0.08f;    ///< fraction of a trigger's travel ignored
    static constexpr float kStickNavOn = 0.5f;          ///< stick travel that counts as a menu direction
    static constexpr float kPadPressed = 0.5f;          ///< axis travel that presses a key bound to it
    static constexpr float kCaptureTravel = 0.6f;       ///< axis travel that a rebinding takes as the new input

    explicit InputMapper(InputState& input) : input_(input) {}
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    /// Opens controllers already plugged in; says once when there is none.
    void start();
    void setBindings(const KeyBindings& bindings) { bindings_ = bindings; }
    const KeyBindings& bindings() const { return bindings_; }
    void setPad(const PadBindings& pad, const StickShape& stick) {
        pad_ = pad;
        stick_ = stick;
    }
    /// The steering the controller gives now, and the raw stick travel behind it (for the
    /// settings screen's preview).
    float padSteering(float& raw) const;
    /// The controller input an event presses (a button, or an axis pushed past
    /// kCaptureTravel), for rebinding; nullopt for anything else.
    static std::optional<PadInput> capturedInput(const SDL_Event& e);
    /// Ignores every controller button and axis now pressed until it is released (the press
    /// a rebinding took must not also reach the game or the menu).
    void holdBackPressedPad();
    /// Rumbles the controller, if it can: `strength` 0 … 1 for `ms` milliseconds.
    void rumble(float strength, int ms);
    bool hasController() const { return controller_ != nullptr; }
    void setTouchMode(bool on) { touch_ = on; input_.setPhoneBuild(on); }

    /// Takes one event; `keyboardFree`/`mouseFree` are false while a desktop window has them.
    void handle(const SDL_Event& e, bool keyboardFree, bool mouseFree);
    /// Writes this frame's axes, keys and menu navigation; `dt` in real seconds; window size
    /// in pixels; `inMenu`: a menu has the focus, so the controller's buttons are its.
    void update(float dt, int windowWidth, int windowHeight, bool inMenu);
    /// True once per key press, controller button or stick move since the last call: the
    /// player is using keys or a controller, not the pointer.
    bool takeNavDeviceUsed();
    /// Releases every key and axis (focus lost, a window took the keyboard).
    void releaseAll();


private:
    bool held(BindAction a) const;
    float rawAxis(int axis) const;  ///< −1 … 1
    float trigger(SDL_GameControllerAxis axis) const;  ///< 0 … 1 past the trigger dead zone
    bool button(SDL_GameControllerButton b) const;
    float padRaw(PadAction a) const;    ///< 0 … 1 before any dead zone
    float padValue(PadAction a) const;  ///< 0 … 1 past the dead zone
    void open(int deviceIndex);

    InputState& input_;
    KeyBindings bindings_ = KeyBindings::defaults();
    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    std::array<bool, SDL_NUM_SCANCODES> tapped_{};  ///< went down since the last update
    AxisSmoother horizontal_, vertical_;
    float mouseDx_ = 0, mouseDy_ = 0, wheel_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
    bool leftButton_ = false, rightButton_ = false, touch_ = false, navDeviceUsed_ = false;
    SDL_GameController* controller_ = nullptr;
    PadBindings pad_ = PadBindings::defaults();
    StickShape stick_;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> heldBackButtons_{};
    std::array<bool, SDL_CONTROLLER_AXIS_MAX> heldBackAxes_{};
};
