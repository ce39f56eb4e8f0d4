/*
 * Gathers SDL events between frames and turns them once a frame into the runtime's axes, keys,
 * pointer and menu navigation. handle() records key, mouse and hot-plug state, while controller
 * buttons and axes are polled when update() needs them. A frame's events therefore go through
 * handle() before its update(), which clears the taps and mouse travel it has used. One controller
 * is open at a time, and each read of it for play or menus passes the hold-back flags.
 */
#include "desktop/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace {
// Takes the larger deflection with its sign instead of adding the two: −0.4 against 0.3 gives
// −0.4. A tie goes to the first argument.
float pickStronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }
}  // namespace

InputMapper::~InputMapper() {
    if (controller_) SDL_GameControllerClose(controller_);
}

void InputMapper::start() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) open(i);
    if (!controller_) logWarning("input: no game controller found; playing with keyboard and mouse");
}

// Call only while controller_ is null, or the handle already open would be lost. A failed open
// leaves it null, so the search loops go on to the next device.
void InputMapper::open(int deviceIndex) {
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (controller_) logInfo("input: game controller \"", SDL_GameControllerName(controller_), "\"");
}

// Clears what events have built up; controller buttons and axes are polled, so they have no stored
// state to clear here.
void InputMapper::releaseAll() {
    keys_.fill(false);
    tapped_.fill(false);
    leftButton_ = rightButton_ = false;
    mouseDx_ = mouseDy_ = wheel_ = 0;
}

void InputMapper::handle(const SDL_Event& e, bool keyboardFree, bool mouseFree) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat would mark a key that is merely held as tapped again.
        if (e.key.repeat) break;
        // A key released while a window holds the keyboard still counts as released.
        if (keyboardFree || e.type == SDL_KEYUP)
            keys_[static_cast<size_t>(e.key.keysym.scancode)] = e.type == SDL_KEYDOWN;
        if (e.type == SDL_KEYDOWN && keyboardFree) {
            tapped_[static_cast<size_t>(e.key.keysym.scancode)] = true;  // counts even if released this frame
            navDeviceUsed_ = true;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        navDeviceUsed_ = true;
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Stick drift must not count as use: the event has to pass 16383 of 32767.
        if (std::abs(e.caxis.value) > static_cast<int>(kStickNavOn * 32767)) navDeviceUsed_ = true;
        break;
    case SDL_MOUSEMOTION:
        mouseX_ = e.motion.x;
        mouseY_ = e.motion.y;
        // Travel adds up over all the motion events of a frame; the position above is followed
        // even while a window has the mouse.
        if (mouseFree) {
            mouseDx_ += static_cast<float>(e.motion.xrel);
            mouseDy_ += static_cast<float>(e.motion.yrel);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Releases still pass, or a button let go over a window would stay down.
        if (!mouseFree && down) break;
        if (e.button.button == SDL_BUTTON_LEFT) leftButton_ = down;
        if (e.button.button == SDL_BUTTON_RIGHT) rightButton_ = down;
        break;
    }
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports the opposite sign, which is turned back here.
        if (mouseFree) wheel_ += static_cast<float>(e.wheel.y) * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller_) open(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // On removal `which` is an instance id, not the device index an added event carries, so it
        // is compared with the open controller's id. Other controllers leaving change nothing.
        if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            logInfo("input: game controller unplugged");
            // Another controller still plugged in takes over; controller_ has to be null by now
            // for the loop to run.
            for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
                if (SDL_IsGameController(i)) open(i);
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
        break;
    default:
        break;
    }
}

bool InputMapper::held(BindAction a) const {
    // The range check skips codes that are no real key, 0 being SDL's unknown scancode. A tap
    // counts as held for one update even if the key is already up.
    for (int code : bindings_.slots(a))
        if (code > 0 && code < SDL_NUM_SCANCODES && (keys_[static_cast<size_t>(code)] || tapped_[static_cast<size_t>(code)]))
            return true;
    return false;
}

// The lowest axis value, −32768, divides to just below −1, hence the clamp. The axis index is not
// checked and must be a valid one.
float InputMapper::rawAxis(int axis) const {
    if (!controller_ || heldBackAxes_[static_cast<size_t>(axis)]) return 0;
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(axis))) / 32767.0f,
                      -1.0f, 1.0f);
}

float InputMapper::trigger(SDL_GameControllerAxis axis) const {
    float v = std::max(0.0f, rawAxis(axis));
    return v <= kTriggerDeadZone ? 0 : (v - kTriggerDeadZone) / (1 - kTriggerDeadZone);
}

bool InputMapper::button(SDL_GameControllerButton b) const {
    return controller_ && !heldBackButtons_[static_cast<size_t>(b)] && SDL_GameControllerGetButton(controller_, b);
}

float InputMapper::padRaw(PadAction a) const {
    PadInput in = pad_.input(a);
    if (in.kind == PadInput::Kind::Button) return button(static_cast<SDL_GameControllerButton>(in.code)) ? 1.0f : 0.0f;
    if (!in.isAxis()) return 0;
    float v = rawAxis(in.code);
    return std::max(0.0f, in.kind == PadInput::Kind::AxisPlus ? v : -v);
}

// Buttons stay 0 or 1 and triggers use their own dead zone. Other axes take only the dead zone
// from the player's stick shape, so the rest of the steering shape does not affect pedals or keys.
float InputMapper::padValue(PadAction a) const {
    PadInput in = pad_.input(a);
    if (!in.isAxis()) return padRaw(a);
    if (in.code == SDL_CONTROLLER_AXIS_TRIGGERLEFT || in.code == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return trigger(static_cast<SDL_GameControllerAxis>(in.code));
    return shapeStick(padRaw(a), {stick_.deadZone, 1.0f, 1.0f});
}

// Joins the two bound halves into one signed value, so left and right pressed together cancel out.
// `raw` is set before shaping.
float InputMapper::padSteering(float& raw) const {
    raw = padRaw(PadAction::SteerRight) - padRaw(PadAction::SteerLeft);
    return shapeStick(raw, stick_);
}

std::optional<PadInput> InputMapper::capturedInput(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERBUTTONDOWN) return PadInput{PadInput::Kind::Button, e.cbutton.button};
    if (e.type == SDL_CONTROLLERAXISMOTION && std::abs(e.caxis.value) > static_cast<int>(kCaptureTravel * 32767))
        return PadInput{e.caxis.value > 0 ? PadInput::Kind::AxisPlus : PadInput::Kind::AxisMinus, e.caxis.axis};
    return std::nullopt;
}

// The limit is below kCaptureTravel, so an axis still where a rebinding took it is caught too.
void InputMapper::holdBackPressedPad() {
    if (!controller_) return;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(b))) heldBackButtons_[static_cast<size_t>(b)] = true;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        if (std::abs(SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(a))) > static_cast<int>(kStickNavOn * 32767))
            heldBackAxes_[static_cast<size_t>(a)] = true;
}

void InputMapper::rumble(float strength, int ms) {
    if (!controller_ || strength <= 0 || ms <= 0) return;
    // Clamping first keeps the product within 16 bits; full strength gives 65535.
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    SDL_GameControllerRumble(controller_, level, level, static_cast<Uint32>(ms));  // a pad without motors ignores it
}

bool InputMapper::takeNavDeviceUsed() {
    bool used = navDeviceUsed_;
    navDeviceUsed_ = false;
    return used;
}

void InputMapper::update(float dt, int windowWidth, int windowHeight, bool inMenu) {
    using B = SDL_GameControllerButton;
    // Held-back inputs count again once let go.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (heldBackButtons_[static_cast<size_t>(b)] && !(controller_ && SDL_GameControllerGetButton(controller_, static_cast<B>(b))))
            heldBackButtons_[static_cast<size_t>(b)] = false;
    // An axis is held back above 0.5 of its travel but freed only at 0.25 or less, so a stick on
    // its way back does not count as a new push.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        if (heldBackAxes_[static_cast<size_t>(a)] &&
            !(controller_ && std::abs(SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(a))) > static_cast<int>(kStickNavOn * 32767 / 2)))
            heldBackAxes_[static_cast<size_t>(a)] = false;
    // In a menu the controller's buttons and D-pad are the menu's; the keys may do both.
    auto pad = [&](B b) { return !inMenu && button(b); };
    // SDL's stick y grows downwards, so up is negative. Navigation reads the left stick directly,
    // whatever the controller bindings say.
    float rawX = rawAxis(SDL_CONTROLLER_AXIS_LEFTX), rawY = rawAxis(SDL_CONTROLLER_AXIS_LEFTY);
    input_.setNav(NavInput::Left, held(BindAction::SteerLeft) || button(B::SDL_CONTROLLER_BUTTON_DPAD_LEFT) || rawX < -kStickNavOn);
    input_.setNav(NavInput::Right, held(BindAction::SteerRight) || button(B::SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || rawX > kStickNavOn);
    input_.setNav(NavInput::Up, held(BindAction::Accelerate) || button(B::SDL_CONTROLLER_BUTTON_DPAD_UP) || rawY < -kStickNavOn);
    input_.setNav(NavInput::Down, held(BindAction::Reverse) || button(B::SDL_CONTROLLER_BUTTON_DPAD_DOWN) || rawY > kStickNavOn);
    input_.setNav(NavInput::Accept, held(BindAction::Confirm) || (inMenu && button(B::SDL_CONTROLLER_BUTTON_A)));
    input_.setNav(NavInput::Back, button(B::SDL_CONTROLLER_BUTTON_START) || (inMenu && button(B::SDL_CONTROLLER_BUTTON_B)));

    // Runs in menus too, with the D-pad left out, so the smoothed axes keep following the keys.
    float h = horizontal_.update(held(BindAction::SteerLeft) || pad(B::SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                                 held(BindAction::SteerRight) || pad(B::SDL_CONTROLLER_BUTTON_DPAD_RIGHT), dt);
    float v = vertical_.update(held(BindAction::Reverse) || pad(B::SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                               held(BindAction::Accelerate) || pad(B::SDL_CONTROLLER_BUTTON_DPAD_UP), dt);
    float rawSteer = 0;
    float stickX = inMenu ? 0 : padSteering(rawSteer);
    // Both pedals together subtract: 1 forward and 0.4 reverse give 0.6.
    float pedals = inMenu ? 0 : padValue(PadAction::Accelerate) - padValue(PadAction::Reverse);
    input_.setAxis(Axis::Horizontal, pickStronger(stickX, h));
    input_.setAxis(Axis::Vertical, pickStronger(pedals, v));
    auto padKey = [&](PadAction a) { return !inMenu && padValue(a) > kPadPressed; };

    // Mouse travel is already an amount per frame, but a stick gives a rate, so it is multiplied
    // by the frame time: full stick for 1/60 s gives 0.33, as much as 3.3 pixels of mouse.
    float look = kStickLookRate * std::max(dt, 0.0f);
    StickShape lookShape{stick_.deadZone, 1.0f, 1.0f};
    input_.setAxis(Axis::MouseX, mouseDx_ * kMouseAxisPerPixel + shapeStick(rawAxis(SDL_CONTROLLER_AXIS_RIGHTX), lookShape) * look);
    input_.setAxis(Axis::MouseY, -mouseDy_ * kMouseAxisPerPixel - shapeStick(rawAxis(SDL_CONTROLLER_AXIS_RIGHTY), lookShape) * look);
    input_.setAxis(Axis::MouseScrollWheel, wheel_ * kWheelAxisPerNotch);
    // Each bit of travel must reach one frame only.
    mouseDx_ = mouseDy_ = wheel_ = 0;

    input_.setKey(Key::Space, held(BindAction::Handbrake) || padKey(PadAction::Handbrake));
    input_.setKey(Key::Q, held(BindAction::ToggleAwd) || padKey(PadAction::ToggleAwd));
    input_.setKey(Key::E, held(BindAction::ToggleAbs) || padKey(PadAction::ToggleAbs));
    input_.setKey(Key::C, held(BindAction::Camera) || padKey(PadAction::Camera));
    input_.setKey(Key::Escape, held(BindAction::Pause));
    input_.setKey(Key::PageUp, held(BindAction::PageUp) || pad(B::SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    input_.setKey(Key::PageDown, held(BindAction::PageDown) || pad(B::SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    input_.setKey(Key::Tab, held(BindAction::Tab) || pad(B::SDL_CONTROLLER_BUTTON_BACK));
    input_.setKey(Key::Return, held(BindAction::Confirm));
    input_.setFire1(leftButton_ || button(B::SDL_CONTROLLER_BUTTON_RIGHTSTICK));
    // SDL counts y from the top and the pointer from the bottom: 100 in a window 720 high becomes
    // 620.
    input_.setPointer({static_cast<float>(mouseX_), static_cast<float>(windowHeight - mouseY_)});
    // Has to follow the last held() call above, or short taps would be missed.
    tapped_.fill(false);

    if (touch_) {
        // A phone lying in the hands: gravity mostly down its back, tilt shifting it sideways.
        float tilt = stickX != 0 ? stickX : h;
        // The mouse tilts only when stick and keys give exactly 0. In a window 1280 wide, x = 960
        // gives 320 / 640 = 0.5.
        if (tilt == 0 && rightButton_ && windowWidth > 0)
            tilt = std::clamp((static_cast<float>(mouseX_) - windowWidth * 0.5f) / (windowWidth * 0.5f), -1.0f, 1.0f);
        // Keeps the vector at length 1: a tilt of 0.6 leaves −0.8 on z.
        input_.setAcceleration({tilt, 0, -std::sqrt(std::max(0.0f, 1 - tilt * tilt))});
    }
}
