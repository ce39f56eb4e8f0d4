#pragma once
// SDL input into the runtime's InputState: keyboard through the key bindings (driving axes
// smoothed), mouse motion and wheel as the mouse axes, the left button as "Fire1", and game
// controllers on the same axes and keys without any setup. In touch mode the device tilt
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
    /// Writes this frame's axes and keys; `dt` in real seconds; window size in pixels.
    void update(float dt, int windowWidth, int windowHeight);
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
    AxisSmoother horizontal_, vertical_;
    float mouseDx_ = 0, mouseDy_ = 0, wheel_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
    bool leftButton_ = false, rightButton_ = false, touch_ = false;
    SDL_GameController* controller_ = nullptr;
};
