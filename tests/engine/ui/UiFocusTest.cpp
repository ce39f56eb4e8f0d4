// Menu navigation: the focus moves to the nearest button in each direction, held directions
// repeat, screens and dialogs open on their primary button, dialogs keep the focus, back and
// Esc press the back button, and scroll views follow the focus.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/NavRepeat.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "platform/UiRect.h"

namespace {
struct Place {
    const char* name;
    int x, y;
    const char* extra = "";  ///< more UiButton fields
};

/// A 160×80 button at (x, y) from the canvas centre that logs "hit:<name>" … by its name's index.
std::string placed(const Place& p, int index) {
    return std::string(R"({"name": ")") + p.name + R"(", "components": [{"type": "UiRect", "position": [)" +
           std::to_string(p.x) + ", " + std::to_string(p.y) + R"(], "size": [160, 80]}, {"type": "ImageWidget"},
           {"type": "UiButton", "onClick": {"target": "/Log", "component": "CallLog", "operation": "HitLevel", "argument": )" +
           std::to_string(index) + "}" + p.extra + "}]}";
}

std::string buttons(const std::vector<Place>& places, int firstIndex = 0) {
    std::string out;
    for (size_t i = 0; i < places.size(); ++i) out += (i ? "," : "") + placed(places[i], firstIndex + static_cast<int>(i));
    return out;
}

std::string focusScene(const std::string& canvasChildren, const std::string& logFields = "") {
    return R"({"nodes": [{"name": "Log", "components": [{"type": "CallLog", "label": "hit")" + logFields + R"(}]},
      {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [)" + canvasChildren + "]}]}";
}

/// A dialog (inactive unless `shown`) with a backdrop over the whole canvas.
std::string dialog(const std::vector<Place>& places, int firstIndex, bool shown = false) {
    return std::string(R"({"name": "Dialog", "dialog": true, "active": )") + (shown ? "true" : "false") +
           R"(, "components": [{"type": "UiRect", "size": [1280, 720]}, {"type": "ImageWidget"}], "children": [)" +
           buttons(places, firstIndex) + "]}";
}
}  // namespace

class UiFocusTest : public UiTest {
protected:
    std::string focusName() {
        UiButton* b = ui.focused();
        return b ? b->node().name() : "none";
    }
};

TEST_F(UiFocusTest, FocusMovesToTheNearestButtonInThatDirection) {
    const std::vector<Place> keypad = {{"C", 0, 0, R"(, "primary": true)"}, {"N", 0, 200}, {"S", 0, -200},
                                       {"W", -300, 0}, {"E", 300, 0}, {"NE", 300, 200}, {"SW", -300, -200}};
    struct Case {
        std::vector<Place> layout;  ///< the first is the start, marked primary
        NavInput direction;
        const char* expected;
        const char* why;
    } cases[] = {
        {keypad, NavInput::Up, "N", "straight up"},
        {keypad, NavInput::Down, "S", "straight down"},
        {keypad, NavInput::Left, "W", "straight left"},
        {keypad, NavInput::Right, "E", "straight right, not the nearer-looking corner"},
        {{{"A", 0, 0, R"(, "primary": true)"}, {"Far", 500, 0}, {"Diagonal", 220, 150}}, NavInput::Right, "Far",
         "a button in line wins over a nearer one off the line"},
        {{{"A", 0, 0, R"(, "primary": true)"}, {"High", 220, 150}, {"Low", 260, -320}}, NavInput::Right, "High",
         "with none in line, the nearest counting the sideways gap"},
        {{{"A", 0, 0, R"(, "primary": true)"}, {"Wide", 100, -200}}, NavInput::Down, "Wide",
         "an overlapping span counts as in line"},
        {{{"A", 300, 0, R"(, "primary": true)"}, {"B", 0, 0}}, NavInput::Right, "A", "nothing that way: the focus stays"},
        {{{"A", 0, 0, R"(, "primary": true)"}, {"Off", 0, 200, R"(, "focusable": false)"}, {"Idle", 0, -200, R"(, "interactable": false)"}},
         NavInput::Up, "A", "buttons that navigation skips"},
    };
    for (const Case& c : cases) {
        Scene& s = load(focusScene(buttons(c.layout)));
        frames(1);
        ASSERT_EQ(focusName(), c.layout.front().name) << c.why;
        ui.navigate(s, c.direction);
        EXPECT_EQ(focusName(), c.expected) << c.why;
    }
}

TEST_F(UiFocusTest, AHeldDirectionRepeatsAfterTheFirstDelayThenAtTheInterval) {
    // Rows: how long a direction is held (s, in 1/60 s frames) and how many moves that makes.
    struct Case {
        float held;
        int moves;
    } cases[] = {
        {0.02f, 1},   // the press moves at once
        {0.38f, 1},   // no repeat before 0.4 s
        {0.42f, 2},   // the first repeat at 0.4 s
        {0.50f, 2},
        {0.54f, 3},   // then every 0.12 s
        {0.78f, 5},   // 0.4, 0.52, 0.64, 0.76
    };
    for (const Case& c : cases) {
        NavRepeat r;
        int moves = r.update(true, true, 0);
        for (float t = 0; t + 1e-4f < c.held; t += 1.0f / 60) moves += r.update(false, true, 1.0f / 60);
        EXPECT_EQ(moves, c.moves) << "held " << c.held << " s";
        EXPECT_EQ(r.update(false, false, 1.0f / 60), 0) << "released";
    }
    // Through the input state, as the desktop feeds it: a row of eight buttons.
    std::vector<Place> row;
    const char* names[] = {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"};
    for (int i = 0; i < 8; ++i) row.push_back({names[i], -525 + 150 * i, 0, i == 0 ? R"(, "primary": true)" : ""});
    load(focusScene(buttons(row)));
    frames(1);
    runtime->input().setNav(NavInput::Right, true);
    frames(36);  // 0.6 s: the press, then repeats at 0.4 and 0.52 s
    runtime->input().setNav(NavInput::Right, false);
    frames(30);
    EXPECT_EQ(focusName(), "B3");
}

TEST_F(UiFocusTest, ScreensAndDialogsOpenOnTheirPrimaryAndDialogsKeepTheFocus) {
    Scene& s = load(focusScene(buttons({{"Settings", 0, 200}, {"Play", 0, 0, R"(, "primary": true)"}, {"Quit", 0, -200}}) + "," +
                          dialog({{"Yes", -150, 0}, {"No", 150, 0, R"(, "primary": true, "back": true)"}}, 3)));
    frames(1);
    EXPECT_EQ(focusName(), "Play");
    ui.navigate(s, NavInput::Down);
    EXPECT_EQ(focusName(), "Quit");
    UiSystem::nodeAt(s, "/Canvas/Dialog")->setActive(true);
    frames(1);
    EXPECT_EQ(focusName(), "No") << "a dialog opens on its primary";
    for (NavInput d : {NavInput::Up, NavInput::Down, NavInput::Left}) ui.navigate(s, d);
    EXPECT_EQ(focusName(), "Yes") << "only the dialog's buttons take the focus";
    EXPECT_EQ(ui.accept(s), "");
    EXPECT_EQ(calls(), std::vector<std::string>{"hit:3"});
    UiSystem::nodeAt(s, "/Canvas/Dialog")->setActive(false);
    frames(1);
    EXPECT_EQ(focusName(), "Quit") << "closing the dialog returns the focus where it was";

    // Several primaries (every level of a level selection): the last one a player could
    // press, so a lock over the higher levels leaves the highest unlocked one.
    Scene& levels = load(focusScene(buttons({{"Level 1", -300, 0, R"(, "primary": true)"}, {"Level 2", 0, 0, R"(, "primary": true)"},
                                        {"Level 3", 300, 0, R"(, "primary": true)"}}) +
                               R"(, {"name": "Lock", "components": [{"type": "UiRect", "position": [300, 0], "size": [160, 80]}, {"type": "ImageWidget"}]})"));
    frames(1);
    EXPECT_EQ(focusName(), "Level 2");
    ui.navigate(levels, NavInput::Right);
    EXPECT_EQ(focusName(), "Level 2") << "a covered button takes no focus";
}

TEST_F(UiFocusTest, BackAndEscPressTheBackButtonOfTheOpenScope) {
    const std::string screen = buttons({{"Pause", 500, 300, R"(, "back": true, "focusable": false)"}, {"Other", 0, 0}});
    // Esc on a screen with a back button presses it, and game code does not see that Esc.
    load(focusScene(screen, R"(, "watchEscape": true)"));
    frames(1);
    runtime->input().setKey(Key::Escape, true);
    frames(1);
    runtime->input().setKey(Key::Escape, false);
    EXPECT_EQ(calls(), std::vector<std::string>{"hit:0"});
    EXPECT_EQ(focusName(), "Other") << "a back button need not take the focus";

    // In a dialog, its own back button, not the screen's.
    Scene& s = load(focusScene(screen + "," + dialog({{"Resume", 0, 0, R"(, "primary": true, "back": true)"}}, 2, true)));
    frames(1);
    EXPECT_TRUE(ui.back(s));
    EXPECT_EQ(calls(), (std::vector<std::string>{"hit:0", "hit:2"}));

    // No back button: Esc keeps the screen's own meaning. An Esc that opens a dialog there
    // does not also close it in the same frame; the next Esc does.
    calls().clear();
    load(focusScene(buttons({{"Play", 0, 0}}) + "," + dialog({{"No", 0, 0, R"(, "back": true)"}}, 1),
               R"(, "watchEscape": true, "escapeShows": "/Canvas/Dialog")"));
    frames(1);
    for (int press = 0; press < 2; ++press) {
        runtime->input().setKey(Key::Escape, true);
        frames(1);
        runtime->input().setKey(Key::Escape, false);
        frames(1);
    }
    EXPECT_EQ(calls(), (std::vector<std::string>{"esc", "hit:1"}));
}

TEST_F(UiFocusTest, TheFocusScrollsItsViewAndHidesWhileThePointerIsUsed) {
    // A 400-unit view holding a strip of four buttons 200 units apart; the last two lie outside.
    Scene& s = load(focusScene(R"({"name": "View", "components": [{"type": "UiRect", "size": [400, 200]}, {"type": "ImageWidget"},
        {"type": "UiScrollView", "content": "Strip"}], "children": [{"name": "Strip", "components": [
        {"type": "UiRect", "size": [1000, 200]}], "children": [)" +
                          buttons({{"S0", -100, 0, R"(, "primary": true)"}, {"S1", 100, 0}, {"S2", 300, 0}, {"S3", 500, 0}}) + "]}]}"));
    frames(1);
    for (int i = 0; i < 3; ++i) ui.navigate(s, NavInput::Right);
    EXPECT_EQ(focusName(), "S3") << "buttons scrolled out of view still take the focus";
    EXPECT_TRUE(ui.highlightShown());
    EXPECT_EQ(ui.clickNode(s, "/Canvas/View/Strip/S3"), "") << "the view scrolled to show the focused button";
    UiBox view = uiLayoutBox(*UiSystem::nodeAt(s, "/Canvas/View")), shown = uiLayoutBox(*UiSystem::nodeAt(s, "/Canvas/View/Strip/S3"));
    EXPECT_LE(shown.max.x, view.max.x - UiSystem::kScrollMargin + 0.01f);
    EXPECT_FALSE(ui.highlightShown()) << "the pointer (the click above) was used last";
    ui.navigate(s, NavInput::Left);
    EXPECT_TRUE(ui.highlightShown());
}
