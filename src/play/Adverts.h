#pragma once
// The advert calls the level's dialogs make. A game without an advert service (some tests)
// simply shows none; the flow never waits for an advert.

struct Services;

namespace adverts {

void showInterstitial(const Services& services);
/// Whether the default video placement has a video ready.
bool videoReady(const Services& services);
/// The default video placement without a result handler, if one is ready.
void showVideo(const Services& services);
/// A video if one is ready (its result is ignored and pays nothing), otherwise an interstitial.
void showVideoOrInterstitial(const Services& services);

}  // namespace adverts
