// The shipped levels as content: the lint passes every scene of the index and names each fault
// of the broken fixtures; the computer driver finishes the first and the hardest of our courses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "support/RunCommand.h"

namespace {
using Outcome = CommandResult;
Outcome run(const std::string& cmd) { return runCommand(cmd); }
}  // namespace

TEST(LevelLint, EveryShippedSceneIsClean) {
    Outcome r = run(OFFROAD_LINT);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("21 scenes, 0 problems"), std::string::npos) << r.out;
}

TEST(LevelLint, NamesEachFaultOfTheBrokenFixture) {
    Outcome r = run(std::string(OFFROAD_LINT) + " --assets '" LINT_FIXTURE "'");
    EXPECT_EQ(r.code, 1);
    const char* expected[] = {
        // a checkpoint that would never advance the chain
        "Broken: /LightParent/Gate 2: PointHandler: missing",
        // the fail sound is absent, the complete sound cannot play
        "Broken: /Gameplay Handler: LevelFailSound: no node of this name",
        "Broken: /LevelCompleteSound: SoundEmitter: missing",
        // the level selection's click sound is absent; its loading overlay is there
        "Broken: /Menu: buttonclick: no node of this name",
        // checkpoints re-aim an arrow the scene does not have
        "Broken: /LightParent/Gate 1: Arrow: no node with this tag",
        // a reference the loader refuses: reported, and the other scenes still checked
        "Dangling: (scene): load: scenes/Dangling.json: /nodes/0/components/0/GameCompleteDialog",
        // a level canvas without the gauges
        "Broken: /Gameplay Handler: meterObjectController: no dashboard",
        "Broken: /Gameplay Handler: DriveAidsDisplay: no engine speed or AWD/ABS lamps",
        "Broken: /Gameplay Handler: HealthBarTint: no health bar",
        // the second vehicle drives off without the camera, and its top view is the first's
        "Chase: /Main Camera: target2: empty: the camera never follows vehicle 2",
        "Chase: /Main Camera: toptarget2: /Roster/Vehicle 1/TopViewAnchor is not a node of vehicle 2",
        "Chase: /Roster/Vehicle 1: Gameplay Handler: no node of this name",
        // on a phone build the pedal and the brake overlap
        "Chase (touch): /Canvas/Controls/Pedal: UiRect: overlaps /Canvas/Controls/Brake",
        // the first stop's third passenger would release the second bay; the third never opens
        "Chase: /Bay 2: active: a second bay open with /Bay 1",
        "Chase: /Bay 3: active: no bay's nextBay opens it",
        // the second vehicle's lift buttons would move nothing
        "Chase: /Lift Handler: vehicleLifters: no lift for vehicle 2",
        // a link to a scene the index lacks, a call to a component its target lacks
        "MainMenu: /Canvas/Shop: scene: \"Shopp\" is no scene of the index",
        "MainMenu: /Canvas/Help: onClick: no component 'SceneLink' on '/Canvas'",
        "MainMenu: /Canvas/Horn: onPress: no component 'SceneLink' on '/Canvas/Horn'",
        // two buttons on top of each other
        "MainMenu: /Canvas/Play: UiRect: overlaps /Canvas/Shop",
        // a level with no way home, a screen no menu leads to
        "Broken: (scene): flow: no way from this scene back to MainMenu",
        "Lost: (scene): flow: no way to this scene from MainMenu",
        // the course: a wall across the line, a pond on it, a hurdle nobody meets, a later level
        // with none, a terrain with no surface map, a roster vehicle with nothing to measure
        "Course: /LightParent/Gate 2: grade: 45.0° on the way here, steeper than the 4X4 Jeep climbs",
        "Course: /Pond: position: across the line 8 m after /Roster",
        "Course: /Levels/Level 1/Stray Barrel: position: 35 m from the line",
        "Course: /Levels/Level 2: hurdle: none on or beside the line",
        "Course: /Ground: surfaceMap: none",
        "Course: /Roster: vehicles: vehicle 2: no climb limit measured",
        "offroad-lint: 6 scenes, 29 problems",
    };
    for (const char* line : expected) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("Broken: /Menu: Loading"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("/Canvas/Drive Lock"), std::string::npos) << "a cover is no overlap\n" << r.out;
    EXPECT_EQ(r.out.find("Chase: (scene): flow"), std::string::npos) << "its link home counts\n" << r.out;
}

TEST(LevelCourse, AutopilotFinishesTheFirstAndTheHardestCourse) {
    for (int level : {2, 10}) {
        SCOPED_TRACE("Level" + std::to_string(level));
        auto data = std::filesystem::temp_directory_path() /
                    ("offroad-course-" + std::to_string(::getpid()) + "-" + std::to_string(level));
        Outcome r = run(std::string(OFFROAD_SIM) + " --scene Level" + std::to_string(level) +
                    " --autopilot --seconds 200 --set SelectedBus=1 --set CurrentLevel=" + std::to_string(level) +
                    " --data-dir '" + data.string() + "'");
        std::filesystem::remove_all(data);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("dialog shown /Canvas/Complete Dialog"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("dialog shown /Canvas/Fail Dialog"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("store UserCash=1000"), std::string::npos) << r.out;
    }
}
