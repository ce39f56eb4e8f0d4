#pragma once
// The settings screen (F2, the controller's Back): a game screen with tabs for the controller
// (dead zone, steering sensitivity with a live preview, response curve, pedals on the triggers
// or a stick, rumble), the controller's buttons, the keys, the display and camera, and sound. Every change
// applies at once and is saved. Rebinding: press the action, then the new key or controller
// input; one that was bound elsewhere moves here, and the screen says which action lost it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopSettings.h"
#include "desktop/DesktopWindow.h"
#include "platform/Handle.h"

class Scene;
class SceneNode;
class ScreenBuilder;
class TextLabel;
class ImageWidget;
class UiButton;

class SettingsScreen {
public:
    enum class Tab { Controller, Buttons, Keys, Display, Sound, Count };

    /// `settings` is the game's, changed in place; `sizes` the window sizes to offer.
    SettingsScreen(DesktopSettings& settings, std::function<std::vector<WindowSize>()> sizes)
        : settings_(settings), sizes_(std::move(sizes)) {}

    bool isOpen() const { return root_.get() != nullptr; }
    void open(Scene& scene, Tab tab = Tab::Controller);
    void close();
    Tab tab() const { return tab_; }

    /// Refreshes the shown values; `rawStick` and `steering` feed the preview bars.
    void update(float rawStick, float steering);
    /// True once after the settings changed (the game applies and saves them).
    bool takeChanged();

    // Rebinding: while one waits, the next key press or controller input goes here.
    bool waitingForKey() const { return waiting_ && !waiting_->pad; }
    bool waitingForPad() const { return waiting_ && waiting_->pad; }
    /// A key for the waiting binding: Escape cancels, Backspace clears, F1–F3 are the desktop's.
    void takeKey(int scancode);
    /// A controller input for the waiting binding; Start cancels.
    void takePad(PadInput input);
    /// The last conflict resolved, "" when none.
    const std::string& notice() const { return notice_; }

    /// Presses the button `id` as a click would (tests, and the screen's own buttons).
    void press(int id);

private:
    struct Waiting {
        bool pad;
        int action;
        size_t slot;
    };
    struct Shown {
        Handle<UiButton> button;
        Handle<TextLabel> label;
        std::function<std::string()> text;
    };
    int addAction(std::function<void()> action);
    void build();
    void buildTab(ScreenBuilder& b, SceneNode& area);
    void stepper(ScreenBuilder& b, SceneNode& area, float y, const std::string& name, std::function<std::string()> value,
                 std::function<void(int step)> change);
    void change() { changed_ = true; }

    DesktopSettings& settings_;
    std::function<std::vector<WindowSize>()> sizes_;
    Handle<SceneNode> root_, area_;
    Scene* scene_ = nullptr;
    Tab tab_ = Tab::Controller;
    std::vector<std::function<void()>> actions_;  ///< by button id
    std::vector<Shown> shown_;
    Handle<ImageWidget> stickBar_, steeringBar_;
    Handle<TextLabel> stickValue_, steeringValue_, noticeLabel_;
    std::optional<Waiting> waiting_;
    std::string notice_;
    bool changed_ = false;
};
