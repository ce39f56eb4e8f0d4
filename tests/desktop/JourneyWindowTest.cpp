// A new player's first session in the real window, by SDL input events alone: the main menu,
// the level selection, Level 1 driven by the arrow keys to its finish, Next to Level 2, pause
// and home to the garage, two videos for the cash the Cargo Truck still needs, the purchase,
// and back to the main menu. Each screen is kept as a picture (build/tests/desktop-screenshots/
// journey_*.png) and must show the texts it should, the par times and the medal among them.
// Every wait is for a scene or a node, never for an amount of time, so a loaded machine only
// makes it slower.
#include "KeyDriver.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/LogSink.h"
#include "platform/Widgets.h"
#include "play/GameplayScript.h"
#include "play/ParTimes.h"

namespace {
constexpr int kMinWaitFrames = 20000;                 ///< frames a wait may run before it can give up
constexpr std::chrono::minutes kHangGuard{5};           ///< and the wall time: only a hung game ends a wait
constexpr double kLevelTimeLimit = 120.0;               ///< s of game time for Level 1
constexpr double kTextContrast = 8.0;                   ///< luminance spread of a label's box that shows it is drawn

struct ShownText {
    const char* path;
    const char* text;
};
}  // namespace

class JourneyWindowTest : public KeyDrivingTest {
protected:
    LocalAdService& ads() { return *dynamic_cast<LocalAdService*>(game->runtime().services().ads); }

    /// Runs frames until `done`. An advert the player did not ask for is skipped with its
    /// button as soon as it may be; one asked for plays to its end.
    void waitFor(const std::function<bool()>& done, const std::string& what) {
        const auto guard = std::chrono::steady_clock::now() + kHangGuard;
        for (int i = 0; !done(); ++i) {
            ASSERT_FALSE(i > kMinWaitFrames && std::chrono::steady_clock::now() > guard)
                << "never came: " << what << " (scene " << game->runtime().currentSceneName()
                << (ads().showing() ? ", an advert showing)" : ")");
            if (ads().showing() && ads().canSkip()) skipAdvert();
            frames(1);
        }
    }
    void waitForScene(const std::string& name) {
        waitFor([&] { return game->runtime().currentSceneName() == name; }, "scene " + name);
        frames(3);  // its first frames have run
    }
    void waitForShown(const char* path) {
        waitFor([&] { return shown(path) && !ads().showing(); }, std::string(path) + " shown");
    }
    /// Clicks the button at `path` with the mouse, once nothing covers it.
    void press(const char* path) {
        waitForShown(path);
        // The desktop's own windows (an advert just gone) keep the mouse for a frame or two.
        frames(3);
        waitForShown(path);
        SceneNode* hit = game->findSystem<UiSystem>()->hitTest(scene(), centre(path));
        while (hit && hit != UiSystem::nodeAt(scene(), path)) hit = hit->parent();
        ASSERT_TRUE(hit) << path << " is covered";
        click(centre(path));
    }
    /// Keeps the picture of this screen and checks that each text is shown and drawn.
    void screen(const std::string& name, std::initializer_list<ShownText> texts) {
        frames(5);  // settled
        Screenshot shot = shoot();
        keep(shot, "journey_" + name);
        for (const ShownText& t : texts) {
            SceneNode* n = UiSystem::nodeAt(scene(), t.path);
            ASSERT_TRUE(n) << name << ": no " << t.path;
            EXPECT_TRUE(n->activeInHierarchy()) << name << ": " << t.path << " is hidden";
            const TextLabel* label = n->getComponent<TextLabel>();
            ASSERT_TRUE(label) << name << ": " << t.path;
            EXPECT_EQ(label->text, t.text) << name << ": " << t.path;
            SceneNode* boxed = n;
            while (boxed && !boxed->getComponent<UiRect>()) boxed = boxed->parent();
            ASSERT_TRUE(boxed);
            UiBox box = boxed->getComponent<UiRect>()->screenRect();
            Region r{std::max(0, static_cast<int>(box.min.x)), std::max(0, shot.height - static_cast<int>(box.max.y)),
                     std::min(shot.width, static_cast<int>(box.max.x)), std::min(shot.height, shot.height - static_cast<int>(box.min.y))};
            EXPECT_GT(luminanceSpread(shot, r), kTextContrast) << name << ": " << t.path << " is not drawn";
        }
    }
    std::string cashShown() {
        const std::string* t = UiSystem::textAt(scene(), "/Canvas/Top Bar/Cash/Amount");
        return t ? *t : "";
    }
    /// The vehicle's body of the running level.
    SceneNode* vehicle() {
        SceneNode* v = scene().findWithTag("Player");
        while (v && !v->getComponent<PhysicsBody>()) v = v->parent();
        return v;
    }
};

TEST_F(JourneyWindowTest, MainMenuToLevelTwoAndAPurchaseInTheGarageByInputEventsAlone) {
    std::vector<std::string> errors;
    logging::setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    struct SinkReset {
        ~SinkReset() { logging::setSink(nullptr); }
    } sinkReset;
    start("MainMenu", {}, OFFROAD_SHIPPED_ASSETS);
    // The house adverts as shipped, only shorter, so the two videos do not hold the test up.
    LocalAdSettings adverts = ads().settings();
    adverts.videoSeconds = 3.0f;
    adverts.loadSeconds = 0.5f;
    ads().setSettings(adverts);

    waitForScene("MainMenu");
    screen("01_main_menu", {{"/Canvas/Title", "OFFROAD"}, {"/Canvas/Menu Buttons/Play/Label", "Play"},
                            {"/Canvas/Menu Buttons/Free Mode/Label", "Free Mode"}});
    press("/Canvas/Menu Buttons/Play");
    waitForScene("LevelSelection");
    screen("02_level_selection", {{"/Canvas/Title", "Select Level"}, {"/Canvas/Levels/Level 1/Label", "1"},
                                  {"/Canvas/Back/Label", "Back"}});

    press("/Canvas/Levels/Level 1");
    waitForScene("Level1");
    waitForShown("/Canvas/Objective Dialog/OK");
    const ParTimes* pars = scene().findFirstActive<ParTimes>();
    const ParTime* par = pars ? pars->forLevel(1) : nullptr;
    ASSERT_TRUE(par) << "Level 1 has par times";
    const std::string parText = parLine(*par);
    screen("03_level1_objective", {{"/Canvas/Objective Dialog/Title", "Pass every checkpoint, then reach the finish"},
                                   {"/Canvas/Objective Dialog/Par", parText.c_str()},
                                   {"/Canvas/Objective Dialog/OK/Label", "OK"}});
    press("/Canvas/Objective Dialog/OK");
    SceneNode* car = vehicle();
    ASSERT_TRUE(car);
    frames(30);
    screen("04_level1_driving", {{"/Canvas/HUD/Level Title", "Level 1"}, {"/Canvas/HUD/Dashboard/Dial/Unit", "km/h"},
                                 {"/Canvas/HUD/Damage/Caption", "Health"}});
    std::string trail = driveToTheEnd(*car, kLevelTimeLimit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(shown("/Canvas/Complete Dialog")) << trail;
    waitForShown("/Canvas/Complete Dialog/Next");
    const std::string medal = medalLine(*par, scene().findFirstActive<GameplayScript>()->runMillis());
    screen("05_level1_complete", {{"/Canvas/Complete Dialog/Title", "Level complete!"}, {"/Canvas/Complete Dialog/Reward", "+1000"},
                                  {"/Canvas/Complete Dialog/Medal", medal.c_str()},
                                  {"/Canvas/Complete Dialog/Next/Label", "Next"}});

    press("/Canvas/Complete Dialog/Next");
    waitForScene("Level2");
    waitForShown("/Canvas/Objective Dialog/OK");
    screen("06_level2_objective", {{"/Canvas/Objective Dialog/OK/Label", "OK"}});
    press("/Canvas/Objective Dialog/OK");
    frames(30);
    press("/Canvas/HUD/Pause");
    waitForShown("/Canvas/Pause Menu/Pause Dialog");
    screen("07_level2_paused", {{"/Canvas/Pause Menu/Pause Dialog/Title", "Paused"},
                                {"/Canvas/Pause Menu/Pause Dialog/Resume/Label", "Resume"},
                                {"/Canvas/Pause Menu/Pause Dialog/Home/Label", "Garage"}});

    press("/Canvas/Pause Menu/Pause Dialog/Home");
    waitForScene("BusSelection");
    waitForShown("/Canvas/Watch Video");
    screen("08_garage", {{"/Canvas/Vehicle Name", "4X4 Jeep"}, {"/Canvas/Top Bar/Cash/Amount", " 1000"},
                         {"/Canvas/Play/Label", "Play"}, {"/Canvas/Menu/Label", "Menu"}});
    // Level 1 paid 1000; two videos pay the rest of the Cargo Truck's 2000.
    for (int cash : {1500, 2000}) {
        // The button follows the service's readiness from the next frame on.
        waitFor([&] { return ads().isReady(LocalAdService::kRewardedPlacement) || ads().isRewardedLoaded(); }, "a video");
        frames(2);
        press("/Canvas/Watch Video");
        waitFor([&] { return !ads().showing() && cashShown() == std::to_string(cash); }, "the reward of a video");
    }
    press("/Canvas/Next");
    waitForShown("/Canvas/Unlock");
    press("/Canvas/Unlock");
    press("/Canvas/Buy Dialog/Panel/Yes");
    waitForShown("/Canvas/Play");
    screen("09_garage_bought", {{"/Canvas/Vehicle Name", "Cargo Truck"}, {"/Canvas/Top Bar/Cash/Amount", "0"},
                                {"/Canvas/Play/Label", "Play"}});
    EXPECT_EQ(game->runtime().store().getInt("Bus2Status", 0), 1);

    press("/Canvas/Menu");
    waitForScene("MainMenu");
    screen("10_main_menu_again", {{"/Canvas/Title", "OFFROAD"}, {"/Canvas/Menu Buttons/Play/Label", "Play"}});
    EXPECT_EQ(errors, std::vector<std::string>{}) << "error lines in the log";
}
