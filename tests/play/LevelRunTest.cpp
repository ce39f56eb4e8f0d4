// One level run on the test level, on real physics and the real store: the objective dialog,
// the checkpoint chain and the arrow, the finish and its reward, hurdles, fail volumes, pause,
// restart and next.
#include "GameFixture.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/LogSink.h"
#include "platform/PhysicsQueries.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"

#include "frontend/ProgressKeys.h"
#include "platform/Feedback.h"
#include "platform/GameClock.h"
#include "platform/Widgets.h"
#include "camera/CameraDefault.h"
#include "play/GameFailScript.h"
#include "play/GameplayScript.h"
#include "play/SmoothLookAt.h"
#include "vehicle/CarController.h"

namespace {

// Plays single runs of a level by scripted input and checks the scene, the store and the clock
// afterwards. startLevel writes progress, loads the scene and runs two frames; pressOk dismisses
// the objective dialog, and a test then moves the vehicle with driveInto and driveAway, calls a
// script directly or clicks buttons. Results of the finish and of a wreck come 4 s of game time
// later, so waits are sized around that. Run state such as GameplayScript::checkPointCount is
// static and outlives a scene, so a level has to reset it.
class LevelRun : public GameTest {
protected:
    // The assets are copied on the first call and reused by later starts in the same test.
    // `prepare` runs before the scene loads, so the level's scripts already find the written
    // progress when they start.
    Scene& startLevel(const std::function<void(SettingsStore&)>& prepare = {}) {
        if (assets_.empty()) assets_ = copyAssets();
        Scene& s = start("Level1", assets_, prepare);
        frames(2);
        return s;
    }
    // Looked up afresh on each call, because a restart or another start replaces the scene and
    // would leave a kept reference dangling.
    CarController& car() {
        auto* c = scene().findFirstActive<CarController>();
        if (!c) throw std::runtime_error("no active vehicle");
        return *c;
    }
    /// Puts the vehicle into the volume of the node at `path` and lets physics notice.
    void driveInto(const std::string& path) {
        teleport(car().node(), node(path).position());
        frames(3);
    }
    // Lifts the vehicle 30 m above the roster so that it leaves the volume or contact it was in.
    // Without this a second driveInto to the same place would not count as a new entry.
    void driveAway() {
        teleport(car().node(), node("/Roster").position() + Vec3{0, 30, 0});
        frames(3);
    }
    // The extra frame lets the scripts act on the click before a test looks at the result.
    void pressOk() {
        click("/Canvas/Objective Dialog/OK");
        frames(1);
    }
    std::string timer() { return component<TextLabel>("/Canvas/HUD/Timer").text; }
    int cash() { return store().getInt(kUserCash, kUserCashDefault); }
    double gameTime() { return runtime().clock().time(); }
    // Counts by each child's own active flag, whatever the state of its parents. Passed
    // checkpoints have left the parent and so drop out of the count.
    int activeCheckpoints() {
        int n = 0;
        SceneNode& parent = node("/LightParent");
        for (size_t i = 0; i < parent.childCount(); ++i) n += parent.child(i)->activeSelf() ? 1 : 0;
        return n;
    }
    SceneNode* arrowTarget() { return component<SmoothLookAt>("/Main Camera/PointerArrowParent").target.get(); }

    // Empty until a test first needs the copy; each test has its own fixture object and so its own
    // copy.
    std::filesystem::path assets_;
};

TEST_F(LevelRun, StartsFreshAndHoldsTheTimerUntilTheObjectiveIsConfirmed) {
    // Left over from an earlier run: the level resets it before the arrow reads it.
    startLevel([](SettingsStore& s) { s.setInt(kCheckPointCount, 3); });
    // The fallback of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(store().getInt(kCheckPointCount, -1), 0);
    EXPECT_EQ(GameplayScript::checkPointCount, 0);
    EXPECT_FALSE(GameplayScript::isGameStarted);
    EXPECT_EQ(activeCheckpoints(), 1);
    EXPECT_TRUE(node("/LightParent/Checkpoint 1").activeSelf());
    EXPECT_EQ(arrowTarget(), &node("/LightParent/Checkpoint 1"));
    EXPECT_TRUE(shown("/Canvas/Objective Dialog"));
    EXPECT_FALSE(shown("/Canvas/Controls"));

    seconds(3);
    EXPECT_EQ(timer(), "00:00:000");  // the scene's text until OK
    pressOk();
    EXPECT_TRUE(GameplayScript::isGameStarted);
    EXPECT_FALSE(shown("/Canvas/Objective Dialog"));
    EXPECT_FALSE(shown("/Canvas/Controls")) << "a desktop build drives by keys";
    double started = gameTime();
    seconds(2);
    auto& level = component<GameplayScript>("/Gameplay Handler");
    // The tolerance of 0.05 s is three frames of 1/60 s.
    EXPECT_NEAR(level.currentTime, gameTime() - started, 0.05);
    EXPECT_EQ(timer().substr(0, 5), "00:02");
}

// While the objective dialog is up the vehicle stands on its brakes at its start, and the dial
// reads 0; once OK is pressed it drives.
TEST_F(LevelRun, TheVehicleStandsAtItsStartUntilTheObjectiveIsConfirmed) {
    startLevel();
    seconds(1);  // settled onto its wheels
    // Copied by value: a reference would move along with the vehicle and make both distances below
    // meaningless.
    const Vec3 settled = car().node().position();
    seconds(5);
    EXPECT_LT(distance(car().node().position(), settled), 0.05f);
    EXPECT_EQ(component<TextLabel>("/Canvas/HUD/Dashboard/Dial/Speed").text, "0");
    pressOk();
    runtime().input().setAxis(Axis::Vertical, 1);
    seconds(2);
    EXPECT_GT(distance(car().node().position(), settled), 2.0f);
}

TEST_F(LevelRun, CheckpointsPassInOrderWithOneActiveAndTheArrowOnTheNext) {
    startLevel();
    pressOk();
    // An inactive checkpoint takes no part in physics: entering it early passes nothing.
    driveInto("/LightParent/Checkpoint 3");
    EXPECT_EQ(activeCheckpoints(), 1);
    EXPECT_TRUE(node("/LightParent/Checkpoint 1").activeSelf());

    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        // A Handle rather than a raw pointer, since passing the checkpoint destroys its node: the
        // handle then tests false, where a pointer would dangle.
        Handle<SceneNode> passed(&node("/LightParent/Checkpoint " + std::to_string(i)));
        driveInto(passed->path());
        EXPECT_FALSE(passed) << "a passed checkpoint removes itself";
        // The stored value is 1 after each of the five passes, not a running total, while the
        // static count is back at 0.
        EXPECT_EQ(store().getInt(kCheckPointCount, -1), 1);
        EXPECT_EQ(GameplayScript::checkPointCount, 0);
        if (i < 5) {
            SceneNode& next = node("/LightParent/Checkpoint " + std::to_string(i + 1));
            EXPECT_EQ(activeCheckpoints(), 1);
            EXPECT_TRUE(next.activeSelf());
            // The passed checkpoint has left the parent, so the next one moves up to index 0.
            EXPECT_EQ(node("/LightParent").child(0), &next);
            EXPECT_EQ(arrowTarget(), &next);
        }
        driveAway();
    }
    EXPECT_EQ(node("/LightParent").childCount(), 0u);
    EXPECT_TRUE(component<GameplayScript>("/Gameplay Handler").isFinalPointActivated);
}

TEST_F(LevelRun, FinishCompletesFourSecondsLaterAndPaysOnce) {
    startLevel([](SettingsStore& s) { s.setInt(kUserCash, 250); });
    pressOk();
    auto& completeSound = component<SoundEmitter>("/LevelCompleteSound");
    driveInto("/Finish");
    ASSERT_TRUE(car().isgameover);
    // Read after driveInto's three frames, up to 0.05 s after the entry, which the 0.1 s tolerance
    // on the 4 s wait allows for.
    double started = gameTime();
    EXPECT_FALSE(shown("/Canvas/Controls"));
    EXPECT_FALSE(component<CameraDefault>("/Main Camera").smoothFollowSettings.followVelocity);
    // Leaving and entering again during the wait starts a second sequence; the run still ends once.
    driveAway();
    driveInto("/Finish");
    ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Complete Dialog"); }, 10));
    EXPECT_NEAR(gameTime() - started, 4.0, 0.1);
    // The second entry came about six frames after the first, so its own 4 s run out within these
    // 5 s. Cash of 250 + 1000 = 1250 and a single sound show that it paid nothing more.
    seconds(5);
    EXPECT_EQ(cash(), 1250);
    EXPECT_EQ(completeSound.playCount(), 1);
    EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
    // With the dialog up the finish is closed.
    driveAway();
    driveInto("/Finish");
    seconds(5);
    EXPECT_EQ(cash(), 1250);
}

TEST_F(LevelRun, AWreckDuringTheFinishSequenceDoesNotUndoTheFinish) {
    startLevel([](SettingsStore& s) { s.setInt(kUserCash, 0); });
    pressOk();
    driveInto("/Finish");
    seconds(1);
    // Setting the fill directly stands for the knocks, so the wreck falls at a known moment: 1 s
    // into the finish's 4 s wait. Its own result would be due about 1 s after the complete dialog.
    component<ImageWidget>("/Canvas/HUD/Damage").setFillAmount(0);  // the last hurdle, just after the line
    frames(1);
    EXPECT_FALSE(car().ishealthbar) << "the fail sequence starts as well";
    ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Complete Dialog"); }, 5));
    seconds(6);  // past the fail sequence's own 4 s
    EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
    EXPECT_EQ(cash(), 1000);
    EXPECT_EQ(component<SoundEmitter>("/LevelFailSound").playCount(), 0);
}

TEST_F(LevelRun, AFailVolumeAfterTheFinishLineIsIgnored) {
    startLevel([](SettingsStore& s) { s.setInt(kUserCash, 0); });
    pressOk();
    driveInto("/Finish");
    seconds(1);
    driveInto("/Fall Zone");  // over the edge just past the line
    // Checked straight after the entry, because a fail volume shows its dialog at once during a
    // run still under way.
    EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
    ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Complete Dialog"); }, 5));
    seconds(5);
    EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
    EXPECT_EQ(cash(), 1000);
}

TEST_F(LevelRun, TheFailDialogSaysWhy) {
    struct Case {
        const char* level;
        // Called after the level has started, and it looks the vehicle up at that point, so it
        // acts on the current scene and not on one from an earlier case.
        std::function<void()> fail;
        const char* reason;
    };
    const Case cases[] = {
        {"Level1", [&] { component<ImageWidget>("/Canvas/HUD/Damage").setFillAmount(0); }, "Wrecked: too many knocks"},
        {"Level1",
         [&] {  // upside down on the ground beside the start
             SceneNode& body = car().node();
             // The turn is multiplied on the left, so it is about the world's z axis and not the
             // vehicle's own. It is set on the node first; teleport then brings the physics body
             // into line with the node.
             body.setRotation(Quat::axisAngle(Vec3{0, 0, 1}, 180) * body.rotation());
             teleport(body, body.position() + Vec3{0, 1.5f, 0});
         },
         "The vehicle rolled over"},
        {"Level1",
         [&] {  // on its side, where the roof sensor never meets the ground
             SceneNode& body = car().node();
             // Turning about the vehicle's own forward axis by 90 degrees lays it on its side
             // whichever way it is heading.
             body.setRotation(Quat::axisAngle(body.forward(), 90) * body.rotation());
             teleport(body, body.position() + Vec3{0, 1.0f, 0});
         },
         "The vehicle rolled over"},
        {"Level2", [&] { driveInto("/Water 1"); }, "The vehicle went into the water"},
        {"Level1", [&] { driveInto("/Fall Zone"); }, "The vehicle fell off the course"},
    };
    if (assets_.empty()) assets_ = copyAssets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Takes the level number from the sixth character, so "Level2" stores 2. This reads a
        // single digit and would give 1 for "Level10".
        start(c.level, assets_, [&](SettingsStore& s) { s.setInt(kCurrentLevel, c.level[5] - '0'); });
        frames(2);
        pressOk();
        // The reason must start blank, or a text left in the scene could pass for the one set by
        // the failure.
        EXPECT_EQ(component<TextLabel>("/Canvas/Fail Dialog/Reason").text, "");
        c.fail();
        // 8 s covers both the failures that show at once and those that come 4 s after the cause.
        ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Fail Dialog"); }, 8));
        EXPECT_EQ(component<TextLabel>("/Canvas/Fail Dialog/Reason").text, c.reason);
    }
}

TEST_F(LevelRun, NormalPlayLeavesTheLogQuietUnlessDebugLinesAreAskedFor) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug lines on" : "normal play");
        startLevel([](SettingsStore& s) { s.setInt(kUserCash, 0); });
        std::vector<std::string> lines;
        // The sink writes into `lines`, which lives for one pass of the loop, so it has to be
        // taken out again before the pass ends.
        logging::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
        logging::setMinLevel(debug ? LogLevel::Debug : LogLevel::Info);
        pressOk();
        // Dropped onto the rock to cause a collision, so that the run gives the collision code
        // something to log.
        teleport(car().node(), node("/Levels/Level 1/Rock 2").position() + Vec3{0, 2.5f, 0});
        seconds(1);
        driveInto("/Finish");
        ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Complete Dialog"); }, 6));
        logging::setSink(nullptr);
        logging::setMinLevel(LogLevel::Info);
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        // Comparing the find result with `debug` checks both directions: each word must turn up in
        // the debug run and be absent in normal play.
        for (const char* chatter : {"CollideWith", "Condition1", "condition2"})
            EXPECT_EQ(all.find(chatter) != std::string::npos, debug) << chatter << "\n" << all;
    }
}

TEST_F(LevelRun, TheDashboardAndHealthBarReadTheDrivenVehicle) {
    startLevel();
    pressOk();
    runtime().input().setAxis(Axis::Vertical, 1);
    seconds(5);
    CarController& driven = car();
    const std::string dash = "/Canvas/HUD/Dashboard/";
    const int kmh = std::stoi(component<TextLabel>(dash + "Dial/Speed").text);
    EXPECT_GT(kmh, 20);
    // The factor 3.6 turns metres per second into km/h. The label holds a whole number, so it can
    // trail the live speed a little.
    EXPECT_NEAR(kmh, driven.speed * 3.6f, 3.0f);
    EXPECT_EQ(component<TextLabel>(dash + "Gear").text, driven.dispGear);
    EXPECT_NE(driven.dispGear, "");
    const std::string rpm = component<TextLabel>(dash + "Rpm").text;
    // std::stof stops at the first character that is not part of a number, so the " rpm" suffix
    // does no harm.
    EXPECT_NEAR(std::stof(rpm), driven.engine.currentRpm, 150.0f) << rpm;
    EXPECT_NE(rpm.find(" rpm"), std::string::npos);
    // The needle turns with the speed, clockwise.
    EXPECT_NEAR(node(dash + "Dial/Needle Pivot/Needle").localEulerAngles().z, 360.0f - float(kmh), 1.0f);

    // Q and E, as a player presses them: each lamp goes out, and on again.
    const std::pair<Key, const char*> aids[] = {{Key::Q, "AWD"}, {Key::E, "ABS"}};
    // Each aid starts switched on, its label showing just the name. The first press must give "AWD
    // off" and the second "AWD" again, and likewise for ABS.
    for (const auto& [key, lamp] : aids) {
        TextLabel& label = component<TextLabel>(dash + lamp);
        EXPECT_EQ(label.text, lamp);
        for (const char* expected : {" off", ""}) {
            // Held for two frames and released for two, so that the game sees a separate press
            // each time round the loop.
            runtime().input().setKey(key, true);
            frames(2);
            runtime().input().setKey(key, false);
            frames(2);
            EXPECT_EQ(label.text, std::string(lamp) + expected);
        }
    }
    EXPECT_FALSE(driven.awd && !driven.abs) << "both back on";

    // The health bar reads as health: it empties with knocks and turns from green to red.
    auto& bar = component<ImageWidget>("/Canvas/HUD/Damage");
    EXPECT_EQ(component<TextLabel>("/Canvas/HUD/Damage/Caption").text, "Health");
    frames(1);
    // A copy, unlike `bar`, so the healthy colour is still there to compare once the bar has
    // changed.
    const Color whole = bar.color;
    bar.setFillAmount(0.1f);
    frames(1);
    EXPECT_GT(whole.g, whole.r);
    EXPECT_GT(bar.color.r, bar.color.g);
}

TEST_F(LevelRun, TheHudFitsWithoutOverlapsAtCommonWindowSizes) {
    startLevel();
    pressOk();
    SceneNode& hud = node("/Canvas/HUD");
    for (Vec2 window : {Vec2{1280, 720}, Vec2{1280, 800}, Vec2{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        // The screen size is static state shared with later tests, which is why the last line of
        // this test sets 1280 x 720 again.
        UiCanvas::setScreenSize(window);
        const UiBox canvas = UiCanvas::canvasBox();
        std::vector<std::pair<std::string, UiBox>> parts;
        // Takes the HUD's direct children that are active and have a rectangle. Hidden parts may
        // share space with visible ones, so they are left out.
        for (size_t i = 0; i < hud.childCount(); ++i)
            if (const UiRect* rect = hud.child(i)->getComponent<UiRect>(); rect && hud.child(i)->activeInHierarchy())
                parts.emplace_back(hud.child(i)->name(), rect->canvasRect());
        for (size_t i = 0; i < parts.size(); ++i) {
            const UiBox& a = parts[i].second;
            EXPECT_TRUE(a.min.x >= canvas.min.x && a.min.y >= canvas.min.y && a.max.x <= canvas.max.x &&
                        a.max.y <= canvas.max.y) << parts[i].first << " leaves the window";
            // Starting at i + 1 compares each pair once and no part with itself.
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const UiBox& b = parts[j].second;
                // A part may lie wholly within another that comes before it among the children,
                // such as a caption on a panel. The reverse order counts as an overlap.
                const bool inside = a.min.x <= b.min.x && a.min.y <= b.min.y && a.max.x >= b.max.x && a.max.y >= b.max.y;
                // The comparisons include equality, so parts that share an edge without covering
                // each other count as apart.
                const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
                EXPECT_TRUE(apart || inside) << parts[i].first << " overlaps " << parts[j].first;
            }
        }
    }
    UiCanvas::setScreenSize({1280, 720});
}

TEST_F(LevelRun, FreeDrivesShowNoClockTitleOrArrow) {
    for (const char* drive : {"FreeMode", "demo_level"}) {
        SCOPED_TRACE(drive);
        start(drive);
        frames(2);
        pressOk();
        seconds(1);
        EXPECT_FALSE(shown("/Canvas/HUD/Timer"));
        EXPECT_FALSE(shown("/Canvas/HUD/Level Title"));
        EXPECT_FALSE(shown("/Main Camera/PointerArrowParent"));
        EXPECT_TRUE(shown("/Canvas/HUD/Dashboard"));
    }
}

TEST_F(LevelRun, AWallAtTheEdgeOfTheWorldStopsTheVehicle) {
    struct Case {
        const char* scene;
        float centreX, size;  ///< m, the terrain's square
    };
    const Case cases[] = {{"Level1", 0, 300}, {"Level2", 700, 300}, {"FreeMode", 700, 500}};
    if (assets_.empty()) assets_ = copyAssets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        start(c.scene, assets_, [&](SettingsStore& s) { s.setInt(kCurrentLevel, c.scene[5] - '0'); });
        frames(2);
        pressOk();
        // 40 m from the east edge, facing it, dropped onto the hills.
        const float edge = c.centreX + c.size / 2;
        SceneNode& body = car().node();
        RaycastHit ground;
        // Cast straight down from 80 m to find the height of the hills there, so the vehicle can
        // be placed 1.5 m above the surface and not inside it.
        ASSERT_TRUE(runtime().services().physics->raycast({edge - 40, 80, 0}, {0, -1, 0}, 200, ground));
        // A yaw of 90 degrees turns the forward direction from +z to +x, which is east, toward the
        // edge.
        body.setEulerAngles({0, 90, 0});
        teleport(body, ground.point + Vec3{0, 1.5f, 0});
        // Time to land and settle before the throttle opens, so the run at the wall starts from
        // the wheels.
        seconds(4);
        runtime().input().setAxis(Axis::Vertical, 1);
        seconds(15);
        // On Level1 the vehicle starts at x = 110 and must end between 130 and 150: at least 20 m
        // driven, yet not past the edge.
        EXPECT_LT(body.position().x, edge) << "still on the terrain";
        EXPECT_GT(body.position().x, edge - 20) << "it did drive at the edge";
        EXPECT_GT(body.position().y, 0.0f);
        // A hard knock into the rock may roll a vehicle over; falling into the void it cannot.
        EXPECT_NE(component<TextLabel>("/Canvas/Fail Dialog/Reason").text, "The vehicle fell off the course");
    }
}

TEST_F(LevelRun, CompletingUnlocksOnlyTheNewestLevel) {
    struct Case {
        int currentLevel, totalLevels, expectedTotal;
    };
    const Case cases[] = {
        {1, 1, 2},    // the newest level: the next one opens
        {1, 5, 5},    // a replay opens nothing
        {10, 10, 11}, // no upper limit here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        // Cash goes back to 0 for each case, so the reward reads as exactly 1000 each time,
        // replays included.
        startLevel([&](SettingsStore& s) {
            s.setInt(kCurrentLevel, c.currentLevel);
            s.setInt(kTotalLevels, c.totalLevels);
            s.setInt(kUserCash, 0);
        });
        pressOk();
        // Called directly, which skips the drive and the 4 s wait: this test is about what
        // completion writes to the store.
        component<GameplayScript>("/Gameplay Handler").ShowGameComplete();
        EXPECT_EQ(store().getInt(kTotalLevels, -1), c.expectedTotal);
        EXPECT_EQ(cash(), 1000);
    }
}

TEST_F(LevelRun, SevenHurdleKnocksEmptyTheBarAndFailFourSecondsLater) {
    startLevel([](SettingsStore& s) { s.setInt(kUserCash, 700); });
    pressOk();
    auto& bar = component<ImageWidget>("/Canvas/HUD/Damage");
    SceneNode& rock = node("/Levels/Level 1/Rock 2");
    // Each knock takes 0.15 off the full bar, so six leave 0.10. The seventh would give -0.05, and
    // the bar stops at 0.
    const float expected[] = {0.85f, 0.70f, 0.55f, 0.40f, 0.25f, 0.10f, 0.0f};
    double emptied = 0;
    for (float fill : expected) {
        // Dropped onto the rock: one contact begins; lifted off: it ends.
        teleport(car().node(), rock.position() + Vec3{0, 2.5f, 0});
        ASSERT_TRUE(runUntil([&] { return bar.fillAmount() < fill + 0.1f; }, 3));
        // The tight tolerance also catches a landing counted twice, which would take off a further
        // 0.15.
        EXPECT_NEAR(bar.fillAmount(), fill, 1e-4f);
        // Overwritten on each knock, so after the loop it holds the time of the last one, from
        // which the fail delay is measured.
        emptied = gameTime();
        driveAway();
    }
    EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
    EXPECT_FALSE(car().ishealthbar) << "the next frame starts the fail sequence";
    EXPECT_FALSE(shown("/Canvas/Controls"));
    ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Fail Dialog"); }, 10));
    EXPECT_NEAR(gameTime() - emptied, 4.0, 0.3);
    EXPECT_EQ(cash(), 700);
    EXPECT_EQ(component<SoundEmitter>("/LevelFailSound").playCount(), 1);
}

TEST_F(LevelRun, FailVolumeFailsAtOnceAndEndsTheRun) {
    startLevel([](SettingsStore& s) { s.setInt(kUserCash, 40); });
    pressOk();
    driveInto("/Quarry");
    EXPECT_TRUE(shown("/Canvas/Fail Dialog"));
    EXPECT_FALSE(shown("/Canvas/Controls"));
    // Touching it again, or the finish afterwards, changes nothing: the run has ended.
    driveAway();
    driveInto("/Quarry");
    driveInto("/Finish");
    // Longer than the finish's 4 s wait, so a completion wrongly started by the last entry would
    // have shown by now.
    seconds(6);
    EXPECT_FALSE(shown("/Canvas/Complete Dialog"));
    EXPECT_EQ(cash(), 40);
    EXPECT_EQ(component<SoundEmitter>("/LevelFailSound").playCount(), 1);
}

TEST_F(LevelRun, PauseStopsTimerPhysicsAndDelayedCalls) {
    startLevel();
    pressOk();
    driveInto("/Finish");  // its result is due 4 s of game time later
    // Uses up 1 s of the 4 s wait, leaving about 3 s to run after the pause.
    seconds(1);
    click("/Canvas/HUD/Pause");
    frames(1);
    EXPECT_EQ(runtime().clock().timeScale(), 0.0f);
    EXPECT_TRUE(shown("/Canvas/Pause Menu/Pause Dialog"));
    std::string frozen = timer();
    Vec3 resting = car().node().position();
    // Ten seconds of real time, far more than the wait had left. With the time scale at 0 none of
    // it reaches game time.
    seconds(10);
    EXPECT_EQ(timer(), frozen);
    // Compared exactly, without a tolerance: no physics step may move the vehicle while paused.
    EXPECT_EQ(car().node().position(), resting);
    EXPECT_FALSE(shown("/Canvas/Complete Dialog"));
    click("/Canvas/Pause Menu/Pause Dialog/Resume");
    EXPECT_EQ(runtime().clock().timeScale(), 1.0f);
    EXPECT_FALSE(shown("/Canvas/Pause Menu/Pause Dialog"));
    // The limit of 3.5 s fits the 3 s still owed, so a wait begun anew on resuming would fail
    // here.
    EXPECT_TRUE(runUntil([&] { return shown("/Canvas/Complete Dialog"); }, 3.5));
}

TEST_F(LevelRun, EveryWayOutOfThePauseRestoresNormalTime) {
    struct Case {
        const char* button;
        // Resume and Restart both end in Level1, so for those two the name shows just that no
        // other scene was loaded.
        const char* scene;  ///< scene loaded afterwards
    };
    const Case cases[] = {
        {"Resume", "Level1"},
        {"Restart", "Level1"},
        {"Home", "BusSelection"},
        {"Mission", "LevelSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        startLevel();
        pressOk();
        click("/Canvas/HUD/Pause");
        frames(1);
        ASSERT_EQ(runtime().clock().timeScale(), 0.0f);
        click(std::string("/Canvas/Pause Menu/Pause Dialog/") + c.button);
        frames(1);
        EXPECT_EQ(runtime().clock().timeScale(), 1.0f);
        EXPECT_EQ(runtime().currentSceneName(), c.scene);
        EXPECT_EQ(runtime().sceneError(), "");
    }
}

TEST_F(LevelRun, RestartGivesAFreshRun) {
    startLevel();
    pressOk();
    // Passing a checkpoint and letting the timer run gives the restart something to undo.
    driveInto("/LightParent/Checkpoint 1");
    seconds(2);
    component<GameplayScript>("/Gameplay Handler").ShowGameOver();
    click("/Canvas/Fail Dialog/Restart");
    frames(3);
    EXPECT_EQ(runtime().currentSceneName(), "Level1");
    // This flag is static and survives the scene change, so the new run has to clear it itself.
    EXPECT_FALSE(GameplayScript::isGameStarted);
    EXPECT_EQ(store().getInt(kCheckPointCount, -1), 0);
    EXPECT_TRUE(node("/LightParent/Checkpoint 1").activeSelf());
    EXPECT_EQ(activeCheckpoints(), 1);
    EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
    EXPECT_TRUE(shown("/Canvas/Objective Dialog"));
    EXPECT_EQ(component<ImageWidget>("/Canvas/HUD/Damage").fillAmount(), 1.0f);
    // The dialog is up again, so a second may pass without the timer moving.
    seconds(1);
    EXPECT_EQ(timer(), "00:00:000");
}

TEST_F(LevelRun, NextGoesToTheFollowingLevelAndAfterTheTenthToTheGarage) {
    struct Case {
        int currentLevel;
        const char* scene;
    };
    const Case cases[] = {{1, "Level2"}, {4, "Level5"}, {9, "Level10"}, {10, "BusSelection"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        // The scene loaded is Level1 in every case. Next therefore has to go by the stored level
        // number and not by the scene's name.
        startLevel([&](SettingsStore& s) { s.setInt(kCurrentLevel, c.currentLevel); });
        pressOk();
        component<GameplayScript>("/Gameplay Handler").ShowGameComplete();
        frames(1);
        click("/Canvas/Complete Dialog/Next");
        frames(1);
        EXPECT_EQ(runtime().currentSceneName(), c.scene);
        // The number goes up even after the tenth level: 11 is stored although the garage opens.
        EXPECT_EQ(store().getInt(kCurrentLevel, -1), c.currentLevel + 1);
        EXPECT_EQ(runtime().clock().timeScale(), 1.0f);
    }
}

TEST_F(LevelRun, VideoButtonsShowOnlyWithAVideoReadyAndPayFiveHundred) {
    int saves = 0;
    startLevel([](SettingsStore& s) { s.setInt(kUserCash, 0); });
    // Set after the level has started, so saves made while preparing and loading are not counted.
    store().setSaveObserver([&] { ++saves; });
    pressOk();
    ads().makeReady();
    component<GameplayScript>("/Gameplay Handler").ShowGameComplete();
    frames(1);
    ASSERT_TRUE(shown("/Canvas/Complete Dialog/Video"));
    click("/Canvas/Complete Dialog/Video");
    // 1000 for completing the level and 500 for the video.
    EXPECT_EQ(cash(), 1500);
    EXPECT_EQ(saves, 1) << "the complete dialog's video reward is saved at once";

    startLevel([](SettingsStore& s) { s.setInt(kUserCash, 0); });
    // start() builds a new game with a new store, so the observer has to be set again. `saves` is
    // not reset, and the 1 expected at the end is the one from the first half.
    store().setSaveObserver([&] { ++saves; });
    pressOk();
    ads().setAdvertsOff(true);
    component<GameplayScript>("/Gameplay Handler").ShowGameOver();
    frames(1);
    EXPECT_FALSE(shown("/Canvas/Fail Dialog/Video"));
    ads().setAdvertsOff(false);
    ads().makeReady();
    seconds(1);
    EXPECT_FALSE(shown("/Canvas/Fail Dialog/Video")) << "decided once, when the dialog first shows";
    // Called directly because the button is hidden. Cash is 500 alone, as a failed run earns no
    // completion reward.
    component<GameFailScript>("/Canvas/Fail Dialog").showad();
    EXPECT_EQ(cash(), 500);
    EXPECT_EQ(saves, 1) << "the fail dialog's reward waits for the store's own save";
}

}  // namespace
