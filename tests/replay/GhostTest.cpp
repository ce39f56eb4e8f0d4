// The ghost on the whole game: the best run's ghost is a translucent copy of the vehicle with
// no body or colliders that drives the recorded run within a centimetre; its switch hides it;
// a run of another vehicle or of a changed level has none; "Race This Run's Ghost" restarts
// the level against the run just driven.
#include "GameFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "frontend/ProgressKeys.h"
#include "platform/Colliders.h"
#include "platform/PhysicsBody.h"
#include "platform/Visuals.h"
#include "platform/WheelSim.h"
#include "play/Autopilot.h"
#include "play/GameplayScript.h"
#include "vehicle/CarController.h"

namespace {

class Ghost : public GameTest {
protected:
    GameplayScript& level() { return component<GameplayScript>("/Gameplay Handler"); }
    CarController& car() { return *scene().findFirstActive<CarController>(); }
    SceneNode* ghost() { return scene().root().findChild("Ghost"); }

    void startLevel(const std::function<void(SettingsStore&)>& prepare = {}) {
        if (assets_.empty()) assets_ = copyAssets();
        start("Level1", assets_, prepare);
        scene().createNode("Autopilot").addComponent<Autopilot>();
        frames(2);
    }
    /// From the objective to the complete dialog; `eachFrame` runs after every frame.
    void drive(const std::function<void()>& eachFrame = {}) {
        click("/Canvas/Objective Dialog/OK");
        ASSERT_TRUE(runUntil([&] {
            if (eachFrame) eachFrame();
            return shown("/Canvas/Complete Dialog");
        }, 120));
    }
    std::filesystem::path assets_;
};

/// True when nothing under `node` takes part in physics.
bool onlyDrawn(const SceneNode& node) {
    if (node.getComponent<PhysicsBody>() || node.getComponent<Collider>() || node.getComponent<WheelSim>()) return false;
    for (size_t i = 0; i < node.childCount(); ++i)
        if (!onlyDrawn(*node.child(i))) return false;
    return true;
}

int translucentMeshes(const SceneNode& node) {
    int n = 0;
    if (auto* m = node.getComponent<MeshRenderer>()) n += m->color.a < 1.0f && !m->castShadow ? 1 : -1000;
    for (size_t i = 0; i < node.childCount(); ++i) n += translucentMeshes(*node.child(i));
    return n;
}

TEST_F(Ghost, TheBestRunsGhostDrivesItWithinACentimetreWithoutColliders) {
    startLevel();
    EXPECT_EQ(ghost(), nullptr) << "no best run yet";
    drive();

    startLevel();
    ASSERT_NE(ghost(), nullptr);
    EXPECT_TRUE(onlyDrawn(*ghost()));
    EXPECT_GT(translucentMeshes(*ghost()), 4) << "the body and four wheels, all translucent";
    // The same driver drives the same run, so the ghost must stay on the vehicle.
    float worst = 0;
    drive([&] {
        if (!level().finishReached()) worst = std::max(worst, distance(ghost()->position(), car().node().position()));
    });
    EXPECT_LT(worst, 0.01f);
    EXPECT_GT(level().runSteps(), 1000u);
}

TEST_F(Ghost, TheSwitchHidesTheGhostAndIsRemembered) {
    startLevel();
    drive();
    startLevel();
    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(component<TextLabel>("/Canvas/Objective Dialog/Ghost/Label").text, "Ghost: on");
    click("/Canvas/Objective Dialog/Ghost");
    frames(1);
    EXPECT_EQ(component<TextLabel>("/Canvas/Objective Dialog/Ghost/Label").text, "Ghost: off");
    EXPECT_EQ(store().getInt(kGhostShown, -1), 0);
    EXPECT_FALSE(ghost()->activeInHierarchy());

    startLevel();
    EXPECT_EQ(component<TextLabel>("/Canvas/Objective Dialog/Ghost/Label").text, "Ghost: off");
    ASSERT_NE(ghost(), nullptr);
    EXPECT_FALSE(ghost()->activeInHierarchy());
}

TEST_F(Ghost, AChangedLevelHasNoGhost) {
    startLevel();
    drive();
    // One checkpoint of Level1 moved a metre since the run.
    std::filesystem::path file = assets_ / "scenes" / "Level1.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
    for (auto& n : doc["nodes"])
        if (n.value("name", "") == "LightParent") n["children"][1]["position"][0] = n["children"][1]["position"][0].get<double>() + 1;
    std::ofstream(file) << doc.dump(1);
    startLevel();
    EXPECT_EQ(ghost(), nullptr);
}

TEST_F(Ghost, RaceThisRunsGhostIsOfferedWhenTheRunWasNotTheBestAndRacesIt) {
    startLevel();
    drive();
    EXPECT_FALSE(shown("/Canvas/Complete Dialog/Race Ghost")) << "a new best is already the ghost";

    startLevel();
    drive();
    ASSERT_TRUE(shown("/Canvas/Complete Dialog/Race Ghost")) << "the same time is not a new best";
    const int best = store().getInt(bestTimeKey(1, 1), 0);
    click("/Canvas/Complete Dialog/Race Ghost");
    frames(3);
    EXPECT_TRUE(shown("/Canvas/Objective Dialog")) << "the level started again";
    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(store().getInt(bestTimeKey(1, 1), 0), best);
}

}  // namespace
