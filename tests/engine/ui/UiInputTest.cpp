// Pointer input through hit testing: the top-most widget takes the pointer, buttons click,
// scroll views drag, pointer events reach their listeners, and scripts meet the same rules.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/Feedback.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "platform/UiPointerEvents.h"
#include "platform/UiRect.h"
#include "platform/UiScrollView.h"
#include "platform/Widgets.h"

namespace {
// Drives the UI system with small JSON scenes and checks where the pointer's input ends up. The
// string helpers build nodes, canvasScene wraps them together with a "/Log" node that records the
// operations run on it, and load turns the text into a scene. Tests then act through raw pointer
// calls, pressed before they are moved or released, or through clickNode and dragNode, which
// return an empty string or the reason for a refusal. Results are read from calls(), strip
// positions, a play count or a listener's record. Node positions count from the canvas centre,
// which the pointer meets at (640, 360).
std::string button(const std::string& name, int x, const std::string& extra = "") {
    // `extra` lands inside the UiButton object, after onClick, so it must begin with a comma. With
    // x = -300 the centre is at pointer x 340 and the 200-wide button spans 240 to 440.
    return R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", "position": [)" + std::to_string(x) +
           R"(, 0], "size": [200, 100]}, {"type": "ImageWidget"}, {"type": "UiButton", "onClick":
             {"target": "/Log", "component": "CallLog", "operation": "Hit"})" + extra + "}]}";
}

/// A scene whose buttons all call Hit on "/Log" (label "hit").
std::string canvasScene(const std::string& canvasChildren, const std::string& more = "") {
    // `canvasChildren` is a comma-separated list in which later nodes lie over earlier ones.
    // `more` is pasted after the Canvas node closes and adds root nodes, so it must begin with a
    // comma.
    return R"({"nodes": [{"name": "Log", "components": [{"type": "CallLog", "label": "hit"}]},
      {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [)" + canvasChildren + "]}" + more + "]}";
}

// Large enough to hide a whole button at x = 0: 400 units against 200 by 100. `imageFields`
// extends the ImageWidget object and must begin with a comma; `active` false switches off the
// node, not just its image.
std::string cover(const std::string& imageFields, bool active = true) {
    return std::string(R"({"name": "Cover", )") + (active ? "" : R"("active": false, )") +
           R"("components": [{"type": "UiRect", "size": [400, 400]}, {"type": "ImageWidget")" + imageFields + "}]}";
}
}  // namespace

TEST_F(UiTest, TopMostWidgetTakesTheClick) {
    // Rows: what lies over the button, and whether the button can still be clicked.
    struct Case {
        // Node JSON placed after the button among the canvas children, which puts it on top.
        std::string over;
        bool clickable;
        const char* why;
    } cases[] = {
        {cover(""), false, "an image over the button blocks it"},
        {cover(R"(, "raycastTarget": false)"), true, "a picture that takes no hits lets the pointer through"},
        {cover(R"(, "enabled": false)"), true, "a disabled image (the loading overlay before it shows) blocks nothing"},
        {cover("", false), true, "an inactive node blocks nothing"},
    };
    for (const Case& c : cases) {
        Scene& s = load(canvasScene(button("Button", 0) + "," + c.over));
        // Emptied for each row, so a hit recorded in one row cannot satisfy the next.
        calls().clear();
        // The click goes through hit testing at the button's centre, where the cover also lies, so
        // the result names whatever got there first.
        std::string result = ui.clickNode(s, "/Canvas/Button");
        if (c.clickable) {
            EXPECT_EQ(result, "") << c.why;
            EXPECT_EQ(calls(), std::vector<std::string>{"hit"}) << c.why;
        } else {
            EXPECT_EQ(result, "/Canvas/Button is covered by /Canvas/Cover") << c.why;
            EXPECT_TRUE(calls().empty()) << c.why;
            // A player's pointer is blocked the same way.
            ui.pointerDown(s, {640, 360});
            // The release completes the gesture; without it an empty record would prove nothing,
            // since a button runs on release.
            ui.pointerUp(s, {640, 360});
            EXPECT_TRUE(calls().empty()) << c.why;
        }
    }
}

// The overlay comes first in the scene file, so by file order alone it would lie underneath. Its
// sortOrder of 5 has to outweigh that for hits and for drawing.
TEST_F(UiTest, HigherCanvasSortOrderDrawsAndHitsOnTop) {
    Scene& s = load(R"({"nodes": [{"name": "Log", "components": [{"type": "CallLog"}]},
      {"name": "Overlay", "components": [{"type": "UiCanvas", "sortOrder": 5}], "children": [)" + cover("") + R"(]},
      {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [)" + button("Button", 0) + "]}]}");
    EXPECT_EQ(ui.clickNode(s, "/Canvas/Button"), "/Canvas/Button is covered by /Overlay/Cover");
    std::vector<std::string> order;
    // Visits back to front, parents before children, so the last name is the top-most widget and
    // must agree with the one that blocked the click.
    ui.visitInDrawOrder(s, [&](SceneNode& n) { order.push_back(n.name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "Button", "Overlay", "Cover"}));
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    // The buttons are 300 apart and 200 wide, leaving gaps of 100: Left is centred at pointer x
    // 340, Idle at 640 and Right at 940.
    Scene& s = load(canvasScene(button("Left", -300) + "," + button("Right", 300) + "," +
                                    button("Idle", 0, R"(, "interactable": false)"),
                                R"(, {"name": "buttonclick", "components": [{"type": "SoundEmitter", "clip": "click"}]})"));
    // The reference belongs to this scene and is good only while the scene stays loaded. Its count
    // is not reset between the steps below, so each check covers all presses so far.
    const SoundEmitter& clickSound = *s.find("buttonclick")->getComponent<SoundEmitter>();
    ui.pointerDown(s, {340, 360});  // on Left
    ui.pointerUp(s, {940, 360});    // released on Right
    EXPECT_TRUE(calls().empty()) << "released over another button";
    ui.pointerDown(s, {340, 360});
    ui.pointerMove(s, {400, 380});  // moved, but nothing here takes a drag
    ui.pointerUp(s, {400, 380});
    // (400, 380) is 60 right and 20 down from the centre of Left, still inside its half extents of
    // 100 and 50.
    EXPECT_EQ(calls().size(), 1u) << "a press that wanders within its button still clicks";
    EXPECT_EQ(clickSound.playCount(), 1) << "only the press that ran is heard";
    calls().clear();
    EXPECT_EQ(ui.clickNode(s, "/Canvas/Idle"), "/Canvas/Idle is not interactable");
    // The same refusal has to hold for the raw pointer, which does not pass through clickNode's
    // checks by path.
    ui.pointerDown(s, {640, 360});
    ui.pointerUp(s, {640, 360});
    EXPECT_TRUE(calls().empty()) << "a button that is not interactable does nothing";
    EXPECT_EQ(clickSound.playCount(), 1) << "and makes no click";
}

TEST_F(UiTest, ClickByPathExplainsWhatStoodInTheWay) {
    // Each node fails for one reason of its own: Off is inactive, Picture has an image but no
    // button, and Away has a complete button whose centre would be at pointer x 2640.
    Scene& s = load(canvasScene(button("Button", 0) + R"(, {"name": "Off", "active": false, "components": [
        {"type": "UiRect"}, {"type": "ImageWidget"}, {"type": "UiButton"}]},
      {"name": "Picture", "components": [{"type": "UiRect", "position": [500, 0]}, {"type": "ImageWidget"}]},
      {"name": "Away", "components": [{"type": "UiRect", "position": [2000, 0]}, {"type": "ImageWidget"},
        {"type": "UiButton", "onClick": {"target": "/Log", "component": "CallLog", "operation": "Hit"}}]})"));
    EXPECT_EQ(ui.clickNode(s, "/Canvas/Nothing"), "no node at /Canvas/Nothing");
    EXPECT_EQ(ui.clickNode(s, "/Canvas/Off"), "/Canvas/Off is not active");
    EXPECT_EQ(ui.clickNode(s, "/Canvas/Picture"), "/Canvas/Picture has no enabled button");
    // Away passes the checks on the node itself and fails only at hit testing, so the message
    // speaks of the place rather than of a covering widget.
    EXPECT_EQ(ui.clickNode(s, "/Canvas/Away"), "nothing takes the pointer at the centre of /Canvas/Away (off screen or clipped)");
    EXPECT_TRUE(calls().empty());
}

TEST_F(UiTest, ButtonArgumentsReachTheOperation) {
    // The three arguments differ in kind: an integer for HitLevel, an integer for HitScale, which
    // logs it as a decimal number, and a boolean that HitLevel cannot take.
    Scene& s = load(canvasScene(R"({"name": "Level", "components": [{"type": "UiRect"}, {"type": "ImageWidget"},
        {"type": "UiButton", "onClick": {"target": "/Log", "component": "CallLog", "operation": "HitLevel", "argument": 3}}]},
      {"name": "Scale", "components": [{"type": "UiRect", "position": [300, 0]}, {"type": "ImageWidget"},
        {"type": "UiButton", "onClick": {"target": "/Log", "component": "CallLog", "operation": "HitScale", "argument": 2}}]},
      {"name": "Wrong", "components": [{"type": "UiRect", "position": [-300, 0]}, {"type": "ImageWidget"},
        {"type": "UiButton", "onClick": {"target": "/Log", "component": "CallLog", "operation": "HitLevel", "argument": true}}]})"));
    EXPECT_EQ(ui.clickNode(s, "/Canvas/Level"), "");
    EXPECT_EQ(ui.clickNode(s, "/Canvas/Scale"), "");
    EXPECT_EQ(ui.clickNode(s, "/Canvas/Wrong"), "");  // the click lands; the binding cannot run
    // Two entries for three clicks: the binding with the boolean argument ran nothing and left no
    // trace in the record.
    EXPECT_EQ(calls(), (std::vector<std::string>{"hit:3", "hit:2.000000"}));
    auto* wrong = UiSystem::nodeAt(s, "/Canvas/Wrong")->getComponent<UiButton>();
    // check() judges the binding's present fields, so the edits below change its answer. The
    // argument stays `true` throughout, which shows that a missing component or operation is
    // reported ahead of an unsuitable argument.
    EXPECT_EQ(wrong->onClick.check(), "'CallLog.HitLevel' cannot take that argument");
    wrong->onClick.component = "Missing";
    EXPECT_EQ(wrong->onClick.check(), "no component 'Missing' on '/Log'");
    wrong->onClick.component = "CallLog";
    wrong->onClick.operation = "Nope";
    EXPECT_EQ(wrong->onClick.check(), "'CallLog' has no operation 'Nope'");
}

TEST_F(UiTest, ButtonArgumentOfAnotherKindIsRefusedAtLoad) {
    // A string is not among the accepted argument kinds, so the scene itself is refused. A boolean
    // is an accepted kind and loads, failing only when matched against its operation.
    std::string error = loadError(canvasScene(R"({"name": "B", "components": [{"type": "UiButton", "onClick":
        {"target": "/Log", "component": "CallLog", "operation": "HitLevel", "argument": "two"}}]})"));
    EXPECT_NE(error.find("/onClick/argument: expected null, an integer, a number or true/false"), std::string::npos) << error;
}

namespace {
// A strip of three buttons in a 400-unit-wide view at the canvas centre; the third lies
// outside the view.
std::string scrollScene() {
    // The view spans pointer x 440 to 840, and Out, centred at 1040, starts at 940. The drag
    // handlers log "hit:1" and "hit:2" while the buttons log a plain "hit", so the record tells a
    // drag from a click.
    return canvasScene(R"({"name": "View", "components": [{"type": "UiRect", "size": [400, 200]}, {"type": "ImageWidget"},
        {"type": "UiScrollView", "content": "Strip",
         "onBeginDrag": {"target": "/Log", "component": "CallLog", "operation": "HitLevel", "argument": 1},
         "onEndDrag": {"target": "/Log", "component": "CallLog", "operation": "HitLevel", "argument": 2}}],
      "children": [{"name": "Strip", "components": [{"type": "UiRect", "size": [1000, 200]}], "children": [)" +
                 button("In", 0) + "," + button("Out", 400) + "]}]}");
}
// The strip's horizontal layout position: 0 at rest, negative once dragged left.
float stripX(Scene& s) { return UiSystem::nodeAt(s, "/Canvas/View/Strip")->getComponent<UiRect>()->layoutX(); }
}  // namespace

TEST_F(UiTest, ScrollViewDragsItsContentAndClipsHits) {
    Scene& s = load(scrollScene());
    EXPECT_EQ(ui.clickNode(s, "/Canvas/View/Strip/Out"),
              "nothing takes the pointer at the centre of /Canvas/View/Strip/Out (off screen or clipped)");
    // A drag that starts on a button moves the strip and clicks nothing.
    ui.pointerDown(s, {640, 360});
    // Five pixels of travel from the press point.
    ui.pointerMove(s, {645, 360});  // within the drag threshold: not yet a drag
    EXPECT_FLOAT_EQ(stripX(s), 0);
    ui.pointerMove(s, {540, 370});
    // Movement counts from the press at 640, not from where the threshold was crossed: 540 - 640 =
    // -100.
    EXPECT_FLOAT_EQ(stripX(s), -100);
    ui.pointerUp(s, {340, 370});
    // No move was sent to 340, so the release itself must carry the strip the last 200 units. Out
    // is now centred at 1040 - 300 = 740 and lies wholly inside the view.
    EXPECT_FLOAT_EQ(stripX(s), -300);
    EXPECT_EQ(calls(), (std::vector<std::string>{"hit:1", "hit:2"}));
    // Dragged into view, the other button takes clicks.
    EXPECT_EQ(ui.clickNode(s, "/Canvas/View/Strip/Out"), "");
}

TEST_F(UiTest, ScriptedDragSpreadsOverFramesThenReleases) {
    Scene& s = load(scrollScene());
    // The call presses and makes the first of kScriptedDragFrames equal steps before it returns;
    // later frames make the others.
    ASSERT_EQ(ui.dragNode(s, "/Canvas/View", {-300, 0}), "");
    EXPECT_FLOAT_EQ(stripX(s), -300.0f / UiSystem::kScriptedDragFrames);
    EXPECT_EQ(calls(), std::vector<std::string>{"hit:1"});
    EXPECT_NE(ui.clickNode(s, "/Canvas/View/Strip/In"), "") << "the pointer is busy while the drag runs";
    // One step was made by the call, so this many frames complete the travel. The release takes a
    // frame of its own, which is why the pointer is still held afterwards.
    frames(UiSystem::kScriptedDragFrames - 1);
    EXPECT_FLOAT_EQ(stripX(s), -300);
    EXPECT_TRUE(ui.pointerHeld());
    frames(1);
    EXPECT_FALSE(ui.pointerHeld());
    EXPECT_EQ(calls(), (std::vector<std::string>{"hit:1", "hit:2"}));
    EXPECT_EQ(ui.dragNode(s, "/Canvas/View", {4, 0}), "a drag needs at least 10 px of travel");
}

TEST_F(UiTest, PointerEventsReachLiveListenersOnly) {
    Scene& s = load(canvasScene(R"({"name": "Wheel", "components": [{"type": "UiRect", "size": [300, 300]}, {"type": "ImageWidget"}]})",
                          R"(, {"name": "Owner", "components": [{"type": "CallLog"}]})"));
    SceneNode* wheel = UiSystem::nodeAt(s, "/Canvas/Wheel");
    auto& events = wheel->addComponent<UiPointerEvents>();
    // The CallLog serves only as the component whose lifetime bounds the listeners; it sits
    // outside the wheel so that it can be destroyed alone.
    auto* owner = UiSystem::nodeAt(s, "/Owner")->getComponent<CallLog>();
    std::vector<std::string> seen;
    auto record = [&](const char* what) {
        // Captures `seen` by reference, so the vector must outlive the listeners' calls. The x
        // coordinate is enough because the pointer stays at y 360.
        return [&seen, what](Vec2 p) { seen.push_back(std::string(what) + " " + std::to_string(int(p.x))); };
    };
    events.addListener(*owner, UiPointerEvent::Down, record("down"));
    events.addListener(*owner, UiPointerEvent::Drag, record("drag"));
    events.addListener(*owner, UiPointerEvent::Up, record("up"));
    ui.pointerDown(s, {640, 360});
    ui.pointerMove(s, {645, 360});
    ui.pointerMove(s, {700, 360});
    ui.pointerUp(s, {720, 360});
    // The 5 px move to 645 is below the drag threshold and goes unreported. The release at 720
    // delivers its movement as a drag first, then the up.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 640", "drag 700", "drag 720", "up 720"}));
    seen.clear();
    UiSystem::nodeAt(s, "/Owner")->destroy();
    // A frame passes before the next press, so the test asks for silence from the following frame
    // on, not within the call to destroy().
    frames(1);
    ui.pointerDown(s, {640, 360});
    ui.pointerUp(s, {640, 360});
    EXPECT_TRUE(seen.empty()) << "a listener dies with its owner";
}
