#pragma once
// The headless runner's options (docs/RUNNER.md), read by one table of rows.

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "engine/ads/LocalAdService.h"

class Runtime;

/// One --set, checked before anything is written.
struct Setting {
    std::string key;
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0;
};

struct RunnerOptions {
    std::string scene, scriptFile, verifyFile;
    bool goldenHash = false;
    GameOptions game;
    std::vector<Setting> sets;
    double seconds = 10.0;
    double frameDelta = 1.0 / 60.0;
    double gameSpeed = 1;  ///< the player's game speed setting, 0.5 … 1
    bool dumpStore = false, quiet = false;
    bool autopilot = false;      ///< a computer driver plays the level
    float autopilotSkill = 1;    ///< 0 … 1: how well it drives (docs/RUNNER.md)
    std::optional<AdViewer> adViewer;  ///< how every advert ends, when not as the service says
    bool advertsOff = false;           ///< the player's adverts-off setting, on
};

/// Every option of the runner, one row each (src/app/RunnerOptions.cpp).
const CommandTable<RunnerOptions>& runnerOptions();

/// Reads and checks the command line. Returns "" or one line saying what is wrong; `help` is set
/// for --help. Nothing is opened or written here.
std::string parseRunnerOptions(int argc, char** argv, RunnerOptions& options, bool& help);

/// Puts what the options ask for into the runtime before the first scene loads: the autopilot
/// and how the adverts behave.
void applyRunnerOptions(Runtime& runtime, const RunnerOptions& options);

/// The usage lines; with `everyOption`, followed by one line per option (for --help).
std::string runnerUsage(bool everyOption);
