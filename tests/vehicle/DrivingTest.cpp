// The vehicles on real physics: moving off and through the gears, braking, holding on a
// slope, reversing, climbing, towing. The measured figures are printed for the record.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "DriveFixture.h"
#include "platform/Input.h"
#include "platform/WheelSim.h"
#include "vehicle/CentreOfMass.h"
#include "vehicle/TrailerController.h"

namespace {

using Json = nlohmann::json;

float forwardSpeed(CarController& c) { return c.velocity; }

// `com` is in the vehicle's own frame, so the node transform takes it to world space before it is
// compared with the body's centre. The test runs no step of its own after start().
TEST_F(DriveTest, CentreOfMassMovesTheBodysCentreOnTheFirstFrame) {
    start({flatGround(), vehicle("Jeep4x4", kJeepHeight)});
    Vec3 wanted = node("Car").getComponent<CentreOfMass>()->com;
    EXPECT_LT(distance(body().worldCenterOfMass(), node("Car").transformPoint(wanted)), 1e-4f);
    EXPECT_LT(wanted.y, 0) << "the jeep's is low";
}

TEST_F(DriveTest, TheSameDriveEndsInTheSamePlaceToTheBitAtAnyFrameRate) {
    // A scripted drive of 6 s; the script acts after the frame that reaches each of its times,
    // as a player's key presses land between frames.
    const struct {
        // Times are whole half seconds, so 7 means 3.5 s, and the comparison with the frame count
        // stays in integers with no rounding.
        int halfSeconds;
        float throttle, steer;
        bool brake;
    } script[] = {{1, 1, 0, false}, {4, 1, 0.5f, false}, {7, 0.5f, -0.5f, false}, {10, 0, 0, true}};
    // Each call loads the scene afresh and drives it for 6 s at one frame rate. The last entry
    // brakes at 5 s, so the positions are taken one second into the braking.
    auto driveAt = [&](int fps) {
        start({flatGround(), vehicle("Jeep4x4", kJeepHeight)});
        const float delta = 1.0f / float(fps);
        size_t next = 0;
        for (int frame = 1; frame <= 6 * fps; ++frame) {
            runtime().frame(delta);
            // Both sides are doubled to avoid a fraction: the entry at 7 half seconds lands on
            // frame 105 at 30 fps and on frame 504 at 144 fps. The rate must be even. At an odd
            // one, an odd entry would match no frame, `next` would stay on it and the rest of the
            // script would be skipped.
            if (next < std::size(script) && frame * 2 == script[next].halfSeconds * fps) {
                input().setAxis(Axis::Vertical, script[next].throttle);
                input().setAxis(Axis::Horizontal, script[next].steer);
                input().setKey(Key::Space, script[next].brake);
                ++next;
            }
        }
        return node("Car").position();
    };
    // 50 frames a second is exactly one step a frame, a float hair under 0.02 s.
    const Vec3 at30 = driveAt(30), at50 = driveAt(50), at60 = driveAt(60), at144 = driveAt(144);
    // Without this check, four runs that all stood still would pass the comparison below.
    EXPECT_GT(distance(at30, Vec3{}), 10) << "it drove";
    for (const Vec3& other : {at50, at60, at144}) {
        // EXPECT_EQ compares floats exactly, where EXPECT_FLOAT_EQ would let a difference of a few
        // last bits through.
        EXPECT_EQ(other.x, at30.x);
        EXPECT_EQ(other.y, at30.y);
        EXPECT_EQ(other.z, at30.z);
    }
}

TEST_F(DriveTest, JeepMovesOffShiftsToTopGearAndHoldsATopSpeed) {
    start({flatGround(), vehicle("Jeep4x4", kJeepHeight)});
    steps(stepsFor(1));  // settle on the suspension
    input().setAxis(Axis::Vertical, 1);

    std::vector<int> gears;
    std::vector<float> speeds;
    // Stays at -1 if 50 km/h is not reached, which the last check of the test turns into a
    // failure.
    double to50 = -1;
    int step = 0;
    steps(stepsFor(90), [&] {
        ++step;
        int g = car().transmission.gear;
        // A gear is recorded only when it differs from the last one, so steps in 1, 1, 2, 2 give
        // {1, 2}, while dropping back from 3 to 2 and up again would add two more entries and fail
        // the comparison.
        if (gears.empty() || gears.back() != g) gears.push_back(g);
        speeds.push_back(forwardSpeed(car()));
        // Only the first crossing counts, at 13.89 m/s. Each step stands for 0.02 s, so step 400
        // would give 8 s.
        if (to50 < 0 && car().speed * 3.6f >= 50) to50 = step * 0.02;
    });

    EXPECT_GT(speeds[stepsFor(3)], 2) << "moving off within 3 s";
    // Neutral, then every forward gear in turn, no gear skipped or given back.
    std::vector<int> expected{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(gears, expected);
    // The spread over the last ten of the 90 seconds tells a settled speed from one still rising,
    // which a single final reading could not.
    auto lastTen = std::vector<float>(speeds.end() - stepsFor(10), speeds.end());
    auto [lo, hi] = std::minmax_element(lastTen.begin(), lastTen.end());
    EXPECT_LT(*hi - *lo, 0.5f) << "a steady top speed";
    EXPECT_GT(*lo, 15);
    std::printf("[ measured ] jeep: 0-50 km/h %.2f s, top speed %.2f m/s (%.1f km/h)\n", to50, *hi, *hi * 3.6f);
    EXPECT_GT(to50, 0);
}

TEST_F(DriveTest, JeepFullBrakeFromTwentyMetresPerSecondStopsStraight) {
    start({flatGround(), vehicle("Jeep4x4", kJeepHeight)});
    steps(stepsFor(1));
    body().setVelocity({0, 0, 20});
    // The wheels get the spin that matches the body's speed, v / r, so they start out rolling: a
    // radius of 0.5 m would need 40 rad/s. Left at rest, they would begin the test already
    // sliding.
    for (const AxleInfo& a : car().axleInfos)
        for (const WheelInfo* w : {&a.leftWheel, &a.rightWheel}) w->collider->setSpin(20 / w->collider->radius);
    Vec3 from = node("Car").position();
    input().setKey(Key::Space, true);
    int stepsToStop = 0;
    steps(stepsFor(10), [&] {
        // Counts every step spent above 5 cm/s, so the printed time would also include any
        // movement after a first halt.
        if (body().velocity().length() > 0.05f) ++stepsToStop;
    });
    Vec3 to = node("Car").position();
    float distance = to.z - from.z;
    std::printf("[ measured ] jeep: full brake from 20 m/s stops in %.2f m, %.2f s\n", distance, stepsToStop * 0.02);
    // v² / 2g is the shortest stop with a friction coefficient of 1: 400 / 19.62 = 20.4 m. A
    // shorter one would mean that the tyres give more grip than that.
    EXPECT_GT(distance, 20.0f * 20 / (2 * 9.81f)) << "not better than the grip allows";
    EXPECT_LT(distance, 45) << "within a bounded distance";
    EXPECT_LT(std::fabs(to.x - from.x), 0.5f) << "equal braking on both sides keeps it straight";
    EXPECT_LT(body().velocity().length(), 0.05f);
}

TEST_F(DriveTest, JeepHeldByTheBrakeOnATwentyFiveDegreeSlope) {
    start({slope(25), vehicle("Jeep4x4", kJeepHeight, 25)});
    // The brake is on before the first step, so the jeep does not roll while it settles. Drift is
    // measured only after those 2 s, which keeps the suspension's movement out of the figure.
    input().setKey(Key::Space, true);
    steps(stepsFor(2));
    Vec3 from = node("Car").position();
    steps(stepsFor(10));
    float drift = distance(node("Car").position(), from);
    std::printf("[ measured ] jeep: drift on 25 degrees with the brake held, 10 s: %.4f m\n", drift);
    EXPECT_LT(drift, 0.01f);
}

TEST_F(DriveTest, PushingBackAtRestSelectsReverseAndBacksUp) {
    start({flatGround(), vehicle("Jeep4x4", kJeepHeight)});
    steps(stepsFor(1));
    float z0 = node("Car").position().z;
    // The throttle axis alone has to bring about reverse; the test never sets the gear. Forward is
    // +z, so backing up shows as a negative velocity and a falling z.
    input().setAxis(Axis::Vertical, -1);
    steps(stepsFor(5));
    EXPECT_EQ(car().transmission.gear, Transmission::kReverse);
    EXPECT_LT(car().velocity, -1);
    EXPECT_LT(node("Car").position().z, z0 - 2);
    EXPECT_EQ(car().dispGear, "R");
}

TEST_F(DriveTest, SixWheelerClimbsATwentyDegreeSlope) {
    start({slope(20), vehicle("SixWheeler", kTruckHeight, 20)});
    // The brake holds the truck while it settles. It is released and the throttle applied with no
    // step in between, so the truck is not left to roll back without drive.
    input().setKey(Key::Space, true);
    steps(stepsFor(2));
    input().setKey(Key::Space, false);
    Vec3 from = node("Car").position();
    input().setAxis(Axis::Vertical, 1);
    steps(stepsFor(20));
    Vec3 to = node("Car").position();
    float climbed = to.y - from.y;
    std::printf("[ measured ] six-wheeler: 20 s up 20 degrees: %.1f m higher, %.2f m/s\n", climbed, car().velocity);
    // On 20 degrees, 8 m of height is about 23 m along the slope, an average near 1.2 m/s. The
    // speed check after it catches a truck that gained the height but then stalled.
    EXPECT_GT(climbed, 8);
    EXPECT_GT(car().velocity, 1) << "still climbing";
}

/// A two-axle trailer hitched behind the jeep.
Json trailer() {
    Json axles = Json::array(), children = Json::array();
    children.push_back({{"name", "Box"}, {"position", {0, 0.45, 0}}, {"scale", {1.8, 0.8, 3.6}},
                        {"components", {{{"type", "BoxCollider"}}, {{"type", "MeshRenderer"}, {"color", {0.4, 0.4, 0.45}}}}}});
    for (const char* a : {"0", "1"}) {
        float z = a[0] == '0' ? 0.5f : -0.5f;
        // Axles refer to their wheels by node name, so these strings must match the children made
        // below: axle 1 uses W1L, M1L, W1R and M1R.
        axles.push_back({{"leftWheel", {{"collider", std::string("W") + a + "L"}, {"visual", std::string("M") + a + "L"}}},
                         {"rightWheel", {{"collider", std::string("W") + a + "R"}, {"visual", std::string("M") + a + "R"}}}});
        for (const char* side : {"L", "R"}) {
            float x = side[0] == 'L' ? -0.8f : 0.8f;
            children.push_back({{"name", std::string("W") + a + side},
                                {"position", {x, 0.0f, z}},
                                {"components", {{{"type", "WheelSim"}, {"radius", 0.35}, {"mass", 20}, {"suspensionDistance", 0.2},
                                                 {"spring", 18000}, {"damper", 1900}}}}});
            children.push_back({{"name", std::string("M") + a + side}});
        }
    }
    // The hitch finds the tractor by the path /Car, so this trailer belongs in a scene that also
    // holds a vehicle.
    return {{"name", "Trailer"},
            {"position", {0, 0.5, -5}},
            {"components",
             {{{"type", "PhysicsBody"}, {"mass", 800}},
              {{"type", "HitchJoint"}, {"connectedBody", "/Car"}, {"anchor", {0, 0.2, 2.4}}},
              {{"type", "TrailerController"}, {"trailerAxleInfos", axles}}}},
            {"children", children}};
}

TEST_F(DriveTest, TrailerFollowsAndBrakesWithTheTractor) {
    start({flatGround(), vehicle("Jeep4x4", kJeepHeight), trailer()});
    steps(stepsFor(1));
    // Taken after a second of settling, this is the reference for the hitch check.
    float gap0 = distance(node("Car").position(), node("Trailer").position());
    Vec3 trailerFrom = node("Trailer").position();
    input().setAxis(Axis::Vertical, 1);
    float worstGap = 0;
    steps(stepsFor(10), [&] {
        // Keeps the largest deviation of any step, since a hitch that stretched and sprang back
        // would go unseen in a check at the end.
        worstGap = std::max(worstGap, std::fabs(distance(node("Car").position(), node("Trailer").position()) - gap0));
    });
    EXPECT_GT(node("Trailer").position().z - trailerFrom.z, 20) << "the trailer follows";
    EXPECT_LT(worstGap, 0.3f) << "held on the hitch";

    WheelSim& trailerWheel = *node("Trailer").findChild("W1R")->getComponent<WheelSim>();
    // Shows that the trailer rolls unbraked under throttle, so the torque seen later comes from
    // the brake key.
    EXPECT_EQ(trailerWheel.brakeTorque, 0);
    input().setAxis(Axis::Vertical, 0);
    input().setKey(Key::Space, true);
    int brakedSteps = 0, steps_ = 0;
    steps(stepsFor(6), [&] {
        ++steps_;
        // Adds 1 only when the trailer wheel has its full torque and the tractor reports braking
        // in the same step. The count equals `steps_` only if both hold from the first step on, so
        // a delay of one step fails.
        brakedSteps += trailerWheel.brakeTorque == 25000 && car().brake;
    });
    EXPECT_EQ(brakedSteps, steps_) << "braked on every step the tractor brakes";
    // Both stand: over a further second neither moves (the hitch leaves the bodies a velocity
    // of a few cm/s after each step that the brakes take back in the next).
    const Vec3 car0 = node("Car").position(), trailer0 = node("Trailer").position();
    steps(stepsFor(1));
    EXPECT_LT(distance(node("Car").position(), car0), 0.02f);
    EXPECT_LT(distance(node("Trailer").position(), trailer0), 0.02f);
}

}  // namespace
