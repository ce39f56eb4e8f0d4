// The headless runner as a program: options, exit codes, event lines, scripts, the store.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/RunCommand.h"
#include "support/TempAssets.h"

namespace {
using SimRun = CommandResult;
// The arguments become part of a shell command as they are, so callers put quotes around paths and
// values that need them.
SimRun runSim(const std::string& args) { return runCommand(std::string(OFFROAD_SIM) + " " + args); }

// Gives each test two scenes of its own: Hud loads and has one label to read, Broken has a number
// where the label's text must be a string. The store's folder is only named here, which lets a
// test check that a refused run left no store behind.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.scene("Hud", R"({"nodes": [
          {"name": "Canvas", "children": [{"name": "Score Text", "components": [{"type": "TextLabel", "text": "Cash 42"}]}]}]})");
        assets.scene("Broken", R"({"nodes": [{"name": "N", "components": [{"type": "TextLabel", "text": 5}]}]})");
        data = assets.dir() / "data";
    }
    // The options that a run on these scenes needs; tests append their own after it. Runs of one
    // test share the data folder, so a later run sees what an earlier one stored.
    std::string base(const std::string& scene) {
        return "--assets '" + assets.dir().string() + "' --data-dir '" + data.string() + "' --scene '" + scene + "'";
    }
    TempAssets assets;
    std::filesystem::path data;
};
}  // namespace

TEST_F(RunnerTest, UsageErrorsExitTwo) {
    // These lines name no asset or data folder, since each must be refused before either is
    // needed. Exit code 2 stands for a bad command line, 1 for a scene or script that cannot be
    // used.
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
    // The message gives the path to the fault inside the JSON: first node, first component, its
    // "text" key.
    EXPECT_NE(broken.out.find("/nodes/0/components/0/text: expected a string"), std::string::npos) << broken.out;
    SimRun badSet = runSim(base("Hud") + " --set UserCash=lots --seconds 0.1");
    EXPECT_EQ(badSet.code, 2) << badSet.out;
}

TEST_F(RunnerTest, StoredSettingsAndScriptedReadsShowInTheOutput) {
    // The key line comes second in the file but is due first, so this also shows that a script
    // need not be in time order. The "#" line is a comment.
    assets.write("script.txt", "# read the label\nat 0.5 text /Canvas/Score Text\nat 0.2 key Space down\n");
    SimRun r = runSim(base("Hud") + " --seconds 1 --set UserCash=1500 --set BusSpeed=2.5 --dump-store --script '" +
                   (assets.dir() / "script.txt").string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene loaded Hud"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("text /Canvas/Score Text \"Cash 42\""), std::string::npos) << r.out;
    // The line breaks on both sides make this match a whole line of the dump; an event line such
    // as "store UserCash=1500" would not do.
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
    // The anchors stretch the button over the whole canvas, so the press, the move and the release
    // all land on it. Its click calls Open on the SceneLink of the same node ("."), which loads
    // Hud. The pointer moves between press and release, and the press must still count as a click.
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
        // In turn the rows lack the action, lack a coordinate, name an unknown action and carry a
        // word too many.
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
    // A wait that never ends leaves the exit code at 0; a test that depends on its waits has to
    // search the output for "script line".
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("0.200 text /Canvas/Score Text"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("script line 3: still waiting for scene Elsewhere"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("0.400 text"), std::string::npos) << "held by the wait\n" << r.out;
}

// Every option is checked before the store opens: a bad one writes nothing, not even the good
// --set values before it. Out-of-range numbers (undefined casts, runs that never end) and special
// files (a FIFO would block, /dev/zero never ends) are refused in one line each.
TEST_F(RunnerTest, BadOptionsAreRefusedInOneLineBeforeTheStoreOpens) {
    const std::filesystem::path fifo = assets.dir() / "script.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // `line` is a part of the expected message. A bad option value exits with 2; a --script path
    // that is no regular file is found after the options were read and exits with 1.
    const struct {
        std::string args, line;
        int code;
    } cases[] = {
        {"--set UserCash=999999 --set Bus8Status=1 --set Bad=x", "--set Bad: expected an integer", 2},
        {"--set UserCash=99999999999", "--set UserCash: expected an integer", 2},
        {"--seed 1e308", "--seed needs a whole number from 0 to 2^64-1", 2},
        {"--seed 18446744073709551616", "--seed needs a whole number", 2},
        {"--seed -1", "--seed needs a whole number", 2},
        {"--frame-delta 1e-300", "--frame-delta needs seconds from 0.0001 to 1", 2},
        {"--seconds 1e308", "--seconds needs a number from 0 to 86400", 2},
        {"--script /dev/zero", "/dev/zero: expected a regular file", 1},
        {"--script '" + fifo.string() + "'", fifo.string() + ": expected a regular file", 1},
        {"--script '" + assets.dir().string() + "'", ": expected a regular file", 1},
    };
    for (const auto& c : cases) {
        SimRun r = runSim(base("Hud") + " " + c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find("offroad-sim: "), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << c.args << "\n" << r.out;
        // All rows share one data folder, so a store created by one row would fail the later rows
        // as well. The name must stay that of the store's file, or this check can no longer fail.
        EXPECT_FALSE(std::filesystem::exists(data / "progress.db")) << c.args << ": the store was opened";
    }
    // The largest seed, 2^64-1, is still accepted; the table above refuses the number after it.
    EXPECT_EQ(runSim(base("Hud") + " --seconds 0.1 --seed 18446744073709551615").code, 0);
}

// A value can neither split an event or dump line nor forge one.
TEST_F(RunnerTest, ControlCharactersInValuesAreEscapedInEveryLine) {
    // Inside the shell's single quotes the control characters reach the runner as they are.
    SimRun r = runSim(base("Hud") + " --seconds 0.1 --dump-store --set 'Line1\nUserCash=5000000' --set 'Tab\tKey\x1b[2J=3'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("\nUserCash=5000000"), std::string::npos) << r.out;
    // The doubled backslash expects a backslash and an "n" as two visible characters, while the
    // outer \n are the real ends of the line.
    EXPECT_NE(r.out.find("\nLine1\\nUserCash=5000000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nTab\\tKey\\x1b[2J=3\n"), std::string::npos) << r.out;
    // Error messages need the same escaping, here for a scene name that is quoted back.
    SimRun missing = runSim(base("No\nscene") + " --seconds 0.1");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("\"No\\nscene\""), std::string::npos) << missing.out;
}
