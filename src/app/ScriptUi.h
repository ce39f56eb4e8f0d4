#pragma once
// How the runner's scripts reach the UI: the UI system installs its driver here, so scripts
// click and drag through the same hit testing a player's pointer goes through.

#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"

class Scene;

enum class PointerPhase { Down, Move, Up };

class ScriptUi {
public:
    virtual ~ScriptUi() = default;
    /// Each returns an empty string on success, else one line saying what stood in the way.
    virtual std::string click(Scene& scene, std::string_view nodePath) = 0;
    virtual std::string drag(Scene& scene, std::string_view nodePath, Vec2 offset) = 0;
    virtual std::string pointer(Scene& scene, Vec2 screen, PointerPhase phase) = 0;
};

void setScriptUi(std::unique_ptr<ScriptUi> ui);
ScriptUi* scriptUi();
