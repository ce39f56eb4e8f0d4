/*
 * Measures a vehicle prefab by driving it in a real headless game. The constructor makes a
 * temporary assets folder with a one-scene index. Each trial goes through `start`, which copies
 * the prefab there, writes a scene of ground plus vehicle, and builds a fresh game in `game_`.
 * `steps` then advances that game by counted physics steps while the trials set input axes and
 * sample the car. A trial leaves its game alive, so `drive` can continue it, until the next
 * `start` replaces it and invalidates pointers into it.
 */
#include "app/VehicleStats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "app/GameSetup.h"
#include "platform/Input.h"
#include "platform/PhysicsBody.h"
#include "platform/Scene.h"
#include "platform/WheelSim.h"
#include "vehicle/CarController.h"

namespace {

using Json = nlohmann::json;

constexpr float kStep = 0.02f;        ///< s, the physics step
constexpr float kGroundGrip = 0.8f;   ///< μ of the proving ground, asphalt-like
constexpr float kDropMargin = 0.05f;  ///< m above rest height where a vehicle is set down
constexpr float kKmh = 3.6f;

// Rounds to the nearest whole step, so float error in the division cannot lose one: 3 s at 0.02 s
// gives 150.
int stepsFor(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

/// Ground whose top surface passes through the origin, tilted nose-up by `degrees` toward +z.
Json ground(float degrees) {
    // The box is 1 m thick, so its centre lies 0.5 m below the surface along the tilted normal,
    // not straight down. Rotating the offset with the box keeps the top face on the origin at any
    // angle.
    Vec3 centre = Quat::euler({-degrees, 0, 0}) * Vec3{0, -0.5f, 0};
    return {{"name", "Ground"}, {"tag", "Ground"}, {"position", {centre.x, centre.y, centre.z}},
            {"rotation", {-degrees, 0, 0}}, {"scale", {400, 1, 5000}},
            {"components", {{{"type", "BoxCollider"}, {"friction", kGroundGrip}}}}};
}

/// Height of the prefab's root above flat ground with every wheel at its rest position.
float restHeight(const Json& prefab) {
    // The largest need among the wheels wins, so the lowest-reaching wheel just touches and the
    // others do not start inside the ground.
    float height = 0;
    for (const Json& child : prefab.value("children", Json::array())) {
        if (child.value("name", "") != "Wheels") continue;
        for (const Json& wheel : child.value("children", Json::array()))
            for (const Json& c : wheel.value("components", Json::array())) {
                if (c.value("type", "") != "WheelSim") continue;
                float y = wheel.contains("position") ? wheel["position"][1].get<float>() : 0.0f;
                // The part of the suspension travel still extended at rest. With the defaults, (1
                // - 0.5) * 0.3 = 0.15 m; adding the 0.5 m radius for a wheel at y = 0 gives a root
                // height of 0.65 m.
                float hangs = (1 - c.value("targetPosition", 0.5f)) * c.value("suspensionDistance", 0.3f);
                height = std::max(height, c.value("radius", 0.5f) + hangs - y);
            }
    }
    return height;
}

// One NaN or infinity in the body, engine, transmission or a wheel's rpm fails the step. Wheels
// without a collider are skipped.
bool finite(const CarController& c, const PhysicsBody& body) {
    Vec3 v = body.velocity(), p = c.node().position();
    float values[] = {v.x, v.y, v.z, p.x, p.y, p.z, c.velocity, c.engine.currentRpm, c.engine.turbine.rpm,
                      c.transmission.toWheelTorque, c.maxAvailableTorque};
    if (!std::all_of(std::begin(values), std::end(values), [](float x) { return std::isfinite(x); })) return false;
    for (const AxleInfo& a : c.axleInfos)
        for (const WheelInfo* w : {&a.leftWheel, &a.rightWheel})
            if (w->collider && !std::isfinite(w->collider->rpm())) return false;
    return true;
}

}  // namespace

VehicleProving::VehicleProving(std::filesystem::path assetsDir)
    : sourceAssets_(assetsDir.empty() ? defaultAssetsDir() : std::move(assetsDir)) {
    // Two random numbers in the folder name keep concurrent provings from sharing, and then
    // deleting, each other's files.
    std::random_device rd;
    workDir_ = std::filesystem::temp_directory_path() / ("offroad-proving-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(workDir_ / "assets" / "scenes");
    std::filesystem::create_directories(workDir_ / "assets" / "prefabs");
    std::ofstream(workDir_ / "assets" / "scenes" / "index.json") << R"({"scenes": [{"name": "Proving", "file": "proving.json"}]})";
}

VehicleProving::~VehicleProving() {
    // The game goes first because it runs on the folder removed next. The `error_code` overload
    // reports a failed removal instead of throwing out of the destructor.
    game_.reset();
    std::error_code ec;
    std::filesystem::remove_all(workDir_, ec);
}

// Looked up afresh on each call, so the answer follows `game_` when a new run replaces it.
CarController* VehicleProving::car() const {
    SceneNode* n = vehicleNode();
    return n ? n->getComponent<CarController>() : nullptr;
}

SceneNode* VehicleProving::vehicleNode() const {
    return game_ && game_->runtime().scene() ? game_->runtime().scene()->find("Car") : nullptr;
}

bool VehicleProving::start(const std::string& prefab, float pitch) {
    game_.reset();
    error_.clear();
    std::filesystem::path source = sourceAssets_ / "prefabs" / (prefab + ".json");
    // With exceptions turned off, a missing file and malformed JSON both come back as a discarded
    // value, so one check covers them.
    Json prefabJson = Json::parse(std::ifstream(source), nullptr, false);
    if (prefabJson.is_discarded()) {
        error_ = source.string() + ": not readable as JSON";
        return false;
    }
    std::filesystem::copy_file(source, workDir_ / "assets" / "prefabs" / (prefab + ".json"),
                               std::filesystem::copy_options::overwrite_existing);
    // The drop point is rotated with the ramp, so the clearance is measured along the ramp's
    // normal and the wheels meet the slope together.
    Vec3 at = Quat::euler({-pitch, 0, 0}) * Vec3{0, restHeight(prefabJson) + kDropMargin, 0};
    Json vehicle = {{"prefab", prefab}, {"name", "Car"}, {"position", {at.x, at.y, at.z}}, {"rotation", {-pitch, 0, 0}}};
    // The scene file has to be written before the game is created and loads it below. The
    // temporary stream closes at the end of the statement, which flushes the text to disk.
    std::ofstream(workDir_ / "assets" / "scenes" / "proving.json") << Json{{"nodes", {ground(pitch), vehicle}}}.dump();

    GameOptions options;
    options.assetsDir = workDir_ / "assets";
    options.dataDir = workDir_ / "data";
    game_ = Game::create(options, error_);
    if (!game_) return false;
    error_ = game_->runtime().loadSceneNow("Proving");
    if (error_.empty() && !car()) error_ = prefab + ": the prefab has no CarController";
    if (!error_.empty()) {
        game_.reset();
        return false;
    }
    // One very short frame lets the vehicle's components run before `enabled()` is checked; a
    // controller that disabled itself would otherwise pass as a vehicle that merely stands still.
    game_->runtime().frame(0.001f);
    if (!car()->enabled()) {
        error_ = prefab + ": the vehicle switched itself off (see the log)";
        return false;
    }
    return true;
}

// Advances by half a physics step per frame and counts only frames in which physics ran, so `n`
// steps take about 2n frames. `each` therefore samples right after a step, not between steps.
template <class Fn> void VehicleProving::steps(int n, Fn&& each) {
    Runtime& runtime = game_->runtime();
    for (int done = 0; done < n;) {
        runtime.frame(kStep / 2);
        if (runtime.lastFrameSteps() > 0) {
            ++done;
            each();
        }
    }
}

FlatRun VehicleProving::driveFlat(const std::string& prefab, float seconds) {
    FlatRun run;
    if (!start(prefab, 0)) {
        run.finite = false;
        return run;
    }
    // These references hold for the whole run because nothing below calls `start` again.
    CarController& c = *car();
    PhysicsBody& body = *c.node().getComponent<PhysicsBody>();
    steps(stepsFor(kSettleTime), [] {});
    game_->runtime().input().setAxis(Axis::Vertical, 1);
    int step = 0;
    steps(stepsFor(seconds), [&] {
        ++step;
        run.finite = run.finite && finite(c, body);
        run.topSpeed = std::max(run.topSpeed, c.velocity);
        // The negative initial value marks "not reached", so only the first crossing is kept. 50
        // km/h is about 13.9 m/s; crossing it on step 300 gives 300 * 0.02 = 6 s.
        if (run.to50 < 0 && c.velocity * kKmh >= 50) run.to50 = static_cast<float>(step) * kStep;
    });
    run.finalSpeed = c.velocity;
    return run;
}

// Does nothing when no run is alive. The axes stay set afterwards, so a later call starts from the
// inputs of this one.
void VehicleProving::drive(float throttle, float steer, float seconds) {
    if (!car()) return;
    game_->runtime().input().setAxis(Axis::Vertical, throttle);
    game_->runtime().input().setAxis(Axis::Horizontal, steer);
    steps(stepsFor(seconds), [] {});
}

// False means either that the vehicle failed the climb or that it could not start; `error_` is
// non-empty only in the second case.
bool VehicleProving::climbs(const std::string& prefab, float degrees) {
    if (!start(prefab, degrees)) return false;
    CarController& c = *car();
    InputState& input = game_->runtime().input();
    // Space holds the vehicle on the slope while the suspension settles. It is released just as
    // the throttle opens, so the climb begins from rest.
    input.setKey(Key::Space, true);
    steps(stepsFor(kHoldTime), [] {});
    input.setKey(Key::Space, false);
    input.setAxis(Axis::Vertical, 1);
    // The first 8 - 3 = 5 s may be slow or uneven; only the last 3 s are judged.
    steps(stepsFor(kClimbTime - kClimbWindow), [] {});
    float fromHeight = c.node().position().y;
    bool steady = true;
    steps(stepsFor(kClimbWindow), [&] { steady = steady && c.velocity > kClimbMinSpeed; });
    // The height gained must match the speed along the ramp: a vehicle sliding sideways or
    // tipped over does not count.
    float rise = c.node().position().y - fromHeight;
    // On a 30 degree ramp the vehicle must rise more than 1 * 3 * sin(30°) = 1.5 m during the
    // window.
    return steady && rise > kClimbMinSpeed * kClimbWindow * std::sin(degrees * kDegToRad);
}

// Bisection relies on a vehicle that climbs one slope also climbing gentler ones. From a 50 degree
// range, a resolution of 1 takes six runs (25, 12.5, ... 0.78 wide). `resolution` must be above 0
// for the loop to end.
float VehicleProving::steepestClimb(const std::string& prefab, float resolution) {
    float lo = 0, hi = kSteepestTried;
    while (hi - lo > resolution) {
        float mid = (lo + hi) / 2;
        // A start failure says nothing about the slope, so it ends the search with -1 instead of
        // lowering `hi`.
        if (climbs(prefab, mid)) lo = mid;
        else if (!error_.empty()) return -1;
        else hi = mid;
    }
    // The steepest angle that passed, or 0 when none did; neither 0 nor the upper limit is tried
    // itself.
    return lo;
}
