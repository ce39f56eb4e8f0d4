/*
 * Turns the current bindings into rows of text and lays them out as nodes in the running scene.
 * `open()` calls `rows()` once, so the page shows the bindings as they were at that moment. The
 * page owns its nodes through the handle to their root, which `close()` destroys.
 */
#include "desktop/ControlsPage.h"

#include "desktop/ScreenBuilder.h"
#include "platform/SceneNode.h"
#include "platform/UiButton.h"
#include "platform/Widgets.h"

namespace {
constexpr int kClose = 1;

// Code 0 marks an empty slot. Slots holding W and Up would read "W or Up", and an action without
// keys reads "-".
std::string keys(const KeyBindings& b, BindAction a) {
    std::string out;
    for (int code : b.slots(a))
        if (code) out += (out.empty() ? "" : " or ") + KeyBindings::keyName(code);
    return out.empty() ? "-" : out;
}

std::string firstKey(const KeyBindings& b, BindAction a) {
    for (int code : b.slots(a))
        if (code) return KeyBindings::keyName(code);
    return "-";
}

std::string pad(const PadBindings& b, PadAction a) { return PadBindings::inputName(b.input(a)); }

/// "Left stick" when the two directions are one stick's two ways, else both names.
std::string padPair(const PadBindings& b, PadAction negative, PadAction positive) {
    PadInput n = b.input(negative), p = b.input(positive);
    // The two inputs must share a code, with minus on the negative side; a stick bound the other
    // way round is written as two names.
    if (n.code == p.code && n.kind == PadInput::Kind::AxisMinus && p.kind == PadInput::Kind::AxisPlus) {
        std::string name = PadBindings::inputName(n);  // "Left stick left"
        // Cutting at the last space drops the direction and leaves "Left stick".
        return name.substr(0, name.rfind(' '));
    }
    return pad(b, negative) + " / " + pad(b, positive);
}
}  // namespace

std::vector<ControlsRow> ControlsPage::rows(const DesktopSettings& s) {
    const KeyBindings& k = s.bindings;
    const PadBindings& p = s.pad;
    // The quoted inputs are fixed rather than bound: F1, F2, F3, F11, F12 and the controller's
    // Back are handled in `DesktopGame`, so a change there needs one here too.
    return {
        {"Steer", keys(k, BindAction::SteerLeft) + " / " + keys(k, BindAction::SteerRight),
         padPair(p, PadAction::SteerLeft, PadAction::SteerRight)},
        {"Accelerate", keys(k, BindAction::Accelerate), pad(p, PadAction::Accelerate)},
        {"Brake / reverse", keys(k, BindAction::Reverse), pad(p, PadAction::Reverse)},
        {"Handbrake", keys(k, BindAction::Handbrake), pad(p, PadAction::Handbrake)},
        {"Change camera", keys(k, BindAction::Camera), pad(p, PadAction::Camera)},
        {"All-wheel drive on / off", keys(k, BindAction::ToggleAwd), pad(p, PadAction::ToggleAwd)},
        {"Anti-lock brakes on / off", keys(k, BindAction::ToggleAbs), pad(p, PadAction::ToggleAbs)},
        {"Pause / resume", keys(k, BindAction::Pause), "Start"},
        {"Menus: move, press, back", "Arrows, " + firstKey(k, BindAction::Confirm) + ", " + firstKey(k, BindAction::Pause), "D-pad or left stick, A, B"},
        {"This page / settings", "F1 / F2", "- / Back"},
        {"Frame time / fullscreen / picture", "F3 / F11 / F12", "-"},
    };
}

void ControlsPage::open(Scene& scene, const DesktopSettings& settings) {
    // A second `open()` replaces the page instead of stacking another on it.
    close();
    ScreenBuilder b(scene, "Controls Page", {1120, 660});
    root_ = &b.root();
    SceneNode& panel = b.panel();
    b.label(panel, "Title", {0, 285}, {600, 60}, "Controls", 40);
    const float left = -350, mid = 40, right = 360;
    b.label(panel, "Heading Keyboard", {mid, 225}, {320, 40}, "Keyboard", 26).color = {1.0f, 0.78f, 0.35f, 1};
    b.label(panel, "Heading Controller", {right, 225}, {320, 40}, "Controller", 26).color = {1.0f, 0.78f, 0.35f, 1};
    // The 11 rows run from 180 down to −180 in steps of 36, which puts the touch line at −220 and
    // leaves room for the Back button at −288. One more row would push that line down to −256.
    float y = 180;
    int i = 0;
    for (const ControlsRow& row : rows(settings)) {
        std::string n = "Row " + std::to_string(++i);
        b.label(panel, n + " Action", {left, y}, {380, 38}, row.action, 22);
        b.label(panel, n + " Keyboard", {mid, y}, {320, 38}, row.keyboard, 22);
        b.label(panel, n + " Controller", {right, y}, {320, 38}, row.controller, 22);
        y -= 36;
    }
    b.label(panel, "Touch", {0, y - 4}, {1000, 34}, "Touch mode (settings): on-screen pedals and steering, or tilt", 20);
    UiButton& back = b.button(panel, "Back", {0, -288}, {240, 60}, "Back", kClose, 28);
    back.primary = back.back = true;
    // The page has a single button, so the pressed id is not looked at.
    b.actions().onPress = [this](int) { close(); };
}

void ControlsPage::close() {
    // The nodes may already have gone with their scene; the handle is then null and just gets
    // reset.
    if (SceneNode* n = root_.get()) n->destroy();
    root_.reset();
}
