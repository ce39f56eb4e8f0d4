// Par times: the medal a run's time earns, the dialogs showing the level's par and the medal,
// and a broken par table named in one line without costing the level.
#include "GameFixture.h"

#include <fstream>

#include "engine/core/LogSink.h"
#include "platform/Widgets.h"
#include "play/ParTimes.h"
#include "vehicle/CarController.h"

namespace {

// Checks par times first as plain values and then in the running game. The value tests feed times
// and tables to medalFor, medalLine, parLine and fieldError and compare the exact wording. The
// fixture further down starts Level1 from copied assets, once with the shipped table to see the
// par and the medal on the dialogs, and once with a table that breaks the order of the pars, to
// see one logged error and a level that still starts.
TEST(ParTimeMedals, EachTimeEarnsTheMedalOfTheSlowestParItBeats) {
    // The fields are the level and then gold, silver and bronze in seconds, while the run times
    // below are in milliseconds.
    const ParTime par{3, 30, 45, 70};
    struct Case {
        int millis;
        Medal medal;
        const char* line;
    };
    // A time equal to a par still earns its medal: 30000 ms is gold, and 30020, one 20 ms step
    // later, is silver. The text in brackets names the next better medal and its par, so a gold
    // line has none.
    const Case cases[] = {
        {12000, Medal::Gold, "Gold medal!"},
        {30000, Medal::Gold, "Gold medal!"},
        {30020, Medal::Silver, "Silver medal  (gold 0:30)"},
        {45000, Medal::Silver, "Silver medal  (gold 0:30)"},
        {69999, Medal::Bronze, "Bronze medal  (silver 0:45)"},
        {70001, Medal::None, "No medal  (bronze 1:10)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(medalFor(par, c.millis), c.medal) << c.millis;
        EXPECT_EQ(medalLine(par, c.millis), c.line) << c.millis;
    }
    EXPECT_EQ(parLine(par), "Par  gold 0:30   silver 0:45   bronze 1:10");
}

TEST(ParTimeMedals, AnUnusableTableNamesItsField) {
    struct Case {
        std::vector<ParTime> levels;
        const char* error;
    };
    // The index in a message counts entries from 0, so the repeated Level1 is levels[1]. Pars must
    // rise strictly: silver 40 after gold 40 is refused, and so is bronze 35 after silver 40.
    const Case cases[] = {
        {{{1, 30, 40, 50}, {2, 30, 40, 50}}, ""},
        {{{0, 30, 40, 50}}, "levels[0].level: expected a level from 1 to 10"},
        {{{1, 30, 40, 50}, {1, 31, 40, 50}}, "levels[1].level: Level1 is listed twice"},
        {{{1, 0, 40, 50}}, "levels[0].gold: expected seconds from 1 to 3600"},
        {{{1, 40, 40, 50}}, "levels[0].silver: expected more seconds than gold, at most 3600"},
        {{{1, 30, 40, 35}}, "levels[0].bronze: expected more seconds than silver, at most 3600"},
    };
    for (const Case& c : cases) {
        ParTimes table;
        table.levels = c.levels;
        EXPECT_EQ(table.fieldError(), c.error);
    }
}

class ParTimesShown : public GameTest {
protected:
    std::string text(const std::string& path) { return component<TextLabel>(path).text; }
    /// The shipped table, as every level canvas carries it.
    const ParTimes& table() { return *scene().findFirstActive<ParTimes>(); }
};

TEST_F(ParTimesShown, TheObjectiveShowsTheLevelsParAndTheCompleteDialogTheMedal) {
    start("Level1", copyAssets());
    frames(2);
    for (int level = 1; level <= 10; ++level) EXPECT_TRUE(table().forLevel(level)) << "Level" << level << " has par times";
    const ParTime* par = table().forLevel(1);
    ASSERT_TRUE(par);
    EXPECT_EQ(text("/Canvas/Objective Dialog/Par"), parLine(*par));

    click("/Canvas/Objective Dialog/OK");
    frames(1);
    // Jumping to the finish ends the run almost at once, far inside the gold par, so the medal
    // does not depend on any driving.
    teleport(scene().findFirstActive<CarController>()->node(), node("/Finish").position());
    ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Complete Dialog"); }, 10));
    EXPECT_EQ(text("/Canvas/Complete Dialog/Medal"), "Gold medal!");
    EXPECT_GT(component<TextLabel>("/Canvas/Complete Dialog/Medal").color.r, 0.9f);
    // High red with low blue tells gold from a white or silver-grey label, where blue would be
    // high too.
    EXPECT_LT(component<TextLabel>("/Canvas/Complete Dialog/Medal").color.b, 0.5f) << "drawn in gold";
}

TEST_F(ParTimesShown, ABrokenTableIsLoggedInOneLineAndTheLevelPlaysWithoutPar) {
    // The broken table is written over the one in this copy, so the shipped assets stay as they
    // are.
    const std::filesystem::path assets = copyAssets();
    // Silver at 20 is below gold at 30, which breaks the rising order. The stream closes with the
    // statement, so the file is complete when start reads it.
    std::ofstream(assets / "prefabs" / "ParTimes.json")
        << R"({"name": "Par Times", "components": [{"type": "ParTimes", "levels": [{"level": 1, "gold": 30, "silver": 20, "bronze": 50}]}]})";
    std::vector<std::string> errors;
    // Installed before start because the table is read while the level loads. Only errors are
    // collected, so other log lines do not upset the count.
    logging::setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    start("Level1", assets);
    frames(2);
    // Removed before the first ASSERT, which may return early and leave the sink holding a
    // reference to a vector that is gone.
    logging::setSink(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ParTimes/levels[0].silver: expected more seconds than gold"), std::string::npos) << errors[0];
    // The refused table gives no par even for Level1, whose entry is the faulty one, and the OK
    // button shows that the dialog still works.
    EXPECT_EQ(text("/Canvas/Objective Dialog/Par"), "");
    EXPECT_TRUE(shown("/Canvas/Objective Dialog/OK"));
}

}  // namespace
