/*
 * Draws the banner strip and the full-screen advert with ImGui, reading what to show from the ad
 * service on each call and passing button presses back to it. The two exclude each other: the
 * banner is skipped while an advert is showing. Sizes are mostly fractions of the window, so the
 * layout scales with it. The overlay itself keeps little more than whether the banner icons have
 * been requested; progress and the right to skip are held by the service.
 */
#include "desktop/AdOverlay.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <imgui.h>

#include "desktop/PictureLibrary.h"
#include "engine/ads/LocalAdService.h"

namespace {

// A window 1000 px high gives a strip 70 px high and 448 px wide. draw and bannerCanvasBox both
// use these two factors, which keeps the drawn strip and the reported box in step.
constexpr float kBannerHeight = 0.07f;  ///< of the window height
constexpr float kBannerAspect = 6.4f;   ///< width ÷ height
constexpr int kAdvertisedVehicles = 8;  ///< the garage's vehicles, one advertised per run
constexpr const char* kVehicleNames[kAdvertisedVehicles] = {
    "4X4 Jeep", "Cargo Truck", "Six Wheeler", "Raid Truck", "4x4 S.U.V", "Army Truck", "Army 6x6", "Offroad Jeep"};

// The texture number is widened to pointer size first, so the cast also works where ImTextureID is
// a pointer type.
ImTextureID textureOf(const Picture& p) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(p.texture)); }

constexpr float kFrameLeft = 0.1f, kFrameRight = 0.9f;   ///< of the window width: the advert's picture
constexpr float kFrameTop = 0.12f, kFrameBottom = 0.78f;  ///< of the window height
constexpr float kButtonWidth = 180, kButtonHeight = 36;  ///< px

}  // namespace

AdOverlay::Area AdOverlay::buttonArea(float width, float height) {
    // The button's right edge lines up with the picture's, and its bottom sits 8 px above the
    // picture. In a 1000 × 1000 window it starts at (720, 76).
    return {width * kFrameRight - kButtonWidth, height * kFrameTop - kButtonHeight - 8, kButtonWidth, kButtonHeight};
}

// This is the banner strip in canvas units: centred and starting at the canvas's lower y bound,
// where draw measures from the bottom of the window in pixels.
UiBox AdOverlay::bannerCanvasBox() {
    UiBox canvas = UiCanvas::canvasBox();
    float h = canvas.size().y * kBannerHeight, w = h * kBannerAspect;
    float mid = canvas.center().x;
    return {{mid - w * 0.5f, canvas.min.y}, {mid + w * 0.5f, canvas.min.y + h}};
}

void AdOverlay::draw(LocalAdService& ads, double realTime) {
    ImGuiIO& io = ImGui::GetIO();
    ImVec2 screen = io.DisplaySize;

    if (ads.bannerVisible() && !ads.showing()) {
        if (!iconsReady_) {
            // Every icon the banner cycles through is painted once, up front.
            char name[32];
            for (int i = 1; i <= kAdvertisedVehicles; ++i) {
                std::snprintf(name, sizeof name, "vehicle_icon_%d", i);
                // The returned picture is ignored; the call is made so that the icon is ready
                // before its turn comes.
                pictures_.get(name);
            }
            iconsReady_ = true;
        }
        ImDrawList& list = *ImGui::GetBackgroundDrawList();  // over the game's UI, under windows
        float h = screen.y * kBannerHeight, w = h * kBannerAspect;
        ImVec2 a{(screen.x - w) * 0.5f, screen.y - h}, b{(screen.x + w) * 0.5f, screen.y};
        list.AddRectFilled(a, b, IM_COL32(20, 24, 30, 220), 6.0f, ImDrawFlags_RoundCornersTop);
        // Each vehicle stays for 8 s and the cycle repeats after 64 s. At 20 s the index is 2,
        // which shows "vehicle_icon_3" and the name "Six Wheeler".
        int shown = static_cast<int>(realTime / 8.0) % kAdvertisedVehicles;
        char name[32];
        std::snprintf(name, sizeof name, "vehicle_icon_%d", shown + 1);
        const Picture& icon = pictures_.get(name);
        // The icon has 4 px of space above and below, so its height is h - 8 and its width follows
        // from the picture's aspect ratio.
        list.AddImage(textureOf(icon), {a.x + 8, a.y + 4}, {a.x + 8 + (h - 8) * icon.aspect, b.y - 4});
        char text[96];
        std::snprintf(text, sizeof text, "AD  The %s is waiting in the garage!", kVehicleNames[shown]);
        float textLeft = a.x + 16 + (h - 8) * icon.aspect;
        // The longest vehicle names shrink the line so it stays inside the strip.
        float size = h * 0.38f;
        float width = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0, text).x;
        // Text width grows in proportion to font size, so scaling by available over measured width
        // makes the line fit: 400 px of text in 300 px of room is drawn at 0.75 of the size.
        if (width > b.x - 8 - textLeft) size *= (b.x - 8 - textLeft) / width;
        list.AddText(nullptr, size, {textLeft, a.y + (h - size) * 0.5f}, IM_COL32(240, 240, 240, 255), text);
    }

    const LocalAdService::Showing* ad = ads.showing();
    if (!ad) return;
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(screen);
    ImGui::SetNextWindowBgAlpha(1.0f);  // nothing of the game shows through an advert
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("##advert", nullptr, flags)) {
        ImGui::SetWindowFontScale(1.4f);
        ImDrawList& list = *ImGui::GetWindowDrawList();
        // A slowly panning vehicle over a landscape: the advert's "video".
        int vehicle = static_cast<int>(ad->placement.size() + static_cast<size_t>(ad->kind)) % kAdvertisedVehicles;
        char name[32];
        // The vehicle index depends only on the placement's length and the kind, so it stays the
        // same for the whole advert. A length of 10 and a kind value of 1 give 11 % 8 = 3, hence
        // "environment_1" and "vehicle_4".
        std::snprintf(name, sizeof name, "environment_%d", vehicle % 3 + 1);
        const Picture& backdrop = pictures_.get(name);
        ImVec2 pa{screen.x * kFrameLeft, screen.y * kFrameTop}, pb{screen.x * kFrameRight, screen.y * kFrameBottom};
        list.AddImageRounded(textureOf(backdrop), pa, pb, {0, 0}, {1, 1}, IM_COL32_WHITE, 12.0f);
        std::snprintf(name, sizeof name, "vehicle_%d", vehicle + 1);
        const Picture& car = pictures_.get(name);
        // A zero length counts as finished, which avoids dividing by zero.
        float progress = ad->length > 0 ? ad->elapsed / ad->length : 1.0f;
        float carH = (pb.y - pa.y) * 0.6f, carW = carH * car.aspect;
        // The car travels from the frame's left edge until its right edge meets the frame's, so
        // its own width is taken off the distance.
        float x = pa.x + (pb.x - pa.x - carW) * progress;
        float bob = static_cast<float>(std::sin(realTime * 9.0)) * carH * 0.01f;
        list.AddImage(textureOf(car), {x, pb.y - carH + bob}, {x + carW, pb.y + bob});

        const char* title = ad->kind == AdKind::Rewarded || ad->placement == LocalAdService::kRewardedPlacement
                                ? "Watch to the end for your reward"
                                : "Advert";
        char line[96];
        std::snprintf(line, sizeof line, "%s - the %s, in the garage now", title, kVehicleNames[vehicle]);
        ImGui::SetCursorPos({pa.x, pb.y + 14});
        ImGui::TextUnformatted(line);
        // ImGui returns the cursor to the window's left padding after an item, so the indent is
        // set again for each row.
        ImGui::SetCursorPosX(pa.x);
        ImGui::ProgressBar(progress, {pb.x - pa.x, 8}, "");
        ImGui::SetCursorPosX(pa.x);
        ImGui::Text("Ends in %.0f s", std::ceil(ad->secondsLeft()));

        Area button = buttonArea(screen.x, screen.y);
        ImGui::SetCursorPos({button.x, button.y});
        bool rewarded = ad->kind == AdKind::Rewarded || ad->placement == LocalAdService::kRewardedPlacement;
        // The order of these cases matters: once skipping is allowed that button wins, even for a
        // rewarded advert. Before then a rewarded advert can be closed without its reward, and
        // another skippable one shows a countdown.
        if (ads.canSkip()) {
            if (ImGui::Button(ad->kind == AdKind::Interstitial ? "Close  X" : "Skip advert  >>", {button.width, button.height})) {
                // These calls may end the showing that ad points to, so nothing after them in this
                // pass reads ad.
                if (ad->kind == AdKind::Interstitial) ads.closeShowing();
                else ads.skipShowing();
            }
        } else if (rewarded) {
            if (ImGui::Button("Close (no reward)", {button.width, button.height})) ads.closeShowing();
        } else if (ad->skippable) {
            char wait[32];
            // Rounding up keeps the countdown from reaching 0 early: 2.3 s into a 5 s wait it
            // reads 3.
            std::snprintf(wait, sizeof wait, "Skip in %.0f s", std::ceil(ads.settings().skippableAfter - ad->elapsed));
            ImGui::BeginDisabled();
            ImGui::Button(wait, {button.width, button.height});
            ImGui::EndDisabled();
        }
    }
    // ImGui requires End even when Begin returns false, so it stands outside the condition, and
    // the style pushed above is popped on the same path.
    ImGui::End();
    ImGui::PopStyleVar();
}
