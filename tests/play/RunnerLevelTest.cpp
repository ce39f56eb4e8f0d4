// The test level through the headless runner: a scripted player pauses and resumes, and the
// runner's --autopilot confirms the objective dialog by itself and finishes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "support/RunCommand.h"

namespace {

// Runs the offroad-sim program as a separate process and judges it by its exit code and by the
// lines it prints. The tests pass flags and sometimes a script of timed clicks and text queries,
// then search the captured output. Stored progress goes into a folder under the fixture's
// temporary directory, so it carries over between two runs of one test unless the test deletes it,
// and goes away with the fixture.
class RunnerLevel : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart. Within one process the name
    // repeats, which works because the destructor empties the folder before the next test.
    RunnerLevel() : dir_(std::filesystem::temp_directory_path() / ("offroad-runner-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~RunnerLevel() override { std::filesystem::remove_all(dir_); }

    /// Runs offroad-sim on Level1 with `args` (and `script`, when given); the exit code is checked.
    std::string run(const std::string& args, const std::string& script = {}) {
        // The path is in single quotes so that a space in it survives the shell, while args stay
        // unquoted and split into separate flags.
        std::string cmd = std::string(OFFROAD_SIM) + " --scene Level1 --data-dir '" + (dir_ / "data").string() + "' " + args;
        if (!script.empty()) {
            // The unnamed stream closes at the end of this statement, so the script is fully on
            // disk before the command starts.
            std::ofstream(dir_ / "script.txt") << script;
            cmd += " --script '" + (dir_ / "script.txt").string() + "'";
        }
        CommandResult r = runCommand(cmd);
        // A function that returns a value cannot use ASSERT, so a bad exit code is noted with the
        // output and the caller's checks still run.
        EXPECT_EQ(r.code, 0) << r.out;
        return r.out;
    }
    static bool has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }
    std::filesystem::path dir_;
};

TEST_F(RunnerLevel, ScriptedPauseHoldsTheTimerAndResumeGoesOn) {
    // The clock runs from 0.5 to 2.5 and again from 4.6 to 5.9, which is 2.0 + 1.3 = 3.3 seconds
    // at the last query.
    std::string out = run("--seconds 6",
                          "at 0.5 click /Canvas/Objective Dialog/OK\n"
                          "at 2.5 click /Canvas/HUD/Pause\n"
                          "at 2.6 text /Canvas/HUD/Timer\n"
                          "at 4.5 text /Canvas/HUD/Timer\n"
                          "at 4.6 click /Canvas/Pause Menu/Pause Dialog/Resume\n"
                          "at 5.9 text /Canvas/HUD/Timer\n");
    EXPECT_TRUE(has(out, "dialog hidden /Canvas/Objective Dialog")) << out;
    EXPECT_TRUE(has(out, "dialog shown /Canvas/Pause Menu/Pause Dialog")) << out;
    EXPECT_TRUE(has(out, "dialog hidden /Canvas/Pause Menu/Pause Dialog")) << out;
    // Two seconds from OK to pause; still two after two paused seconds; three and a bit at the end.
    EXPECT_TRUE(has(out, "2.600 text /Canvas/HUD/Timer \"00:02:0")) << out;
    // The pattern leaves the last two digits open, so 2.000 to 2.099 passes; a timer that ran on
    // through the pause would show about four seconds here.
    EXPECT_TRUE(has(out, "4.500 text /Canvas/HUD/Timer \"00:02:0")) << out;
    EXPECT_TRUE(has(out, "5.900 text /Canvas/HUD/Timer \"00:03:")) << out;
}

TEST_F(RunnerLevel, AutopilotConfirmsTheObjectiveAndFinishes) {
    std::string out = run("--autopilot --seconds 150");
    EXPECT_TRUE(has(out, "dialog hidden /Canvas/Objective Dialog")) << out;
    EXPECT_TRUE(has(out, "dialog shown /Canvas/Complete Dialog")) << out;
    EXPECT_TRUE(has(out, "store UserCash=1000")) << out;
    EXPECT_FALSE(has(out, "dialog shown /Canvas/Fail Dialog")) << out;
}

TEST_F(RunnerLevel, DebugLinesShowOnlyWithDebugLog) {
    std::string quiet = run("--autopilot --seconds 150");
    ASSERT_TRUE(has(quiet, "dialog shown /Canvas/Complete Dialog")) << quiet;
    EXPECT_FALSE(has(quiet, "Condition1")) << quiet;
    // Without this the second run would start from the progress the first one stored, and the two
    // would differ in more than the flag.
    std::filesystem::remove_all(dir_ / "data");
    std::string debug = run("--autopilot --seconds 150 --debug-log");
    EXPECT_TRUE(has(debug, "log debug: Condition1")) << debug;
    EXPECT_TRUE(has(debug, "log debug: condition2")) << debug;
}

TEST_F(RunnerLevel, ALevelStartedByNameIsTheLevelPlayedUnlessASetSaysOtherwise) {
    std::ofstream(dir_ / "title.txt") << "at 0.5 text /Canvas/HUD/Level Title\n";
    auto title = [&](const std::string& extra) {
        // Built by hand because run() is fixed to Level1 and its own data folder.
        CommandResult r = runCommand(std::string(OFFROAD_SIM) + " --scene Level4 --seconds 1 --data-dir '" +
                                     (dir_ / "fresh").string() + "' --script '" + (dir_ / "title.txt").string() +
                                     "' " + extra);
        // Each call has to begin with no stored level, or the level left by the first call could
        // decide the title of the second.
        std::filesystem::remove_all(dir_ / "fresh");
        return r.out;
    };
    EXPECT_TRUE(has(title(""), "text /Canvas/HUD/Level Title \"Level 4\""));
    // The scene is still Level4 here, so the title shows that the explicit setting wins over the
    // scene's name.
    EXPECT_TRUE(has(title("--set CurrentLevel=2"), "text /Canvas/HUD/Level Title \"Level 2\""));
}

}  // namespace
