// A new player's first session through the headless runner, by clicks alone, on the shipped
// scenes (tests/app/journey/loop.txt): it must pass every screen, leave each one, and buy a
// vehicle with the cash it earned, with no error, no warning and no click that misses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "engine/store/StoreTestSupport.h"

TEST(Journey, MainMenuToLevelTwoAndAPurchaseInTheGarageByClicksAlone) {
    TempDir data;
    CommandResult r = runCommand(std::string(OFFROAD_SIM) + " --scene MainMenu --autopilot --seconds 200 --dump-store" +
                                 " --data-dir '" + data.path().string() + "' --script '" + OFFROAD_JOURNEY_SCRIPT + "'");
    ASSERT_EQ(r.code, 0) << r.out;

    std::vector<std::string> scenes;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("log error"), std::string::npos) << line;
        EXPECT_EQ(line.find("log warning"), std::string::npos) << line;
        EXPECT_EQ(line.find("script line"), std::string::npos) << "a click on a covered or missing button, or a wait "
                                                                   "that never ended: "
                                                                << line;
        if (auto at = line.find("scene loaded "); at != std::string::npos) scenes.push_back(line.substr(at + 13));
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "LevelSelection", "Level1", "Level2", "BusSelection", "MainMenu"}))
        << r.out;
    auto has = [&](const std::string& what) { return r.out.find(what) != std::string::npos; };
    EXPECT_TRUE(has("text /Canvas/Complete Dialog/Reward \"+1000\"")) << r.out;
    EXPECT_TRUE(has("text /Canvas/Top Bar/Cash/Amount \" 1000\"")) << "the reward reached the garage\n" << r.out;
    EXPECT_TRUE(has("text /Canvas/Vehicle Name \"Cargo Truck\"")) << r.out;
    EXPECT_TRUE(has("store Bus2Status=1")) << r.out;
    EXPECT_TRUE(has("store saved")) << r.out;
    // 1000 for Level 1 and 2 × 500 for the videos buy the 2000 truck.
    EXPECT_TRUE(has("\nUserCash=0\n")) << r.out;
    EXPECT_TRUE(has("\ntotalLevels=2\n")) << r.out;
    EXPECT_TRUE(has("\nCurrentLevel=2\n")) << r.out;
}
