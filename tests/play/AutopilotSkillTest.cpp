// The autopilot's skill through the headless runner: skill 1 is the autopilot as it always
// drove, a run repeats for the same seed and skill, a weak driver does worse on the hardest
// course, and a bad value is refused in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "support/RunCommand.h"

namespace {

class AutopilotSkill : public ::testing::Test {
protected:
    AutopilotSkill() : dir_(std::filesystem::temp_directory_path() / ("offroad-skill-" + std::to_string(::getpid()))) {}
    ~AutopilotSkill() override { std::filesystem::remove_all(dir_); }

    /// A run of Level10 with vehicle 1 and `args`, each in a fresh progress folder.
    CommandResult run(const std::string& args) {
        std::filesystem::remove_all(dir_);
        return runCommand(std::string(OFFROAD_SIM) + " --scene Level10 --set SelectedBus=1 --set CurrentLevel=10" +
                          " --seconds 300 --data-dir '" + dir_.string() + "' " + args);
    }
    /// The run's time in ms, 0 when it did not finish.
    static int finishMillis(const std::string& out) {
        const std::string key = "store BestTimeLevel10Bus1=";
        const size_t at = out.find(key);
        if (out.find("dialog shown /Canvas/Complete Dialog") == std::string::npos || at == std::string::npos) return 0;
        return std::stoi(out.substr(at + key.size()));
    }
    std::filesystem::path dir_;
};

TEST_F(AutopilotSkill, FullSkillIsTheAutopilotAsItWasAndEveryRunRepeats) {
    const CommandResult plain = run("--autopilot");
    ASSERT_EQ(plain.code, 0) << plain.out;
    ASSERT_GT(finishMillis(plain.out), 0) << plain.out;
    EXPECT_EQ(run("--autopilot-skill 1 --seed 7").out, plain.out) << "full skill draws nothing from the seed";

    const CommandResult weak = run("--autopilot-skill 0.5 --seed 3");
    EXPECT_EQ(run("--autopilot --autopilot-skill 0.5 --seed 3").out, weak.out) << "the same seed and skill";
    EXPECT_NE(run("--autopilot-skill 0.5 --seed 4").out, weak.out) << "another seed, another line";
}

TEST_F(AutopilotSkill, AWeakDriverIsSlowerOrFailsOnTheHardestCourse) {
    const int full = finishMillis(run("--autopilot").out);
    ASSERT_GT(full, 0);
    // Over a few seeds, so one lucky line cannot hide it: some runs fail, or they are slower.
    int finished = 0, total = 0;
    const char* seeds[] = {"1", "2", "3", "4"};
    for (const char* seed : seeds) {
        if (const int weak = finishMillis(run(std::string("--autopilot-skill 0.3 --seed ") + seed).out)) {
            ++finished;
            total += weak;
        }
    }
    if (finished == 4) {
        EXPECT_GT(total / finished, full * 21 / 20) << "every weak run finished, so on average slower";
    }
}

TEST_F(AutopilotSkill, ABadSkillIsRefusedInOneLine) {
    const char* bad[] = {"abc", "1.5", "-0.1", "nan", "0.5x", ""};
    for (const char* value : bad) {
        const CommandResult r = runCommand(std::string(OFFROAD_SIM) + " --scene Level1 --autopilot-skill '" + value + "'");
        EXPECT_EQ(r.code, 2) << value;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
                  std::string("offroad-sim: --autopilot-skill needs a number from 0 to 1, got \"") + value + "\"");
    }
    const CommandResult missing = runCommand(std::string(OFFROAD_SIM) + " --scene Level1 --autopilot-skill");
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.out.substr(0, missing.out.find('\n')), "offroad-sim: --autopilot-skill needs a value: --autopilot-skill S");
}

}  // namespace
