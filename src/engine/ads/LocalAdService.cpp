/*
 * Runs adverts on a clock of its own, from load to result. Each advert source has a `Load` slot
 * that turns from requested to ready as `advance()` adds up time. A show call checks its slot, and
 * the caps where they apply, then hands over to `start()`, which uses the slot up and fills
 * `current_`; `end()` closes the showing and delivers the result. `frameEnd()` drives it all with
 * unscaled time, so loads, caps and the showing move on only as frames end or `advance()` is
 * called directly.
 */
#include "engine/ads/LocalAdService.h"

#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {
constexpr std::string_view kGarageScene = "BusSelection";  // the one scene without a banner

const char* kindName(AdKind kind) {
    switch (kind) {
        case AdKind::Video: return "video";
        case AdKind::Rewarded: return "rewarded advert";
        case AdKind::Interstitial: return "interstitial";
    }
    return "advert";
}

const char* resultName(AdResult result) {
    switch (result) {
        case AdResult::Finished: return "finished";
        case AdResult::Skipped: return "skipped";
        case AdResult::Failed: return "failed";
    }
    return "?";
}
}  // namespace

LocalAdService::LocalAdService(LocalAdSettings settings) : settings_(settings) {
    // The ad network fetches its first interstitial as the game starts.
    interstitial_.request();
}

// An unknown name gives nullptr, which `isReady()` takes as not ready and `show()` reports as
// failed.
LocalAdService::Load* LocalAdService::videoLoad(std::string_view placement) {
    if (placement.empty()) return &defaultVideo_;
    if (placement == kRewardedPlacement) return &rewardedVideo_;
    return nullptr;
}

const LocalAdService::Load* LocalAdService::videoLoad(std::string_view placement) const {
    // The cast only shares the lookup: the other overload changes nothing, and the result is const
    // again.
    return const_cast<LocalAdService*>(this)->videoLoad(placement);
}

void LocalAdService::initialize(std::string_view gameId) {
    gameId_ = std::string(gameId);
    // A repeated call replaces the game id but asks for no second round of loads.
    if (initialized_) return;
    initialized_ = true;
    defaultVideo_.request();
    rewardedVideo_.request();
}

namespace {
bool unasked(AdKind kind, std::string_view placement) {
    return kind == AdKind::Interstitial || (kind == AdKind::Video && placement.empty());
}
}  // namespace

// With the default settings, a clock of 100 s is still in the grace time (100 < 120). An unasked
// advert started at 130 s then holds back the next one until 310 s, since 310 - 130 is no longer
// below 180.
bool LocalAdService::unaskedCapped() const {
    bool grace = !graceLifted_ && clock_ < settings_.unaskedGrace;
    return grace || clock_ - lastUnasked_ < settings_.unaskedSpacing;
}

bool LocalAdService::isReady(std::string_view placement) const {
    const Load* load = videoLoad(placement);
    return initialized_ && !settings_.advertsOff && load && load->ready;
}

void LocalAdService::show(std::string_view placement, std::function<void(AdResult)> onResult) {
    ++requests_[index(AdKind::Video)];
    Load* load = videoLoad(placement);
    if (!load) {
        logWarning("adverts: no video placement \"", placement, "\"");
        if (onResult) onResult(AdResult::Failed);
        return;
    }
    // The default placement serves the result dialogs' +500 button and the game's own
    // pauses through the same calls, so it stays ready and the cap holds back the showing.
    if (!isReady(placement) || (placement.empty() && unaskedCapped())) {
        if (onResult) onResult(AdResult::Failed);
        return;
    }
    start(AdKind::Video, placement, *load, std::move(onResult));
}

void LocalAdService::showInterstitial() {
    ++requests_[index(AdKind::Interstitial)];
    if (settings_.advertsOff) return;
    // Tested before the cap, so a capped time can still be used for loading. A call that finds
    // nothing loaded shows nothing itself; a later one can. Asking again during a load does not
    // restart its wait.
    if (!interstitial_.ready) {
        logInfo("advert: no interstitial loaded, loading one");
        interstitial_.request();
        return;
    }
    if (unaskedCapped()) return;
    start(AdKind::Interstitial, {}, interstitial_, {});
}

void LocalAdService::loadRewarded() {
    if (!settings_.advertsOff) rewarded_.request();
}

bool LocalAdService::isRewardedLoaded() const { return !settings_.advertsOff && rewarded_.ready; }

void LocalAdService::showRewarded(std::function<void(AdResult)> onResult) {
    ++requests_[index(AdKind::Rewarded)];
    // A refused call also asks for the load, so trying again later can succeed.
    if (!isRewardedLoaded()) {
        loadRewarded();
        if (onResult) onResult(AdResult::Failed);
        return;
    }
    start(AdKind::Rewarded, {}, rewarded_, std::move(onResult));
}

void LocalAdService::setBannerVisible(bool visible) { bannerVisible_ = visible; }

void LocalAdService::start(AdKind kind, std::string_view placement, Load& load,
                           std::function<void(AdResult)> onResult) {
    // Refused before anything changes: the loaded advert stays ready and the spacing of unasked
    // adverts does not start anew.
    if (showing_ || settings_.viewer == AdViewer::Fail) {
        logInfo("advert: the ", kindName(kind), " failed to show");
        if (onResult) onResult(AdResult::Failed);
        return;
    }
    // Spacing runs from start to start, so the advert's own length counts towards it.
    if (unasked(kind, placement)) lastUnasked_ = clock_;
    // Must come before the request below, which does nothing while the slot is still ready.
    load.ready = false;
    // Video placements fetch their next advert at once; the ad network waits to be asked.
    if (kind == AdKind::Video) load.request();
    ++shown_[index(kind)];
    showing_ = true;
    current_ = Showing{};
    current_.kind = kind;
    current_.placement = std::string(placement);
    current_.length = kind == AdKind::Interstitial ? settings_.interstitialSeconds : settings_.videoSeconds;
    current_.skippable = kind == AdKind::Interstitial || (kind == AdKind::Video && placement.empty());
    onResult_ = std::move(onResult);
    logInfo("advert: showing the ", kindName(kind), placement.empty() ? "" : " \"", placement,
            placement.empty() ? "" : "\"");
}

void LocalAdService::end(AdResult result) {
    // Makes a second end harmless, so a result is delivered at most once.
    if (!showing_) return;
    // Cleared before the callback runs, or `start()` would refuse an advert shown from inside it.
    showing_ = false;
    logInfo("advert: ", kindName(current_.kind), " ", resultName(result));
    // Taken out first: the callback may show the next advert.
    auto callback = std::move(onResult_);
    onResult_ = nullptr;
    if (callback) callback(result);
}

bool LocalAdService::canSkip() const {
    return showing_ && current_.skippable && current_.elapsed >= settings_.skippableAfter;
}

void LocalAdService::finishShowing() { end(AdResult::Finished); }

void LocalAdService::skipShowing() {
    if (canSkip()) end(AdResult::Skipped);
}

void LocalAdService::closeShowing() {
    if (showing_) end(current_.elapsed >= current_.length ? AdResult::Finished : AdResult::Skipped);
}

void LocalAdService::makeReady() {
    // The request flag is cleared too, so `advance()` does not go on counting a load that is
    // already done.
    for (Load* load : {&defaultVideo_, &rewardedVideo_, &interstitial_, &rewarded_}) {
        load->requested = false;
        load->ready = true;
    }
    initialized_ = true;
    graceLifted_ = true;
    // Far enough in the past for the spacing test to pass until `start()` records the next unasked
    // advert.
    lastUnasked_ = -1e9;
}

void LocalAdService::advance(float seconds) {
    clock_ += seconds;
    // Loads go on while an advert is showing. With 1.5 s to load and steps of 0.5 s, a slot turns
    // ready on the third step.
    for (Load* load : {&defaultVideo_, &rewardedVideo_, &interstitial_, &rewarded_}) {
        if (!load->requested) continue;
        load->waited += seconds;
        if (load->waited >= settings_.loadSeconds) {
            load->requested = false;
            load->ready = true;
        }
    }
    if (!showing_) return;
    // This viewer's advert lasts only until the next step, whatever its length and whether or not
    // it could be skipped yet.
    if (settings_.viewer == AdViewer::Skip) {
        end(AdResult::Skipped);
        return;
    }
    current_.elapsed += seconds;
    // Kept as the last step: the callback may start another advert, and `current_` then belongs to
    // that one.
    if (current_.elapsed >= current_.length) end(AdResult::Finished);
}

void LocalAdService::sceneLoaded(Scene& scene) { bannerVisible_ = scene.name() != kGarageScene; }

// Only the callback goes; an advert on screen plays on and ends without telling anyone.
void LocalAdService::sceneUnloading(Scene&) { onResult_ = nullptr; }

void LocalAdService::frameEnd(Scene& scene) { advance(scene.services().clock->unscaledDeltaTime()); }
