// offroad-sim: the headless runner. Loads a scene, runs game time as fast as it can, drives
// it from a script like a player would, and prints one line per event (docs/RUNNER.md).

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/RunnerExtensions.h"
#include "app/RunnerScript.h"
#include "app/RunVerifier.h"
#include "engine/core/TextFile.h"
#include "engine/ui/UiSystem.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "platform/Widgets.h"
#include "replay/PhysicsVersion.h"

namespace {

constexpr double kMaxSeconds = 86400;       ///< a day of game time
constexpr double kMinFrameDelta = 0.0001;  ///< s; a day at this step is 864 million frames

constexpr const char* kUsage =
    "usage: offroad-sim --scene NAME [--data-dir DIR] [--set KEY=VALUE]... [--seconds S]\n"
    "                   [--script FILE] [--dump-store] [--frame-delta S] [--touch] [--seed N]\n"
    "                   [--assets DIR] [--quiet] [--debug-log] [--game-speed S]\n"
    "       offroad-sim --verify FILE [--frame-delta S] [--assets DIR]\n"
    "       offroad-sim --golden-hash [--assets DIR]";

/// One --set, checked before anything is written.
struct Setting {
    std::string key;
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0;
};

struct Options {
    std::string scene, scriptFile, verifyFile;
    bool goldenHash = false;
    GameOptions game;
    std::vector<Setting> sets;
    double seconds = 10.0;
    double frameDelta = 1.0 / 60.0;
    double gameSpeed = 1;  ///< the player's game speed setting, 0.5 … 1
    bool dumpStore = false, quiet = false;
    std::vector<const RunnerExtension*> extensions;
};

// Whatever a file, a key or a value holds, each of these stays one line of its own.
void sayError(const std::string& problem) {
    std::fprintf(stderr, "offroad-sim: %s\n", logging::escapeControl(problem).c_str());
}

int usage(const std::string& problem) {
    sayError(problem);
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

bool parseDouble(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s && std::isfinite(out);
}

/// A number within [low, high]; the bounds keep a run finite and its step count sane.
bool parseInRange(const char* s, double low, double high, double& out) {
    return parseDouble(s, out) && out >= low && out <= high;
}

/// Decimal digits only, within 64 bits.
bool parseSeed(const char* s, uint64_t& out) {
    if (!*s || std::strspn(s, "0123456789") != std::strlen(s)) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s, &end, 10);
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

/// An integer, or a float when written with a decimal point; false for anything else.
bool parseSetting(const std::string& text, Setting& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    if (text.find_first_of(".eE") == std::string::npos) {
        errno = 0;
        const long long v = std::strtoll(text.c_str(), &end, 10);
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

/// Returns -1 when the options are fine, else the exit code.
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        double d;
        bool missing = false;
        if (takeGameOption(argc, argv, i, o.game, missing)) {
            if (missing) return usage(a + " needs a folder");
        } else if (a == "--help" || a == "-h") {
            std::printf("%s\n", kUsage);
            for (auto& e : runnerExtensions())
                std::printf("  %-22s %s\n", (std::string(e.flag) + (e.value ? std::string(" ") + e.value : "")).c_str(), e.help);
            return 0;
        } else if (a == "--scene") {
            if (!value(v)) return usage("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--set") {
            if (!value(v)) return usage("--set needs KEY=VALUE");
            std::string kv = v;
            auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) return usage("--set needs KEY=VALUE, got \"" + kv + "\"");
            Setting setting{kv.substr(0, eq)};
            if (!parseSetting(kv.substr(eq + 1), setting))
                return usage("--set " + setting.key + ": expected an integer or a float with a decimal point");
            o.sets.push_back(std::move(setting));
        } else if (a == "--seconds") {
            if (!value(v) || !parseInRange(v, 0, kMaxSeconds, d)) return usage("--seconds needs a number from 0 to 86400");
            o.seconds = d;
        } else if (a == "--frame-delta") {
            if (!value(v) || !parseInRange(v, kMinFrameDelta, 1, d))
                return usage("--frame-delta needs seconds from 0.0001 to 1");
            o.frameDelta = d;
        } else if (a == "--script") {
            if (!value(v)) return usage("--script needs a file");
            o.scriptFile = v;
        } else if (a == "--seed") {
            if (!value(v) || !parseSeed(v, o.game.seed)) return usage("--seed needs a whole number from 0 to 2^64-1");
        } else if (a == "--game-speed") {
            if (!value(v) || !parseInRange(v, Runtime::kMinGameSpeed, 1, d)) return usage("--game-speed needs a number from 0.5 to 1");
            o.gameSpeed = d;
        } else if (a == "--verify") {
            if (!value(v)) return usage("--verify needs a recorded run's file");
            o.verifyFile = v;
        } else if (a == "--golden-hash") {
            o.goldenHash = true;
        } else if (a == "--dump-store") {
            o.dumpStore = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            const RunnerExtension* ext = nullptr;
            for (auto& e : runnerExtensions())
                if (a == e.flag) ext = &e;
            if (!ext) return usage("unknown option \"" + a + "\"");
            if (ext->take) {
                if (!value(v)) return usage(a + " needs a value: " + a + " " + ext->value);
                if (std::string problem = ext->take(v); !problem.empty()) return usage(problem);
            }
            o.extensions.push_back(ext);
        }
    }
    if (o.scene.empty() && o.verifyFile.empty() && !o.goldenHash) return usage("--scene is required");
    return -1;
}

std::string formatValue(double value, bool isFloat) {
    std::ostringstream out;
    if (isFloat) {
        out << static_cast<float>(value);
        std::string s = out.str();
        if (s.find_first_of(".eEn") == std::string::npos) s += ".0";  // keep floats recognisable
        return s;
    }
    out << static_cast<long long>(value);
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int code = parseOptions(argc, argv, o); code >= 0) return code;

    if (!o.verifyFile.empty() || o.goldenHash) {
        logging::setSink([](LogLevel, std::string_view) {});  // the verdict is the only output
        std::string line;
        if (o.goldenHash) {
            uint64_t hash = goldenDriveHash(o.game, line);
            if (!hash) return std::fprintf(stderr, "offroad-sim: %s\n", line.c_str()), 1;
            std::printf("golden hash 0x%016llx (physics version %u, pinned 0x%016llx)\n",
                        static_cast<unsigned long long>(hash), kPhysicsVersion,
                        static_cast<unsigned long long>(kGoldenHash));
            return 0;
        }
        bool match = verifyRecordedRun(o.verifyFile, o.game, o.frameDelta, line);
        std::printf("%s\n", logging::escapeControl(line).c_str());  // a file name cannot forge a line
        return match ? 0 : 1;
    }

    std::vector<ScriptAction> script;
    if (!o.scriptFile.empty()) {
        std::string text;
        if (std::string error = readTextFile(o.scriptFile, o.scriptFile, text); !error.empty()) {
            sayError(error);
            return 1;
        }
        std::string error;
        auto parsed = parseRunnerScript(text, o.scriptFile, error);
        if (!parsed) {
            sayError(error);
            return 1;
        }
        script = std::move(*parsed);
    }

    double now = 0;  // real seconds since the run started
    auto event = [&](const std::string& line) {
        if (!o.quiet) std::printf("%8.3f %s\n", now, logging::escapeControl(line).c_str());
    };
    logging::setSink([&](LogLevel level, std::string_view message) {
        event(std::string("log ") + logging::name(level) + ": " + std::string(message));
    });

    std::string error;
    auto game = Game::create(o.game, error);
    if (!game) {
        sayError(error);
        return 1;
    }
    Runtime& rt = game->runtime();
    SettingsStore& store = game->store();

    storeLevelOfScene(store, o.scene);  // before the --set values, so a --set CurrentLevel wins
    for (const Setting& s : o.sets) s.isFloat ? store.setFloat(s.key, s.floatValue) : store.setInt(s.key, s.intValue);
    store.flush();

    store.setWriteObserver([&](std::string_view key, double value, bool isFloat) {
        event("store " + std::string(key) + "=" + formatValue(value, isFloat));
    });
    store.setSaveObserver([&] { event("store saved"); });
    rt.onSceneLoaded = [&](const std::string& name) { event("scene loaded " + name); };
    rt.onDialogActiveChanged = [&](SceneNode& node, bool active) {
        event(std::string(active ? "dialog shown " : "dialog hidden ") + node.path());
    };
    for (auto* e : o.extensions) e->enable(rt);

    rt.setGameSpeed(static_cast<float>(o.gameSpeed));
    if (std::string err = rt.loadSceneNow(o.scene); !err.empty()) {
        sayError(err);
        return 1;
    }

    size_t next = 0;
    auto runAction = [&](const ScriptAction& a) {
        Scene& scene = *rt.scene();
        InputState& input = rt.input();
        std::string problem;
        ScriptUi* ui = scriptUi();
        switch (a.kind) {
            case ScriptAction::Kind::Axis: input.setAxis(a.axis, a.value); break;
            case ScriptAction::Kind::Key: input.setKey(a.key, a.down); break;
            case ScriptAction::Kind::Fire1: input.setFire1(a.down); break;
            case ScriptAction::Kind::Tilt: input.setAcceleration(a.vector); break;
            case ScriptAction::Kind::Nav: input.tapNav(a.nav); break;
            case ScriptAction::Kind::Text: {
                SceneNode* n = scene.root().findChild(a.path.front() == '/' ? a.path.substr(1) : a.path);
                TextLabel* label = n ? n->getComponent<TextLabel>() : nullptr;
                if (!label) problem = "no text label at " + a.path;
                else event("text " + a.path + " \"" + label->text + "\"");
                break;
            }
            case ScriptAction::Kind::Click:
                problem = ui ? ui->click(scene, a.path) : "no UI system to click " + a.path;
                if (problem.empty()) event("click " + a.path);
                break;
            case ScriptAction::Kind::Drag:
                problem = ui ? ui->drag(scene, a.path, {a.vector.x, a.vector.y}) : "no UI system to drag " + a.path;
                break;
            case ScriptAction::Kind::Pointer:
                input.setPointer({a.vector.x, a.vector.y});
                problem = ui ? ui->pointer(scene, {a.vector.x, a.vector.y}, a.phase) : "no UI system for the pointer";
                break;
            case ScriptAction::Kind::WaitScene:
            case ScriptAction::Kind::WaitShown: break;  // held in the loop below
        }
        if (!problem.empty()) event("script line " + std::to_string(a.line) + ": " + problem);
    };

    auto waitOver = [&](const ScriptAction& a) {
        if (a.kind == ScriptAction::Kind::WaitScene) return rt.currentSceneName() == a.path;
        if (a.kind != ScriptAction::Kind::WaitShown) return true;
        SceneNode* n = rt.scene()->root().findChild(a.path.front() == '/' ? a.path.substr(1) : a.path);
        return n && n->activeInHierarchy();
    };
    double shift = 0;  // s the script was held by waits

    // Where the menu focus is, whenever it moves, so scripts can steer by navigation alone.
    UiSystem* ui = game->findSystem<UiSystem>();
    const UiButton* shownFocus = nullptr;
    auto reportFocus = [&] {
        const UiButton* f = ui ? ui->focused() : nullptr;
        if (f == shownFocus) return;
        shownFocus = f;
        if (f) event("focus " + f->node().path());
    };

    const float dt = static_cast<float>(o.frameDelta);
    while (now < o.seconds - 1e-9 && !rt.quitRequested()) {
        while (next < script.size() && script[next].at + shift <= now + 1e-9) {
            const ScriptAction& a = script[next];
            if (!waitOver(a)) break;
            // The lines after a wait keep their spacing from the moment it ended.
            if (a.kind == ScriptAction::Kind::WaitScene || a.kind == ScriptAction::Kind::WaitShown) shift = now - a.at;
            else runAction(a);
            ++next;
        }
        rt.frame(dt);
        now += o.frameDelta;
        reportFocus();
        if (!rt.sceneError().empty()) {
            sayError(rt.sceneError());
            return 1;
        }
    }
    if (next < script.size() && script[next].at + shift <= now + 1e-9 && !waitOver(script[next]))
        event("script line " + std::to_string(script[next].line) + ": still waiting for " +
              (script[next].kind == ScriptAction::Kind::WaitScene ? "scene " : "") + script[next].path);
    if (rt.quitRequested()) event("quit");
    store.flush();
    if (o.dumpStore)
        store.forEachKey([](std::string_view key, double value, bool isFloat) {
            std::printf("%s=%s\n", logging::escapeControl(key).c_str(), formatValue(value, isFloat).c_str());
        });
    return 0;
}
