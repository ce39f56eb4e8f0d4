#pragma once
// The advertising services as the game sees them: a video service with placements, and an
// ad network with interstitials, rewarded adverts and a banner. The runtime provides a local
// house-advert service (engine/ads); nothing goes over the network.

#include <functional>
#include <string_view>

enum class AdResult { Finished, Skipped, Failed };

class AdService {
public:
    virtual ~AdService() = default;
    // Video service. An empty placement means the default placement.
    virtual void initialize(std::string_view gameId) = 0;
    virtual bool isReady(std::string_view placement = {}) const = 0;
    virtual void show(std::string_view placement = {}, std::function<void(AdResult)> onResult = {}) = 0;
    // Ad network.
    /// Shows an interstitial if one is loaded, otherwise requests one.
    virtual void showInterstitial() = 0;
    virtual void loadRewarded() = 0;
    virtual bool isRewardedLoaded() const = 0;
    virtual void showRewarded(std::function<void(AdResult)> onResult = {}) = 0;
    virtual void setBannerVisible(bool visible) = 0;
};
