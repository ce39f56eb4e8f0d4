#pragma once
// How the runner's scripts reach the UI: the running game's driver clicks and drags through the
// same hit testing a player's pointer goes through.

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

/// The running game's driver, or nullptr when no game runs. The Game owns it, installs it when
/// built and withdraws it when it ends, so the driver never outlives the UI it drives.
ScriptUi* scriptUi();
void installScriptUi(ScriptUi* ui);
