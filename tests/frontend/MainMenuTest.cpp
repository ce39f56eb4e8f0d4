// The main menu, its slideshow and music switch, and the environment choice, on the shipped
// scenes.
#include "FrontendFixture.h"
#include "frontend/GameConstants.h"
#include "frontend/ProgressKeys.h"
#include "platform/Feedback.h"

namespace {
constexpr const char* kRatePrompt = "/Canvas/Rate Us Dialog";
constexpr const char* kExitDialog = "/Canvas/Exit Dialog";
constexpr const char* kMenuButtons = "/Canvas/Menu Buttons";
}  // namespace

TEST_F(FrontendTest, RatingPromptOnEveryThirdStartUntilRated) {
    // Each row is one start of the main menu on the same installation.
    struct Start {
        bool prompt;
        const char* press;  ///< button pressed on the prompt, if any
    } starts[] = {
        {false, nullptr}, {false, nullptr}, {true, "/Canvas/Rate Us Dialog/Panel/Later"},
        {false, nullptr}, {false, nullptr}, {true, "/Canvas/Rate Us Dialog/Panel/Rate"},
        {false, nullptr}, {false, nullptr}, {false, nullptr},  // rated: never again
    };
    int number = 0;
    // The count of starts runs on after "Later", so the prompt is due at starts 3 and 6. "Rate" at
    // start 6 ends it, which is why start 9 shows nothing.
    for (const Start& s : starts) {
        ++number;
        restart("MainMenu");
        frames(1);
        EXPECT_EQ(shown(kRatePrompt), s.prompt) << "start " << number;
        // Prompt and menu buttons exclude each other, so a press meant for the prompt cannot land
        // on the menu.
        EXPECT_EQ(shown(kMenuButtons), !s.prompt) << "start " << number;
        if (s.press) {
            ASSERT_EQ(click(s.press), "") << "start " << number;
            EXPECT_FALSE(shown(kRatePrompt));
            EXPECT_TRUE(shown(kMenuButtons));
        }
    }
    EXPECT_EQ(stored(kAlreadyRated), 1);
    // The whole list is compared: exactly one page was opened, so "Later" opened none and "Rate"
    // did not open it twice.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.com/apps/offroad-hill-drive"});
}

TEST_F(FrontendTest, ExitDialogOffersAnAdvertEachTimeItOpens) {
    launch("MainMenu");
    frames(1);
    // The first opening comes before the video has loaded: the ad network is asked instead.
    ASSERT_EQ(click("/Canvas/Menu Buttons/Quit"), "");
    EXPECT_TRUE(shown(kExitDialog));
    EXPECT_FALSE(shown(kMenuButtons));
    EXPECT_EQ(ads.requests(AdKind::Interstitial), 1);
    ASSERT_EQ(click("/Canvas/Exit Dialog/Panel/No"), "");
    EXPECT_TRUE(shown(kMenuButtons));
    seconds(1);  // the video is ready now
    // With both waiting times at 0, no pause between adverts can hold back the offers below. The
    // viewer skips the video, which still counts as shown.
    ads.setSettings([] {
        LocalAdSettings s;
        s.viewer = AdViewer::Skip;
        s.unaskedGrace = s.unaskedSpacing = 0;
        return s;
    }());
    runtime->input().setKey(Key::Escape, true);  // the back key opens it too
    frames(1);
    // The key is down for a single frame, so the dialog sees one press and is not worked again by
    // a key still held.
    runtime->input().setKey(Key::Escape, false);
    EXPECT_TRUE(shown(kExitDialog));
    EXPECT_EQ(ads.shown(AdKind::Video), 1);
    ASSERT_EQ(click("/Canvas/Exit Dialog/Panel/No"), "");
    ASSERT_EQ(click("/Canvas/Menu Buttons/Quit"), "");
    // The first opening made a request and the second showed a video. The third may do either, so
    // the sum is checked: three openings, three offers.
    EXPECT_EQ(ads.shown(AdKind::Video) + ads.requests(AdKind::Interstitial), 3) << "one offer per opening";
    ASSERT_EQ(click("/Canvas/Exit Dialog/Panel/Yes"), "");
    EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(FrontendTest, MenuLeadsToLevelSelectionAndThroughFreeModeToTheGarage) {
    launch("MainMenu");
    frames(1);
    ASSERT_EQ(click("/Canvas/Menu Buttons/Play"), "");
    frames(1);
    EXPECT_EQ(sceneName(), "LevelSelection");

    restart("MainMenu");
    frames(1);
    // 7 is a value the menu would not store by itself, so the 0 found below proves that the Free
    // Mode button wrote it.
    progress().setInt(kModeSelection, 7);
    ASSERT_EQ(click("/Canvas/Menu Buttons/Free Mode"), "");
    frames(1);
    // Scene names are matched letter by letter, and this one differs from the "Environment
    // Selection" that the scrolling level selection opens.
    EXPECT_EQ(sceneName(), "Evnironment Selection");
    // The fallback of -1 tells a stored 0 from an absent key.
    EXPECT_EQ(stored(kModeSelection, -1), 0);
    frames(1);
    ASSERT_EQ(click("/Canvas/Snow"), "");
    frames(1);
    EXPECT_EQ(sceneName(), "BusSelection");
    // The environment is kept in a static variable and not in the stored progress, so it is read
    // directly here.
    EXPECT_EQ(GameConstants::enviormentNo, 3);
}

TEST_F(FrontendTest, MusicFollowsTheSwitchOnEveryScreenAndSurvivesARestart) {
    // Looks the node up afresh on each call, because a restart replaces the scene and a kept
    // pointer would go stale. Returns null when the node or its emitter is absent, the clip is
    // another one or it does not loop.
    auto music = [&]() -> const SoundEmitter* {
        SceneNode* n = scene().find("Menu Music");
        const SoundEmitter* e = n ? n->getComponent<SoundEmitter>() : nullptr;
        return e && e->clip == "music" && e->loop ? e : nullptr;
    };
    launch("MainMenu");
    frames(1);
    // The button is named for what a press does, so "Music Off" is the one shown while the music
    // plays.
    EXPECT_TRUE(shown("/Canvas/Menu Buttons/Music Off")) << "music is on in a new installation";
    EXPECT_FALSE(shown("/Canvas/Menu Buttons/Music On"));
    EXPECT_TRUE(music()->isPlaying());
    ASSERT_EQ(click("/Canvas/Menu Buttons/Music Off"), "");
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Menu Buttons/Music On"));
    EXPECT_FALSE(music()->isPlaying()) << "the switch silences the music at once";
    restart("MainMenu");
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Menu Buttons/Music On"));
    EXPECT_FALSE(shown("/Canvas/Menu Buttons/Music Off"));
    EXPECT_EQ(stored(kMusicStatus, -1), 0);
    EXPECT_FALSE(music()->isPlaying()) << "and it stays off after a restart";
    ASSERT_EQ(click("/Canvas/Menu Buttons/Music On"), "");
    frames(1);
    EXPECT_TRUE(music()->isPlaying());
    // The switch was turned back on just above, so every screen is expected to play.
    for (const std::string& name : frontEndScenes()) {
        restart(name);
        frames(1);
        // Stops the test here on null, since the next line reads through the pointer.
        ASSERT_TRUE(music()) << name << " has no looping menu music";
        EXPECT_TRUE(music()->isPlaying()) << name;
        // Inside this loop the name click means the node and hides the fixture's function, so no
        // button can be pressed here.
        const SceneNode* click = scene().find("buttonclick");
        const SoundEmitter* sound = click ? click->getComponent<SoundEmitter>() : nullptr;
        EXPECT_TRUE(sound && sound->clip == "click") << name << ": its buttons would be silent";
    }
}

TEST_F(FrontendTest, SlideshowAdvancesEverySixSecondsOfGameTime) {
    launch("MainMenu");
    // Joins the numbers of all visible slides, so two at once would read "12" and none would read
    // as empty; comparing with "1" also proves that the others are hidden.
    auto visible = [&] {
        std::string on;
        for (int i = 1; i <= 4; ++i)
            if (shown("/Canvas/Slideshow/Slide " + std::to_string(i))) on += std::to_string(i);
        return on;
    };
    frames(1);
    EXPECT_EQ(visible(), "1") << "picture 1 at once";
    seconds(5.9f);
    EXPECT_EQ(visible(), "1");
    seconds(0.2f);
    EXPECT_EQ(visible(), "2") << "after 6 s";
    // About 24.1 s have now passed, four steps of 6 s, so the fourth step has led from picture 4
    // back to picture 1.
    seconds(18.0f);
    EXPECT_EQ(visible(), "1") << "after 24 s, round again";
    runtime->clock().setTimeScale(0);
    // 30 s is not a whole round of 24 s: if the slideshow still ran, it would now stand on picture
    // 2 and the check would notice.
    seconds(30.0f);
    EXPECT_EQ(visible(), "1") << "stands still at time scale 0";
}
