// The shipped levels as content: the lint passes every scene of the index and names each fault
// of a broken fixture; the computer driver finishes the first and the hardest of our courses.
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
        "offroad-lint: 2 scenes, 6 problems",
    };
    for (const char* line : expected) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("Broken: /Menu: Loading"), std::string::npos) << r.out;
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
