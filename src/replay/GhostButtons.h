#pragma once
// The ghost's buttons on the level's dialogs: the objective dialog's switch that shows or
// hides the ghost ("GhostShown"), and the complete dialog's "Race This Run's Ghost", offered
// when the run just driven was not the best, which restarts the level against it.

#include "platform/Component.h"
#include "platform/Handle.h"

class GameplayScript;
class TextLabel;

class GhostButtons : public Component {
    OFFROAD_COMPONENT(GhostButtons)
public:
    Handle<TextLabel> SwitchLabel;  ///< the switch's caption, says on or off
    Handle<SceneNode> RaceButton;   ///< on the complete dialog

    void ToggleGhost();
    void RaceThisRunsGhost();

    void onFirstFrame() override;
    /// After the delayed calls, so the complete dialog opens with its buttons decided.
    void onAfterFrame() override;

private:
    void showSwitch();

    Handle<GameplayScript> level_;
    bool raceDecided_ = false;
};
