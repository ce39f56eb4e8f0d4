#pragma once
// The garage's figures for each vehicle, measured on real physics by offroad-vehicle-stats and
// written into assets/prefabs/VehicleStats.json by scripts/gen_vehicle_stats.py (never typed by
// hand). The file keeps the fingerprint of the vehicles it was measured on, so a test can tell
// when a vehicle changed and the figures have not followed.

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"

/// One vehicle's row, garage order.
struct VehicleStatRow {
    std::string name;
    float topSpeedKmh = 0;
    float zeroTo50S = 0;  ///< s from rest to 50 km/h
    float climbDeg = 0;   ///< steepest ramp climbed from a hill start
    float stop50M = 0;    ///< m to stop from 50 km/h, anti-lock on
    float tiltG = 0;      ///< side force it takes before tipping
    static void reflect(RecordBuilder<VehicleStatRow>& b);
};

/// The figures the garage compares, in the order its bars show them.
enum class VehicleStat { TopSpeed, Acceleration, Climb, Braking, Stability, Count };
inline constexpr size_t kVehicleStatCount = static_cast<size_t>(VehicleStat::Count);

class VehicleStatTable : public Component {
    OFFROAD_COMPONENT(VehicleStatTable)
public:
    std::vector<VehicleStatRow> vehicles;
    int physicsVersion = 0;       ///< kPhysicsVersion the figures were measured on
    std::string prefabHash;       ///< FNV-1a (64 bit, hex) of the garage prefabs' bytes, in garage order

    /// Logs one line for an unusable table; the garage then shows no bars.
    void onCreate() override;
    /// Empty when usable, else "field: expected …".
    std::string fieldError() const;
    bool usable() const { return usable_; }

    /// The figure of vehicle `index` (0 …) as measured.
    float value(size_t index, VehicleStat stat) const;
    /// 0 … 1: how this vehicle compares with the best of the garage, on a ratio scale (the best is
    /// 1; a time or distance twice the best's is 0.5).
    float share(size_t index, VehicleStat stat) const;
    /// The figure as the garage prints it: "153 km/h", "3.7 s", "30°", "13.6 m", "1.07 g".
    std::string text(size_t index, VehicleStat stat) const;

    static constexpr std::array<const char*, kVehicleStatCount> kLabels{"Top speed", "Acceleration 0-50 km/h", "Climb",
                                                                        "Braking from 50 km/h", "Stability"};

private:
    bool usable_ = false;
};
