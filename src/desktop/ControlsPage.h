#pragma once
// The controls page (F1): what each key and controller input does, read from the player's
// bindings, listing only what the game reads. A game screen like the others; Esc, B or its
// Back button close it.

#include <string>
#include <vector>

#include "desktop/DesktopSettings.h"
#include "platform/Handle.h"

class Scene;
class SceneNode;

struct ControlsRow {
    std::string action, keyboard, controller;
};

class ControlsPage {
public:
    /// The rows the page shows for these settings.
    static std::vector<ControlsRow> rows(const DesktopSettings& settings);

    bool isOpen() const { return root_.get() != nullptr; }
    void open(Scene& scene, const DesktopSettings& settings);
    void close();

private:
    Handle<SceneNode> root_;
};
