// Level selection: locks follow the unlocked levels and a locked level never starts; the
// scrolling variant and the level title component.
#include <fstream>

#include "FrontendFixture.h"
#include "frontend/ProgressKeys.h"
#include "platform/Feedback.h"

namespace {
// These two paths fit only the grid screen; the scrolling screen keeps its cards and locks under
// another parent, so its tests build their own.
std::string levelButton(int level) { return "/Canvas/Levels/Level " + std::to_string(level); }
std::string lockMarker(int level) { return "/Canvas/Locks/Lock " + std::to_string(level); }
}  // namespace

TEST_F(FrontendTest, LocksFollowTheUnlockedLevels) {
    // Rows: stored "totalLevels" (0: absent, a new installation) and the levels open.
    struct Case {
        // The row {11, 10} stores more than the ten levels there are: all ten must be open, and
        // nothing may be expected of an eleventh.
        int stored, open;
    } cases[] = {{0, 1}, {4, 4}, {11, 10}};
    for (const Case& c : cases) {
        // Each row needs empty progress: row 0 relies on an absent key, and the level started by
        // one row would break the next row's check that kCurrentLevel is not stored yet.
        newInstallation();
        if (c.stored) progress().setInt(kTotalLevels, c.stored);
        launch("LevelSelection");
        frames(1);
        for (int level = 1; level <= 10; ++level)
            EXPECT_EQ(shown(lockMarker(level)), level > c.open) << "totalLevels " << c.stored << ", level " << level;
        // With all ten levels open there is no further button to try, so the last row skips this
        // check.
        if (c.open < 10) {
            // A click that cannot land returns the reason as text, here the node covering the
            // button; a click that lands returns an empty string. With 4 levels open, Level 5 is
            // reported as covered by Lock 5.
            EXPECT_EQ(click(levelButton(c.open + 1)),
                      levelButton(c.open + 1) + " is covered by " + lockMarker(c.open + 1));
        }
        EXPECT_FALSE(progress().hasKey(kCurrentLevel)) << "a covered button starts nothing";
        // The highest open level is the edge of the rule: an unlock test that is off by one would
        // refuse Level 4 when 4 levels are open.
        ASSERT_EQ(click(levelButton(c.open)), "");
        frames(1);
        EXPECT_EQ(sceneName(), "Level" + std::to_string(c.open));
        EXPECT_EQ(stored(kCurrentLevel), c.open);
    }
}

// Each card tells the chosen vehicle's best time and the medal it earned, marks what is
// completed, and a lock says which level opens it.
TEST_F(FrontendTest, LevelCardsShowTheBestTimeCompletionAndWhatUnlocksThem) {
    // Four open levels make 1 to 3 completed, 4 open and 5 onwards locked. Completion follows this
    // number and not the times: level 2 is completed without a time for this vehicle, and level 4
    // has a time but is not completed.
    progress().setInt(kTotalLevels, 4);
    progress().setInt(kSelectedBus, 2);
    // The time is in milliseconds: 83456 is 1 min 23 s and 456 ms, shown as 01:23:456.
    progress().setInt(bestTimeKey(1, 2), 83456);
    progress().setInt(bestTimeKey(2, 1), 61000);  // another vehicle's time is not this one's
    progress().setInt(bestTimeKey(4, 2), 30000);  // inside Level 4's gold par time
    progress().setInt(bestTimeKey(5, 2), 50000);  // a locked level shows only its lock
    struct Card {
        // The expected text holds the whole label. For a medal its first line changes from "Best
        // time" to the medal's name, and for a locked level the label is empty although a time is
        // stored.
        int level;
        const char* best;
        bool completed, medal;
    } cards[] = {{1, "Best time\n01:23:456", true, false}, {2, "No best time\nyet", true, false},
                 {3, "No best time\nyet", true, false}, {4, "Gold medal\n00:30:000", false, true}, {5, "", false, false}};
    // Both selections: the grid and the scrolling one the main menu opens.
    struct Screen {
        const char *scene, *cards, *locks;
    } screens[] = {{"LevelSelection", "/Canvas/Levels/Level ", "/Canvas/Locks/Lock "},
                   {"LevelSelectionScroll", "/Canvas/Level View/Content/Level ", "/Canvas/Level View/Content/Lock "}};
    for (const Screen& screen : screens) {
        // The stored values are set once above, so the restart has to keep them for both screens
        // to be checked against the same cards.
        restart(screen.scene);
        frames(1);
        for (const Card& c : cards) {
            const std::string card = screen.cards + std::to_string(c.level), where = std::string(screen.scene) + " level " + std::to_string(c.level);
            EXPECT_EQ(text(card + "/Best"), c.best) << where;
            EXPECT_EQ(shown(card + "/Completed"), c.completed) << where;
            EXPECT_EQ(shown(card + "/Medal"), c.medal) << where;
        }
        // A lock names the level just before its own, 4 for lock 5 and 9 for lock 10, whatever the
        // number of levels now open.
        EXPECT_EQ(text(std::string(screen.locks) + "5/Unlock"), "Finish Level 4\nto unlock") << screen.scene;
        EXPECT_EQ(text(std::string(screen.locks) + "10/Unlock"), "Finish Level 9\nto unlock") << screen.scene;
    }
}

TEST_F(FrontendTest, LockedLevelNeverStartsWhateverReachesItsButton) {
    progress().setInt(kTotalLevels, 4);
    launch("LevelSelection");
    frames(1);
    // The message goes straight to the handler and bypasses the lock covering the button, so the
    // handler's own check is what gets tested.
    SceneNode* handler = UiSystem::nodeAt(scene(), "/Level Selection");
    // The index counts from 0: with four levels open, index 3 is the last open one, 4 is Level 5
    // and 9 is Level 10. The values 10 and -1 lie just outside the ten levels and must be refused
    // as well.
    for (int index : {4, 9, 10, -1}) handler->sendMessage("LevelButtonClicked", index);
    frames(1);
    EXPECT_EQ(sceneName(), "LevelSelection");
    EXPECT_FALSE(progress().hasKey(kCurrentLevel));
    // The refusal has to come before the advert request, or a locked level would still cost the
    // player an interstitial.
    EXPECT_EQ(ads.requests(AdKind::Interstitial), 0);
}

TEST_F(FrontendTest, LevelButtonClicksShowsLoadingAndAsksForAnInterstitial) {
    progress().setInt(kTotalLevels, 4);
    launch("LevelSelection");
    frames(1);
    ASSERT_EQ(click(levelButton(3)), "");
    // The screen's click and the button's own fall in one frame: one sound.
    EXPECT_GE(UiSystem::nodeAt(scene(), "/buttonclick")->getComponent<SoundEmitter>()->playCount(), 1);
    // Counted before the next frame runs, so the request belongs to the click itself and not to
    // the level that loads afterwards.
    EXPECT_EQ(ads.requests(AdKind::Interstitial), 1);
    frames(1);
    EXPECT_EQ(sceneName(), "Level3");
    EXPECT_EQ(stored(kCurrentLevel), 3);

    // The other ways out of the screen.
    struct Way {
        const char* button;
        const char* scene;
    } ways[] = {{"/Canvas/Back", "BusSelection"}, {"/Canvas/Free Drive", "BusSelectionNew"},
                {"/Canvas/Demo Drive", "TestBusSelection"}};
    // Each way out leaves the screen, so every row needs a fresh start of the level selection.
    for (const Way& w : ways) {
        restart("LevelSelection");
        frames(1);
        ASSERT_EQ(click(w.button), "") << w.button;
        frames(1);
        EXPECT_EQ(sceneName(), w.scene) << w.button;
    }
}

TEST_F(FrontendTest, ScrollingSelectionStoresTheLevelAndGoesToTheEnvironments) {
    // Level 8 is open here, so the refused click below can only come from its place outside the
    // view, not from a lock.
    progress().setInt(kTotalLevels, 8);
    launch("LevelSelectionScroll");
    frames(1);
    EXPECT_NE(click("/Canvas/Level View/Content/Level 8"), "") << "outside the view until dragged in";
    // Dragging 900 to the left pulls the later cards into view. The drag is spread over several
    // frames, so the button can be clicked only after the wait on the next line.
    ASSERT_EQ(ui.dragNode(scene(), "/Canvas/Level View", {-900, 0}), "");
    frames(UiSystem::kScriptedDragFrames + 1);
    ASSERT_EQ(click("/Canvas/Level View/Content/Level 8"), "");
    frames(1);
    // Unlike the grid, this screen does not start the level: it stores the choice and goes on
    // through the environment to the vehicle, so the stored number must already be right here.
    EXPECT_EQ(sceneName(), "Environment Selection");
    EXPECT_EQ(stored(kCurrentLevel), 8);
    frames(1);
    ASSERT_EQ(click("/Canvas/Desert"), "");
    frames(1);
    EXPECT_EQ(sceneName(), "BusSelection");

    restart("LevelSelectionScroll");
    frames(1);
    ASSERT_EQ(click("/Canvas/Back"), "");
    frames(1);
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(FrontendTest, ScrollingSelectionShowsLocksAndNeverStoresALockedLevel) {
    progress().setInt(kTotalLevels, 3);
    launch("LevelSelectionScroll");
    frames(1);
    const std::string content = "/Canvas/Level View/Content/";
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(shown(content + "Lock " + std::to_string(level)), level > 3) << "level " << level;
    // The lock must lie over the card inside the scrolling content too, or a tap would reach the
    // button beneath it.
    EXPECT_EQ(click(content + "Level 4"), content + "Level 4 is covered by " + content + "Lock 4");
    // However the handler is reached, a locked level is not stored as the choice.
    UiSystem::nodeAt(scene(), "/Level Selection")->sendMessage("LevelButtonClicked", 4);
    frames(1);
    EXPECT_EQ(sceneName(), "LevelSelectionScroll");
    EXPECT_FALSE(progress().hasKey(kCurrentLevel));
    // An open level must still be accepted after the refused one, so a refusal may not leave the
    // handler stuck.
    ASSERT_EQ(click(content + "Level 3"), "");
    frames(1);
    EXPECT_EQ(stored(kCurrentLevel), 3);
}

TEST_F(FrontendTest, LevelTitleShowsTheStoredLevelAndItsContent) {
    // A level scene that places the title component over three level contents.
    std::ofstream(assets / "scenes" / "Level2.json") << R"({"nodes": [
      {"name": "Title", "components": [{"type": "LevelSelectScript", "LevelsParent": "/Levels", "LevelText": "/Text"}]},
      {"name": "Text", "components": [{"type": "TextLabel"}]},
      {"name": "Levels", "children": [{"name": "One", "active": false}, {"name": "Two", "active": false},
        {"name": "Three", "active": true}]}]})";
    // Rows: stored "CurrentLevel" (0: absent), the title, and the contents then active.
    struct Case {
        // Level 7 has no content of its own: the title still follows the stored number, and no
        // content is switched on.
        int level;
        const char* title;
        // The third content starts active and stays so in every row: the component switches on the
        // content that matches the level and does not switch off the others.
        bool one, two, three;
    } cases[] = {{0, "Level 1", true, false, true}, {2, "Level 2", false, true, true}, {7, "Level 7", false, false, true}};
    // The loop itself never removes the stored level, so the row for an absent key has to come
    // first.
    for (const Case& c : cases) {
        quitGame();
        if (c.level) progress().setInt(kCurrentLevel, c.level);
        launch("Level2");
        frames(1);
        EXPECT_EQ(text("/Text"), c.title);
        EXPECT_EQ(shown("/Levels/One"), c.one) << c.title;
        EXPECT_EQ(shown("/Levels/Two"), c.two) << c.title;
        EXPECT_EQ(shown("/Levels/Three"), c.three) << c.title;
    }
}

TEST_F(FrontendTest, MenuToTheFirstLevelOnANewInstallation) {
    launch("MainMenu");
    frames(1);
    ASSERT_EQ(click("/Canvas/Menu Buttons/Play"), "");
    // One frame for the change of scene and one for the new screen, which the other tests wait for
    // separately before they click.
    frames(2);
    ASSERT_EQ(sceneName(), "LevelSelection");
    ASSERT_EQ(click(levelButton(1)), "");
    frames(1);
    EXPECT_EQ(sceneName(), "Level1");
    EXPECT_EQ(stored(kCurrentLevel), 1);
    // A time scale other than 1 carried over from the menus would make the level run at the wrong
    // speed, or stand still at 0.
    EXPECT_DOUBLE_EQ(runtime->clock().timeScale(), 1.0);
}
