#pragma once
// Headless proving ground for the garage vehicles on real physics: a flat-out run on flat
// ground (0–50 km/h time, top speed) and hill starts on ramps (the steepest slope a vehicle
// climbs). Each run is a game of its own on a throwaway assets folder holding one prefab.

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"

class CarController;
class SceneNode;

/// One garage vehicle: its number (1 … 8), the name the garage shows and its prefab.
struct GarageVehicle {
    int number;
    const char* name;
    const char* prefab;
    bool truck;  ///< trucks and six-wheelers, as opposed to the jeeps and the utility vehicle
};
inline constexpr std::array<GarageVehicle, 8> kGarageVehicles{{
    {1, "4X4 Jeep", "Vehicle1_Jeep", false},
    {2, "Cargo Truck", "Vehicle2_CargoTruck", true},
    {3, "Six Wheeler", "Vehicle3_SixWheeler", true},
    {4, "Raid Truck", "Vehicle4_RaidTruck", true},
    {5, "4x4 S.U.V", "Vehicle5_SUV", false},
    {6, "Army Truck", "Vehicle6_ArmyTruck", true},
    {7, "Army 6x6", "Vehicle7_Army6x6", true},
    {8, "Offroad Jeep", "Vehicle8_OffroadJeep", false},
}};

struct FlatRun {
    float to50 = -1;       ///< s from full throttle to 50 km/h; −1 when not reached
    float to100 = -1;      ///< s to 100 km/h; −1 when not reached
    float topSpeed = 0;    ///< m/s, highest forward speed of the run
    float finalSpeed = 0;  ///< m/s, forward speed at the end of the run
    bool finite = true;    ///< body and drive train stayed finite on every step
};

/// The proving ground: a wide heightfield of one grip, pitched nose-up (a ramp) or rolled to
/// the vehicle's right side down (a side slope, a tilt table).
struct Ground {
    float pitch = 0;   ///< degrees
    float roll = 0;    ///< degrees
    float grip = 0.8f; ///< μ
    float logDiameter = 0;  ///< m; above 0 a log lies across the way kLogDistance ahead
    float stripGrip = -1;   ///< μ; from 0 on, strips of it alternate with the ground on the way ahead
};

class VehicleProving {
public:
    static constexpr float kSettleTime = 1.0f;         ///< s on the suspension before the throttle
    static constexpr float kHoldTime = 2.0f;           ///< s braked on the ramp before a hill start
    static constexpr float kClimbTime = 8.0f;          ///< s of full throttle up the ramp
    static constexpr float kClimbWindow = 3.0f;        ///< s at the end of the climb that must keep going
    static constexpr float kClimbMinSpeed = 1.0f;      ///< m/s up the ramp throughout the window
    static constexpr float kSteepestTried = 50.0f;     ///< degrees, the upper end of the search
    static constexpr float kLogDistance = 30.0f;       ///< m ahead of the start

    /// Proves prefabs of `assetsDir`/prefabs (empty: the build's assets).
    explicit VehicleProving(std::filesystem::path assetsDir = {});
    ~VehicleProving();
    VehicleProving(const VehicleProving&) = delete;
    VehicleProving& operator=(const VehicleProving&) = delete;

    /// Full throttle for `seconds` on flat ground after settling.
    FlatRun driveFlat(const std::string& prefab, float seconds);
    /// A hill start on a ramp of `degrees`: climbing steadily at the end.
    bool climbs(const std::string& prefab, float degrees);
    /// The steepest ramp that `climbs` accepts, by bisection to `resolution` degrees.
    float steepestClimb(const std::string& prefab, float resolution);
    /// m from `kmh` to standstill under full brake on flat ground, with anti-lock or without.
    float stoppingDistance(const std::string& prefab, float kmh, bool antiLock);
    /// Braked across a side slope of `degrees` and `grip` for a few seconds: neither slid nor tipped.
    bool holdsSideSlope(const std::string& prefab, float degrees, float grip);
    /// The steepest side slope of the ground's grip held, by bisection to `resolution` degrees.
    float steepestSideSlope(const std::string& prefab, float resolution);
    /// Lateral acceleration in g at which the vehicle tips on a tilt table that never lets it slide.
    float tiltThreshold(const std::string& prefab, float resolution);
    /// Degrees the body leans on its suspension per g of side force, on a tilt table of 0.3 g.
    float rollPerG(const std::string& prefab);
    /// m, diameter of the outer front wheel's path at full lock and walking pace.
    float turningCircle(const std::string& prefab);
    /// m the centre of mass rises above its height before a log of `diameter` m, crossed at `kmh`.
    float logLift(const std::string& prefab, float kmh, float diameter);

    /// Puts the vehicle on `ground` at rest, settled on its suspension (false: see error()).
    bool start(const std::string& prefab, const Ground& ground);
    /// Goes on with the last run for `seconds` at `throttle` and `steer` (−1 … 1 each).
    void drive(float throttle, float steer, float seconds);
    /// Sets the settled vehicle rolling forward at `speed` m/s, its wheels turning with it.
    void launch(float speed);
    /// Runs `n` physics steps, calling `each` after every one.
    template <class Fn> void steps(int n, Fn&& each);

    /// Empty, or one line saying why the last run could not start.
    const std::string& error() const { return error_; }
    /// The last run's game and vehicle (nullptr when it did not start).
    CarController* car() const;
    SceneNode* vehicleNode() const;
    Game* game() const { return game_.get(); }

private:
    std::filesystem::path sourceAssets_;
    std::filesystem::path workDir_;
    std::unique_ptr<Game> game_;
    std::string error_;
};

/// The largest power the engine gives up to its top rpm, turbine at full speed, kW.
float peakPower(const CarController& car);

template <class Fn> void VehicleProving::steps(int n, Fn&& each) {
    Runtime& runtime = game_->runtime();
    for (int done = 0; done < n;) {
        runtime.frame(0.01f);
        if (runtime.lastFrameSteps() > 0) {
            ++done;
            each();
        }
    }
}
