/*
 * Carries out the steps shared by the result dialogs: restarting, leaving, and offering and paying
 * for a video. The functions keep no state and work on the services passed in.
 */
#include "play/DialogActions.h"

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/SceneLoader.h"
#include "platform/SceneNode.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "play/Adverts.h"

namespace {
constexpr int kVideoReward = 500;  ///< cash for watching a video
}

namespace dialogs {

void restartLevel(const Services& services) {
    services.clock->setTimeScale(1);
    services.scenes->loadScene(services.scenes->currentSceneIndex());
}

void leaveToGarage(const Services& services) {
    adverts::showVideoOrInterstitial(services);
    services.clock->setTimeScale(1);
    services.scenes->loadScene("BusSelection");
}

void showVideoButtonIfReady(const Services& services, SceneNode* button) {
    if (button) button->setActive(adverts::videoReady(services));
}

void creditVideoReward(const Services& services, bool saveAtOnce) {
    // Without a ready video nothing is paid. With one, a stored 200 becomes 700, and a missing
    // entry counts from the default.
    if (!adverts::videoReady(services)) return;
    SettingsStore& store = *services.store;
    store.setInt(kUserCash, store.getInt(kUserCash, kUserCashDefault) + kVideoReward);
    if (saveAtOnce) store.save();
    adverts::showVideo(services);
}

}  // namespace dialogs
