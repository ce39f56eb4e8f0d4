/*
 * Checks the loaded rows once and turns them into bar lengths and printed figures. onCreate keeps
 * the verdict of fieldError in usable_; until it has run and found no fault, share gives 0 and
 * text an empty string. value maps a stat to its row field without asking for that verdict, which
 * lets fieldError use it for the check itself.
 */
#include "frontend/VehicleStatTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/ProgressKeys.h"
#include "platform/Log.h"
#include "platform/Reflect.h"

void VehicleStatRow::reflect(RecordBuilder<VehicleStatRow>& b) {
    b.field("name", &VehicleStatRow::name)
        .field("topSpeedKmh", &VehicleStatRow::topSpeedKmh)
        .field("zeroTo50S", &VehicleStatRow::zeroTo50S)
        .field("climbDeg", &VehicleStatRow::climbDeg)
        .field("stop50M", &VehicleStatRow::stop50M)
        .field("tiltG", &VehicleStatRow::tiltG);
}

void VehicleStatTable::reflect(TypeBuilder<VehicleStatTable>& t) {
    t.field("vehicles", &VehicleStatTable::vehicles)
        .field("physicsVersion", &VehicleStatTable::physicsVersion)
        .field("prefabHash", &VehicleStatTable::prefabHash);
}
OFFROAD_REFLECT(VehicleStatTable)

namespace {
/// Times and distances are better when smaller.
bool smallerIsBetter(VehicleStat stat) { return stat == VehicleStat::Acceleration || stat == VehicleStat::Braking; }
}  // namespace

std::string VehicleStatTable::fieldError() const {
    if (vehicles.size() != static_cast<size_t>(kVehicleCount))
        return "vehicles: expected " + std::to_string(kVehicleCount) + " rows in garage order (got " + std::to_string(vehicles.size()) + ")";
    for (size_t i = 0; i < vehicles.size(); ++i) {
        for (size_t s = 0; s < kVehicleStatCount; ++s) {
            float v = value(i, static_cast<VehicleStat>(s));
            // Zero must not pass, because share divides by these figures; the isfinite test also
            // stops infinity, which is above 0.
            if (!(v > 0) || !std::isfinite(v))
                return "vehicles[" + std::to_string(i) + "]: expected a measured " + kLabels[s] + " above 0";
        }
    }
    return {};
}

void VehicleStatTable::onCreate() {
    const std::string error = fieldError();
    usable_ = error.empty();
    if (!usable_) logError(node().path(), ": VehicleStatTable/", error, " (the garage shows no stats)");
}

float VehicleStatTable::value(size_t index, VehicleStat stat) const {
    if (index >= vehicles.size()) return 0;
    const VehicleStatRow& r = vehicles[index];
    switch (stat) {
        case VehicleStat::TopSpeed: return r.topSpeedKmh;
        case VehicleStat::Acceleration: return r.zeroTo50S;
        case VehicleStat::Climb: return r.climbDeg;
        case VehicleStat::Braking: return r.stop50M;
        case VehicleStat::Stability: return r.tiltG;
        case VehicleStat::Count: break;
    }
    return 0;
}

float VehicleStatTable::share(size_t index, VehicleStat stat) const {
    if (!usable_ || index >= vehicles.size()) return 0;
    bool smaller = smallerIsBetter(stat);
    // The index check above means there is at least one row, so row 0 can start the search.
    float best = value(0, stat);
    for (size_t i = 1; i < vehicles.size(); ++i)
        best = smaller ? std::min(best, value(i, stat)) : std::max(best, value(i, stat));
    float v = value(index, stat);
    // The ratio is turned over for times and distances, so the best is 1 either way: against a
    // best of 4 s, 8 s gives 4 / 8 = 0.5; against a best of 150 km/h, 120 km/h gives 120 / 150 =
    // 0.8.
    return std::clamp(smaller ? best / v : v / best, 0.0f, 1.0f);
}

std::string VehicleStatTable::text(size_t index, VehicleStat stat) const {
    if (!usable_ || index >= vehicles.size()) return {};
    float v = value(index, stat);
    // snprintf stops at the buffer's size, so a huge but finite figure, which fieldError accepts,
    // is cut short instead of overrunning it.
    char out[32];
    switch (stat) {
        case VehicleStat::TopSpeed: std::snprintf(out, sizeof out, "%.0f km/h", v); break;
        case VehicleStat::Acceleration: std::snprintf(out, sizeof out, "%.1f s", v); break;
        case VehicleStat::Climb: std::snprintf(out, sizeof out, "%.0f\u00b0", v); break;
        case VehicleStat::Braking: std::snprintf(out, sizeof out, "%.1f m", v); break;
        case VehicleStat::Stability: std::snprintf(out, sizeof out, "%.2f g", v); break;
        case VehicleStat::Count: return {};
    }
    return out;
}
