// The headless runner as a program: options, exit codes, event lines, scripts, the store.
#include <gtest/gtest.h>

#include <string>

#include "support/RunCommand.h"
#include "support/TempAssets.h"

namespace {
using SimRun = CommandResult;
SimRun runSim(const std::string& args) { return runCommand(std::string(OFFROAD_SIM) + " " + args); }

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.scene("Hud", R"({"nodes": [
          {"name": "Canvas", "children": [{"name": "Score Text", "components": [{"type": "TextLabel", "text": "Cash 42"}]}]}]})");
        assets.scene("Broken", R"({"nodes": [{"name": "N", "components": [{"type": "TextLabel", "text": 5}]}]})");
        data = assets.dir() / "data";
    }
    std::string base(const std::string& scene) {
        return "--assets '" + assets.dir().string() + "' --data-dir '" + data.string() + "' --scene '" + scene + "'";
    }
    TempAssets assets;
    std::filesystem::path data;
};
}  // namespace

TEST_F(RunnerTest, UsageErrorsExitTwo) {
    const char* bad[] = {"", "--scene", "--scene Hud --seconds -1", "--scene Hud --bogus", "--scene Hud --set NOEQUALS",
                         "--scene Hud --frame-delta 0"};
    for (const char* args : bad) {
        SimRun r = runSim(args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << args;
    }
    EXPECT_EQ(runSim("--help").code, 0);
}

TEST_F(RunnerTest, SceneAndDataErrorsExitOneWithOneLine) {
    SimRun missing = runSim(base("Nowhere") + " --seconds 0.1");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("expected a scene named \"Nowhere\""), std::string::npos) << missing.out;
    SimRun broken = runSim(base("Broken") + " --seconds 0.1");
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.out.find("/nodes/0/components/0/text: expected a string"), std::string::npos) << broken.out;
    SimRun badSet = runSim(base("Hud") + " --set UserCash=lots --seconds 0.1");
    EXPECT_EQ(badSet.code, 2) << badSet.out;
}

TEST_F(RunnerTest, StoredSettingsAndScriptedReadsShowInTheOutput) {
    assets.write("script.txt", "# read the label\nat 0.5 text /Canvas/Score Text\nat 0.2 key Space down\n");
    SimRun r = runSim(base("Hud") + " --seconds 1 --set UserCash=1500 --set BusSpeed=2.5 --dump-store --script '" +
                   (assets.dir() / "script.txt").string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene loaded Hud"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("text /Canvas/Score Text \"Cash 42\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nUserCash=1500\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nBusSpeed=2.5\n"), std::string::npos) << r.out;
    // The values were kept: a second run sees them without --set.
    SimRun again = runSim(base("Hud") + " --seconds 0.1 --dump-store");
    EXPECT_NE(again.out.find("UserCash=1500"), std::string::npos) << again.out;
}

TEST_F(RunnerTest, BadScriptLineIsRefusedWithItsNumber) {
    assets.write("bad.txt", "at 1 click /A\nat soon key Q down\n");
    SimRun r = runSim(base("Hud") + " --script '" + (assets.dir() / "bad.txt").string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("bad.txt:2: expected \"at <seconds> <action> ...\""), std::string::npos) << r.out;
}

TEST_F(RunnerTest, APointerPressedAndReleasedOnAButtonPressesIt) {
    assets.scene("Door", R"({"nodes": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Open", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "ImageWidget"},
        {"type": "UiButton", "onClick": {"target": ".", "component": "SceneLink", "operation": "Open"}},
        {"type": "SceneLink", "scene": "Hud"}]}]}]})");
    // The form the documentation gives: at T pointer X Y down|move|up.
    assets.write("press.txt", "at 0.1 pointer 600 300 down\nat 0.2 pointer 640 360 move\nat 0.3 pointer 640 360 up\n");
    SimRun r = runSim(base("Door") + " --seconds 0.5 --script '" + (assets.dir() / "press.txt").string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene loaded Hud"), std::string::npos) << r.out;

    // Rows: pointer lines the parser refuses.
    for (const char* bad : {"at 1 pointer 640 360", "at 1 pointer 640 down", "at 1 pointer 640 360 hold", "at 1 pointer 640 360 down now"}) {
        assets.write("bad.txt", std::string(bad) + "\n");
        SimRun refused = runSim(base("Door") + " --script '" + (assets.dir() / "bad.txt").string() + "'");
        EXPECT_EQ(refused.code, 1) << bad;
        EXPECT_NE(refused.out.find("bad.txt:1: expected"), std::string::npos) << bad << "\n" << refused.out;
    }
}

TEST_F(RunnerTest, AWaitHoldsTheLinesAfterItAndSaysWhenItNeverEnds) {
    assets.write("wait.txt", "at 0.1 wait /Canvas/Score Text\nat 0.2 text /Canvas/Score Text\n"
                             "at 0.3 wait scene Elsewhere\nat 0.4 text /Canvas/Score Text\n");
    SimRun r = runSim(base("Hud") + " --seconds 1 --script '" + (assets.dir() / "wait.txt").string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("0.200 text /Canvas/Score Text"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("script line 3: still waiting for scene Elsewhere"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("0.400 text"), std::string::npos) << "held by the wait\n" << r.out;
}
