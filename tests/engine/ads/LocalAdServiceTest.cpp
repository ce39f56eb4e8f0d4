// The local house-advert service: readiness after a load, one advert at a time, results by
// how the viewer treats it, the "adverts off" setting, and the banner rule.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ads/LocalAdService.h"
#include "engine/core/Runtime.h"
#include "support/MemoryStore.h"
#include "support/TempAssets.h"

namespace {
// The short whole-number times let a test work out where an advert stands after each advance(): an
// ordinary video can be skipped from 3 s and ends at 10 s, an interstitial ends at 4 s.
LocalAdSettings quick() {
    LocalAdSettings s;
    s.loadSeconds = 1.0f;
    s.videoSeconds = 10.0f;
    s.interstitialSeconds = 4.0f;
    s.skippableAfter = 3.0f;
    s.unaskedGrace = s.unaskedSpacing = 0;  // the mechanics, without the frequency caps
    return s;
}
}  // namespace

TEST(LocalAdService, PlacementsBecomeReadyAfterTheirLoad) {
    LocalAdService ads(quick());
    EXPECT_FALSE(ads.isReady()) << "nothing before the service is initialised";
    ads.initialize("game-1");
    ads.advance(0.9f);
    EXPECT_FALSE(ads.isReady());
    // The two steps add up to 1.1 s, just past the 1 s load, so the check does not hang on float
    // rounding at the exact boundary.
    ads.advance(0.2f);
    EXPECT_TRUE(ads.isReady());
    EXPECT_TRUE(ads.isReady(LocalAdService::kRewardedPlacement));
    EXPECT_FALSE(ads.isReady("noSuchPlacement"));
    EXPECT_TRUE(ads.showing() == nullptr);
    // The ad network loads only on request.
    EXPECT_FALSE(ads.isRewardedLoaded());
    // The 1.1 s already advanced do not count towards this load. Its own second starts with the
    // request.
    ads.loadRewarded();
    ads.advance(1.0f);
    EXPECT_TRUE(ads.isRewardedLoaded());
}

TEST(LocalAdService, VideoResultsFollowTheViewer) {
    // Rows: what the viewer does, and the result the game hears.
    struct Case {
        const char* what;
        std::function<void(LocalAdService&)> act;
        AdResult expected;
    } cases[] = {
        {"runs to its end", [](LocalAdService& a) { a.advance(10.0f); }, AdResult::Finished},
        {"skipped once allowed", [](LocalAdService& a) { a.advance(3.0f); a.skipShowing(); }, AdResult::Skipped},
        {"closed before the end", [](LocalAdService& a) { a.advance(1.0f); a.closeShowing(); }, AdResult::Skipped},
        {"closed after the end", [](LocalAdService& a) { a.finishShowing(); }, AdResult::Finished},
    };
    // A new service for each row keeps one row's advert and load state out of the next.
    for (const Case& c : cases) {
        LocalAdService ads(quick());
        ads.initialize("g");
        ads.makeReady();
        std::vector<AdResult> results;
        ads.show({}, [&](AdResult r) { results.push_back(r); });
        ASSERT_NE(ads.showing(), nullptr) << c.what;
        c.act(ads);
        // Comparing the whole vector also proves that the callback ran exactly once. A second
        // report would make it longer and fail the row.
        EXPECT_EQ(results, std::vector<AdResult>{c.expected}) << c.what;
        EXPECT_EQ(ads.showing(), nullptr) << c.what;
    }
}

TEST(LocalAdService, SkipWaitsForItsTimeAndRewardedVideosCannotBeSkipped) {
    LocalAdService ads(quick());
    ads.makeReady();
    std::optional<AdResult> result;
    ads.show({}, [&](AdResult r) { result = r; });
    ads.advance(2.0f);
    EXPECT_FALSE(ads.canSkip());
    ads.skipShowing();
    EXPECT_FALSE(result.has_value()) << "too early to skip";
    // The first video has to end before the rewarded one can start, because a show during another
    // advert reports Failed. This also sets `result`, so its value means nothing from here on.
    ads.finishShowing();
    ads.show(LocalAdService::kRewardedPlacement, [&](AdResult r) { result = r; });
    ads.advance(5.0f);
    EXPECT_FALSE(ads.canSkip());
    // Five of the ten seconds have run. That is already past the 3 s after which an ordinary video
    // can be skipped, so the false canSkip() above comes from the placement and not from the time.
    EXPECT_DOUBLE_EQ(ads.showing()->secondsLeft(), 5.0);
}

TEST(LocalAdService, ShowsThatCannotHappenReportFailure) {
    LocalAdService ads(quick());
    std::vector<AdResult> results;
    auto record = [&](AdResult r) { results.push_back(r); };
    ads.show({}, record);  // not initialised, so not ready
    ads.makeReady();
    ads.show({}, record);
    // This refusal is reported at once, while the first video is still showing, which is why the
    // second Failed stands before Finished in the expected list.
    ads.show(LocalAdService::kRewardedPlacement, record);  // one advert at a time
    ads.finishShowing();
    LocalAdSettings failing = quick();
    failing.viewer = AdViewer::Fail;
    ads.setSettings(failing);
    ads.show({}, record);
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed, AdResult::Finished, AdResult::Failed}));
    EXPECT_EQ(ads.shown(AdKind::Video), 1);
    // Each of the four show() calls counts as a request, whatever became of it, while only the one
    // that reached the screen counts as shown.
    EXPECT_EQ(ads.requests(AdKind::Video), 4);
}

TEST(LocalAdService, InterstitialShowsWhenLoadedElseLoadsOne) {
    LocalAdService ads(quick());
    ads.advance(1.0f);  // the first one loads as the game starts
    ads.showInterstitial();
    EXPECT_EQ(ads.shown(AdKind::Interstitial), 1);
    // Four seconds run the interstitial to its end, so the next call finds the screen free and
    // fails to show only for want of a loaded advert.
    ads.advance(4.0f);
    ads.showInterstitial();  // none loaded: this asks for the next one
    EXPECT_EQ(ads.shown(AdKind::Interstitial), 1);
    ads.advance(1.0f);
    ads.showInterstitial();
    EXPECT_EQ(ads.shown(AdKind::Interstitial), 2);
    // The call that found nothing loaded counts too: three requests, two adverts shown.
    EXPECT_EQ(ads.requests(AdKind::Interstitial), 3);
}

TEST(LocalAdService, AdvertsOffMeansNothingIsReadyOrShown) {
    LocalAdService ads(quick());
    ads.initialize("g");
    ads.loadRewarded();
    // Both loads are finished by now, so the false answers below come from the setting and not
    // from a load still under way.
    ads.advance(2.0f);
    ads.setAdvertsOff(true);
    EXPECT_FALSE(ads.isReady());
    EXPECT_FALSE(ads.isRewardedLoaded());
    EXPECT_FALSE(ads.bannerVisible());
    ads.showInterstitial();
    std::optional<AdResult> result;
    ads.showRewarded([&](AdResult r) { result = r; });
    // No time is advanced after the call, so the failure must be reported from inside
    // showRewarded().
    EXPECT_EQ(result, AdResult::Failed);
    EXPECT_EQ(ads.showing(), nullptr);
}

TEST(LocalAdService, BannerHidesInTheGarageAndCallbacksDieWithTheirScene) {
    TempAssets assets;
    assets.scene("BusSelection", R"({"nodes": []})");
    assets.scene("MainMenu", R"({"nodes": []})");
    AssetLibrary library(assets.dir());
    ASSERT_EQ(library.loadIndex(), "");
    MemoryStore store;
    // Declared before the runtime that is given a reference to it, so it is destroyed after the
    // runtime.
    LocalAdService ads(quick());
    Runtime runtime(library, store);
    runtime.addSystem(ads);
    ASSERT_EQ(runtime.loadSceneNow("BusSelection"), "");
    EXPECT_FALSE(ads.bannerVisible());
    ads.makeReady();
    int calls = 0;
    ads.show({}, [&](AdResult) { ++calls; });
    ASSERT_EQ(runtime.loadSceneNow("MainMenu"), "");
    EXPECT_TRUE(ads.bannerVisible());
    // 700 frames of 1/60 s make about 11.7 s, more than the video's 10 s.
    for (int i = 0; i < 700; ++i) runtime.frame(1.0f / 60.0f);  // the advert runs out in real time
    EXPECT_EQ(ads.showing(), nullptr);
    EXPECT_EQ(calls, 0) << "the scene that asked is gone";
}

TEST(LocalAdService, UnaskedAdvertsKeepToTheFrequencyCaps) {
    // Fifteen minutes of heavy play: the game offers an interstitial and the default video
    // every 10 s (levels, pauses, results), and the player asks for a rewarded video every
    // minute in the garage.
    LocalAdService ads;  // the game's own settings
    ads.initialize("g");
    std::vector<double> unasked;
    int asked = 0, askedShown = 0;
    double now = 0;
    auto watch = [&](double seconds) {
        // `now` moves with every advance(), so it stays in step with the service even when
        // rounding in `t` adds one more step than seconds / 0.1.
        for (double t = 0; t < seconds; t += 0.1) {
            ads.advance(0.1f);
            now += 0.1;
        }
    };
    while (now < 15 * 60) {
        // Either call below may show an advert or be held back by the caps. Only a rise in the sum
        // of both counts marks one as shown, and `now` is then its start time.
        int before = ads.shown(AdKind::Interstitial) + ads.shown(AdKind::Video);
        if (ads.isReady()) ads.show();
        else ads.showInterstitial();
        if (ads.shown(AdKind::Interstitial) + ads.shown(AdKind::Video) > before) unasked.push_back(now);
        watch(ads.showing() ? 16 : 10);
        // True in the first ten seconds of a minute: at 125 s the remainder is 5 and the player
        // asks, at 135 s it is 15 and he does not.
        if (static_cast<int>(now) % 60 < 10 && ads.isReady(LocalAdService::kRewardedPlacement)) {
            ++asked;
            int shown = ads.shown(AdKind::Video);
            ads.show(LocalAdService::kRewardedPlacement);
            askedShown += ads.shown(AdKind::Video) - shown;
            watch(16);
        }
    }
    // front() on an empty vector is undefined, so the test must stop here if nothing was shown.
    ASSERT_FALSE(unasked.empty());
    EXPECT_GE(unasked.front(), 120.0) << "none in the first two minutes";
    for (size_t i = 1; i < unasked.size(); ++i) EXPECT_GE(unasked[i] - unasked[i - 1], 180.0) << "advert " << i;
    // With the first at 120 s and gaps of 180 s, the earliest possible times are 120, 300, 480,
    // 660 and 840 s, so five fit into 900 s.
    EXPECT_LE(unasked.size(), 5u);
    // Without this, the equality below would also hold if the player had never asked.
    EXPECT_GT(asked, 5);
    EXPECT_EQ(askedShown, asked) << "every video the player asked for is shown";
}
