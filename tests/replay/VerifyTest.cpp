// `offroad-sim --verify` on a run the game recorded: the run re-simulates to its recorded
// finish at other frame rates, and a recording with one input changed, of another physics
// version, or of a level that changed since is refused in one line with exit status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "replay/RecordingFile.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

// All tests share one recording in one throwaway folder. They read it through recorded() and put
// changed copies beside it under names of their own, so no test depends on what another left
// behind.
class Verify : public ::testing::Test {
protected:
    /// One autopilot run of Level1 at the runner's default 1/60 s frame, shared by the tests.
    static void SetUpTestSuite() {
        // A random number in the folder name keeps two test programs running at once from writing
        // into each other's recording.
        std::random_device rd;
        dir_ = new fs::path(fs::temp_directory_path() / ("offroad-verify-test-" + std::to_string(rd())));
        CommandResult r = runCommand(std::string(OFFROAD_SIM) + " --scene Level1 --autopilot --seconds 60 --quiet --data-dir '" +
                                     (*dir_ / "data").string() + "'");
        ASSERT_EQ(r.code, 0) << r.out;
    }
    static void TearDownTestSuite() {
        // The folder goes first, because its path is read from the pointer that the next line
        // frees.
        fs::remove_all(*dir_);
        delete dir_;
    }
    static fs::path recorded() { return *dir_ / "data" / "runs" / "Level1-vehicle1-last.run"; }
    // The file is quoted here but `extra` goes to the shell as it is, so a caller passing a path
    // in it must add the quotes.
    static CommandResult verify(const fs::path& file, const std::string& extra = {}) {
        return runCommand(std::string(OFFROAD_SIM) + " --verify '" + file.string() + "' " + extra);
    }
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. After a failed read the test goes on with whatever `r` then holds.
    static Recording load() {
        Recording r;
        std::string error;
        EXPECT_TRUE(readRecordingFile(recorded(), r, error)) << error;
        return r;
    }
    static fs::path save(const Recording& r, const char* name) {
        fs::path out = *dir_ / name;
        std::string error;
        EXPECT_TRUE(writeRecordingFile(out, r, error)) << error;
        return out;
    }
    // The first newline must also be the last character: "a\n" passes, "a" and "a\nb\n" fail. The
    // empty check is needed because on empty text find gives npos and size() - 1 wraps round to
    // the same value.
    static bool oneLine(const std::string& out) { return !out.empty() && out.find('\n') == out.size() - 1; }

    static fs::path* dir_;
};
fs::path* Verify::dir_ = nullptr;

TEST_F(Verify, TheRecordedRunMatchesAtEveryFrameRate) {
    ASSERT_TRUE(fs::exists(recorded()));
    Recording run = load();
    EXPECT_TRUE(run.finished);
    EXPECT_FALSE(run.assisted);
    EXPECT_EQ(run.splitSteps.size(), 5u) << "Level1 has five checkpoints";
    // Steps of 1/30, 1/60 and 1/144 s: slower than, equal to and faster than the frame the run was
    // recorded at.
    for (const char* delta : {"0.0333333", "0.0166667", "0.00694444"}) {
        CommandResult r = verify(recorded(), std::string("--frame-delta ") + delta);
        EXPECT_EQ(r.code, 0) << delta << ": " << r.out;
        EXPECT_NE(r.out.find(": match"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Level1, vehicle 1: finish "), std::string::npos) << r.out;
        EXPECT_TRUE(oneLine(r.out)) << r.out;
    }
}

TEST_F(Verify, ATouchRunWithItsOnScreenControlsVerifiesToo) {
    fs::path data = *dir_ / "touch";
    CommandResult r = runCommand(std::string(OFFROAD_SIM) + " --scene Level1 --touch --autopilot --seconds 60 --quiet --data-dir '" +
                                 data.string() + "' --frame-delta 0.0166667");
    ASSERT_EQ(r.code, 0) << r.out;
    // Recorded at 1/60 s and verified at 1/30 s, so the on-screen controls must not tie the result
    // to the frame rate either.
    r = verify(data / "runs" / "Level1-vehicle1-last.run", "--frame-delta 0.0333333");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(": match"), std::string::npos) << r.out;
}

TEST_F(Verify, OneChangedInputIsCaught) {
    Recording run = load();
    // Stops the test on a nearly empty recording, where the middle entry would prove little or not
    // exist.
    ASSERT_GT(run.inputs.size(), 10u);
    // An input the autopilot gave half-way through, steered a little more.
    auto& [step, input] = run.inputs[run.inputs.size() / 2];
    // The change goes towards the other side, so a full 1 becomes 0.95 and a full -1 becomes
    // -0.95, and the value stays within the steering range.
    input.horizontal = input.horizontal > 0 ? input.horizontal - 0.05f : input.horizontal + 0.05f;
    CommandResult r = verify(save(run, "tampered.run"));
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("does not match"), std::string::npos) << r.out;
    EXPECT_TRUE(oneLine(r.out)) << r.out;
}

TEST_F(Verify, AnotherPhysicsVersionIsRefused) {
    Recording run = load();
    // Nothing else in the recording changes, so the version number alone must cause the refusal.
    run.physicsVersion += 1;
    CommandResult r = verify(save(run, "other-physics.run"));
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("physics version"), std::string::npos) << r.out;
    EXPECT_TRUE(oneLine(r.out)) << r.out;
}

TEST_F(Verify, ALevelChangedSinceTheRunIsRefused) {
    // The same game with one checkpoint of Level1 moved a metre.
    fs::path assets = *dir_ / "assets";
    // The level is edited in a full copy, which leaves the real assets as they are for the other
    // tests.
    fs::copy(OFFROAD_ASSETS, assets,
             fs::copy_options::recursive);
    fs::path level = assets / "scenes" / "Level1.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(level));
    // Only the third child of LightParent moves, by 1 m along x. The recording itself stays
    // untouched.
    for (auto& node : doc["nodes"])
        if (node.value("name", "") == "LightParent") node["children"][2]["position"][0] = node["children"][2]["position"][0].get<double>() + 1.0;
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the command reads it.
    std::ofstream(level) << doc.dump(1);
    CommandResult r = verify(recorded(), "--assets '" + assets.string() + "'");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("Level1 has changed since the run was recorded"), std::string::npos) << r.out;
    EXPECT_TRUE(oneLine(r.out)) << r.out;
}

TEST_F(Verify, ADamagedFileIsRefusedInOneLine) {
    fs::path broken = *dir_ / "broken.run";
    fs::copy_file(recorded(), broken, fs::copy_options::overwrite_existing);
    // Keeps the first half, so the file still begins as a recording does and breaks off in the
    // middle.
    fs::resize_file(broken, fs::file_size(broken) / 2);
    CommandResult r = verify(broken);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("broken.run: damaged"), std::string::npos) << r.out;
    EXPECT_TRUE(oneLine(r.out)) << r.out;
}

}  // namespace
