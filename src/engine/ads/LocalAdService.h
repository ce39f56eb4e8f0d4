#pragma once
// The game's own advert service: house adverts, nothing goes over the network.
//
// Video placements (the default one and "rewardedVideo") become ready a short load after
// `initialize`; interstitials and rewarded adverts after they are requested. One advert shows
// at a time; it runs in real time (a paused game still plays it) and ends by itself at the end
// of its run as finished, or earlier when the viewer skips or closes it. The desktop draws
// `showing()` and calls skipShowing/closeShowing; headless runs and tests choose how adverts
// end with `LocalAdSettings::viewer`, or end them by hand.
//
// A result callback belongs to the scene that asked for it: it is dropped when that scene
// unloads, so a component's callback never runs after the component is gone.
//
// Frequency caps, as real ad networks keep them: interstitials and the default video
// placement are the adverts a player does not ask for (the game shows them on its own at
// pauses, results and menus), so none shows in the first minutes after the game starts and
// at most one in any span of `unaskedSpacing`; a capped show is refused as failed. The rewarded placement and the ad
// network's rewarded adverts are shown only at the player's request and are never capped.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "platform/AdService.h"

enum class AdKind { Video, Rewarded, Interstitial };

/// How adverts end when nobody presses anything.
enum class AdViewer {
    Watch,  ///< every advert runs to its end: finished
    Skip,   ///< every advert is closed at once: skipped, no reward
    Fail,   ///< every show fails: failed, nothing is seen
};

struct LocalAdSettings {
    float loadSeconds = 1.5f;          ///< s, real time from a request until an advert is ready
    float videoSeconds = 15.0f;        ///< s, real time a video or rewarded advert runs
    float interstitialSeconds = 5.0f;  ///< s, real time an interstitial runs
    float skippableAfter = 5.0f;       ///< s, when the default placement and interstitials may be skipped
    float unaskedGrace = 120.0f;       ///< s, real time after the start with no advert the player did not ask for
    float unaskedSpacing = 180.0f;     ///< s, real time: at most one such advert in any span this long
    bool advertsOff = false;           ///< the player's "adverts off" setting: nothing is ever ready
    AdViewer viewer = AdViewer::Watch;
};

class LocalAdService final : public AdService, public RuntimeSystem {
public:
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

    /// What is on screen now.
    struct Showing {
        AdKind kind = AdKind::Video;
        std::string placement;  ///< video placement ("" is the default one)
        float elapsed = 0;      ///< s, real time since it started
        float length = 0;       ///< s, its whole run
        bool skippable = false; ///< may be skipped once `skippableAfter` has passed
        float secondsLeft() const { return length > elapsed ? length - elapsed : 0.0f; }
    };

    explicit LocalAdService(LocalAdSettings settings = {});

    // AdService
    void initialize(std::string_view gameId) override;
    bool isReady(std::string_view placement = {}) const override;
    void show(std::string_view placement = {}, std::function<void(AdResult)> onResult = {}) override;
    void showInterstitial() override;
    void loadRewarded() override;
    bool isRewardedLoaded() const override;
    void showRewarded(std::function<void(AdResult)> onResult = {}) override;
    void setBannerVisible(bool visible) override;

    // RuntimeSystem: the banner follows the scene, adverts load and run in real time.
    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void frameEnd(Scene& scene) override;
    /// Advances loads and the showing advert by `seconds` of real time.
    void advance(float seconds);

    // What the desktop draws.
    const Showing* showing() const { return showing_ ? &current_ : nullptr; }
    bool canSkip() const;
    bool bannerVisible() const { return bannerVisible_ && !settings_.advertsOff; }
    const std::string& gameId() const { return gameId_; }

    // The viewer's buttons.
    /// Ends the advert as watched to the end.
    void finishShowing();
    /// Ends it as skipped; only once `canSkip()`.
    void skipShowing();
    /// The close button: at the end it counts as finished, before it as skipped.
    void closeShowing();

    // Settings and test controls.
    const LocalAdSettings& settings() const { return settings_; }
    void setSettings(const LocalAdSettings& settings) { settings_ = settings; }
    void setAdvertsOff(bool off) { settings_.advertsOff = off; }
    /// Finishes every load in progress and starts the ones not yet requested, and lifts the
    /// frequency caps until the next unasked advert (tests).
    void makeReady();
    /// Whether the caps hold back adverts the player did not ask for right now.
    bool unaskedCapped() const;
    /// Show requests of a kind so far (shown or not), and how many were shown.
    int requests(AdKind kind) const { return requests_[index(kind)]; }
    int shown(AdKind kind) const { return shown_[index(kind)]; }

private:
    /// One advert being loaded: requested → ready after `loadSeconds`.
    struct Load {
        bool requested = false, ready = false;
        float waited = 0;  ///< s since the request
        void request() {
            if (!ready && !requested) { requested = true; waited = 0; }
        }
    };
    static size_t index(AdKind k) { return static_cast<size_t>(k); }
    Load* videoLoad(std::string_view placement);
    const Load* videoLoad(std::string_view placement) const;
    /// Starts `load`'s advert, or reports failure when it cannot show.
    void start(AdKind kind, std::string_view placement, Load& load, std::function<void(AdResult)> onResult);
    void end(AdResult result);

    LocalAdSettings settings_;
    std::string gameId_;
    bool initialized_ = false, bannerVisible_ = true, showing_ = false;
    Load defaultVideo_, rewardedVideo_, interstitial_, rewarded_;
    Showing current_;
    std::function<void(AdResult)> onResult_;
    std::array<int, 3> requests_{}, shown_{};
    double clock_ = 0;                 ///< s of real time since the service started
    double lastUnasked_ = -1e9;        ///< s, when the last unasked advert started
    bool graceLifted_ = false;
};
