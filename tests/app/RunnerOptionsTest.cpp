// The runner's options, read by its table: each bad one is refused in one line naming it, and
// --help lists every row.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/RunnerOptions.h"

namespace {
/// Parses `line` as the runner's command line; returns the error ("" when fine).
std::string parse(const std::string& line, RunnerOptions& options, bool& help) {
    // The first word stands where a program's own name goes in argv. The stream splits at white
    // space and can never yield an empty word, so '' is written for one: "--scene ''" becomes
    // three words, the last of them empty. An argument containing a space cannot be written this
    // way.
    std::vector<std::string> words{"offroad-sim"};
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w == "''" ? "" : w);
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so they are taken only once that vector is
    // full; a later push_back could move the strings. No null pointer closes this argv, unlike the
    // one main gets, so the parser has to stop at the count.
    for (auto& w : words) argv.push_back(w.data());
    return parseRunnerOptions(static_cast<int>(argv.size()), argv.data(), options, help);
}
// For cases where only the error matters. The options are new on each call, so no row of a table
// can affect the next.
std::string parse(const std::string& line) {
    RunnerOptions options;
    bool help = false;
    return parse(line, options, help);
}
}  // namespace

TEST(RunnerOptions, BadOptionsAreRefusedInOneLineNamingThem) {
    // Most rows give a valid scene first, so that the missing scene does not hide the error under
    // test. Several values sit just past a limit: 18446744073709551616 is 2^64, one more than the
    // largest seed, and 99999999999 does not fit a 32-bit integer. A nan compares false with both
    // ends of a range, so a check that only looks for values outside it would let nan through.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"", "--scene is required"},
        {"--seconds 5", "--scene is required"},                         // nothing to run
        {"--scene", "--scene needs a value: --scene NAME"},             // the line ends first
        {"--scene ''", "--scene needs a scene name"},
        {"--scene A --bogus", "unknown option \"--bogus\""},
        {"--scene A --seconds -1", "--seconds needs a number from 0 to 86400"},
        {"--scene A --seconds 1e308", "--seconds needs a number from 0 to 86400"},
        {"--scene A --seconds nan", "--seconds needs a number from 0 to 86400"},
        {"--scene A --frame-delta 0", "--frame-delta needs seconds from 0.0001 to 1"},
        {"--scene A --seed -1", "--seed needs a whole number from 0 to 2^64-1"},
        {"--scene A --seed 18446744073709551616", "--seed needs a whole number from 0 to 2^64-1"},
        {"--scene A --game-speed 0.4", "--game-speed needs a number from 0.5 to 1"},
        {"--scene A --set NOEQUALS", "--set needs KEY=VALUE, got \"NOEQUALS\""},
        {"--scene A --set =5", "--set needs KEY=VALUE, got \"=5\""},
        {"--scene A --set Cash=lots", "--set Cash: expected an integer or a float with a decimal point"},
        {"--scene A --set Cash=99999999999", "--set Cash: expected an integer or a float with a decimal point"},
        {"--scene A --autopilot-skill 1.5", "--autopilot-skill needs a number from 0 to 1, got \"1.5\""},
        {"--scene A --autopilot-skill", "--autopilot-skill needs a value: --autopilot-skill S"},
        {"--scene A --data-dir", "--data-dir needs a value: --data-dir DIR"},
        {"--scene A --data-dir ''", "--data-dir needs a folder"},
    };
    // The whole message is compared, so a change of wording in the parser has to be made in the
    // table too.
    for (const auto& c : cases) EXPECT_EQ(parse(c.line), c.error) << c.line;
}

TEST(RunnerOptions, EachRowSetsWhatItNames) {
    RunnerOptions o;
    bool help = false;
    ASSERT_EQ(parse("--scene Level1 --set Cash=5 --set Speed=2.5 --seconds 3 --frame-delta 0.02 --seed 18446744073709551615 "
                    "--game-speed 0.5 --autopilot-skill 0.25 --ads-fail --ads-off --touch --debug-log --quiet --dump-store "
                    "--assets A --data-dir D --script S",
                    o, help),
              "");
    EXPECT_FALSE(help);
    EXPECT_EQ(o.scene, "Level1");
    // Stops the test here on a wrong count, because the next lines index both entries. The entries
    // keep the order of the command line.
    ASSERT_EQ(o.sets.size(), 2u);
    EXPECT_EQ(o.sets[0].intValue, 5);
    EXPECT_TRUE(o.sets[1].isFloat);
    EXPECT_FLOAT_EQ(o.sets[1].floatValue, 2.5f);
    EXPECT_EQ(o.seconds, 3);
    EXPECT_EQ(o.frameDelta, 0.02);
    // This is 2^64-1, the largest seed. Reading it by way of a double would round it up to 2^64,
    // so the exact comparison also shows that it is parsed as an integer.
    EXPECT_EQ(o.game.seed, 18446744073709551615ull);
    EXPECT_EQ(o.gameSpeed, 0.5);
    EXPECT_TRUE(o.autopilot) << "a skill asks for the driver";
    EXPECT_FLOAT_EQ(o.autopilotSkill, 0.25f);
    EXPECT_EQ(o.adViewer, AdViewer::Fail);
    EXPECT_TRUE(o.advertsOff && o.game.phoneBuild && o.game.debugLog && o.quiet && o.dumpStore);
    EXPECT_EQ(o.game.assetsDir, "A");
    EXPECT_EQ(o.game.dataDir, "D");
    EXPECT_EQ(o.scriptFile, "S");

    // These two modes are the exceptions to the rule that a scene is required.
    RunnerOptions verify;
    EXPECT_EQ(parse("--verify run.bin", verify, help), "") << "a verify needs no scene";
    EXPECT_EQ(parse("--golden-hash"), "");
}

TEST(RunnerOptions, HelpListsEveryRowWithItsArgument) {
    RunnerOptions o;
    bool help = false;
    // On its own --bogus is an error, and so is a line without a scene; --help comes first and
    // suppresses both.
    EXPECT_EQ(parse("--help --bogus", o, help), "");
    EXPECT_TRUE(help) << "nothing after --help is read";
    const std::string usage = runnerUsage(true);
    for (const auto& row : runnerOptions()) {
        // Flags have a null argument and are shown by name alone. The spaces around the text in
        // the search keep one option from passing for another: "  --autopilot " is not found in a
        // row for --autopilot-skill.
        const std::string shown = std::string(row.name) + (row.argument ? std::string(" ") + row.argument : "");
        EXPECT_NE(usage.find("  " + shown + " "), std::string::npos) << shown << "\n" << usage;
    }
    EXPECT_EQ(runnerUsage(false).find("--ads-skip"), std::string::npos) << "an error shows the short usage";
}
