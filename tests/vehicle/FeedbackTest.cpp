// Feedback and gauges: engine sound and turbine whistle, rear lights, exhaust smoke, gear
// label, dashboard texts and needles.
#include "VehicleLogicFixture.h"
#include "platform/Feedback.h"
#include "platform/Widgets.h"
#include "vehicle/LightsHandler.h"

namespace {

// Builds a vehicle whose controller is wired to separate light, smoke and whistle nodes. The tests
// set controller fields by hand and call a single part's Main(), then read the result from the
// platform component, so no driving simulation gets between cause and effect.
class FeedbackTest : public VehicleLogicTest {
protected:
    /// The test vehicle with an engine sound, two rear lights, an exhaust and a whistle node.
    CarController& loadEquipped(const Json& car = Json::object()) {
        Json scene = vehicleScene(2, car,
                                  {{{"name", "RearL"}, {"components", {{{"type", "LightSource"}}}}},
                                   {{"name", "RearR"}, {"components", {{{"type", "LightSource"}}}}},
                                   {{"name", "Exhaust"}, {"components", {{{"type", "ParticleSource"}}}}},
                                   {{"name", "Whistle"}, {"components", {{{"type", "SoundEmitter"}}}}}});
        Json& components = scene["nodes"][0]["components"];
        components.push_back({{"type", "SoundEmitter"}, {"clip", "engine"}});
        // Taken only after the sound emitter has been appended: push_back may move the array's
        // elements and would leave an earlier reference dangling.
        Json& controller = components[1];
        controller["lights"] = {{"rearLeft", "/RearL"}, {"rearRight", "/RearR"}};
        controller["smoke"] = {{"exhaust", "/Exhaust"}};
        // Sets one key inside engine instead of replacing the whole object, so engine settings
        // passed in by the caller, such as hasTurbine, survive.
        controller["engine"]["turbine"] = {{"sound", "/Whistle"}};
        return load(scene);
    }
    SoundEmitter& engineSound() { return *node("Car").getComponent<SoundEmitter>(); }
};

TEST_F(FeedbackTest, EnginePitchAndVolumeFollowTheEngine) {
    CarController& c = loadEquipped();
    c.engine.currentRpm = 4200;
    c.inputs.yAxis = 1;
    // The target is known only to within 0.1, so it is sampled twenty times and the smoothed pitch
    // is checked against the target actually stored.
    for (int i = 0; i < 20; ++i) {
        // Each pass restarts from the same pitch; otherwise the smoothing would carry over and the
        // one-step formula would not hold.
        engineSound().pitch = 1;
        c.sound.Main(c);
        EXPECT_NEAR(c.sound.targetPitch, 3, 0.1001f) << "top speed: pitch 3 ± 0.1";
        // Rising at 16 per second over a 0.02 s step.
        EXPECT_NEAR(engineSound().pitch, 1 + 0.32f * (c.sound.targetPitch - 1), 1e-4f);
    }
    EXPECT_FLOAT_EQ(engineSound().volume, 0.525f);

    c.engine.currentRpm = 700;
    c.inputs.yAxis = 0;
    engineSound().pitch = 3;
    c.sound.Main(c);
    EXPECT_NEAR(c.sound.targetPitch, 1, 0.1001f);
    // The rate gives 12 * 0.02 = 0.24 of the gap per call. With a target of exactly 1, the pitch
    // would fall from 3 to 2.52.
    EXPECT_NEAR(engineSound().pitch, 3 + 0.24f * (c.sound.targetPitch - 3), 1e-4f) << "falling at 12 per second";
    EXPECT_FLOAT_EQ(engineSound().volume, 0.3f);

    runtime->clock().setTimeScale(0.5f);
    c.engine.currentRpm = 4200;
    engineSound().pitch = 1;
    c.sound.Main(c);
    // Half time scale halves both the target, 3 to 1.5, and its allowed spread.
    EXPECT_NEAR(c.sound.targetPitch, 1.5f, 0.0501f) << "slow motion bends the pitch down";
    // The step still counts as 0.02 s at half time scale: 20 * 0.02 = 0.4 of the gap, so a target
    // of 1.5 gives 1.2.
    EXPECT_NEAR(engineSound().pitch, 1 + 0.4f * (c.sound.targetPitch - 1), 1e-4f) << "at rate 20";
}

TEST_F(FeedbackTest, TurbineWhistlesWithOrWithoutAnEngineSound) {
    CarController& c = loadEquipped({{"engine", {{"hasTurbine", true}}}});
    c.engine.turbine.rpm = 50000;
    c.sound.Main(c);
    SoundEmitter& whistle = *node("Whistle").getComponent<SoundEmitter>();
    EXPECT_FLOAT_EQ(whistle.volume, 0.05f);
    EXPECT_FLOAT_EQ(whistle.pitch, 0.35f);

    // Without an engine sound on the vehicle.
    CarController& bare = load(vehicleScene(2, {{"engine", {{"hasTurbine", true}, {"turbine", {{"sound", "/Whistle"}}}}}},
                                            {{{"name", "Whistle"}, {"components", {{{"type", "SoundEmitter"}}}}}}));
    // Twice the speed of the first case. Both fit volume = rpm / 1,000,000 and pitch = 0.1 + rpm /
    // 200,000: here 0.1 and 0.6, before 0.05 and 0.35.
    bare.engine.turbine.rpm = 100000;
    bare.sound.Main(bare);
    // The emitter is looked up again because the second load() brought in another scene; the
    // earlier reference belongs to the first.
    EXPECT_FLOAT_EQ(node("Whistle").getComponent<SoundEmitter>()->volume, 0.1f);
    EXPECT_FLOAT_EQ(node("Whistle").getComponent<SoundEmitter>()->pitch, 0.6f);
}

TEST_F(FeedbackTest, RearLightsBrightWhenBrakingOrReversing) {
    CarController& c = loadEquipped();
    // Either the brake or gear 0, reverse, gives the bright level of 8. Neutral, gear 1, stays at
    // 4 like the forward gears.
    const struct {
        int gear;
        bool brake;
        float intensity;
    } cases[] = {{2, false, 4}, {2, true, 8}, {0, false, 8}, {1, false, 4}, {6, true, 8}};
    for (auto k : cases) {
        c.transmission.gear = k.gear;
        c.brake = k.brake;
        // Called directly, with no physics step in between that could overwrite the gear or brake
        // just set.
        c.lights.Main(c);
        EXPECT_EQ(node("RearL").getComponent<LightSource>()->intensity, k.intensity) << k.gear << k.brake;
        EXPECT_EQ(node("RearR").getComponent<LightSource>()->intensity, k.intensity) << k.gear << k.brake;
    }
}

TEST_F(FeedbackTest, SmokeDarkensAndThickensWithEngineSpeed) {
    CarController& c = loadEquipped();
    ParticleSource& smoke = *node("Exhaust").getComponent<ParticleSource>();
    // With r = rpm / 4200, the rows fit speed 1 + 4r, grey 0.6 - r/3, alpha 0.4 + r/3 and rate
    // 40r. At 700 rpm r is 1/6, which gives 1.6667, 0.5444, 0.4556 and 6.667.
    const struct {
        float rpm, speed, grey, alpha, rate;
    } cases[] = {{700, 1.6667f, 0.5444f, 0.4556f, 6.667f}, {4200, 5, 0.2667f, 0.7333f, 40}};
    for (auto k : cases) {
        c.engine.currentRpm = k.rpm;
        c.smoke.Main(c);
        EXPECT_NEAR(smoke.startSpeed, k.speed, 1e-3f);
        EXPECT_NEAR(smoke.startColor.r, k.grey, 1e-3f);
        EXPECT_NEAR(smoke.startColor.b, k.grey, 1e-3f);
        EXPECT_NEAR(smoke.startColor.a, k.alpha, 1e-3f);
        EXPECT_NEAR(smoke.emissionRate, k.rate, 1e-2f);
    }
}

TEST_F(FeedbackTest, GearLabel) {
    CarController& c = loadVehicle();
    // Gear numbers are offset by one from the label: 0 is reverse, 1 is neutral and 4 reads "3".
    const struct {
        int gear;
        const char* label;
    } cases[] = {{0, "R"}, {1, "N"}, {2, "1"}, {4, "3"}, {6, "5"}};
    for (auto k : cases) {
        c.transmission.gear = k.gear;
        // The label is written in the GUI pass, so that pass has to run before dispGear is
        // compared.
        c.onGui();
        EXPECT_EQ(c.dispGear, k.label);
    }
}

using GaugeTest = VehicleLogicTest;

TEST_F(GaugeTest, DashboardRoundsHalvesToEven) {
    load(vehicleScene(2, Json::object(),
                      {{{"name", "Dash"},
                        {"components", {{{"type", "meterObjectController"},
                                         {"Speed", "Speed"}, {"Gear", "Gear"}, {"RpmText", "Rpm"}, {"racingNeedel", "Needle"}}}},
                        {"children",
                         {{{"name", "Speed"}, {"components", {{{"type", "TextLabel"}}}}},
                          {{"name", "Gear"}, {"components", {{{"type", "TextLabel"}}}}},
                          {{"name", "Rpm"}, {"components", {{{"type", "TextLabel"}}}}},
                          {{"name", "Needle"}, {"components", {{{"type", "ImageWidget"}}}}}}}}}));
    auto text = [&](const char* n) { return node(std::string("Dash/") + n).getComponent<TextLabel>()->text; };
    // Speed is unsigned and in km/h, the signed readout is in m/s, and the needle turns one degree
    // clockwise per displayed km/h: 0.625 m/s is 2.25 km/h, shown as 2 with the needle at -2. Both
    // 12.5 and -2.5 are exact in binary, so they are true halves; rounding away from zero would
    // give 13 and -3.
    const struct {
        float velocity;
        const char *speed, *signedSpeed;
        float needle;
    } cases[] = {
        {12.5f, "45", "12", -45},   // 45.0 km/h; 12.5 m/s to the even 12
        {0.625f, "2", "1", -2},     // 2.25 km/h
        {-2.5f, "9", "-2", -9},     // backwards: the signed readout goes to the even −2
        {0, "0", "0", 0},
    };
    for (auto k : cases) {
        body().setVelocity({0, 0, k.velocity});
        steps(1);
        EXPECT_EQ(text("Speed"), k.speed) << k.velocity;
        EXPECT_EQ(text("Rpm"), k.signedSpeed) << k.velocity;
        // The difference from zero is wrapped, so a needle stored as 315 degrees compares equal to
        // -45.
        EXPECT_NEAR(deltaAngle(0, node("Dash/Needle").localEulerAngles().z), k.needle, 1e-3f) << k.velocity;
    }
    // The gear label is refreshed in the GUI pass, after the gauges' frame.
    runtime->clock().setTimeScale(0);
    runtime->frame(0.01f);
    // The first frame's GUI pass writes the label after the gauges have run; this second frame
    // lets the dashboard pick it up.
    runtime->frame(0.01f);
    EXPECT_EQ(text("Gear"), car().dispGear);
    // Two empty strings would also have passed the comparison above.
    EXPECT_FALSE(text("Gear").empty());
}

TEST_F(GaugeTest, StoredSpeedNeedle) {
    load(vehicleScene(2, Json::object(),
                      {{{"name", "Meter"},
                        {"components", {{{"type", "SpeedMeter"}, {"busSpeedText", "Label"}, {"needle", "Needle"}}}},
                        {"children", {{{"name", "Label"}, {"components", {{{"type", "TextLabel"}}}}}, {{"name", "Needle"}}}}}}));
    auto& label = *node("Meter/Label").getComponent<TextLabel>();
    runtime->frame(0.01f);
    EXPECT_EQ(label.text, "0") << "nothing stored yet";
    // The text is three times the stored value cut toward zero, while the needle turns -2.4
    // degrees per unit without rounding. So 3.3 gives 9.9, shown as "9", with the needle at -7.92,
    // and -0.2 gives "0" but still moves the needle to 0.48.
    const struct {
        float stored;
        const char* text;
        float angle;
    } cases[] = {{10, "30", -24}, {3.3f, "9", -7.92f}, {-0.2f, "0", 0.48f}};
    for (auto k : cases) {
        // Written between frames, so the meter has to read the store again on every frame instead
        // of keeping its first value.
        store.setFloat("BusSpeed", k.stored);
        runtime->frame(0.01f);
        EXPECT_EQ(label.text, k.text) << k.stored;
        EXPECT_NEAR(deltaAngle(0, node("Meter/Needle").localEulerAngles().z), k.angle, 1e-3f) << k.stored;
    }
}

TEST_F(GaugeTest, LightsHandlerRaceWinsOverBrake) {
    load(vehicleScene(2, Json::object(),
                      {{{"name", "Lights"},
                        {"components", {{{"type", "LightsHandler"}, {"isbreak", true}, {"leftLight", "L"}, {"rightLight", "R"}}}},
                        {"children", {{{"name", "L"}, {"active", false}}, {{"name", "R"}, {"active", false}}}}}}));
    LightsHandler& handler = *node("Lights").getComponent<LightsHandler>();
    SceneNode& left = *node("Lights").findChild("L");
    SceneNode& right = *node("Lights").findChild("R");
    // The scene switched isbreak on, yet it is off after loading. A value set in the scene
    // therefore has no effect, and the flags have to be set at run time, as below.
    EXPECT_FALSE(handler.isbreak) << "the flags are cleared on the first frame";
    EXPECT_FALSE(left.activeSelf());

    handler.isbreak = true;
    runtime->frame(0.01f);
    EXPECT_TRUE(left.activeSelf());
    EXPECT_TRUE(right.activeSelf());
    // The brake request is left set, so the lights go out because race takes precedence and not
    // because braking ended.
    handler.isRace = true;
    runtime->frame(0.01f);
    EXPECT_FALSE(left.activeSelf());
    EXPECT_FALSE(right.activeSelf());
}

}  // namespace
