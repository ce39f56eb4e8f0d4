#pragma once
// The runner's script actions on the UI (click, drag, pointer), through the game's UiSystem,
// so that scripts meet the same hit testing as a player's pointer.

#include <string>

#include "app/ScriptUi.h"
#include "engine/ui/UiSystem.h"

class UiScriptActions final : public ScriptUi {
public:
    explicit UiScriptActions(UiSystem& ui) : ui_(ui) {}

    std::string click(Scene& scene, std::string_view nodePath) override { return ui_.clickNode(scene, nodePath); }
    std::string drag(Scene& scene, std::string_view nodePath, Vec2 offset) override {
        return ui_.dragNode(scene, nodePath, offset);
    }
    std::string pointer(Scene& scene, Vec2 screen, PointerPhase phase) override {
        switch (phase) {
            case PointerPhase::Down: ui_.pointerDown(scene, screen); break;
            case PointerPhase::Move: ui_.pointerMove(scene, screen); break;
            case PointerPhase::Up: ui_.pointerUp(scene, screen); break;
        }
        return {};
    }

private:
    UiSystem& ui_;
};
