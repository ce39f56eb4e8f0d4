#pragma once
// The house adverts as the player sees them: the showing advert over the whole window with
// its countdown and its skip or close button, and the banner strip along the bottom. The
// advert is a real on-screen window, so it takes the pointer while it shows.

#include "platform/UiCanvas.h"

class LocalAdService;
class PictureLibrary;

class AdOverlay {
public:
    explicit AdOverlay(PictureLibrary& pictures) : pictures_(pictures) {}
    /// Draws what the service shows this frame (Dear ImGui); `realTime` animates it.
    void draw(LocalAdService& ads, double realTime);

    /// Where the skip or close button sits on a window of `width` × `height` pixels: its top
    /// left corner and size, from the window's top left.
    struct Area {
        float x, y, width, height;
    };
    static Area buttonArea(float width, float height);
    /// Where the banner strip lies, in canvas units: screens keep their buttons clear of it.
    static UiBox bannerCanvasBox();

private:
    PictureLibrary& pictures_;
    bool iconsReady_ = false;
};
