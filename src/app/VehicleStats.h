#pragma once
// Headless proving ground for the garage vehicles on real physics: a flat-out run on flat
// ground (0–50 km/h time, top speed) and hill starts on ramps (the steepest slope a vehicle
// climbs). Each run is a game of its own on a throwaway assets folder holding one prefab.

#include <array>
#include <filesystem>
#include <memory>
#include <string>

class CarController;
class Game;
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
    float topSpeed = 0;    ///< m/s, highest forward speed of the run
    float finalSpeed = 0;  ///< m/s, forward speed at the end of the run
    bool finite = true;    ///< body and drive train stayed finite on every step
};

class VehicleProving {
public:
    static constexpr float kSettleTime = 1.0f;         ///< s on the suspension before the throttle
    static constexpr float kHoldTime = 2.0f;           ///< s braked on the ramp before a hill start
    static constexpr float kClimbTime = 8.0f;          ///< s of full throttle up the ramp
    static constexpr float kClimbWindow = 3.0f;        ///< s at the end of the climb that must keep going
    static constexpr float kClimbMinSpeed = 1.0f;      ///< m/s up the ramp throughout the window
    static constexpr float kSteepestTried = 50.0f;     ///< degrees, the upper end of the search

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

    /// Goes on with the last run for `seconds` at `throttle` and `steer` (−1 … 1 each).
    void drive(float throttle, float steer, float seconds);

    /// Empty, or one line saying why the last run could not start.
    const std::string& error() const { return error_; }
    /// The last run's game and vehicle (nullptr when it did not start).
    CarController* car() const;
    SceneNode* vehicleNode() const;

private:
    bool start(const std::string& prefab, float pitch);
    template <class Fn> void steps(int n, Fn&& each);

    std::filesystem::path sourceAssets_;
    std::filesystem::path workDir_;
    std::unique_ptr<Game> game_;
    std::string error_;
};
