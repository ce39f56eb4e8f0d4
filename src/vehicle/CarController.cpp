/*
 * Drives a vehicle one physics step at a time, from stored player input to steering angle, motor
 * torque and brake torque on the physics wheels. onFirstFrame validates the setup and switches the
 * component off if it cannot run. Each onPhysicsStep runs the sub-parts, measures speed, splits
 * the available torque over axles and wheels, overrides slipping wheels and sets the brakes, then
 * adds engine braking and air drag. The order matters, as later stages overwrite what earlier ones
 * left on the wheels. The input setters store values that the next step reads.
 */
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "play/LevelPlay.h"

namespace {
constexpr float kSubStepThreshold = 5;     ///< m/s
constexpr int kSubSteps = 20;              ///< wheel sub-steps per physics step, at every speed
constexpr float kSlowMemberRpm = 1;        ///< rpm; any slower member makes the split equal
// This is 2π ÷ 60, which turns rpm times radius into rim speed: 100 rpm on a 0.5 m wheel is about
// 5.24 m/s.
constexpr float kRpmRadiusToMps = 0.10472f;///< m/s per (rpm × m)
constexpr float kSlipSpeedFactor = 1.5f;   ///< surface speed over vehicle speed that counts as slip
constexpr float kSlipSpeedMargin = 3;      ///< m/s
constexpr float kSlipTorque = -200;        ///< N·m given to a slipping wheel instead of its drive
constexpr float kPushAgainstAxis = 0.2f;   ///< throttle beyond which pushing against the motion brakes
constexpr float kPushAgainstSpeed = 0.2f;  ///< m/s
constexpr float kAntiLockSpeed = 0.5f;     ///< m/s; slower than this the anti-lock rule rests
/// Slip (of the rolling speed) beyond which a braked wheel counts as locking and is released:
/// just past the tyre's grip peak, so the rule holds the wheel where it brakes hardest and steers.
constexpr float kAntiLockReleaseSlip = 0.18f;
// A brakeTorque of 2000 N·m asks 500 of each wheel, before the axle's brakeBias.
constexpr float kBrakeShare = 0.25f;       ///< of the requested brake torque per wheel
constexpr float kAirDensity = 1.2f;        ///< kg/m³
}  // namespace

// configurationError quotes several of these names in its messages, so renaming a field here means
// changing its message too.
void CarController::reflect(TypeBuilder<CarController>& t) {
    t.field("vehicleIsActive", &CarController::vehicleIsActive)
        .field("axleInfos", &CarController::axleInfos)
        .field("tyreKind", &CarController::tyreKind)
        .field("wadingDepth", &CarController::wadingDepth)
        .field("engine", &CarController::engine)
        .field("transmission", &CarController::transmission)
        .field("sound", &CarController::sound)
        .field("lights", &CarController::lights)
        .field("smoke", &CarController::smoke)
        .field("inputs", &CarController::inputs)
        .field("debTorque", &CarController::debTorque)
        .field("velocity", &CarController::velocity)
        .field("speed", &CarController::speed)
        .field("dispGear", &CarController::dispGear)
        .field("previousSpeed", &CarController::previousSpeed)
        .field("direction", &CarController::direction)
        .field("speedSensitiveSteering", &CarController::speedSensitiveSteering)
        .field("maxSteeringAngle", &CarController::maxSteeringAngle)
        .field("minSteeringAngle", &CarController::minSteeringAngle)
        .field("awd", &CarController::awd)
        .field("brake", &CarController::brake)
        .field("maxAvailableTorque", &CarController::maxAvailableTorque)
        .field("wheelSlip", &CarController::wheelSlip)
        .field("motorAxleCount", &CarController::motorAxleCount)
        .field("maxBrakeTorque", &CarController::maxBrakeTorque)
        .field("brakeTorque", &CarController::brakeTorque)
        .field("abs", &CarController::abs)
        .field("dragArea", &CarController::dragArea)
        .field("texture", &CarController::texture)
        .field("isDriving", &CarController::isDriving)
        .field("isNeutral", &CarController::isNeutral)
        .field("MyHandbrake", &CarController::MyHandbrake)
        .field("isbrake", &CarController::isbrake)
        .field("Reverse", &CarController::Reverse)
        .field("Forward", &CarController::Forward)
        .field("healthbar", &CarController::healthbar)
        .field("ishealthbar", &CarController::ishealthbar)
        .field("isgameover", &CarController::isgameover)
        .field("mycamera", &CarController::mycamera)
        .field("com1", &CarController::com1)
        .field("com2", &CarController::com2)
        .field("com3", &CarController::com3)
        .field("com4", &CarController::com4)
        .field("com5", &CarController::com5)
        .field("com6", &CarController::com6)
        .field("com7", &CarController::com7)
        .field("com8", &CarController::com8)
        .operation("setSteerValue", &CarController::setSteerValue)
        .operation("setRaceValue", &CarController::setRaceValue)
        .operation("DriveClicked", &CarController::DriveClicked)
        .operation("reverseClicked", &CarController::reverseClicked)
        .operation("handBrake", &CarController::handBrake)
        .operation("ishandBrake", &CarController::ishandBrake)
        .operation("cameramoveonfail", &CarController::cameramoveonfail)
        .operation("showgamecomplete", &CarController::showgamecomplete)
        .operation("gamecompleteanim", &CarController::gamecompleteanim)
        .operation("gamecompletefinal", &CarController::gamecompletefinal)
        .operation("Active", &CarController::Active);
}
OFFROAD_REFLECT(CarController)

float CarController::stepLength() const { return services().clock->fixedDeltaTime(); }

// Returns the first problem found, or an empty string when the vehicle can run. The checks back up
// what a step does without testing: the axle limit matches the fixed arrays of the torque split,
// and the powered axle keeps the torque divisors above 0.
std::string CarController::configurationError() const {
    if (axleInfos.empty()) return "field 'axleInfos' is empty";
    if (axleInfos.size() > kMaxAxles)
        return "field 'axleInfos' has " + std::to_string(axleInfos.size()) + " axles, at most " +
               std::to_string(kMaxAxles) + " are supported";
    if (std::none_of(axleInfos.begin(), axleInfos.end(), [](const AxleInfo& a) { return a.motor; }))
        return "field 'axleInfos' has no axle with 'motor' set";
    for (size_t i = 0; i < axleInfos.size(); ++i)
        if (!axleInfos[i].leftWheel.collider || !axleInfos[i].rightWheel.collider)
            return "field 'axleInfos/" + std::to_string(i) + "' needs a 'collider' on both wheels";
    if (transmission.gearRatios.size() < 3)
        return "field 'transmission/gearRatios' needs reverse, neutral and at least one forward gear";
    // The gear indexes gearRatios directly, so it has to be in range before the first step.
    if (transmission.gear < 0 || transmission.gear > transmission.topGear())
        return "field 'transmission/gear' is not an index of 'gearRatios'";
    // Written as a negated comparison so that a NaN maxRpm is refused as well; applyEngineBraking
    // divides by this value.
    if (!(engine.maxRpm > 0) || engine.minRpm < 0)
        return "field 'engine/maxRpm' must be above 0 and 'minRpm' at least 0";
    // The curve is read at ⌊rpm ÷ 1000⌋ and the entry after it, up to maxRpm.
    if (engine.powerArray.size() < 2 || engine.maxRpm >= static_cast<float>(engine.powerArray.size() - 1) * 1000)
        return "field 'engine/powerArray' needs an entry per 1000 rpm up to past 'maxRpm'";
    if (engine.hasTurbine && engine.turbine.maxRpm == 0)
        return "field 'engine/turbine/maxRpm' must not be 0";
    if (!node().getComponent<PhysicsBody>()) return "the node needs a PhysicsBody";
    return {};
}

void CarController::onFirstFrame() {
    if (std::string error = configurationError(); !error.empty()) {
        logError("CarController on '", node().path(), "': ", error, "; the vehicle is switched off");
        setEnabled(false);
        return;
    }
    body_ = node().getComponent<PhysicsBody>();
    ishealthbar = true;
    whiteText.textColor = {1, 1, 1, 1};
    blackText.textColor = {0, 0, 0, 1};
    greyText.textColor = {0.5f, 0.5f, 0.5f, 1};
    motorAxleCount = countPoweredAxles();
    // The controls start from rest, whatever values the scene data gave these reflected fields.
    inputs.raceValue = 0;
    inputs.steerValue = 0;
    isDriving = true;
    MyHandbrake = 0;
    inputs.isHandBrake = false;
    SceneNode* reverse = present(Reverse, "Reverse");
    if (!reverse) return;
    reverse->setActive(false);
    if (SceneNode* handler = scene().find("Gameplay Handler")) {
        const auto& components = handler->components();
        // Matches by base class, so the first component derived from LevelPlay is taken, whatever
        // its concrete type.
        auto level = std::find_if(components.begin(), components.end(),
                                  [](const auto& c) { return dynamic_cast<LevelPlay*>(c.get()) != nullptr; });
        if (level != components.end()) GamePlayOBJ = level->get();
    }
}

// Besides counting, this hands the sub-step settings and tyreKind to every wheel. It runs again in
// each step, so a change to tyreKind or to an axle's motor flag during play takes effect without
// another setup call.
int CarController::countPoweredAxles() {
    int count = 0;
    for (AxleInfo& axle : axleInfos) {
        for (WheelInfo* wheel : {&axle.leftWheel, &axle.rightWheel})
            if (WheelSim* sim = wheel->collider.get()) {
                // The same count is given for both sides of the speed threshold, so crossing it
                // does not change how finely a wheel is simulated.
                sim->configureSubsteps(kSubStepThreshold, kSubSteps, kSubSteps);
                sim->tyreKind = tyreKind;
            }
        if (axle.motor) ++count;
    }
    return count;
}

// The step reads every collider without a null test after this, so one missing wheel has to stop
// the whole step.
bool CarController::wheelsPresent() const {
    for (const AxleInfo& axle : axleInfos)
        if (!present(axle.leftWheel.collider, "collider") || !present(axle.rightWheel.collider, "collider"))
            return false;
    return true;
}

void CarController::onPhysicsStep() {
    PhysicsBody* body = present(body_, "PhysicsBody");
    if (!body || !wheelsPresent()) return;

    // Tilt overwrites the stored steer value before inputs.Main runs, so while it is on, a value
    // from setSteerValue does not survive to the step.
    if (isTilt) inputs.steerValue = services().input->acceleration().x;

    // The sub-parts run before the speed is measured, so what they find in speed and velocity is
    // left from the step before. xAxis and yAxis are read below only after inputs.Main has run.
    transmission.Main(*this);
    engine.Main(*this);
    sound.Main(*this);
    lights.Main(*this);
    smoke.Main(*this);
    inputs.Main(*this);

    motorAxleCount = countPoweredAxles();
    previousSpeed = speed;
    // Only motion along the vehicle's own z axis counts, so a purely sideways slide has speed 0.
    // The slip test and the anti-lock rule both compare wheels with this value. Standing still
    // counts as direction 1.
    velocity = node().inverseTransformDirection(body->velocity()).z;
    direction = velocity < 0 ? -1 : 1;
    speed = std::fabs(velocity);

    // The throttle scales the torque: 2000 N·m at yAxis 0.5 leaves 1000, or -1000 in reverse gear.
    // A stalled engine is tested last and overrides both.
    maxAvailableTorque = transmission.toWheelTorque * inputs.yAxis;
    if (transmission.gear == Transmission::kReverse) maxAvailableTorque = -maxAvailableTorque;
    if (engineStalled) maxAvailableTorque = 0;

    // The lock narrows with speed. With maxSteeringAngle 30 and speedSensitiveSteering 10, full
    // input gives 30 at rest and 30 / (0.2 × 10 + 1) = 10 at 20 m/s.
    float steerAngle = maxSteeringAngle / (speed / 100 * speedSensitiveSteering + 1) * inputs.xAxis;

    // Absolute values keep wheels turning opposite ways from cancelling out: 100 and -60 rpm
    // average 80, not 20.
    for (AxleInfo& axle : axleInfos)
        axle.axleRpm = (std::fabs(axle.leftWheel.collider->rpm()) + std::fabs(axle.rightWheel.collider->rpm())) * 0.5f;

    if (awd) splitTorqueAllWheelDrive();
    else splitTorqueEqually();

    // Tested after the split, because the fixed torque replaces the share a slipping wheel was
    // just given. On an axle without a motor it goes no further, as the loop below sets those
    // wheels' motor torque to 0.
    for (AxleInfo& axle : axleInfos) {
        for (WheelInfo* wheel : {&axle.leftWheel, &axle.rightWheel})
            if (DetectWheelSlip(*wheel, speed)) wheel->torque = kSlipTorque;
    }
    wheelSlip = std::any_of(axleInfos.begin(), axleInfos.end(),
                            [](const AxleInfo& a) { return a.leftWheel.slip || a.rightWheel.slip; });

    // The same for every axle of the step.
    bool against = pushesAgainstMotion();
    for (AxleInfo& axle : axleInfos) {
        WheelSim& left = *axle.leftWheel.collider;
        WheelSim& right = *axle.rightWheel.collider;
        if (axle.steering) left.steerAngle = right.steerAngle = steerAngle * axle.steerCoeff;
        if (axle.motor) {
            left.motorTorque = axle.leftWheel.torque;
            right.motorTorque = axle.rightWheel.torque;
        } else {
            axle.torque = 0;
            left.motorTorque = right.motorTorque = 0;
        }
        // Throttle against the motion turns into braking. A phone build takes the on-screen
        // brake's state and torque here, other builds brake fully. When the throttle does not
        // oppose the motion, brake and brakeTorque keep the values they had before the loop.
        if (against) {
            if (services().input->isPhoneBuild()) {
                brake = isbrake;
                brakeTorque = MyHandbrake;
            } else {
                brake = true;
                brakeTorque = maxBrakeTorque;
            }
        }
        if (!brake) {
            // Written even when nothing brakes, since otherwise the torque of the last braked step
            // would stay on the wheels.
            left.brakeTorque = right.brakeTorque = 0;
            continue;
        }
        // Each wheel is judged by its own rpm, so anti-lock can release one while the other still
        // brakes.
        axle.leftWheel.brakeTorque = wheelBrakeTorque(left.rpm(), left.radius) * axle.brakeBias;
        axle.rightWheel.brakeTorque = wheelBrakeTorque(right.rpm(), right.radius) * axle.brakeBias;
        left.brakeTorque = axle.leftWheel.brakeTorque;
        right.brakeTorque = axle.rightWheel.brakeTorque;
    }

    // Has to follow the loop, because it replaces the motor torque set there.
    applyEngineBraking();
    applyAirDrag(*body);
    UpdateWheelVisuals(axleInfos);
}

// Slows the driven wheels when the throttle is at 0 in a forward gear and no shift is under way.
// With brakingTorque 100, 3000 of 6000 rpm, an overall ratio of 12 and four driven wheels, each
// one gets 100 × 0.5 × 12 / 4 = 150 N·m.
void CarController::applyEngineBraking() {
    const int gear = transmission.gear;
    if (inputs.yAxis != 0 || gear < Transmission::kFirst || transmission.isShifting || !(engine.brakingTorque > 0))
        return;
    const float ratio = transmission.gearRatios[static_cast<size_t>(gear)] * transmission.finalGearRatio;
    // Capped so that wheels turning the engine past maxRpm cannot raise the braking above its full
    // value.
    const float engineRpm = std::min(std::fabs(transmission.toEngineRpm), engine.maxRpm);
    int driven = 0;
    for (const AxleInfo& axle : axleInfos) driven += axle.motor ? 2 : 0;
    // Friction and pumping grow with the engine's speed; the torque opposes the wheels' rolling.
    const float perWheel = engine.brakingTorque * engineRpm / engine.maxRpm * ratio / static_cast<float>(driven);
    for (AxleInfo& axle : axleInfos) {
        if (!axle.motor) continue;
        for (WheelInfo* wheel : {&axle.leftWheel, &axle.rightWheel}) {
            WheelSim& sim = *wheel->collider;
            // copysign takes the wheel's direction of rotation, and the minus turns the torque
            // against it. A slipping wheel keeps the slip torque it already has.
            if (!wheel->slip) sim.motorTorque = -std::copysign(perWheel, sim.rpm());
        }
    }
}

// Velocity times its own length gives a force that grows with the square of the speed and points
// backwards along the motion. With dragArea 1, 20 m/s costs 0.6 × 20 × 20 = 240 N and 40 m/s costs
// 960 N. A dragArea of 0 turns drag off.
void CarController::applyAirDrag(PhysicsBody& body) const {
    const Vec3 v = body.velocity();
    const float speedSq = v.x * v.x + v.y * v.y + v.z * v.z;
    if (dragArea > 0 && speedSq > 0) body.addForce(v * (-0.5f * kAirDensity * dragArea * std::sqrt(speedSq)));
}

// Applies the same rule twice, first across the axles and then across the two wheels of each axle,
// so the slower axle and the slower wheel receive more torque.
void CarController::splitTorqueAllWheelDrive() {
    // Working copies, since TorqueSplit makes the rpms it is given absolute in place. Only the
    // first n entries are passed on.
    std::array<float, kMaxAxles> rpms{};
    std::array<bool, kMaxAxles> enabled{};
    size_t n = axleInfos.size();
    for (size_t i = 0; i < n; ++i) {
        rpms[i] = axleInfos[i].axleRpm;
        enabled[i] = axleInfos[i].motor;
    }
    TorqueShares axleShares = TorqueSplit(std::span(enabled.data(), n), std::span(rpms.data(), n), maxAvailableTorque);
    for (size_t i = 0; i < n; ++i)
        if (axleInfos[i].motor) axleInfos[i].torque = axleShares[i];

    debTorque = 0;
    for (AxleInfo& axle : axleInfos) {
        const WheelSim& left = *axle.leftWheel.collider;
        const WheelSim& right = *axle.rightWheel.collider;
        constexpr std::array<bool, 2> kBoth{true, true};
        // The right wheel comes first here, so share 0 below is the right wheel's and share 1 the
        // left's.
        std::array<float, 2> wheelRpms{right.rpm(), left.rpm()};
        TorqueShares wheelShares = TorqueSplit(kBoth, wheelRpms, axle.torque);
        // An airborne wheel's share is lost, not handed to the other wheel.
        axle.rightWheel.torque = right.isGrounded() ? wheelShares[0] : 0;
        axle.leftWheel.torque = left.isGrounded() ? wheelShares[1] : 0;
        // Sums the axle torques, so it still includes any share that an airborne wheel lost.
        debTorque += axle.torque;
    }
}

// Ignores wheel speed and ground contact: 1200 N·m over two driven axles gives 600 per axle and
// 300 per wheel. It divides by motorAxleCount, which the step has refreshed before this call.
void CarController::splitTorqueEqually() {
    for (AxleInfo& axle : axleInfos) {
        if (!axle.motor) continue;
        axle.torque = maxAvailableTorque / static_cast<float>(motorAxleCount);
        axle.leftWheel.torque = axle.rightWheel.torque = axle.torque * 0.5f;
    }
}

// True when the direction in inputs differs from the direction of travel. The two thresholds keep
// a light touch or a near standstill from braking: at 0.1 m/s opposite throttle still drives the
// vehicle off.
bool CarController::pushesAgainstMotion() const {
    return std::fabs(inputs.yAxis) > kPushAgainstAxis && inputs.direction != static_cast<float>(direction) &&
           speed > kPushAgainstSpeed;
}

// Anti-lock here is all or nothing for the step: a wheel gets its full share or none. A 0.5 m
// wheel rolls at about 191 rpm at 10 m/s and is released below 82 % of that, about 157 rpm. The
// radius must not be 0.
float CarController::wheelBrakeTorque(float wheelRpm, float radius) const {
    // rpm per m/s below which the wheel is released: the same slip for every wheel, so braking
    // pulls to neither side, whatever the wheel's size.
    const float releaseRpmPerMps = (1 - kAntiLockReleaseSlip) / (radius * kRpmRadiusToMps);
    if (abs && speed > kAntiLockSpeed && std::fabs(wheelRpm) < releaseRpmPerMps * speed) return 0;
    return brakeTorque * kBrakeShare;
}

// Shares torque out so that slower members get more, which draws drive away from a wheel or axle
// that spins up. Disabled members take no part, and `enabled` must be at least as long as `rpms`.
TorqueShares CarController::TorqueSplit(std::span<const bool> enabled, std::span<float> rpms, float availableTorque) {
    TorqueShares result;
    result.count = std::min(rpms.size(), kMaxAxles);
    int members = 0;
    bool slow = false;
    float sum = 0;
    for (size_t j = 0; j < result.count; ++j) {
        rpms[j] = std::fabs(rpms[j]);
        if (!enabled[j]) continue;
        ++members;
        sum += rpms[j];
        if (rpms[j] < kSlowMemberRpm) slow = true;
    }
    // A lone member would weigh 1 - rpm / rpm = 0 and lead to 0 / 0 below, so it takes the whole
    // torque here.
    if (members == 1) {
        for (size_t j = 0; j < result.count; ++j)
            if (enabled[j]) result.values[j] = availableTorque;
        return result;
    }
    // One enabled member under 1 rpm is enough for an equal split. This also covers a vehicle at
    // rest, where the summed speed of 0 could not be divided by.
    if (slow) {
        for (size_t j = 0; j < result.count; ++j)
            if (enabled[j]) result.values[j] = availableTorque / static_cast<float>(members);
        return result;
    }
    // Each member's weight is the part of the summed speed the others make up.
    float weights = 0;
    for (size_t j = 0; j < result.count; ++j) {
        if (!enabled[j]) continue;
        // At 300 and 100 rpm the weights are 0.25 and 0.75, so 400 N·m splits into 100 and 300.
        // The weights add up to the member count minus one, which is why they are normalised
        // below.
        result.values[j] = 1 - rpms[j] / sum;
        weights += result.values[j];
    }
    for (size_t j = 0; j < result.count; ++j)
        if (enabled[j]) result.values[j] = result.values[j] / weights * availableTorque;
    return result;
}

// Compares rim speed with vehicle speed and leaves the result in wheel.slip, which
// applyEngineBraking reads later in the step. At 10 m/s the limit is 18 m/s, so a 0.4 m wheel at
// 500 rpm (about 20.9 m/s) slips. The margin lets a wheel turn at up to 3 m/s when pulling away
// from rest.
bool CarController::DetectWheelSlip(WheelInfo& wheel, float vehicleSpeed) {
    const WheelSim& sim = *wheel.collider;
    float surfaceSpeed = std::fabs(sim.radius * sim.rpm() * kRpmRadiusToMps);
    wheel.slip = surfaceSpeed > vehicleSpeed * kSlipSpeedFactor + kSlipSpeedMargin;
    return wheel.slip;
}

void CarController::UpdateWheelVisuals(std::vector<AxleInfo>& axles) {
    for (AxleInfo& axle : axles) {
        UpdateWheel(axle.leftWheel);
        UpdateWheel(axle.rightWheel);
    }
}

// A missing collider or visual leaves just this wheel's model where it is; the others still move.
void CarController::UpdateWheel(WheelInfo& wheel) {
    WheelSim* sim = present(wheel.collider, "collider");
    SceneNode* visual = present(wheel.visual, "visual");
    if (sim && visual) placeVisualOnWheel(*sim, *visual);
}

void CarController::onGui() {
    int gear = transmission.gear;
    // Forward gears are shown counting from 1, so index 2 reads as "1".
    if (gear > Transmission::kNeutral) dispGear = std::to_string(gear - 1);
    else dispGear = gear == Transmission::kNeutral ? "N" : "R";
}

void CarController::setSteerValue(float steer) {
    // Ignored unless a button or steering-wheel scheme is on.
    if (isButtons || isSteer) inputs.steerValue = steer;
}

void CarController::setRaceValue(float race) {
    logDebug("race is working ");
    // The sign is fixed when the value arrives, so a later change of isDriving does not turn a
    // raceValue already stored.
    inputs.raceValue = isDriving ? race : -race;
}

void CarController::DriveClicked() { showDriveMode(false); }

void CarController::reverseClicked() { showDriveMode(true); }

// isDriving changes only after both nodes have been found. Exactly one of them is then active:
// Forward when `driving` is true, Reverse when it is false.
void CarController::showDriveMode(bool driving) {
    SceneNode* reverse = present(Reverse, "Reverse");
    if (!reverse) return;
    reverse->setActive(!driving);
    SceneNode* forward = present(Forward, "Forward");
    if (!forward) return;
    forward->setActive(driving);
    isDriving = driving;
}

// onPhysicsStep uses this as brakeTorque when the throttle opposes the motion in a phone build.
void CarController::handBrake(float brakeValue) { MyHandbrake = brakeValue; }

// Kept apart from the torque set by handBrake: this flag decides whether the phone build brakes,
// the other how hard.
void CarController::ishandBrake(bool isBrakeHeld) { isbrake = isBrakeHeld; }
