/*
 * Forwards the game's advert requests to the optional ad service, treating a null `services.ads`
 * as no advert and no ready video, so callers need no check of their own.
 */
#include "play/Adverts.h"

#include "platform/AdService.h"
#include "platform/Services.h"

namespace adverts {

void showInterstitial(const Services& services) {
    if (services.ads) services.ads->showInterstitial();
}

bool videoReady(const Services& services) { return services.ads && services.ads->isReady(); }

void showVideo(const Services& services) {
    if (videoReady(services)) services.ads->show();
}

void showVideoOrInterstitial(const Services& services) {
    if (videoReady(services)) services.ads->show();
    else showInterstitial(services);
}

}  // namespace adverts
