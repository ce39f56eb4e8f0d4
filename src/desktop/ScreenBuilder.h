#pragma once
// Builds the desktop's own screens (controls page, settings) out of the game's UI widgets, so
// they are drawn, laid out, clicked and navigated exactly like the scenes' screens. A screen is
// a canvas over everything else, marked as a dialog (the focus stays in it), with a dimmed
// backdrop and a panel; its buttons call ScreenActions.Press(id) on the screen's root.

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class ImageWidget;
class Scene;
class SceneNode;
class TextLabel;
class UiButton;

class ScreenActions : public Component {
    OFFROAD_COMPONENT(ScreenActions)
public:
    std::function<void(int id)> onPress;
    void Press(int id) {
        if (onPress) onPress(id);
    }
};

class ScreenBuilder {
public:
    static constexpr int kSortOrder = 1000;  ///< above every scene canvas
    static constexpr Color kText{0.94f, 0.95f, 0.97f, 1};
    static constexpr Color kButtonText{0.13f, 0.17f, 0.24f, 1};

    /// The canvas `name` at the top level of `scene`, with its backdrop and a centred panel.
    ScreenBuilder(Scene& scene, const std::string& name, Vec2 panelSize);

    SceneNode& root() { return *root_; }
    SceneNode& panel() { return *panel_; }
    ScreenActions& actions() { return *actions_; }

    /// A node under `parent` centred at `at` (canvas units from the parent's centre).
    SceneNode& node(SceneNode& parent, const std::string& name, Vec2 at, Vec2 size);
    TextLabel& label(SceneNode& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float fontSize = 24);
    ImageWidget& image(SceneNode& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& picture, Color color);
    /// A button that calls Press(id); its label is the child "Label".
    UiButton& button(SceneNode& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, int id,
                     float fontSize = 24);

private:
    Scene& scene_;
    SceneNode* root_;
    SceneNode* panel_;
    ScreenActions* actions_;
};

/// The text of a button made by ScreenBuilder::button.
void setButtonText(UiButton& button, const std::string& text);
