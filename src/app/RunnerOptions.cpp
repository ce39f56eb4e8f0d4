/*
 * Turns the runner's command line into RunnerOptions and puts the part that concerns a live game
 * into its Runtime. One table of rows serves both parsing and help: a row's function checks its
 * text, stores the result and answers "" or the problem. parseRunnerOptions then checks what no
 * single row can see, that there is something to run. applyRunnerOptions expects options that have
 * already passed that check.
 */
#include "app/RunnerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/AutopilotOption.h"
#include "engine/core/Runtime.h"

namespace {

// The rows for --seconds and --frame-delta spell these limits out in their messages, so a change
// here needs the same change there.
constexpr double kMaxSeconds = 86400;       ///< a day of game time
constexpr double kMinFrameDelta = 0.0001;  ///< s; a day at this step is 864 million frames

bool parseDouble(const char* s, double& out) {
    // strtod stops at the first character it can't use. `end != s` refuses empty text, `*end`
    // refuses a tail as in "1.5s", and isfinite refuses "inf", "nan" and an overflow such as
    // "1e999".
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s && std::isfinite(out);
}

/// A number within [low, high]; the bounds keep a run finite and its step count sane.
bool parseInRange(const char* s, double low, double high, double& out) {
    // Both ends are allowed. `out` is written before the range is checked, so a refused number is
    // still stored and only the returned problem tells the caller not to go on.
    return parseDouble(s, out) && out >= low && out <= high;
}

/// Decimal digits only, within 64 bits.
bool parseSeed(const char* s, uint64_t& out) {
    // strtoull would accept leading spaces and signs, and would wrap "-1" to 2^64-1, so anything
    // but digits is refused first.
    if (!*s || std::strspn(s, "0123456789") != std::strlen(s)) return false;
    // strtoull sets errno on overflow but never clears it; a stale ERANGE would refuse a good
    // seed.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s, &end, 10);
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

/// An integer, or a float when written with a decimal point; false for anything else.
bool parseSetting(const std::string& text, Setting& out) {
    // Without this, empty text would pass as 0: strtoll leaves `end` at the start, which is
    // already the terminator.
    if (text.empty()) return false;
    char* end = nullptr;
    // The spelling decides the type: "3" is an integer, "3.0" and "3e2" are floats.
    if (text.find_first_of(".eE") == std::string::npos) {
        errno = 0;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        // Parsed as long long so that the range is checked before narrowing: 2147483648 is refused
        // rather than wrapped.
        if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
        out.intValue = static_cast<int>(v);
        return true;
    }
    const float f = std::strtof(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(f)) return false;
    out.isFloat = true;
    out.floatValue = f;
    return true;
}

std::string takeSet(RunnerOptions& o, const char* v) {
    const std::string kv = v;
    const auto eq = kv.find('=');
    // The split is at the first '=', so a key can't hold one, and an empty key is refused.
    if (eq == std::string::npos || eq == 0) return kv.empty() ? "needs KEY=VALUE" : "needs KEY=VALUE, got \"" + kv + "\"";
    // Only the key is given; isFloat stays false, which the integer branch of parseSetting relies
    // on.
    Setting setting{kv.substr(0, eq)};
    if (!parseSetting(kv.substr(eq + 1), setting))
        return setting.key + ": expected an integer or a float with a decimal point";
    // Reached only with a good value. A key given twice is kept twice, in the order taken.
    o.sets.push_back(std::move(setting));
    return "";
}

/// A flag's row: sets `field` of the options to `value`.
template <auto field, auto value> std::string flag(RunnerOptions& o, const char*) {
    // Field and value are template arguments, so a row needs no captures. --ads-skip and
    // --ads-fail write the same field, and whichever runs later wins.
    o.*field = value;
    return "";
}

/// --autopilot-skill S: the autopilot, driving as well as S (0 … 1) says.
std::string takeSkill(RunnerOptions& o, const char* v) {
    // Parsed into a local, so a refused value leaves the options alone; a good one switches the
    // autopilot on without --autopilot.
    double skill = 0;
    if (!parseInRange(v, 0, 1, skill)) return std::string("needs a number from 0 to 1, got \"") + v + "\"";
    o.autopilot = true;
    o.autopilotSkill = static_cast<float>(skill);
    return "";
}

CommandTable<RunnerOptions> makeTable() {
    CommandTable<RunnerOptions> rows = {
        {"--scene", "NAME", "the scene to load, by its name in the scene index",
         [](RunnerOptions& o, const char* v) -> std::string {
             o.scene = v;
             return *v ? "" : "needs a scene name";
         }},
        {"--set", "KEY=VALUE", "stores a value before the scene loads: an integer, or a float\nwith a decimal point",
         takeSet},
        {"--seconds", "S", "real seconds of play to run (default 10)",
         [](RunnerOptions& o, const char* v) -> std::string {
             return parseInRange(v, 0, kMaxSeconds, o.seconds) ? "" : "needs a number from 0 to 86400";
         }},
        {"--frame-delta", "S", "the frame's real delta (default 1/60 s)",
         [](RunnerOptions& o, const char* v) -> std::string {
             return parseInRange(v, kMinFrameDelta, 1, o.frameDelta) ? "" : "needs seconds from 0.0001 to 1";
         }},
        {"--script", "FILE", "timed player actions (docs/RUNNER.md)",
         [](RunnerOptions& o, const char* v) -> std::string {
             o.scriptFile = v;
             return *v ? "" : "needs a file";
         }},
        {"--seed", "N", "the game's random seed",
         [](RunnerOptions& o, const char* v) -> std::string {
             return parseSeed(v, o.game.seed) ? "" : "needs a whole number from 0 to 2^64-1";
         }},
        {"--game-speed", "S", "the player's game speed, 0.5 to 1 (below 1 a run is assisted)",
         [](RunnerOptions& o, const char* v) -> std::string {
             // The lower bound comes from Runtime, while the message and the help say 0.5 in
             // words; keep them in step.
             return parseInRange(v, Runtime::kMinGameSpeed, 1, o.gameSpeed) ? "" : "needs a number from 0.5 to 1";
         }},
        {"--dump-store", nullptr, "prints every stored key as KEY=VALUE at the end", flag<&RunnerOptions::dumpStore, true>},
        {"--quiet", nullptr, "no event lines (the store dump still prints)", flag<&RunnerOptions::quiet, true>},
        {"--verify", "FILE", "re-simulates a recorded run and says whether it matches",
         [](RunnerOptions& o, const char* v) -> std::string {
             o.verifyFile = v;
             return *v ? "" : "needs a recorded run's file";
         }},
        {"--golden-hash", nullptr, "prints the golden drive's state hash", flag<&RunnerOptions::goldenHash, true>},
        {"--autopilot", nullptr, "a computer driver confirms the objective and drives to the finish",
         flag<&RunnerOptions::autopilot, true>},
        {"--autopilot-skill", "S", "the autopilot drives, as well as S says (0 to 1, default 1)", takeSkill},
        {"--ads-skip", nullptr, "every advert is closed at once: skipped, no reward",
         flag<&RunnerOptions::adViewer, AdViewer::Skip>},
        {"--ads-fail", nullptr, "every advert fails to show", flag<&RunnerOptions::adViewer, AdViewer::Fail>},
        {"--ads-off", nullptr, "the player's adverts-off setting: no advert is ever ready",
         flag<&RunnerOptions::advertsOff, true>},
    };
    addGameOptions(rows);
    return rows;
}

}  // namespace

const CommandTable<RunnerOptions>& runnerOptions() {
    // Built on the first call and kept for the whole program, so references to it stay valid.
    static const CommandTable<RunnerOptions> table = makeTable();
    return table;
}

std::string parseRunnerOptions(int argc, char** argv, RunnerOptions& options, bool& help) {
    // --help returns here with no problem, so it works without --scene.
    if (std::string problem = parseCommandLine(argc, argv, runnerOptions(), options, help); !problem.empty() || help)
        return problem;
    if (options.scene.empty() && options.verifyFile.empty() && !options.goldenHash) return "--scene is required";
    return "";
}

void applyRunnerOptions(Runtime& runtime, const RunnerOptions& options) {
    // Comes before the advert checks because they return early, and the autopilot must not depend
    // on an ad service.
    if (options.autopilot) addAutopilot(runtime, options.autopilotSkill);
    // Null for a missing service as well as for one of another type; the advert options then have
    // no effect.
    auto* ads = dynamic_cast<LocalAdService*>(runtime.services().ads);
    if (!ads || (!options.adViewer && !options.advertsOff)) return;
    // Starts from the service's present settings so that whatever the options don't mention is
    // kept.
    LocalAdSettings settings = ads->settings();
    if (options.adViewer) settings.viewer = *options.adViewer;
    if (options.advertsOff) settings.advertsOff = true;
    ads->setSettings(settings);
}

std::string runnerUsage(bool everyOption) {
    std::string usage =
        "usage: offroad-sim --scene NAME [OPTION]...\n"
        "       offroad-sim --verify FILE [--frame-delta S] [--assets DIR]\n"
        "       offroad-sim --golden-hash [--assets DIR]\n";
    if (everyOption) usage += "\n" + optionList(runnerOptions());
    else usage += "(--help lists every option)\n";
    return usage;
}
