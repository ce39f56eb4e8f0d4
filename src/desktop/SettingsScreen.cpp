/*
 * Shows the player's settings as a tabbed dialog and edits them in place. build() makes the
 * widgets of the open tab and registers one action per button, whose index in the list is the id
 * the button sends back through press(). The actions alter settings_ directly, and update(), meant
 * to be called repeatedly while the screen is open, reads the shown texts back from it, so most
 * edits need no rebuild. Rebinding takes two steps: a button sets waiting_, and the next fitting
 * takeKey() or takePad() call completes or cancels it. The owner learns of edits by polling
 * takeChanged().
 */
#include "desktop/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL.h>

#include "desktop/HudScale.h"
#include "desktop/ScreenBuilder.h"
#include "platform/SceneNode.h"
#include "platform/UiButton.h"
#include "platform/Widgets.h"

namespace {
// Ids are indexes into actions_, so this holds only while build() registers the close action
// before any other.
constexpr int kBack = 0;
constexpr int kFirstTab = 1;  ///< tab buttons take ids 1 … 5
constexpr float kRowStep = 52;
constexpr float kTop = 165;   ///< canvas units above the panel's centre: the first row
constexpr const char* kTabNames[] = {"Controller", "Buttons", "Keys", "Display", "Sound & play"};

std::string fixed(float v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
    return text;
}
// Rounds instead of cutting off, since steps such as 0.35 have no exact binary form and could
// otherwise show one percent too little.
std::string percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + " %"; }
std::string onOff(bool v) { return v ? "On" : "Off"; }

/// `value` moved by `steps` of `step`, kept within lo … hi and on the step grid.
float stepped(float value, int steps, float step, float lo, float hi) {
    // A value off the grid snaps to it on the first press: 0.17 with step 0.05 and one step up is
    // round(3.4 + 1) = 4, so 0.20. The clamp comes last, so the limits hold whatever was stored
    // before.
    float v = std::round(value / step + static_cast<float>(steps)) * step;
    return std::clamp(v, lo, hi);
}
}  // namespace

// The id returned is valid until the next build(), which empties the list and numbers afresh.
int SettingsScreen::addAction(std::function<void()> action) {
    actions_.push_back(std::move(action));
    return static_cast<int>(actions_.size()) - 1;
}

// The scene is kept by pointer because a tab switch builds again in it, so it must outlive the
// open screen. Opening while a screen is already up replaces that one, as build() destroys the old
// root first.
void SettingsScreen::open(Scene& scene, Tab tab) {
    scene_ = &scene;
    tab_ = tab;
    waiting_.reset();
    notice_.clear();
    build();
}

// Harmless when nothing is open, since the root is tested first. Dropping waiting_ matters: a
// capture left pending would take the next key pressed after the screen has gone. Edits stay in
// settings_, as they were applied at once.
void SettingsScreen::close() {
    if (SceneNode* n = root_.get()) n->destroy();
    root_.reset();
    waiting_.reset();
}

// Reading clears the flag, so several edits between two calls are reported once, and only to the
// first caller.
bool SettingsScreen::takeChanged() {
    bool c = changed_;
    changed_ = false;
    return c;
}

void SettingsScreen::press(int id) {
    if (id >= 0 && static_cast<size_t>(id) < actions_.size()) {
        // A tab button's action calls build(), which clears actions_ and would destroy the very
        // function being run; the copy keeps its captures alive to the end.
        std::function<void()> action = actions_[static_cast<size_t>(id)];  // it may rebuild the list
        action();
    }
}

// Builds the whole screen anew for tab_. The old root, the actions and the shown texts must go
// together, because the new buttons count their ids from 0 again and the old text entries refer to
// widgets of the old screen.
void SettingsScreen::build() {
    if (SceneNode* old = root_.get()) old->destroy();
    actions_.clear();
    shown_.clear();
    ScreenBuilder b(*scene_, "Settings Screen", {1180, 680});
    root_ = &b.root();
    // This and the other actions capture the object's address, so it must not move while the
    // screen exists.
    b.actions().onPress = [this](int id) { press(id); };
    SceneNode& panel = b.panel();
    b.label(panel, "Title", {0, 298}, {600, 56}, "Settings", 38);
    int back = addAction([this] { close(); });
    (void)back;  // kBack
    for (int t = 0; t < static_cast<int>(Tab::Count); ++t) {
        // The close action holds id 0, so tab t gets id t + 1. Switching tabs abandons a pending
        // capture and its notice but does not count as a changed setting.
        int id = addAction([this, t] {
            tab_ = static_cast<Tab>(t);
            waiting_.reset();
            notice_.clear();
            build();
        });
        UiButton& tabButton = b.button(panel, std::string("Tab ") + kTabNames[t], {-460.0f + 230.0f * static_cast<float>(t), 232},
                                       {210, 58}, kTabNames[t], id, 24);
        // The open tab is where the focus lands, and looks chosen.
        if (t == static_cast<int>(tab_)) {
            tabButton.primary = true;
            tabButton.node().getComponent<ImageWidget>()->color = {1.0f, 0.78f, 0.35f, 1};
        }
    }
    // As large as the panel and centred in it, so positions inside a tab use the same coordinates
    // as the title and tabs.
    area_ = &b.node(panel, "Area", {0, 0}, {1180, 680});
    buildTab(b, *area_.get());
    // Starts empty; update() copies notice_ into it, so actions set only the string and need no
    // widget.
    noticeLabel_ = &b.label(panel, "Notice", {0, -240}, {1100, 36}, "", 22);
    noticeLabel_->color = {1.0f, 0.78f, 0.35f, 1};
    UiButton& close = b.button(panel, "Back", {0, -292}, {240, 62}, "Back", kBack, 28);
    close.back = true;
    static_assert(kFirstTab == 1);
}

// One row with a minus button, a value and a plus button. The caller's change gets -1 or +1 and
// does its own stepping and clamping; value gives the text, both now and on later updates.
void SettingsScreen::stepper(ScreenBuilder& b, SceneNode& area, float y, const std::string& name,
                             std::function<std::string()> value, std::function<void(int step)> change) {
    b.label(area, name, {-300, y}, {440, 44}, name, 24);
    // The parameter hides the member function of the same name, so this-> is needed to report the
    // edit after making it.
    int less = addAction([this, change] { change(-1); this->change(); });
    int more = addAction([this, change] { change(+1); this->change(); });
    b.button(area, name + " Less", {60, y}, {72, 44}, "-", less, 30);
    TextLabel& shownValue = b.label(area, name + " Value", {190, y}, {180, 44}, value(), 24);
    b.button(area, name + " More", {320, y}, {72, 44}, "+", more, 30);
    // The move has to come last, as value() is still called for the label above. The button handle
    // stays empty because only a label shows this text.
    shown_.push_back({Handle<UiButton>(), &shownValue, std::move(value)});
}

void SettingsScreen::buildTab(ScreenBuilder& b, SceneNode& area) {
    // The actions and texts capture s by reference and run long after this method returns. That
    // works because s names the member settings_, not a local copy.
    DesktopSettings& s = settings_;
    float y = kTop;
    // Hands out rows from the top down: 165, 113, 61 and so on. It captures the local y, so it may
    // be used only while the tab is being built and never inside a stored action.
    auto next = [&] {
        float at = y;
        y -= kRowStep;
        return at;
    };
    // The flag is captured by reference for later presses, so it must be a field of settings_ and
    // not a local.
    auto toggle = [&](const std::string& name, bool& flag) {
        float at = next();
        b.label(area, name, {-300, at}, {440, 44}, name, 24);
        int id = addAction([this, &flag] {
            flag = !flag;
            change();
        });
        UiButton& button = b.button(area, name + " Switch", {190, at}, {300, 44}, onOff(flag), id, 24);
        shown_.push_back({&button, Handle<TextLabel>(), [&flag] { return onOff(flag); }});
    };
    // The action is copied into the stored one, which runs it first and then reports the change,
    // so callers need not call change() themselves.
    auto wide = [&](const std::string& name, const std::string& text, std::function<void()> action) {
        int id = addAction([this, action] {
            action();
            change();
        });
        return &b.button(area, name, {0, next()}, {420, 48}, text, id, 24);
    };

    switch (tab_) {
        case Tab::Controller: {
            stepper(b, area, next(), "Stick dead zone", [&s] { return percent(s.stick.deadZone); },
                    [&s](int d) { s.stick.deadZone = stepped(s.stick.deadZone, d, 0.05f, 0, 0.5f); });
            stepper(b, area, next(), "Steering sensitivity", [&s] { return fixed(s.stick.sensitivity, 1) + " x"; },
                    [&s](int d) { s.stick.sensitivity = stepped(s.stick.sensitivity, d, 0.1f, 0.5f, 2); });
            // 1 is the lowest value and reads as Straight; further steps of 0.25 lead up to 3.
            stepper(b, area, next(), "Steering curve", [&s] { return s.stick.linearity <= 1 ? std::string("Straight") : fixed(s.stick.linearity, 2); },
                    [&s](int d) { s.stick.linearity = stepped(s.stick.linearity, d, 0.25f, 1, 3); });
            {
                float at = next();
                b.label(area, "Throttle and brake", {-300, at}, {440, 44}, "Throttle and brake", 24);
                int id = addAction([this, &s] {
                    // The choice is held in the pad bindings and not in a flag of its own, so this
                    // row and the Buttons tab work on the same data.
                    s.pad.pedalsOn(!s.pad.pedalsOnStick());
                    change();
                });
                auto text = [&s] { return std::string(s.pad.pedalsOnStick() ? "Left stick up / down" : "Triggers"); };
                UiButton& button = b.button(area, "Pedals Switch", {190, at}, {300, 44}, text(), id, 24);
                shown_.push_back({&button, Handle<TextLabel>(), text});
            }
            stepper(b, area, next(), "Rumble", [&s] { return percent(s.rumble); },
                    [&s](int d) { s.rumble = stepped(s.rumble, d, 0.1f, 0, 1); });
            // Live preview: the stick as it is, and the steering the game gets from it.
            for (int bar = 0; bar < 2; ++bar) {
                // Both bars are built alike; the first pass keeps its widgets as the raw stick's,
                // the second as the steering's, and update() fills them.
                float at = next();
                std::string name = bar == 0 ? "Stick now" : "Steering now";
                b.label(area, name, {-300, at}, {440, 44}, name, 24);
                b.image(area, name + " Track", {190, at}, {320, 22}, "", {0.3f, 0.32f, 0.36f, 1}).raycastTarget = false;
                ImageWidget& fill = b.image(area, name + " Bar", {190, at}, {320, 22}, "", bar == 0 ? Color{0.55f, 0.75f, 1, 1} : Color{1.0f, 0.78f, 0.35f, 1});
                fill.raycastTarget = false;
                fill.setFillAmount(0);
                fill.fillAmountField = 0;
                TextLabel& value = b.label(area, name + " Value", {420, at}, {120, 44}, "0.00", 22);
                (bar == 0 ? stickBar_ : steeringBar_) = &fill;
                (bar == 0 ? stickValue_ : steeringValue_) = &value;
            }
            // Resets the stick's shape and the rumble only. The pedal choice above belongs to the
            // pad bindings, which the Buttons tab restores.
            wide("Restore Controller", "Restore defaults", [&s] {
                s.stick = StickShape{};
                s.rumble = 1;
            });
            break;
        }
        case Tab::Buttons: {
            for (size_t i = 0; i < kPadActionCount; ++i) {
                auto action = static_cast<PadAction>(i);
                // Two columns of four rows: index 5 lands in the right column at 165 - 52 = 113.
                float col = i < 4 ? -290.0f : 290.0f;
                float at = kTop - kRowStep * static_cast<float>(i % 4);
                std::string name(padActionInfo(action).label);
                b.label(area, name, {col - 130, at}, {280, 44}, name, 22);
                // Only arms the capture; the binding changes in takePad(), so nothing is reported
                // here. Pressing another row's button first simply moves the wait to that row.
                int id = addAction([this, i] {
                    waiting_ = Waiting{true, static_cast<int>(i), 0};
                    notice_ = "Press the controller button or move the stick or trigger (Start cancels)";
                });
                auto text = [this, &s, action, i] {
                    if (waiting_ && waiting_->pad && waiting_->action == static_cast<int>(i)) return std::string("press...");
                    return PadBindings::inputName(s.pad.input(action));
                };
                UiButton& button = b.button(area, name + " Input", {col + 130, at}, {250, 44}, text(), id, 21);
                shown_.push_back({&button, Handle<TextLabel>(), text});
            }
            // Moves the row cursor below the four rows, to -43, since they were placed without
            // next().
            y = kTop - kRowStep * 4;
            wide("Restore Buttons", "Restore defaults", [this, &s] {
                s.pad = PadBindings::defaults();
                notice_.clear();
            });
            break;
        }
        case Tab::Keys: {
            for (size_t i = 0; i < kBindActionCount; ++i) {
                auto action = static_cast<BindAction>(i);
                // Rounds up, so an odd count puts the extra action in the left column: 13 would
                // give 7 and 6.
                size_t perColumn = (kBindActionCount + 1) / 2;
                float col = i < perColumn ? -290.0f : 290.0f;
                float at = kTop + 10 - 44.0f * static_cast<float>(i % perColumn);
                std::string name(bindActionInfo(action).label);
                b.label(area, name, {col - 165, at}, {230, 40}, name, 19);
                for (size_t slot = 0; slot < KeyBindings::kSlots; ++slot) {
                    int id = addAction([this, i, slot] {
                        waiting_ = Waiting{false, static_cast<int>(i), slot};
                        notice_ = "Press the new key (Backspace clears, Escape cancels)";
                    });
                    // The slot is compared as well as the action, so only the one button being
                    // rebound asks for a press.
                    auto text = [this, &s, action, i, slot] {
                        if (waiting_ && !waiting_->pad && waiting_->action == static_cast<int>(i) && waiting_->slot == slot)
                            return std::string("press...");
                        std::string n = KeyBindings::keyName(s.bindings.slots(action)[slot]);
                        return n.empty() ? std::string("-") : n;
                    };
                    UiButton& button = b.button(area, name + " Key " + std::to_string(slot + 1),
                                                {col + 15 + 150 * static_cast<float>(slot), at}, {140, 38}, text(), id, 19);
                    shown_.push_back({&button, Handle<TextLabel>(), text});
                }
            }
            // Leaves room for seven rows of 44 and a gap of 8, which puts the button at -141. More
            // than seven actions in a column would run into it.
            y = kTop + 10 - 44.0f * 7 - 8;
            wide("Restore Keys", "Restore defaults", [this, &s] {
                s.bindings = KeyBindings::defaults();
                notice_.clear();
            });
            break;
        }
        case Tab::Display: {
            stepper(b, area, next(), "Window size",
                    [&s] { return s.width ? std::to_string(s.width) + " x " + std::to_string(s.height) : std::string("Desktop"); },
                    [this, &s](int d) {
                        // Asked for at each press, so the list is current. Without a provider it
                        // is empty, the index can only be 0, and the setting becomes the desktop's
                        // size.
                        std::vector<WindowSize> sizes = sizes_ ? sizes_() : std::vector<WindowSize>{};
                        // Index 0 is the desktop's own size; then the display's sizes.
                        int at = 0;
                        for (size_t i = 0; i < sizes.size(); ++i)
                            if (sizes[i].width == s.width && sizes[i].height == s.height) at = static_cast<int>(i) + 1;
                        // A stored size missing from the list counts as index 0, so plus then goes
                        // to the first listed size and minus to the desktop's. The ends do not
                        // wrap round.
                        at = std::clamp(at + d, 0, static_cast<int>(sizes.size()));
                        s.width = at ? sizes[static_cast<size_t>(at - 1)].width : 0;
                        s.height = at ? sizes[static_cast<size_t>(at - 1)].height : 0;
                    });
            stepper(b, area, next(), "3D resolution", [&s] { return s.renderScale == 0 ? std::string("Automatic") : percent(s.renderScale); },
                    [&s](int d) {
                        // The exact comparison below works because these four values have exact
                        // binary forms. Any other stored scale counts as Automatic, so plus takes
                        // it to 50 %.
                        const float scales[] = {0, 0.5f, 0.75f, 1};
                        int at = 0;
                        for (int i = 0; i < 4; ++i)
                            if (scales[i] == s.renderScale) at = i;
                        s.renderScale = scales[std::clamp(at + d, 0, 3)];
                    });
            // Only the plus sign is added by hand, as a negative number prints its own. The texts
            // below copy this lambda because they outlive it.
            auto metres = [](float v) { return (v > 0 ? "+" : "") + fixed(v, 1) + " m"; };
            stepper(b, area, next(), "Camera distance", [&s, metres] { return metres(s.cameraDistance); },
                    [&s](int d) { s.cameraDistance = stepped(s.cameraDistance, d, 0.5f, -2, 8); });
            stepper(b, area, next(), "Camera height", [&s, metres] { return metres(s.cameraHeight); },
                    [&s](int d) { s.cameraHeight = stepped(s.cameraHeight, d, 0.5f, -1, 4); });
            stepper(b, area, next(), "Field of view", [&s] { return (s.fovOffset > 0 ? "+" : "") + std::to_string(static_cast<int>(s.fovOffset)) + " deg"; },
                    [&s](int d) { s.fovOffset = stepped(s.fovOffset, d, 5, -10, 30); });
            stepper(b, area, next(), "HUD size", [&s] { return percent(s.hudScale); },
                    [&s](int d) { s.hudScale = stepped(s.hudScale, d, 0.25f, kMinHudScale, kMaxHudScale); });
            toggle("Fullscreen (F11)", s.fullscreen);
            toggle("Vertical sync", s.vsync);
            break;
        }
        case Tab::Sound:
        // Count is no real tab; it shares this case so that the switch names it too.
        case Tab::Count: {
            stepper(b, area, next(), "Master volume", [&s] { return percent(s.masterVolume); },
                    [&s](int d) { s.masterVolume = stepped(s.masterVolume, d, 0.1f, 0, 1); });
            stepper(b, area, next(), "Landing shake", [&s] { return percent(s.cameraShake); },
                    [&s](int d) { s.cameraShake = stepped(s.cameraShake, d, 0.25f, 0, 1); });
            stepper(b, area, next(), "Game speed",
                    [&s] { return s.gameSpeed < 1 ? percent(s.gameSpeed) + " (assisted)" : std::string("100 %"); },
                    [&s](int d) { s.gameSpeed = stepped(s.gameSpeed, d, 0.1f, 0.5f, 1); });
            toggle("Colour-blind-safe colours", s.colourBlindSafe);
            toggle("Touch mode", s.touchMode);
            toggle("Adverts", s.adverts);
            toggle("Frame-time overlay (F3)", s.frameStats);
            break;
        }
    }
}

// Refreshes the open screen from the current state. Each entry's text is worked out anew and
// written only if it differs, which is how a rebinding, a cancelled capture or a restored default
// reaches the buttons without a rebuild.
void SettingsScreen::update(float rawStick, float steering) {
    if (!isOpen()) return;
    for (Shown& shown : shown_) {
        std::string text = shown.text();
        if (UiButton* b = shown.button.get()) setButtonText(*b, text);
        if (TextLabel* l = shown.label.get(); l && l->text != text) l->text = text;
    }
    // The bars show only the amount, so left and right fill alike, and the number beside them
    // carries the sign. These widgets are built on the Controller tab alone, hence the null tests.
    if (ImageWidget* bar = stickBar_.get()) bar->setFillAmount(std::fabs(rawStick));
    if (ImageWidget* bar = steeringBar_.get()) bar->setFillAmount(std::fabs(steering));
    if (TextLabel* l = stickValue_.get()) l->text = fixed(rawStick, 2);
    if (TextLabel* l = steeringValue_.get()) l->text = fixed(steering, 2);
    if (TextLabel* l = noticeLabel_.get(); l && l->text != notice_) l->text = notice_;
}

// Finishes a key capture; ignored unless a key slot is waiting, so a pending pad capture is left
// alone.
void SettingsScreen::takeKey(int scancode) {
    if (!waiting_ || waiting_->pad) return;
    // These keys cannot be bound here, and pressing one leaves the capture waiting.
    if (scancode == SDL_SCANCODE_F1 || scancode == SDL_SCANCODE_F2 || scancode == SDL_SCANCODE_F3) return;
    auto action = static_cast<BindAction>(waiting_->action);
    size_t slot = waiting_->slot;
    // Ends the wait on every path below, which is why the action and slot are copied out first.
    waiting_.reset();
    notice_.clear();
    // Returns before change(), so a cancelled capture leaves the binding as it was and reports
    // nothing.
    if (scancode == SDL_SCANCODE_ESCAPE) return;
    if (scancode == SDL_SCANCODE_BACKSPACE || scancode == SDL_SCANCODE_DELETE) {
        settings_.bindings.clear(action, slot);
    } else {
        // Asked before bind(), while the key still belongs to its former action. Pressing a key
        // the same action already has gives no notice.
        if (std::optional<BindAction> had = settings_.bindings.actionFor(scancode); had && *had != action)
            notice_ = KeyBindings::keyName(scancode) + " moved here from " + std::string(bindActionInfo(*had).label);
        settings_.bindings.bind(action, slot, scancode);
    }
    change();
}

// The pad's counterpart of takeKey(), with one input per action and so no slot.
void SettingsScreen::takePad(PadInput input) {
    if (!waiting_ || !waiting_->pad) return;
    auto action = static_cast<PadAction>(waiting_->action);
    waiting_.reset();
    notice_.clear();
    // Start cancels the capture, so it can never be assigned through this screen.
    if (input.kind == PadInput::Kind::Button && input.code == SDL_CONTROLLER_BUTTON_START) return;
    // bind() itself returns the action that lost this input, so unlike the keys no lookup is
    // needed beforehand.
    if (std::optional<PadAction> lost = settings_.pad.bind(action, input))
        notice_ = PadBindings::inputName(input) + " moved here from " + std::string(padActionInfo(*lost).label) +
                  ", which now has none";
    change();
}
