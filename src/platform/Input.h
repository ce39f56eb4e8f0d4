#pragma once
// What the player is doing this frame, and how the player wants signals shown. The desktop
// layer or the runner's script fills it; game code only reads it.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Math.h"

enum class Key : uint8_t { Q, E, Space, C, Escape, PageUp, PageDown, Tab, Return, F1, F2, F3, Count };
enum class Axis : uint8_t { Horizontal, Vertical, MouseX, MouseY, MouseScrollWheel, Count };
/// Menu navigation: moving the focus, pressing the focused button, going back.
enum class NavInput : uint8_t { Up, Down, Left, Right, Accept, Back, Count };

/// Parses the game's key and axis names ("Q", "Space", "Horizontal", "Mouse X" …).
bool parseKey(std::string_view name, Key& out);
bool parseAxis(std::string_view name, Axis& out);
/// Parses "up", "down", "left", "right", "accept", "back".
bool parseNav(std::string_view name, NavInput& out);

class InputState {
public:
    /// Value of a named axis, −1 … 1 for the driving axes; 0 for an unknown name.
    float getAxis(std::string_view name) const;
    float axis(Axis a) const { return axes_[static_cast<size_t>(a)]; }
    bool isHeld(Key k) const { return held_[static_cast<size_t>(k)]; }
    bool wasPressed(Key k) const { return pressed_[static_cast<size_t>(k)]; }  ///< this frame
    bool isNavHeld(NavInput n) const { return navHeld_[static_cast<size_t>(n)]; }
    bool wasNavPressed(NavInput n) const { return navPressed_[static_cast<size_t>(n)]; }  ///< this frame
    bool isFire1Held() const { return fire1_; }
    Vec2 pointerPosition() const { return pointer_; }  ///< screen pixels, origin bottom left
    Vec3 acceleration() const { return acceleration_; }  ///< device tilt, g units
    bool isPhoneBuild() const { return phoneBuild_; }
    bool colourBlindSafe() const { return colourBlindSafe_; }  ///< signal colours the player can tell apart

    // Writers: the desktop layer and the headless runner.
    void setAxis(Axis a, float v) { axes_[static_cast<size_t>(a)] = v; }
    void setKey(Key k, bool down) {
        size_t i = static_cast<size_t>(k);
        if (down && !held_[i]) pressed_[i] = true;
        held_[i] = down;
    }
    /// Takes a key press away from the rest of this frame (the UI used it).
    void consumePress(Key k) { pressed_[static_cast<size_t>(k)] = false; }
    void setNav(NavInput n, bool down) {
        size_t i = static_cast<size_t>(n);
        if (down && !navHeld_[i]) navPressed_[i] = true;
        navHeld_[i] = down;
    }
    /// One press for this frame only, with nothing held (a script's tap).
    void tapNav(NavInput n) { navPressed_[static_cast<size_t>(n)] = true; }
    void setFire1(bool held) { fire1_ = held; }
    void setPointer(Vec2 p) { pointer_ = p; }
    void setAcceleration(Vec3 a) { acceleration_ = a; }
    void setPhoneBuild(bool phone) { phoneBuild_ = phone; }
    void setColourBlindSafe(bool safe) { colourBlindSafe_ = safe; }
    /// Called by the runtime at the end of each frame.
    void endFrame() {
        pressed_.fill(false);
        navPressed_.fill(false);
    }

private:
    std::array<float, static_cast<size_t>(Axis::Count)> axes_{};
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, pressed_{};
    std::array<bool, static_cast<size_t>(NavInput::Count)> navHeld_{}, navPressed_{};
    bool fire1_ = false, phoneBuild_ = false, colourBlindSafe_ = false;
    Vec2 pointer_{};
    Vec3 acceleration_{};
};
