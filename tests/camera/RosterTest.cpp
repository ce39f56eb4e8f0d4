// The vehicle roster: the stored choice activates exactly that vehicle; the display object of
// the chosen vehicle is shown and the scene runs at normal speed.
#include "play/GameFixture.h"

#include <string>

#include "camera/BusSelectedScript.h"
#include "camera/OffRoadVehicleManager.h"
#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"

namespace {

/// Eight roster vehicles (left inactive) and eight display objects.
std::string rosterScene() {
    std::string vehicles, list, buses, fields;
    for (int i = 1; i <= 8; ++i) {
        std::string n = std::to_string(i);
        vehicles += R"({"name": "Vehicle )" + n + R"(", "active": false, "components": [{"type": "CarController"}]},)";
        list += std::string(i > 1 ? "," : "") + "\"/Vehicle " + n + "\"";
        buses += R"({"name": "Bus )" + n + R"(", "active": false},)";
        fields += ",\"bus" + n + "\": \"/Bus " + n + "\"";
    }
    return R"({"nodes": [)" + vehicles + buses +
           R"({"name": "Manager", "components": [{"type": "OffRoadVehicleManager", "vehicles": [)" + list + R"(]}]},
              {"name": "Display", "components": [{"type": "BusSelectedScript")" + fields + "}]}]}";
}

class Roster : public GameTest {
protected:
    /// Loads the roster with "SelectedBus" stored as `selected` (0: nothing stored).
    void SetUp() override { assets.scene("Roster", rosterScene()); }
    void startRoster(int selected) {
        start("Roster", assets.dir(), [&](SettingsStore& s) {
            if (selected) s.setInt(kSelectedBus, selected);
        });
        runtime().clock().setTimeScale(0);  // left paused by the previous scene
        frames(1);
    }
    std::string activeOnes(const char* prefix) {
        std::string out;
        for (int i = 1; i <= 8; ++i)
            if (node(prefix + std::to_string(i)).activeSelf()) out += std::to_string(i);
        return out;
    }
    TempAssets assets;
};

TEST_F(Roster, TheStoredChoiceIsTheOnlyVehicleActivated) {
    struct Case {
        int stored;
        const char* vehicles;  ///< numbers of the active roster vehicles
        const char* shown;     ///< numbers of the shown display objects
    };
    const Case cases[] = {
        {0, "1", "1"},  // a new installation plays vehicle 1
        {8, "8", "8"},
        {3, "3", "3"},
        {9, "", ""},    // outside the roster: nothing
        {-2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        startRoster(c.stored);
        EXPECT_EQ(activeOnes("/Vehicle "), c.vehicles);
        EXPECT_EQ(activeOnes("/Bus "), c.shown);
        EXPECT_EQ(runtime().clock().timeScale(), 1.0f);
    }
}

TEST_F(Roster, EnablingTheManagerAgainChangesNothingElse) {
    startRoster(5);
    node("/Vehicle 2").setActive(true);  // something else turned on in the meantime
    node("/Manager").setActive(false);
    node("/Manager").setActive(true);
    EXPECT_EQ(activeOnes("/Vehicle "), "25");
    EXPECT_EQ(component<OffRoadVehicleManager>("/Manager").defaultVehicle, 4);
}

}  // namespace
