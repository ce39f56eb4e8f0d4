#pragma once
// The UI's pointer handling: hit testing in draw order, buttons, scroll views and pointer
// events, plus the calls the headless runner and tests drive the UI with.
//
// Draw order: canvases by sort order (ties in tree order), inside a canvas depth first, a
// parent before its children and earlier siblings below later ones. A hit goes to the
// top-most ImageWidget that is enabled, takes pointer hits and contains the point; the
// event then goes to the nearest node at or above it that handles it (a button takes
// clicks, a scroll view or pointer events take drags). So a shown lock marker or a dialog's
// backdrop blocks the buttons under it, for a player's pointer and for scripts alike.
//
// Menu navigation (UiFocus.cpp): a focus moves between the buttons of the top-most open
// dialog, or of the screen while no dialog is open, so keys, a controller and scripts can
// drive every screen. At the start of each frame the input state's nav inputs move it
// (held directions repeat), accept presses the focused button, and back or Esc press the
// scope's back button; an Esc that pressed one is taken from the frame, so game code does
// not act on it as well.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/NavRepeat.h"
#include "platform/Input.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/UiCanvas.h"

class Scene;
class SceneNode;
class TextLabel;
class UiButton;
class UiPointerEvents;
class UiScrollView;

class UiSystem : public RuntimeSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  ///< px of travel before a press becomes a drag
    static constexpr int kScriptedDragFrames = 10;  ///< frames a scripted drag spreads its travel over

    /// Registers the UI components (also keeps them linked from the static library).
    UiSystem();

    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    /// Takes this frame's menu navigation from the input state.
    void frameBegin(Scene& scene) override;
    /// Moves a scripted drag on by one step; the focus follows dialogs opened this frame.
    void frameEnd(Scene& scene) override;

    // Menu navigation.
    static constexpr float kScrollMargin = 20.0f;  ///< canvas units kept between a focused button and its view's edge
    /// Moves the focus to the nearest button in that direction; false when there is none.
    bool navigate(Scene& scene, NavInput direction);
    /// Presses the focused button; empty on success, else why nothing was pressed.
    std::string accept(Scene& scene);
    /// Presses the back button of the open dialog, or of the screen; false when it has none.
    bool back(Scene& scene);
    UiButton* focused() const { return focus_.get(); }
    /// Whether the focus is drawn: the last device used was a key or a controller.
    bool highlightShown() const { return highlight_ && focus_; }
    /// The player used the mouse or touch: the highlight hides until the next navigation.
    void pointerUsed() { highlight_ = false; }
    /// The player pressed a key or a controller button: the highlight shows.
    void showHighlight() { highlight_ = true; }
    /// Re-reads which buttons can take the focus now.
    void refreshFocus(Scene& scene);

    // A player's pointer, in screen pixels with the origin at the bottom left.
    void pointerDown(Scene& scene, Vec2 screen);
    void pointerMove(Scene& scene, Vec2 screen);
    void pointerUp(Scene& scene, Vec2 screen);
    bool pointerHeld() const { return press_.down; }

    /// The node of the top-most widget that takes the pointer at `screen`, or nullptr.
    SceneNode* hitTest(Scene& scene, Vec2 screen);
    /// Every node under a visible canvas, in draw order (what the desktop draws).
    void visitInDrawOrder(Scene& scene, const std::function<void(SceneNode&)>& visit);

    // Driving the UI by node path ("/Canvas/Play"), through the same hit testing.
    /// Presses and releases the pointer at the button's centre. Empty on success, else what
    /// stood in the way ("… is covered by /Canvas/Lock3").
    std::string clickNode(Scene& scene, std::string_view path);
    /// Presses at the node's centre and moves the pointer by `offset` pixels over the next
    /// kScriptedDragFrames frames, then releases. Empty once the drag has begun.
    std::string dragNode(Scene& scene, std::string_view path, Vec2 offset);
    bool scriptedDragActive() const { return scripted_.framesLeft > 0 || scripted_.releasePending; }

    /// A node by path from the scene root (inactive nodes too), or nullptr.
    static SceneNode* nodeAt(const Scene& scene, std::string_view path);
    /// The text of the TextLabel at `path`, or nullptr.
    static const std::string* textAt(const Scene& scene, std::string_view path);

private:
    struct Press {
        bool down = false, dragging = false;
        Vec2 downAt{};
        Handle<UiButton> button;           ///< takes the click
        Handle<UiPointerEvents> events;    ///< takes down and up
        Handle<UiScrollView> scroll;       ///< takes the drag
        Handle<UiPointerEvents> dragEvents;
    };
    struct ScriptedDrag {
        int framesLeft = 0;
        bool releasePending = false;
        Vec2 from{}, offset{};
        int step = 0;
    };
    struct Focusable {
        UiButton* button;
        UiBox box;  ///< canvas units
    };
    void reset();
    void collectFocusables(Scene& scene);
    bool reachable(SceneNode& node, Vec2 canvasPoint);
    void moveFocusTo(UiButton* button);
    /// The button the focus falls to in the current scope: its primary, else the first.
    UiButton* defaultFocus() const;
    /// Fills `canvases_` with the visible canvases in draw order.
    void sortCanvases(Scene& scene);
    SceneNode* nodeCentre(Scene& scene, std::string_view path, Vec2& screen, std::string& problem);

    Press press_;
    ScriptedDrag scripted_;
    std::vector<SceneNode*> canvases_;  ///< scratch, reused
    std::vector<Focusable> focusables_;  ///< in the scope, draw order; rebuilt each refresh
    std::vector<UiButton*> backs_;       ///< back buttons in the scope, draw order
    Handle<SceneNode> scope_;            ///< the open dialog the focus is kept in; none: the screen
    bool inDialog_ = false;
    Handle<UiButton> focus_, screenFocus_;  ///< screenFocus_: where to return when the dialog closes
    bool highlight_ = true;
    std::array<NavRepeat, 4> repeat_{};  ///< up, down, left, right
};
