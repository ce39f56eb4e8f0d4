#pragma once
// Scripts for the headless runner: timed player actions, one per line (docs/RUNNER.md).
//
//   at 1.5 click /Objective Dialog/OK
//   at 2 axis Vertical 1
//   at 2 key Space down
//   at 3 drag /Garage/Strip -400 0
//   at 3 pointer 640 360 down
//   at 4 tilt 0.3 0 0
//   at 5 text /HUD/Timer
//   at 6 wait scene Level2
//   at 6 wait /Complete Dialog
//   at 6 nav down          (up, down, left, right, accept, back: menu navigation)
//
// Times are real seconds since the run started, so a paused game still takes clicks. A wait
// holds the script until its scene is loaded or its node is shown; the lines after it keep
// their spacing from the moment the wait ended.

#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "app/ScriptUi.h"

struct ScriptAction {
    enum class Kind { Click, Axis, Key, Drag, Pointer, Tilt, Text, Fire1, WaitScene, WaitShown, Nav };
    double at = 0;    ///< s since the run started
    Kind kind = Kind::Click;
    std::string path;  ///< node path (click, drag, text, wait), or the scene name a wait waits for
    Axis axis = Axis::Horizontal;
    Key key = Key::Space;
    NavInput nav = NavInput::Accept;
    bool down = false;
    float value = 0;
    Vec3 vector{};     ///< drag offset or pointer position (x, y), tilt (x, y, z)
    PointerPhase phase = PointerPhase::Down;
    int line = 0;
};

/// Parses a script; on error returns nullopt with "<file>:<line>: expected ..." in `error`.
std::optional<std::vector<ScriptAction>> parseRunnerScript(const std::string& text, const std::string& file,
                                                           std::string& error);
