// Keyboard axes and key bindings, without a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "desktop/AxisSmoother.h"
#include "desktop/KeyBindings.h"

TEST(AxisSmoother, MovesLikeAKeyboardAxis) {
    struct Step {
        bool negative, positive;
        float dt, expected;
    };
    const struct {
        const char* name;
        float start;
        std::vector<Step> steps;
    } cases[] = {
        // 3 units/s up: a third of a second to full throttle, then it holds.
        {"rises at the sensitivity", 0, {{false, true, 0.1f, 0.3f}, {false, true, 0.2f, 0.9f}, {false, true, 0.5f, 1.0f}}},
        // Released, it falls back at the gravity and stops at 0.
        {"falls back at the gravity", 1, {{false, false, 0.1f, 0.7f}, {false, false, 1.0f, 0.0f}}},
        // Pressing the other way snaps to 0 first, then moves on from there.
        {"snaps through zero on reversal", 0.8f, {{true, false, 0.1f, -0.3f}}},
        // Both directions at once cancel, as no direction.
        {"both keys cancel", 0.5f, {{true, true, 0.1f, 0.2f}}},
        // A stalled frame cannot push it past full.
        {"clamped at full", 0.9f, {{false, true, 5.0f, 1.0f}}},
    };
    for (const auto& c : cases) {
        AxisSmoother s;
        s.value = c.start;
        for (const Step& st : c.steps) EXPECT_NEAR(s.update(st.negative, st.positive, st.dt), st.expected, 1e-5f) << c.name;
    }
}

TEST(KeyBindings, DefaultsDriveWithArrowsAndWasd) {
    KeyBindings b = KeyBindings::defaults();
    EXPECT_EQ(b.actionFor(SDL_SCANCODE_UP), BindAction::Accelerate);
    EXPECT_EQ(b.actionFor(SDL_SCANCODE_W), BindAction::Accelerate);
    EXPECT_EQ(b.actionFor(SDL_SCANCODE_A), BindAction::SteerLeft);
    EXPECT_EQ(b.actionFor(SDL_SCANCODE_SPACE), BindAction::Handbrake);
    EXPECT_EQ(bindActionInfo(BindAction::Handbrake).key, Key::Space);
    EXPECT_EQ(b.actionFor(SDL_SCANCODE_F3), std::nullopt);  // the desktop's own key
}

TEST(KeyBindings, AKeyDrivesOneThingOnly) {
    KeyBindings b = KeyBindings::defaults();
    b.bind(BindAction::Handbrake, 1, SDL_SCANCODE_W);  // W leaves Accelerate
    EXPECT_EQ(b.actionFor(SDL_SCANCODE_W), BindAction::Handbrake);
    EXPECT_EQ(b.slots(BindAction::Accelerate)[1], 0);
    EXPECT_EQ(b.slots(BindAction::Accelerate)[0], SDL_SCANCODE_UP);
}

TEST(KeyBindings, NamesRoundTrip) {
    for (int code : {SDL_SCANCODE_LEFT, SDL_SCANCODE_A, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_SPACE, SDL_SCANCODE_KP_ENTER})
        EXPECT_EQ(KeyBindings::scancodeFromName(KeyBindings::keyName(code)), code) << KeyBindings::keyName(code);
    EXPECT_EQ(KeyBindings::scancodeFromName("Not A Key"), 0);
    EXPECT_EQ(KeyBindings::keyName(0), "");
}
