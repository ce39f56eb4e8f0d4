#pragma once
// Optional runner flags contributed by other subsystems (the autopilot's --autopilot and
// --autopilot-skill S).
// A source in the runner target registers one at start-up with OFFROAD_RUNNER_EXTENSION.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Runtime;

struct RunnerExtension {
    const char* flag;  ///< "--autopilot"
    const char* help;  ///< one line for --help
    /// Called once when the flag is given, before the first scene loads.
    std::function<void(Runtime&)> enable;
    /// For a flag that takes a value: its name in the help ("S"), and a check that keeps it,
    /// returning "" or the one-line problem ("--autopilot-skill needs …"). Before `enable`.
    const char* value = nullptr;
    std::function<std::string(std::string_view)> take = {};
};

std::vector<RunnerExtension>& runnerExtensions();

#define OFFROAD_RUNNER_EXTENSION(id, ...)                                                   \
    namespace {                                                                               \
    [[maybe_unused]] const bool kRunnerExtension##id = (runnerExtensions().push_back(__VA_ARGS__), true); \
    }
