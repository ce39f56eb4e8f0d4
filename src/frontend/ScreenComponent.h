#pragma once
// Shared steps of the front-end screens: showing and hiding referenced nodes, texts, the
// loading overlay and the click sound. A missing reference logs one line (component, node,
// field) and the step reports false, so the handler stops at that point.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

class AdService;
class SceneNode;
class SettingsStore;
class TextLabel;

class ScreenComponent : public Component {
protected:
    SettingsStore& store() const;
    /// The advert service, or nullptr after one log line.
    AdService* ads() const;
    bool setShown(const Handle<SceneNode>& node, std::string_view field, bool shown);
    bool setText(const Handle<TextLabel>& label, std::string_view field, std::string_view text);
    /// Enables the image of the node named "Loading" (the loading overlay).
    bool showLoadingOverlay();
    /// Plays the sound of the node named "buttonclick".
    bool playButtonClick();
    /// Price of vehicle `vehicle` in a list that starts at vehicle 2, or −1 after a log line
    /// when the list has no entry for it.
    int listedPrice(const std::vector<int>& prices, int vehicle) const;
    /// Shows the lock marker of every level not yet unlocked and hides the others (marker i
    /// belongs to level i + 1); false after a log line when a marker is missing.
    bool showLevelLocks(const std::vector<Handle<SceneNode>>& locks);
    void resetTimeScale() const;
    void loadScene(std::string_view name) const;
    void openUrl(std::string_view url) const;
    void quit() const;
};

/// "Level" followed by the level number: the scene of that level.
std::string levelSceneName(int level);
