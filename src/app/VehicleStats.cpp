/*
 * Measures vehicles by driving them in a real Game: start() writes a scene with the ground, the
 * vehicle and any obstacles to a temporary folder and loads it, then a test sets inputs and
 * samples the car step by step. Every start() replaces the previous game, so nothing fetched
 * through car() or vehicleNode() may be kept across it. The searches for a limit repeat whole runs
 * by bisection. When a start fails, error_ holds the reason.
 */
#include "app/VehicleStats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PhysicsBody.h"
#include "platform/Scene.h"
#include "platform/WheelSim.h"
#include "vehicle/CarController.h"

namespace {

using Json = nlohmann::json;

constexpr float kStep = 0.02f;        ///< s, the physics step
constexpr float kDropMargin = 0.05f;  ///< m above rest height where a vehicle is set down
constexpr float kKmh = 3.6f;
// The ground reaches from -3000 to 3000 m, so a run has 500 m behind it and 5500 m ahead.
constexpr float kStartZ = -2500;      ///< m along the ground from its centre where a run starts
// The ground: a heightfield 1 km wide and 6 km long, 10 m thick, flat but for its rim.
constexpr float kGroundWidth = 1000, kGroundLength = 6000, kGroundDepth = 10;
// Samples along each side: cells of 31.25 m by 187.5 m. The sloping rim takes up the outermost
// cell, well clear of the start.
constexpr int kGroundSamples = 33;
constexpr float kTiltTableGrip = 5;    ///< μ of a tilt table: the vehicle tips before it slides
constexpr float kStoppedSpeed = 0.05f; ///< m/s
constexpr float kSlideLimit = 0.5f;    ///< m a braked vehicle may move on a side slope
constexpr float kTippedDegrees = 20;   ///< body roll beyond the ground's that counts as tipped
constexpr float kWalkingPace = 2;      ///< m/s of the turning-circle run
constexpr float kRollTableG = 0.3f;    ///< side force of the roll measurement: below every tipping point
constexpr int kStrips = 25;
constexpr float kStripLength = 4, kStripWidth = 40, kStripProud = 0.002f;  ///< m

// Rounds to the nearest step; plain truncation would lose one whenever the division lands a hair
// below a whole number.
int stepsFor(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

// A positive pitch makes the way ahead rise. eulerOf gives the scene file the same angles, and the
// two must agree or objects would not lie on the slope.
Quat groundRotation(const Ground& g) { return Quat::euler({-g.pitch, 0, -g.roll}); }
Json eulerOf(const Ground& g) { return {-g.pitch, 0, -g.roll}; }

/// A heightfield whose flat top passes through the origin; its rim drops to the bottom, which
/// makes the ground's box as thick as the field is deep.
Json ground(const Ground& g) {
    // Heights are fractions of kGroundDepth: 1 is the top, and the first and last rows and columns
    // are set to 0.
    std::vector<float> heights(size_t(kGroundSamples) * kGroundSamples, 1.0f);
    for (int i = 0; i < kGroundSamples; ++i)
        for (int k : {0, kGroundSamples - 1}) heights[size_t(i) * kGroundSamples + size_t(k)] =
                heights[size_t(k) * kGroundSamples + size_t(i)] = 0;
    // Moved down along the tilted ground's own up, not the world's, so that the top passes through
    // the origin at any slope.
    Vec3 centre = groundRotation(g) * Vec3{0, -kGroundDepth, 0};
    return {{"name", "Ground"}, {"tag", "Ground"}, {"position", {centre.x, centre.y, centre.z}}, {"rotation", eulerOf(g)},
            {"components", {{{"type", "HeightfieldTerrain"}, {"friction", g.grip},
                             {"size", {kGroundWidth, kGroundDepth, kGroundLength}}, {"resolution", kGroundSamples},
                             {"heights", heights}}}}};
}

/// A log across the way, lying on the ground.
Json log(const Ground& g) {
    const float r = g.logDiameter / 2;
    Vec3 at = groundRotation(g) * Vec3{0, r, kStartZ + VehicleProving::kLogDistance};
    return {{"name", "Log"}, {"position", {at.x, at.y, at.z}}, {"rotation", eulerOf(g)},
            {"components", {{{"type", "CylinderCollider"}, {"radius", r}, {"height", 20}, {"direction", "x"}}}}};
}

/// Strips of another grip across the way ahead, each kStripLength long with as much ground
/// between them; they stand a hair proud so that a wheel sees them rather than the ground.
void addStrips(const Ground& g, Json& nodes) {
    for (int i = 0; i < kStrips; ++i) {
        // The box is 1 m high, so its centre lies 0.5 m below its top. Strip 0 covers 0 to 4 m
        // ahead of the start, strip 1 covers 8 to 12 m, and the last ends at 196 m.
        Vec3 at = groundRotation(g) * Vec3{0, kStripProud - 0.5f, kStartZ + (2 * float(i) + 0.5f) * kStripLength};
        nodes.push_back({{"name", "Strip" + std::to_string(i)}, {"position", {at.x, at.y, at.z}}, {"rotation", eulerOf(g)},
                         {"scale", {kStripWidth, 1, kStripLength}},
                         {"components", {{{"type", "BoxCollider"}, {"friction", g.stripGrip}}}}});
    }
}

/// Height of the prefab's root above flat ground with every wheel at its rest position.
float restHeight(const Json& prefab) {
    float height = 0;
    for (const Json& child : prefab.value("children", Json::array())) {
        if (child.value("name", "") != "Wheels") continue;
        for (const Json& wheel : child.value("children", Json::array()))
            for (const Json& c : wheel.value("components", Json::array())) {
                if (c.value("type", "") != "WheelSim") continue;
                float y = wheel.contains("position") ? wheel["position"][1].get<float>() : 0.0f;
                // How far the wheel hangs below its mount at rest. With the defaults this is 0.5 ×
                // 0.3 = 0.15 m; a 0.5 m wheel mounted at y = 0.2 then needs the root at 0.45 m.
                float hangs = (1 - c.value("targetPosition", 0.5f)) * c.value("suspensionDistance", 0.3f);
                // The largest need wins, so that no wheel starts inside the ground.
                height = std::max(height, c.value("radius", 0.5f) + hangs - y);
            }
    }
    return height;
}

// Checks body, drivetrain and wheels together, since a NaN may show in one before it reaches the
// others. Wheels without a collider are passed over.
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

/// Degrees between the vehicle's up and the ground's up.
float tiltFromGround(const SceneNode& vehicle, const Ground& g) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float c = std::clamp(dot(vehicle.rotation() * Vec3::up(), groundRotation(g) * Vec3::up()), -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

/// The largest x in [lo, hi] for which `holds` is true, by bisection to `resolution`.
template <class Fn> float bisect(float lo, float hi, float resolution, Fn&& holds) {
    // `lo` is taken to hold without being tried, and `holds` must change from true to false just
    // once. From 0 to 70 at a resolution of 1 this takes seven runs. If none holds, the starting
    // `lo` comes back.
    while (hi - lo > resolution) {
        float mid = (lo + hi) / 2;
        if (holds(mid)) lo = mid;
        else hi = mid;
    }
    return lo;
}

}  // namespace

float peakPower(const CarController& car) {
    const Engine& e = car.engine;
    float best = 0;
    // Samples the curve every 50 rpm from minRpm, so a peak between two samples is read slightly
    // low.
    for (float rpm = e.minRpm; rpm <= e.maxRpm; rpm += 50) best = std::max(best, Engine::getPowerAtRpm(e.powerArray, rpm));
    // The turbine counts at full effect: a powerModifier of 0.3 multiplies the peak by 1.3.
    return best * (e.hasTurbine ? 1 + e.turbine.powerModifier : 1.0f);
}

VehicleProving::VehicleProving(std::filesystem::path assetsDir)
    : sourceAssets_(assetsDir.empty() ? defaultAssetsDir() : std::move(assetsDir)) {
    std::random_device rd;
    // The random name keeps several proving grounds, even in separate processes, out of each
    // other's folders.
    workDir_ = std::filesystem::temp_directory_path() / ("offroad-proving-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(workDir_ / "assets" / "scenes");
    std::filesystem::create_directories(workDir_ / "assets" / "prefabs");
    std::ofstream(workDir_ / "assets" / "scenes" / "index.json") << R"({"scenes": [{"name": "Proving", "file": "proving.json"}]})";
}

VehicleProving::~VehicleProving() {
    // The game's assets and data lie in workDir_, so it must end before the folder is removed.
    game_.reset();
    std::error_code ec;
    // The error_code form doesn't throw on a file system error, which a destructor must not do; a
    // folder that can't be removed is left behind.
    std::filesystem::remove_all(workDir_, ec);
}

CarController* VehicleProving::car() const {
    SceneNode* n = vehicleNode();
    return n ? n->getComponent<CarController>() : nullptr;
}

SceneNode* VehicleProving::vehicleNode() const {
    // Looked up afresh each time, so it follows the current game; null when there is no game,
    // scene or car.
    return game_ && game_->runtime().scene() ? game_->runtime().scene()->find("Car") : nullptr;
}

bool VehicleProving::start(const std::string& prefab, const Ground& g) {
    // The old game goes first, before the scene file it was loaded from is written again.
    game_.reset();
    error_.clear();
    std::filesystem::path source = sourceAssets_ / "prefabs" / (prefab + ".json");
    // Exceptions are off: a missing file and broken JSON both come back as a discarded value.
    Json prefabJson = Json::parse(std::ifstream(source), nullptr, false);
    if (prefabJson.is_discarded()) {
        error_ = source.string() + ": not readable as JSON";
        return false;
    }
    std::filesystem::copy_file(source, workDir_ / "assets" / "prefabs" / (prefab + ".json"),
                               std::filesystem::copy_options::overwrite_existing);
    Vec3 at = groundRotation(g) * Vec3{0, restHeight(prefabJson) + kDropMargin, kStartZ};
    Json vehicle = {{"prefab", prefab}, {"name", "Car"}, {"position", {at.x, at.y, at.z}}, {"rotation", eulerOf(g)}};
    Json nodes = {ground(g), vehicle};
    if (g.logDiameter > 0) nodes.push_back(log(g));
    // Zero is a valid grip, so "no strips" is marked by a negative one.
    if (g.stripGrip >= 0) addStrips(g, nodes);
    std::ofstream(workDir_ / "assets" / "scenes" / "proving.json") << Json{{"nodes", nodes}}.dump();

    GameOptions options;
    options.assetsDir = workDir_ / "assets";
    options.dataDir = workDir_ / "data";
    const LogLevel callersLevel = logging::minLevel();
    game_ = Game::create(options, error_);
    logging::setMinLevel(callersLevel);  // a game sets the level for its player; the proving ground keeps its caller's
    if (!game_) return false;
    error_ = game_->runtime().loadSceneNow("Proving");
    if (error_.empty() && !car()) error_ = prefab + ": the prefab has no CarController";
    if (!error_.empty()) {
        game_.reset();
        return false;
    }
    // One tiny frame lets the vehicle's start-up code run; only after it does enabled() tell
    // whether the vehicle accepted its own setup.
    game_->runtime().frame(0.001f);
    if (!car()->enabled()) {
        error_ = prefab + ": the vehicle switched itself off (see the log)";
        return false;
    }
    return true;
}

FlatRun VehicleProving::driveFlat(const std::string& prefab, float seconds) {
    FlatRun run;
    if (!start(prefab, {})) {
        run.finite = false;
        return run;
    }
    CarController& c = *car();
    PhysicsBody& body = *c.node().getComponent<PhysicsBody>();
    // Lets the drop onto the wheels die down before the throttle opens, so that it doesn't count
    // in the times.
    steps(stepsFor(kSettleTime), [] {});
    game_->runtime().input().setAxis(Axis::Vertical, 1);
    int step = 0;
    steps(stepsFor(seconds), [&] {
        ++step;
        // Needed beside the top speed because std::max here ignores a NaN speed and would hide it.
        run.finite = run.finite && finite(c, body);
        run.topSpeed = std::max(run.topSpeed, c.velocity);
        const float t = static_cast<float>(step) * kStep;
        // A negative time means "not reached yet", so the first crossing is kept even if the speed
        // drops back. 50 km/h is about 13.9 m/s.
        if (run.to50 < 0 && c.velocity * kKmh >= 50) run.to50 = t;
        if (run.to100 < 0 && c.velocity * kKmh >= 100) run.to100 = t;
    });
    run.finalSpeed = c.velocity;
    return run;
}

void VehicleProving::drive(float throttle, float steer, float seconds) {
    // Continues the game of an earlier start(), and both axes stay set afterwards.
    if (!car()) return;
    game_->runtime().input().setAxis(Axis::Vertical, throttle);
    game_->runtime().input().setAxis(Axis::Horizontal, steer);
    steps(stepsFor(seconds), [] {});
}

void VehicleProving::launch(float speed) {
    // Needs a successful start() and a collider on every wheel.
    CarController& c = *car();
    c.node().getComponent<PhysicsBody>()->setVelocity(c.node().rotation() * Vec3{0, 0, speed});
    // The wheels get the spin that matches the speed, so that the tyres roll instead of skidding
    // at first: 10 m/s on a 0.5 m wheel is 20 rad/s.
    for (AxleInfo& a : c.axleInfos)
        for (WheelInfo* w : {&a.leftWheel, &a.rightWheel}) w->collider->setSpin(speed / w->collider->radius);
}

bool VehicleProving::climbs(const std::string& prefab, float degrees) {
    if (!start(prefab, {.pitch = degrees})) return false;
    CarController& c = *car();
    InputState& input = game_->runtime().input();
    // The brake holds the vehicle on the ramp while it settles, so it isn't already rolling back
    // when the throttle opens.
    input.setKey(Key::Space, true);
    steps(stepsFor(kHoldTime), [] {});
    input.setKey(Key::Space, false);
    input.setAxis(Axis::Vertical, 1);
    // Only the last kClimbWindow seconds are judged; before that the vehicle may use up its run-up
    // or struggle for grip.
    steps(stepsFor(kClimbTime - kClimbWindow), [] {});
    float fromHeight = c.node().position().y;
    bool steady = true;
    steps(stepsFor(kClimbWindow), [&] { steady = steady && c.velocity > kClimbMinSpeed; });
    // The height gained must match the speed along the ramp: a vehicle sliding sideways or
    // tipped over does not count.
    float rise = c.node().position().y - fromHeight;
    // At 30° the sine is 0.5, so the rise must exceed half the distance covered at the minimum
    // speed during the window.
    return steady && rise > kClimbMinSpeed * kClimbWindow * std::sin(degrees * kDegToRad);
}

float VehicleProving::steepestClimb(const std::string& prefab, float resolution) {
    float slope = bisect(0, kSteepestTried, resolution, [&](float d) { return climbs(prefab, d); });
    // climbs() is false both for a slope too steep and for a failed start. error_ tells them
    // apart, as start() clears it every time.
    return error_.empty() ? slope : -1;
}

float VehicleProving::stoppingDistance(const std::string& prefab, float kmh, bool antiLock) {
    if (!start(prefab, {})) return -1;
    CarController& c = *car();
    steps(stepsFor(kSettleTime), [] {});
    c.abs = antiLock;
    // The speed is set directly, so the result depends on neither the engine nor a run-up. 100
    // km/h becomes 27.8 m/s.
    launch(kmh / kKmh);
    const Vec3 from = c.node().position();
    game_->runtime().input().setKey(Key::Space, true);
    bool moving = true;
    // At most 3000 steps, for a vehicle that never gets down to kStoppedSpeed; the distance so far
    // is then returned.
    int limit = stepsFor(60);
    while (moving && limit-- > 0) steps(1, [&] { moving = c.speed > kStoppedSpeed; });
    return distance(c.node().position(), from);
}

bool VehicleProving::holdsSideSlope(const std::string& prefab, float degrees, float grip) {
    const Ground g{.roll = degrees, .grip = grip};
    if (!start(prefab, g)) return false;
    game_->runtime().input().setKey(Key::Space, true);
    steps(stepsFor(kHoldTime), [] {});
    // Taken after the hold time, so that settling on the slope doesn't count as sliding.
    const Vec3 from = vehicleNode()->position();
    steps(stepsFor(3), [] {});
    // Sliding and tipping are tested apart: a vehicle can roll over almost on the spot. The roll
    // is measured against the slope, which leaves room for the body's lean on its springs.
    return distance(vehicleNode()->position(), from) < kSlideLimit && tiltFromGround(*vehicleNode(), g) < kTippedDegrees;
}

float VehicleProving::steepestSideSlope(const std::string& prefab, float resolution) {
    // Uses the default ground's grip, so the limit is whichever comes first, sliding or tipping.
    return bisect(0, kSteepestTried, resolution, [&](float d) { return holdsSideSlope(prefab, d, Ground{}.grip); });
}

float VehicleProving::tiltThreshold(const std::string& prefab, float resolution) {
    // With μ = 5 sliding would begin near atan(5) = 78.7°, beyond the 70° tried, so what is found
    // is the tipping point.
    const float degrees = bisect(0, 70, resolution, [&](float d) { return holdsSideSlope(prefab, d, kTiltTableGrip); });
    // The tangent is the side force over the force pressing on the ground: tipping at 45° gives
    // 1.0.
    return std::tan(degrees * kDegToRad);
}

float VehicleProving::rollPerG(const std::string& prefab) {
    // atan(0.3) is a table of about 16.7°, where the side force is 0.3 of the load on the wheels.
    const Ground g{.roll = std::atan(kRollTableG) * kRadToDeg, .grip = kTiltTableGrip};
    if (!start(prefab, g)) return -1;
    game_->runtime().input().setKey(Key::Space, true);
    steps(stepsFor(kHoldTime + 1), [] {});
    // Scaled up to a whole g: a lean of 1.5° on this table gives 5° per g.
    return tiltFromGround(*vehicleNode(), g) / kRollTableG;
}

float VehicleProving::turningCircle(const std::string& prefab) {
    if (!start(prefab, {})) return -1;
    CarController& c = *car();
    steps(stepsFor(kSettleTime), [] {});
    InputState& input = game_->runtime().input();
    input.setAxis(Axis::Horizontal, 1);
    std::vector<Vec3> path;
    const WheelSim& outer = *c.axleInfos.front().leftWheel.collider;
    steps(stepsFor(40), [&] {
        // Throttle in proportion to the missing speed: full at standstill, 0.25 at 1.5 m/s, none
        // from 2 m/s on. Keeping to walking pace keeps tyre slip from widening the circle.
        input.setAxis(Axis::Vertical, std::clamp((kWalkingPace - c.speed) * 0.5f, 0.0f, 1.0f));
        Vec3 at;
        Quat turn;
        outer.getWorldPose(at, turn);
        // Points count from 1.6 m/s on, which leaves out the pull-away.
        if (c.speed > kWalkingPace * 0.8f) path.push_back(at);
    });
    float diameter = 0;
    // The widest gap between two points of a circle is its diameter. Taking every fifth point, 0.1
    // s or about 0.2 m apart, cuts the pairs to a twenty-fifth at little loss.
    for (size_t i = 0; i < path.size(); i += 5)
        for (size_t j = i + 1; j < path.size(); j += 5) diameter = std::max(diameter, distance(path[i], path[j]));
    return diameter;
}

float VehicleProving::logLift(const std::string& prefab, float kmh, float diameter) {
    if (!start(prefab, {.logDiameter = diameter})) return -1;
    CarController& c = *car();
    PhysicsBody& body = *c.node().getComponent<PhysicsBody>();
    steps(stepsFor(kSettleTime), [] {});
    // Measured after settling, so the lift is counted from the height at which the vehicle really
    // rests.
    const float rest = body.worldCenterOfMass().y;
    launch(kmh / kKmh);
    // Both axles over the log and a few metres on.
    float lift = 0;
    // The vehicle coasts, with no throttle set. At 36 km/h, or 10 m/s, the 15 m past the log add
    // 1.5 s. `kmh` must be above zero, since the time is divided by it.
    steps(stepsFor((kLogDistance + 15) / (kmh / kKmh)), [&] { lift = std::max(lift, body.worldCenterOfMass().y - rest); });
    return lift;
}
