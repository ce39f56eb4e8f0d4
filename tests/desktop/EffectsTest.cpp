// Smoke, synthesized sounds and painted pictures, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/ParticleField.h"
#include "desktop/PictureLibrary.h"
#include "desktop/SoundSynth.h"
#include "platform/Feedback.h"

TEST(ParticleField, EmitsAtTheSourceRateAndAgesInGameTime) {
    ParticleSource source;  // a bare component is enough: the field reads its values
    source.emissionRate = 40;
    source.startSpeed = 5;
    source.lifetime = 1.0f;
    source.startColor = {0.3f, 0.3f, 0.3f, 0.8f};
    ParticleField field;
    for (int frame = 0; frame < 30; ++frame) {  // half a second at 60 fps
        field.beginFrame(1.0f / 60.0f);
        field.emit(source, {0, 1, 0}, {0, 0, -1});
        field.endFrame();
    }
    EXPECT_NEAR(static_cast<float>(field.liveCount()), 20.0f, 1.0f);
    std::vector<ParticleSprite> sprites;
    sprites.reserve(ParticleField::kCapacity);
    field.sprites(sprites);
    for (const ParticleSprite& s : sprites) {
        EXPECT_LT(s.center.z, 0.0f);                    // blown out along the emitter's direction
        EXPECT_LT(s.color.a, 0.8f + 1e-6f);             // fading from the start colour
        EXPECT_GE(s.size, source.startSize - 1e-6f);    // and growing
    }
    // A paused game (no scaled time) emits nothing and keeps its smoke where it is.
    Vec3 before = sprites.front().center;
    field.beginFrame(0);
    field.emit(source, {0, 1, 0}, {0, 0, -1});
    field.endFrame();
    field.sprites(sprites);
    EXPECT_NEAR(static_cast<float>(sprites.size()), 20.0f, 1.0f);
    EXPECT_EQ(sprites.front().center, before);
    // Past their lifetime every particle is gone, and the pool never overflows.
    source.emissionRate = 1e6f;
    for (int frame = 0; frame < 3; ++frame) {
        field.beginFrame(0.1f);
        field.emit(source, {}, {0, 0, 1});
        field.endFrame();
    }
    EXPECT_LE(field.liveCount(), ParticleField::kCapacity);
    source.emissionRate = 0;
    for (int frame = 0; frame < 20; ++frame) {
        field.beginFrame(0.1f);
        field.emit(source, {}, {0, 0, 1});
        field.endFrame();
    }
    EXPECT_EQ(field.liveCount(), 0u);
}

TEST(SoundSynth, EveryClipSoundsAndLoopsJoin) {
    std::vector<SynthClip> clips = synthesizeClips();
    for (const char* name : {"engine", "turbo", "click", "complete", "fail", "train", "checkpoint", "crash", "horn", "music"}) {
        auto it = std::find_if(clips.begin(), clips.end(), [&](const SynthClip& c) { return c.name == name; });
        ASSERT_NE(it, clips.end()) << name;
        int peak = 0;
        for (int16_t s : it->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 20000) << name;  // normalised, not silent
        if (it->loopable) {
            // The wrap from the last sample to the first is no bigger a step than the sound makes itself.
            int biggestStep = 0;
            for (size_t i = 1; i < it->samples.size(); ++i)
                biggestStep = std::max(biggestStep, std::abs(it->samples[i] - it->samples[i - 1]));
            EXPECT_LE(std::abs(it->samples.front() - it->samples.back()), biggestStep) << name;
        } else {
            EXPECT_LT(std::abs(static_cast<int>(it->samples.back())), 500) << name;  // one-shots end quietly
        }
    }
}

TEST(PictureLibrary, EveryNamedPictureIsPainted) {
    const char* names[] = {"lock", "coin", "star", "video", "loading", "music_on", "music_off", "more_apps", "badge_owned",
                           "arrow_left", "arrow_right", "arrow_up", "arrow_down", "pedal", "brake", "steering_wheel",
                           "tilt", "buttons", "drive", "reverse", "pause", "play", "camera", "restart", "home", "next",
                           "close", "check", "settings", "timer", "needle", "gauge", "checkpoint", "fuel", "circle", "ring",
                           "vehicle_1", "vehicle_8", "vehicle_icon_3", "environment_2", "slide_4", "menu_background",
                           "garage_background"};
    for (const char* name : names) {
        PaintedImage img;
        ASSERT_TRUE(paintPicture(name, img)) << name;
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width * img.height * 4)) << name;
        size_t covered = 0;
        for (size_t i = 3; i < img.rgba.size(); i += 4) covered += img.rgba[i] > 128;
        double share = static_cast<double>(covered) / (img.width * img.height);
        EXPECT_GT(share, 0.02) << name;  // something is drawn
        EXPECT_LT(share, 1.0001) << name;
    }
    PaintedImage img;
    EXPECT_FALSE(paintPicture("vehicle_9", img));  // there are eight
    EXPECT_FALSE(paintPicture("no such picture", img));
}
