// Menus driven by navigation alone through the headless runner, on the shipped scenes: Esc
// pauses and resumes a level, and `nav` actions lead from the main menu through Level 1 to
// the garage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "support/RunCommand.h"

namespace {

// Drives the real runner program and judges it by its printed event lines. GoogleTest builds a new
// fixture for each test, so the constructor and destructor bracket every test and each starts with
// an empty store. The process id in the folder name keeps test programs running at the same time
// apart.
class NavigationRunner : public ::testing::Test {
protected:
    NavigationRunner() : dir_(std::filesystem::temp_directory_path() / ("offroad-nav-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~NavigationRunner() override { std::filesystem::remove_all(dir_); }

    std::string run(const std::string& args, const std::string& script) {
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before the runner opens it.
        std::ofstream(dir_ / "script.txt") << script;
        CommandResult r = runCommand(std::string(OFFROAD_SIM) + " --data-dir '" + (dir_ / "data").string() + "' " + args +
                                     " --script '" + (dir_ / "script.txt").string() + "'");
        // An ASSERT cannot be used in a function that returns a value, so a failed run is only
        // recorded here and the caller still gets the output to search.
        EXPECT_EQ(r.code, 0) << r.out;
        return r.out;
    }
    // Matches any part of the output, so an expected text may stop early, as the timer checks do
    // with "00:00:".
    static bool has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }
    std::filesystem::path dir_;
};

TEST_F(NavigationRunner, EscPausesALevelAndEscAgainResumes) {
    // The accept at 0.5 s closes the objective dialog and the clock starts; Escape at 1 s stops
    // it. A clock that ran on through the pause would show 1.5 s at the reading at 2 s, and the
    // "00:00:" check below would fail.
    std::string out = run("--scene Level1 --seconds 4",
                          "at 0.5 nav accept\n"
                          "at 1 key Escape down\n"
                          "at 1.1 key Escape up\n"
                          "at 2 text /Canvas/HUD/Timer\n"
                          "at 3 key Escape down\n"
                          "at 3.1 key Escape up\n");
    EXPECT_TRUE(has(out, "dialog hidden /Canvas/Objective Dialog")) << out;
    EXPECT_TRUE(has(out, "1.000 dialog shown /Canvas/Pause Menu/Pause Dialog")) << out;
    EXPECT_TRUE(has(out, "focus /Canvas/Pause Menu/Pause Dialog/Resume")) << "the pause dialog opens on Resume\n" << out;
    EXPECT_TRUE(has(out, "2.000 text /Canvas/HUD/Timer \"00:00:")) << "paused half a second in\n" << out;
    EXPECT_TRUE(has(out, "3.000 dialog hidden /Canvas/Pause Menu/Pause Dialog")) << out;
}

TEST_F(NavigationRunner, ThePauseDialogLeadsToTheSettingsAndAGameSpeedBelowOneSlowsTheRun) {
    // Script times and event stamps count real seconds, the timer counts game time. From the
    // accept at 0.5 to the reading at 2.5 is 2 s, at speed 0.5 that is 1 s. The expected text ends
    // after "00:01:0", which leaves room for a few frames of difference.
    std::string out = run("--scene Level1 --seconds 4 --game-speed 0.5",
                          "at 0.5 nav accept\n"
                          "at 2.5 text /Canvas/HUD/Timer\n"
                          "at 3 key Escape down\n"
                          "at 3.1 key Escape up\n"
                          "at 3.2 nav down\n"
                          "at 3.3 nav down\n"
                          "at 3.4 nav down\n"
                          "at 3.5 nav down\n"
                          "at 3.6 nav accept\n");
    EXPECT_TRUE(has(out, "2.500 text /Canvas/HUD/Timer \"00:01:0")) << "two real seconds are one of game time\n" << out;
    EXPECT_TRUE(has(out, "focus /Canvas/Pause Menu/Pause Dialog/Settings")) << out;
    EXPECT_TRUE(has(out, "3.600 log info: settings screen asked for")) << out;
}

TEST_F(NavigationRunner, FromTheMainMenuThroughLevelOneToTheGarageByNavigationAlone) {
    // Accept, accept, accept starts Level 1; the autopilot drives; the complete dialog's
    // Home is two below its Next.
    std::string out = run("--scene MainMenu --autopilot --seconds 90",
                          "at 0.5 nav accept\n"
                          "at 1.5 nav accept\n"
                          "at 2 nav accept\n"
                          "at 3 wait /Canvas/Complete Dialog\n"
                          "at 4 nav down\n"
                          "at 4.5 nav down\n"
                          "at 5 nav accept\n"
                          "at 6 wait scene BusSelection\n");
    // Only the presence of each line is checked, not the order in which they appear.
    for (const char* line : {"focus /Canvas/Menu Buttons/Play", "scene loaded LevelSelection", "focus /Canvas/Levels/Level 1",
                             "scene loaded Level1", "focus /Canvas/Objective Dialog/OK", "dialog shown /Canvas/Complete Dialog",
                             "focus /Canvas/Complete Dialog/Next", "focus /Canvas/Complete Dialog/Home", "scene loaded BusSelection"})
        EXPECT_TRUE(has(out, line)) << line << "\n" << out;
    EXPECT_TRUE(has(out, "store UserCash=1000")) << out;
    // The runner begins its report of a wait that never ended with "script line", so its absence
    // shows that both waits were met.
    EXPECT_FALSE(has(out, "script line")) << out;
    EXPECT_FALSE(has(out, "autopilot: cannot confirm")) << "the player's accept confirmed the objective\n" << out;
}

}  // namespace
