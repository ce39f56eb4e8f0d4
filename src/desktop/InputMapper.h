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

#include <SDL.h>

#include "desktop/AxisSmoother.h"
#include "desktop/KeyBindings.h"
#include "platform/Input.h"

class InputMapper {
public:
    static constexpr float kMouseAxisPerPixel = 0.1f;   ///< "Mouse X"/"Mouse Y" units per pixel moved
    static constexpr float kWheelAxisPerNotch = 0.1f;   ///< "Mouse ScrollWheel" units per notch
    static constexpr float kStickDeadZone = 0.18f;      ///< fraction of a stick's travel ignored
    static constexpr float kStickLookRate = 20.0f;      ///< mouse-axis units per second at full right stick
    static constexpr float kTriggerDeadZone = 0.08f;    ///< fraction of a trigger's travel ignored
    static constexpr float kStickNavOn = 0.5f;          ///< stick travel that counts as a menu direction

    explicit InputMapper(InputState& input) : input_(input) {}
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    /// Opens controllers already plugged in; says once when there is none.
    void start();
    void setBindings(const KeyBindings& bindings) { bindings_ = bindings; }
    const KeyBindings& bindings() const { return bindings_; }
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
    float stick(SDL_GameControllerAxis axis) const;  ///< −1 … 1 past the dead zone
    bool button(SDL_GameControllerButton b) const;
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
};
