// offroad-sim: the headless runner. Loads a scene, runs game time as fast as it can, drives
// it from a script like a player would, and prints one line per event (docs/RUNNER.md).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/RunnerOptions.h"
#include "app/RunnerScript.h"
#include "app/RunVerifier.h"
#include "engine/core/LogSink.h"
#include "engine/core/TextFile.h"
#include "engine/ui/UiSystem.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "platform/Widgets.h"
#include "replay/PhysicsVersion.h"

namespace {

// Whatever a file, a key or a value holds, each of these stays one line of its own.
void sayError(const std::string& problem) {
    std::fprintf(stderr, "offroad-sim: %s\n", logging::escapeControl(problem).c_str());
}

// Whole floats get a ".0", so a float 1 prints as "1.0" and an integer 1 as "1". The search also
// looks for "e" and "n", which leaves 1e+10, inf and nan as they are.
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

// Either answers a verify or golden request and exits, or plays a script: read the script, create
// the game, prepare the store, hook up the events, load the scene, then alternate due script lines
// and frames. Problems of a script line are only reported as events; they do not change the exit
// code.
int main(int argc, char** argv) {
    RunnerOptions o;
    bool help = false;
    if (std::string problem = parseRunnerOptions(argc, argv, o, help); !problem.empty()) {
        sayError(problem);
        std::fprintf(stderr, "%s", runnerUsage(false).c_str());
        return 2;
    }
    if (help) {
        std::printf("%s", runnerUsage(true).c_str());
        return 0;
    }

    if (!o.verifyFile.empty() || o.goldenHash) {
        logging::setSink([](LogLevel, std::string_view) {});  // the verdict is the only output
        std::string line;
        if (o.goldenHash) {
            // Zero stands for failure here, and the line then holds the reason.
            uint64_t hash = goldenDriveHash(o.game, line);
            if (!hash) return std::fprintf(stderr, "offroad-sim: %s\n", line.c_str()), 1;
            // The two hashes are printed side by side but not compared, so the exit code is 0 even
            // when they differ.
            std::printf("golden hash 0x%016llx (physics version %u, pinned 0x%016llx)\n",
                        static_cast<unsigned long long>(hash), kPhysicsVersion,
                        static_cast<unsigned long long>(kGoldenHash));
            return 0;
        }
        bool match = verifyRecordedRun(o.verifyFile, o.game, o.frameDelta, line);
        std::printf("%s\n", logging::escapeControl(line).c_str());  // a file name cannot forge a line
        return match ? 0 : 1;
    }

    // Parsed before the game is created, so a bad script ends the run early.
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

    // Advanced by the frame length and not read from a clock, so the printed times do not depend
    // on how fast the machine is.
    double now = 0;  // real seconds since the run started
    auto event = [&](const std::string& line) {
        if (!o.quiet) std::printf("%8.3f %s\n", now, logging::escapeControl(line).c_str());
    };
    // Installed before the game is created, so that messages logged while it is being built appear
    // as events too.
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
    RuntimeStore& store = game->store();

    storeLevelOfScene(store, o.scene);  // before the --set values, so a --set CurrentLevel wins
    for (const Setting& s : o.sets) s.isFloat ? store.setFloat(s.key, s.floatValue) : store.setInt(s.key, s.intValue);
    // Flushed before the observers below are set, so the preset values do not show up as store
    // events.
    store.flush();

    store.setWriteObserver([&](std::string_view key, double value, bool isFloat) {
        event("store " + std::string(key) + "=" + formatValue(value, isFloat));
    });
    store.setSaveObserver([&] { event("store saved"); });
    // The callbacks have to be in place before loadSceneNow, or the first scene would load without
    // an event.
    rt.onSceneLoaded = [&](const std::string& name) { event("scene loaded " + name); };
    rt.onDialogActiveChanged = [&](SceneNode& node, bool active) {
        event(std::string(active ? "dialog shown " : "dialog hidden ") + node.path());
    };
    applyRunnerOptions(rt, o);

    rt.setGameSpeed(static_cast<float>(o.gameSpeed));
    if (std::string err = rt.loadSceneNow(o.scene); !err.empty()) {
        sayError(err);
        return 1;
    }

    size_t next = 0;
    auto runAction = [&](const ScriptAction& a) {
        // Fetched anew for every action, since an earlier line or frame may have changed the
        // scene.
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
                // Paths are looked up below the root, so "/Canvas/Title" and "Canvas/Title" find
                // the same node. The path must not be empty, because front() reads its first
                // character.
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

    // Tells whether the script may go past this line: anything but a wait passes at once. A node
    // that does not exist yet counts as not shown, so a wait may name one that appears later.
    auto waitOver = [&](const ScriptAction& a) {
        if (a.kind == ScriptAction::Kind::WaitScene) return rt.currentSceneName() == a.path;
        if (a.kind != ScriptAction::Kind::WaitShown) return true;
        SceneNode* n = rt.scene()->root().findChild(a.path.front() == '/' ? a.path.substr(1) : a.path);
        return n && n->activeInHierarchy();
    };
    // Replaced, not added to, at the end of each wait, because now minus the line's own time
    // already contains the earlier delays. A wait written at 2.0 that ends at 5.5 gives 3.5, so a
    // line at 3.0 runs at 6.5.
    double shift = 0;  // s the script was held by waits

    // Where the menu focus is, whenever it moves, so scripts can steer by navigation alone.
    UiSystem* ui = game->findSystem<UiSystem>();
    // Only compared, never dereferenced, so it may outlive the button it pointed to.
    const UiButton* shownFocus = nullptr;
    auto reportFocus = [&] {
        const UiButton* f = ui ? ui->focused() : nullptr;
        if (f == shownFocus) return;
        shownFocus = f;
        if (f) event("focus " + f->node().path());
    };

    const float dt = static_cast<float>(o.frameDelta);
    // The small tolerance absorbs rounding in the summed time: ten steps of 0.1 add up to just
    // under 1.0, and without it an eleventh frame would run.
    while (now < o.seconds - 1e-9 && !rt.quitRequested()) {
        // Every line that is due runs before the frame, so the frame sees its input. Lines run in
        // script order, and a wait that is not over holds back all lines behind it until it is
        // tried again before the next frame.
        while (next < script.size() && script[next].at + shift <= now + 1e-9) {
            const ScriptAction& a = script[next];
            if (!waitOver(a)) break;
            // The lines after a wait keep their spacing from the moment it ended.
            if (a.kind == ScriptAction::Kind::WaitScene || a.kind == ScriptAction::Kind::WaitShown) shift = now - a.at;
            else runAction(a);
            ++next;
        }
        rt.frame(dt);
        // Moved on only after the frame, so events raised inside it carry the time at its start,
        // while a focus change reported below carries the time at its end.
        now += o.frameDelta;
        reportFocus();
        // A scene change during the frame can fail without a return value here, so the error is
        // polled after each frame.
        if (!rt.sceneError().empty()) {
            sayError(rt.sceneError());
            return 1;
        }
    }
    // Says which line blocked the script when the run ended. The condition is tested once more
    // because the last frame may have fulfilled it.
    if (next < script.size() && script[next].at + shift <= now + 1e-9 && !waitOver(script[next]))
        event("script line " + std::to_string(script[next].line) + ": still waiting for " +
              (script[next].kind == ScriptAction::Kind::WaitScene ? "scene " : "") + script[next].path);
    if (rt.quitRequested()) event("quit");
    store.flush();
    // Printed directly and not through event, so quiet does not suppress it and the lines carry no
    // time.
    if (o.dumpStore)
        store.forEachKey([](std::string_view key, double value, bool isFloat) {
            std::printf("%s=%s\n", logging::escapeControl(key).c_str(), formatValue(value, isFloat).c_str());
        });
    return 0;
}
