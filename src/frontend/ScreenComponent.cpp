/*
 * Supplies the steps that screens share: reaching the services, changing widgets through handles,
 * and finding the loading picture and click sound by node name. The helpers that touch scene
 * objects return false when the object is missing, and the level screens use that result to stop a
 * press before it stores or loads anything further.
 */
#include "frontend/ScreenComponent.h"

#include <algorithm>

#include "frontend/ProgressKeys.h"
#include "platform/AppHost.h"
#include "platform/Feedback.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/SettingsStore.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace {
constexpr std::string_view kLoadingNode = "Loading";
constexpr std::string_view kClickNode = "buttonclick";
}  // namespace

SettingsStore& ScreenComponent::store() const { return *services().store; }

// Can be null, so callers test the pointer and go on without an advert; store() has no such case
// and returns a reference.
AdService* ScreenComponent::ads() const { return present(services().ads, "the advert service"); }

bool ScreenComponent::setShown(const Handle<SceneNode>& node, std::string_view field, bool shown) {
    SceneNode* n = present(node, field);
    if (n) n->setActive(shown);
    return n != nullptr;
}

bool ScreenComponent::setText(const Handle<TextLabel>& label, std::string_view field, std::string_view text) {
    TextLabel* l = present(label, field);
    // A label that already holds the text is left untouched, so repeated calls with the same text
    // write nothing.
    if (l && l->text != text) l->text.assign(text);
    return l != nullptr;
}

bool ScreenComponent::showLoadingOverlay() {
    SceneNode* n = scene().find(kLoadingNode);
    ImageWidget* image = n ? n->getComponent<ImageWidget>() : nullptr;
    // Enables the picture component and not its node, so the node itself has to be found by name
    // in the current scene first.
    if (present(image, "node \"Loading\" with an image")) image->setEnabled(true);
    return image != nullptr;
}

bool ScreenComponent::playButtonClick() {
    SceneNode* n = scene().find(kClickNode);
    SoundEmitter* sound = n ? n->getComponent<SoundEmitter>() : nullptr;
    if (present(sound, "node \"buttonclick\" with a sound")) sound->play();
    return sound != nullptr;
}

int ScreenComponent::listedPrice(const std::vector<int>& prices, int vehicle) const {
    // Vehicle 1 is not sold, so entry 0 belongs to vehicle 2 and vehicle 8 reads entry 6. For
    // vehicle 1 the cast wraps -1 to a huge index, which the test below refuses.
    size_t entry = static_cast<size_t>(vehicle - 2);
    if (vehicle >= 2 && entry < prices.size()) return prices[entry];
    logWarning(typeInfo().name, " on '", node().name(), "': busPrices has no price for vehicle ", vehicle);
    // No valid price is negative, and buyVehicle answers NotForSale to one.
    return -1;
}

bool ScreenComponent::showLevelLocks(const std::vector<Handle<SceneNode>>& locks) {
    // Every marker goes up before any comes down, so the result follows from the stored total and
    // not from how the scene was saved. A total of 4 then hides markers 0 to 3, opening levels 1
    // to 4. A missing marker in this pass returns false before any level is opened.
    for (auto& lock : locks)
        if (!setShown(lock, "locks", true)) return false;
    // 11 after the last level: every marker that exists is hidden, never more.
    int open = std::clamp(store().getInt(kTotalLevels, kTotalLevelsDefault), 0, static_cast<int>(locks.size()));
    for (int i = 0; i < open; ++i)
        if (!setShown(locks[static_cast<size_t>(i)], "locks", false)) return false;
    return true;
}

void ScreenComponent::resetTimeScale() const { services().clock->setTimeScale(1.0f); }

void ScreenComponent::loadScene(std::string_view name) const { services().scenes->loadScene(name); }

void ScreenComponent::openUrl(std::string_view url) const { services().app->openUrl(url); }

void ScreenComponent::quit() const { services().app->quit(); }

std::string levelSceneName(int level) { return "Level" + std::to_string(level); }
