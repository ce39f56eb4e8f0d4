// offroad-sim --autopilot: a computer driver plays the loaded level. It confirms the objective
// dialog with a click through the UI, as a player would, then drives the active vehicle to each
// checkpoint and the finish (play/Autopilot.h). --autopilot-skill S sets how well it drives.

#include <string>

#include "app/AutopilotOption.h"
#include "app/ScriptUi.h"
#include "engine/core/Runtime.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "play/Autopilot.h"
#include "play/ObjectiveDialogScript.h"

namespace {

constexpr float kReadingTime = 1.0f;  ///< s of real time the driver looks at the objective before OK

/// The button under `dialog` bound to `operation`, or nullptr.
SceneNode* buttonFor(SceneNode& node, std::string_view operation) {
    if (auto* b = node.getComponent<UiButton>(); b && node.activeInHierarchy() && b->onClick.operation == operation)
        return &node;
    for (size_t i = 0; i < node.childCount(); ++i)
        if (SceneNode* hit = buttonFor(*node.child(i), operation)) return hit;
    return nullptr;
}

class AutopilotDriver final : public RuntimeSystem {
public:
    float skill = 1.0f;

    void enable(Runtime& runtime) {
        if (enabled_) return;  // --autopilot and --autopilot-skill both ask for it
        enabled_ = true;
        runtime.addSystem(*this);
    }

    void sceneLoaded(Scene& scene) override {
        scene.createNode("Autopilot").addComponent<Autopilot>().skill = skill;
        shownFor_ = 0;
    }

    void frameEnd(Scene& scene) override {
        auto* objective = scene.findFirstActive<ObjectiveDialogScript>();
        SceneNode* dialog = objective ? objective->ObjectiveDialog.get() : nullptr;
        if (!dialog || !dialog->activeInHierarchy()) {
            shownFor_ = 0;
            return;
        }
        shownFor_ += scene.services().clock->unscaledDeltaTime();
        if (shownFor_ < kReadingTime) return;
        shownFor_ = 0;
        SceneNode* ok = buttonFor(*dialog, "OkButtonClicked");
        ScriptUi* ui = scriptUi();
        std::string problem = !ok ? "no OK button in " + dialog->path() : !ui ? "no UI system" : ui->click(scene, ok->path());
        if (!problem.empty()) logWarning("autopilot: cannot confirm the objective: ", problem);
    }

private:
    float shownFor_ = 0;  ///< s of real time the objective dialog has been up
    bool enabled_ = false;
};

AutopilotDriver& driver() {
    static AutopilotDriver instance;
    return instance;
}

}  // namespace

void addAutopilot(Runtime& runtime, float skill) {
    driver().skill = skill;
    driver().enable(runtime);
}
