// Whole front-end flows through the headless runner, as separate runs of the program on one
// data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "FrontendAssets.h"
#include "engine/store/StoreTestSupport.h"

namespace {
// Runs the headless runner as a separate process and judges it by the text it prints: scene loads,
// dialogs, store writes and an optional store dump. SetUp writes the scenes into a temporary
// folder, and run() writes the script there, builds the command line and returns the output. Both
// folders belong to the fixture, so runs within one test share their progress while another test
// starts empty. The order of the runs in a test therefore matters.
class RunnerFlowTest : public ::testing::Test {
protected:
    void SetUp() override { writeFrontEndAssets(assets.path()); }

    /// Runs the runner on `scene` with a script; returns its output (event lines, store dump).
    std::string run(const std::string& scene, const std::string& script, const std::string& options = "") {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the runner starts. It replaces the script of the run before.
        std::ofstream(assets / "script.txt") << script;
        // Paths and the scene name are quoted because they may hold spaces. The options stay
        // unquoted so that the shell splits them into separate flags.
        std::string cmd = std::string(OFFROAD_SIM) + " --assets '" + assets.path().string() + "' --data-dir '" +
                          (data / "progress").string() + "' --scene '" + scene + "' --script '" +
                          (assets / "script.txt").string() + "' " + options;
        CommandResult r = runCommand(cmd);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed run is
        // recorded and its output still goes back to the caller.
        EXPECT_EQ(r.code, 0) << cmd << "\n" << r.out;
        return r.out;
    }
    static bool has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

    TempDir assets, data;
};
}  // namespace

TEST_F(RunnerFlowTest, RatingPromptAcrossStartsOfTheGame) {
    const std::string prompt = "dialog shown /Canvas/Rate Us Dialog";
    // Rows: one run each; whether the prompt shows, and what the script presses on it.
    struct Start {
        bool prompt;
        const char* script;
    } starts[] = {
        {false, ""}, {false, ""}, {true, "at 0.2 click /Canvas/Rate Us Dialog/Panel/Later\n"},
        {false, ""}, {false, ""}, {true, "at 0.2 click /Canvas/Rate Us Dialog/Panel/Rate\n"},
        {false, ""}, {false, ""}, {false, ""},
    };
    int number = 0;
    for (const Start& s : starts) {
        // The half second leaves time after the click at 0.2 for the dialog to close.
        std::string out = run("MainMenu", s.script, "--seconds 0.5");
        ++number;
        EXPECT_EQ(has(out, prompt), s.prompt) << "start " << number << "\n" << out;
        // Rows with an empty script press nothing and so have no closing to look for.
        if (*s.script) {
            EXPECT_TRUE(has(out, "dialog hidden /Canvas/Rate Us Dialog")) << out;
        }
    }
}

TEST_F(RunnerFlowTest, MenuToLevelOneAndFreeModeToTheGarage) {
    // The click on locked level 2 is reported and does not end the run, so the script goes on to
    // level 1.
    std::string out = run("MainMenu",
                          "at 0.2 click /Canvas/Menu Buttons/Play\n"
                          "at 0.4 click /Canvas/Levels/Level 2\n"
                          "at 0.5 click /Canvas/Levels/Level 1\n",
                          "--seconds 1");
    EXPECT_TRUE(has(out, "scene loaded LevelSelection")) << out;
    EXPECT_TRUE(has(out, ": /Canvas/Levels/Level 2 is covered by /Canvas/Locks/Lock 2")) << out;
    EXPECT_TRUE(has(out, "store CurrentLevel=1")) << out;
    EXPECT_TRUE(has(out, "scene loaded Level1")) << out;

    // A second process on the same data folder, again starting from the menu.
    out = run("MainMenu", "at 0.2 click /Canvas/Menu Buttons/Free Mode\nat 0.4 click /Canvas/Desert\n", "--seconds 1");
    EXPECT_TRUE(has(out, "store ModeSelection=0")) << out;
    EXPECT_TRUE(has(out, "scene loaded Evnironment Selection")) << out;
    EXPECT_TRUE(has(out, "scene loaded BusSelection")) << out;
}

TEST_F(RunnerFlowTest, GaragePurchaseAndVideoRewards) {
    // Three steps lead from vehicle 1 to vehicle 4. Its price of 5000 takes the 6000 set on the
    // command line down to 1000.
    std::string out = run("BusSelection",
                          "at 0.1 text /Canvas/Top Bar/Cash/Amount\n"
                          "at 0.2 click /Canvas/Next\nat 0.3 click /Canvas/Next\nat 0.4 click /Canvas/Next\n"
                          "at 2 click /Canvas/Unlock\nat 2.1 click /Canvas/Buy Dialog/Panel/Yes\n",
                          "--seconds 2.5 --set UserCash=6000 --dump-store");
    EXPECT_TRUE(has(out, "text /Canvas/Top Bar/Cash/Amount \" 6000\"")) << out;
    EXPECT_TRUE(has(out, "dialog shown /Canvas/Buy Dialog")) << out;
    EXPECT_TRUE(has(out, "store Bus4Status=1")) << out;
    EXPECT_TRUE(has(out, "store saved")) << out;
    // The line breaks on both sides match a whole line of the dump, so an amount of 10000 would
    // not be taken for 1000.
    EXPECT_TRUE(has(out, "\nUserCash=1000\n")) << out;

    // Rows, run one after another on the 1000 left: the runner's advert flag and the cash after
    // a video.
    struct Case {
        const char* flag;
        // The plain run adds 500 to the 1000. The skipped and failed adverts pay nothing, so the
        // cash stays at 1500 and the rows must keep this order.
        int cash;
    } cases[] = {{"", 1500}, {"--ads-skip", 1500}, {"--ads-fail", 1500}};
    for (const Case& c : cases) {
        // Leaves 18 seconds after the click for the advert to finish before the store is dumped.
        std::string video = run("BusSelection", "at 2 click /Canvas/Watch Video\n",
                                std::string("--seconds 20 --dump-store ") + c.flag);
        EXPECT_TRUE(has(video, "\nUserCash=" + std::to_string(c.cash) + "\n")) << c.flag << "\n" << video;
    }
}
