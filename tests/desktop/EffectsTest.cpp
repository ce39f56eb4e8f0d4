// Smoke, synthesized sounds and painted pictures, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/ParticleField.h"
#include "desktop/PictureLibrary.h"
#include "desktop/SoundSynth.h"
#include "desktop/WheelEffects.h"
#include "engine/physics/WheelSimAccess.h"
#include "platform/WheelSim.h"
#include "platform/Feedback.h"
#include "platform/Surfaces.h"

// The expected counts come from rate times time: 40 per second over half a second gives 20, and
// with a lifetime of 1 s none of those has expired yet.
TEST(ParticleField, EmitsAtTheSourceRateAndAgesInGameTime) {
    ParticleSource source;  // a bare component is enough: the field reads its values
    source.emissionRate = 40;
    source.startSpeed = 5;
    source.lifetime = 1.0f;
    source.startColor = {0.3f, 0.3f, 0.3f, 0.8f};
    ParticleField field;
    for (int frame = 0; frame < 30; ++frame) {  // half a second at 60 fps
        // One frame is beginFrame with the scaled time step, then emit for each source, then
        // endFrame. At 40 per second a frame is owed only 0.67 of a particle, so the fraction has
        // to carry over: truncating each frame would give 0, rounding up 30.
        field.beginFrame(1.0f / 60.0f);
        field.emit(source, {0, 1, 0}, {0, 0, -1});
        field.endFrame();
    }
    EXPECT_NEAR(static_cast<float>(field.liveCount()), 20.0f, 1.0f);
    std::vector<ParticleSprite> sprites;
    sprites.reserve(ParticleField::kCapacity);
    field.sprites(sprites);
    for (const ParticleSprite& s : sprites) {
        // The comparison is strict, so even the youngest particle must already have left the
        // emitter at z = 0.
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
    // Still about 20 rather than 40, so sprites() has to replace what the vector held, not append
    // to it.
    EXPECT_NEAR(static_cast<float>(sprites.size()), 20.0f, 1.0f);
    EXPECT_EQ(sprites.front().center, before);
    // Past their lifetime every particle is gone, and the pool never overflows.
    source.emissionRate = 1e6f;
    // Each frame asks for 100,000 particles, and 0.3 s is too short for the new ones to reach
    // their 1 s lifetime. Ageing therefore cannot hold the count down; the capacity has to.
    for (int frame = 0; frame < 3; ++frame) {
        field.beginFrame(0.1f);
        field.emit(source, {}, {0, 0, 1});
        field.endFrame();
    }
    EXPECT_LE(field.liveCount(), ParticleField::kCapacity);
    source.emissionRate = 0;
    // Twenty frames of 0.1 s make 2 s, twice the lifetime. emit is still called, so a rate of 0
    // must add nothing.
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
        // This has to be an ASSERT, because the iterator is dereferenced right below.
        ASSERT_NE(it, clips.end()) << name;
        int peak = 0;
        for (int16_t s : it->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Full scale for 16 bits is 32767, so the loudest sample must reach about 61 % of it.
        EXPECT_GT(peak, 20000) << name;  // normalised, not silent
        if (it->loopable) {
            // The wrap from the last sample to the first is no bigger a step than the sound makes itself.
            int biggestStep = 0;
            // Starts at 1 because each sample is compared with the one before. If the largest step
            // inside the clip were 900, a jump of 901 at the wrap would fail, as it could be heard
            // as a click.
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
        // A new image for each name, so a picture cannot pass on the pixels of the one before.
        PaintedImage img;
        ASSERT_TRUE(paintPicture(name, img)) << name;
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width * img.height * 4)) << name;
        size_t covered = 0;
        // Starts at 3 and steps by 4 to visit only the alpha bytes. A pixel counts as covered when
        // it is more than half opaque.
        for (size_t i = 3; i < img.rgba.size(); i += 4) covered += img.rgba[i] > 128;
        double share = static_cast<double>(covered) / (img.width * img.height);
        EXPECT_GT(share, 0.02) << name;  // something is drawn
        // A fully opaque picture gives exactly 1.0, which is allowed, so the limit sits just above
        // it.
        EXPECT_LT(share, 1.0001) << name;
    }
    PaintedImage img;
    // A number past the last vehicle must be refused, not answered with some other picture.
    EXPECT_FALSE(paintPicture("vehicle_9", img));  // there are eight
    EXPECT_FALSE(paintPicture("no such picture", img));
}

// The video buttons' white label sits on the "video" picture: every pixel of it keeps the 3 : 1
// contrast that large text needs.
TEST(PictureLibrary, AWhiteLabelReadsOnTheVideoButton) {
    // Relative luminance as WCAG defines it: each sRGB channel is made linear first, then weighted
    // by how bright the eye sees it. Black gives 0, white 1.
    auto luminance = [](const uint8_t* p) {
        double l[3];
        for (int c = 0; c < 3; ++c) {
            double v = p[c] / 255.0;
            l[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    };
    PaintedImage img;
    ASSERT_TRUE(paintPicture("video", img));
    // 21 is the highest contrast there is, black against white (1.05 / 0.05), so any real pixel
    // can only lower it.
    double worst = 21;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        if (img.rgba[i + 3] > 200) worst = std::min(worst, 1.05 / (luminance(&img.rgba[i]) + 0.05));
    // A ratio of 3 means that no counted pixel has a luminance above 0.30, since 1.05 / 0.35 = 3.
    // Pixels with alpha of 200 or less were skipped: their final colour depends on what lies
    // behind them.
    EXPECT_GE(worst, 3.0);
}

namespace {
/// Drives `wheel` along +z at `speed` m/s for `seconds` with `slip`, grounded or not.
void roll(WheelEffects& fx, ParticleField& dust, WheelSim& wheel, Vec3& at, float speed, float slip, bool grounded, float seconds,
          bool player = false) {
    // A duration of 1/60 s runs exactly one frame, which the landing test relies on.
    for (float t = 0; t < seconds; t += 1.0f / 60) {
        // `at` belongs to the caller, so successive calls continue from where the wheel stopped.
        at.z += speed / 60;
        // Revolutions per minute of a wheel rolling without slip: with a radius of 0.5 m, 15 m/s
        // is about 286. Slip is passed separately below and does not change this figure.
        WheelSimAccess::setState(wheel, speed / (2 * kPi * wheel.radius) * 60, grounded);
        WheelSimAccess::setPose(wheel, at + Vec3{0, wheel.radius, 0}, Quat{});
        WheelSimAccess::setContact(wheel, at, Vec3::up(), slip, 0);
        // The dust frame encloses the effects frame because fx.wheel() emits into `dust`, which
        // must be open by then.
        dust.beginFrame(1.0f / 60);
        fx.beginFrame(1.0f / 60);
        fx.wheel(wheel, player, dust);
        fx.endFrame();
        dust.endFrame();
    }
}
}  // namespace

TEST(WheelEffects, ASlidingWheelLeavesMarksThatFadeARollingOneOnlyDust) {
    WheelEffects fx;
    ParticleField dust;
    WheelSim wheel;
    Vec3 at{};
    std::vector<MarkVertex> marks;
    // Six vertices for each mark, two triangles.
    marks.reserve(WheelEffects::kMaxMarks * 6);

    roll(fx, dust, wheel, at, 15, 0.05f, true, 1.0f);  // rolling fast, gripping
    fx.marks(marks);
    EXPECT_TRUE(marks.empty());
    EXPECT_GT(dust.liveCount(), 10u);

    roll(fx, dust, wheel, at, 8, 0.6f, true, 1.0f);  // sliding 8 m
    fx.marks(marks);
    ASSERT_FALSE(marks.empty());
    for (const MarkVertex& v : marks) {
        EXPECT_NEAR(v.position.y, 0.03f, 1e-4f);  // on the ground
        EXPECT_GT(v.alpha, 0.3f);
    }
    // Off the ground no new marks are laid, so the vertex count must stay the same while the alpha
    // drops.
    roll(fx, dust, wheel, at, 0, 0, false, WheelEffects::kMarkLife * 0.5f);
    std::vector<MarkVertex> older;
    older.reserve(WheelEffects::kMaxMarks * 6);
    fx.marks(older);
    ASSERT_EQ(older.size(), marks.size());
    EXPECT_LT(older[0].alpha, marks[0].alpha * 0.6f);  // fading
    // Together with the roll before, this makes 1.1 mark lives, so even the newest mark has
    // expired.
    roll(fx, dust, wheel, at, 0, 0, false, WheelEffects::kMarkLife * 0.6f);
    fx.marks(older);
    EXPECT_TRUE(older.empty());  // gone
}

TEST(WheelEffects, APlayersLandingShakesTheViewBrieflyAndOnlyWhenAsked) {
    WheelEffects fx;
    ParticleField dust;
    WheelSim wheel;
    Vec3 at{};
    roll(fx, dust, wheel, at, 10, 0, true, 0.5f, true);
    // Half a second on the ground from a fresh start must not count as a landing.
    EXPECT_EQ(fx.shake(1).length(), 0.0f);
    roll(fx, dust, wheel, at, 10, 0, false, 0.8f, true);  // a jump
    // A single grounded frame, read at once, because the shake dies away within the second that
    // follows.
    roll(fx, dust, wheel, at, 10, 0, true, 1.0f / 60, true);
    EXPECT_GT(fx.shake(1).length(), 0.0f);
    EXPECT_EQ(fx.shake(0).length(), 0.0f);  // the setting turned off
    roll(fx, dust, wheel, at, 10, 0, true, 1.0f, true);
    EXPECT_EQ(fx.shake(1).length(), 0.0f);  // and it settles
    // A short hop is no landing.
    roll(fx, dust, wheel, at, 10, 0, false, 0.1f, true);
    // The air time needed for a landing thus lies between this 0.1 s and the 0.8 s above.
    roll(fx, dust, wheel, at, 10, 0, true, 1.0f / 60, true);
    EXPECT_EQ(fx.shake(1).length(), 0.0f);
}

TEST(WheelEffects, EachGroundThrowsUpItsOwnSprayDustRisesClodsAndWaterFallBack) {
    enum class Flight { Rises, Falls, Drifts };
    struct Case {
        const char* look;
        GroundSpray kind;
        Flight flight;
    } cases[] = {{"dirt", GroundSpray::Dust, Flight::Rises},  {"sand", GroundSpray::Dust, Flight::Rises},
                 {"mud", GroundSpray::Mud, Flight::Falls},    {"water", GroundSpray::Water, Flight::Falls},
                 {"snow", GroundSpray::Snow, Flight::Drifts}, {"lava", GroundSpray::Dust, Flight::Rises}};
    std::vector<ParticleSprite> sprites;
    sprites.reserve(ParticleField::kCapacity);
    // Height of the topmost particle; an empty field gives -1e9, below any real height.
    auto highest = [&](ParticleField& field) {
        field.sprites(sprites);
        float y = -1e9f;
        for (const ParticleSprite& s : sprites) y = std::max(y, s.center.y);
        return y;
    };
    for (const Case& c : cases) {
        SurfaceKind surface;
        surface.look = c.look;
        EXPECT_EQ(sprayLook(&surface).kind, c.kind) << c.look;
        WheelEffects fx;
        ParticleField field;
        WheelSim wheel;
        // The wheel is handed the address of a local, so `surface` is declared before it and
        // outlives it.
        WheelSimAccess::setContactSurface(wheel, &surface);
        Vec3 at{};
        roll(fx, field, wheel, at, 12, 0.5f, true, 0.5f);  // spinning through it
        ASSERT_GT(field.liveCount(), 5u) << c.look;
        field.sprites(sprites);
        // Red is compared exactly, so the spray's red must reach the sprite unchanged.
        EXPECT_EQ(sprites.front().color.r, sprayLook(&surface).color.r) << c.look;
        // With the wheel in the air nothing new is thrown up, so both heights are measured on the
        // same particles, 0.4 s apart.
        roll(fx, field, wheel, at, 0, 0, false, 0.3f);
        float early = highest(field);
        roll(fx, field, wheel, at, 0, 0, false, 0.4f);
        // Falling spray may already be gone by the second look, which counts as fallen. Drifting
        // snow has no height check, as it may go either way.
        if (c.flight == Flight::Falls) {
            EXPECT_TRUE(field.liveCount() == 0 || highest(field) < early) << c.look << " falls back";
        } else if (c.flight == Flight::Rises) {
            EXPECT_GT(highest(field), early) << c.look << " hangs and rises";
        }
    }
    EXPECT_EQ(sprayLook(nullptr).kind, GroundSpray::Dust) << "a hand-built level's one ground is dirt";
}

TEST(WheelEffects, AWheelDrivenThroughAFordSplashesFromTheWaterSurface) {
    // One case splashes; the other two each take away one condition, speed or depth.
    struct Case {
        float speed, depth;
        bool splashes;
    } cases[] = {{8, 0.3f, true}, {0.5f, 0.3f, false}, {8, 0, false}};
    SurfaceKind road;
    road.look = "road";
    std::vector<ParticleSprite> sprites;
    sprites.reserve(ParticleField::kCapacity);
    for (const Case& c : cases) {
        WheelEffects fx;
        ParticleField field;
        WheelSim wheel;
        WheelSimAccess::setContactSurface(wheel, &road);
        wheel.setWaterDepth(c.depth);
        Vec3 at{};
        roll(fx, field, wheel, at, c.speed, 0, true, 0.2f);
        field.sprites(sprites);
        size_t water = 0;
        // A drop counts when it is strongly blue and no more than 5 cm below the surface: 0.25 m
        // or higher for a depth of 0.3 m. On the dry road the height lets ground-level dust
        // through, so colour alone must rule it out.
        for (const ParticleSprite& s : sprites) water += s.color.b > 0.9f && s.center.y >= c.depth - 0.05f;
        EXPECT_EQ(water > 5, c.splashes) << c.speed << " m/s, " << c.depth << " m";
    }
}
