// Runner flags that choose how the local house adverts behave in a headless run (by default
// every advert runs to its end).
#include "app/RunnerExtensions.h"
#include "engine/ads/LocalAdService.h"
#include "engine/core/Runtime.h"

namespace {
template <class Change> void changeAdverts(Runtime& runtime, Change change) {
    auto* ads = dynamic_cast<LocalAdService*>(runtime.services().ads);
    if (!ads) return;
    LocalAdSettings settings = ads->settings();
    change(settings);
    ads->setSettings(settings);
}
}  // namespace

OFFROAD_RUNNER_EXTENSION(AdsSkip, RunnerExtension{"--ads-skip", "every advert is closed at once: skipped, no reward",
                                                  [](Runtime& r) { changeAdverts(r, [](LocalAdSettings& s) { s.viewer = AdViewer::Skip; }); }})
OFFROAD_RUNNER_EXTENSION(AdsFail, RunnerExtension{"--ads-fail", "every advert fails to show",
                                                  [](Runtime& r) { changeAdverts(r, [](LocalAdSettings& s) { s.viewer = AdViewer::Fail; }); }})
OFFROAD_RUNNER_EXTENSION(AdsOff, RunnerExtension{"--ads-off", "the player's adverts-off setting: no advert is ever ready",
                                                 [](Runtime& r) { changeAdverts(r, [](LocalAdSettings& s) { s.advertsOff = true; }); }})
