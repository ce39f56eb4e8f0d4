// offroad-vehicle-stats: measures every garage vehicle headless on real physics and prints a
// Markdown table, or with --json an array of one object per vehicle in garage order. Usage:
//   offroad-vehicle-stats [--json] [--seconds S] [--resolution DEG] [--vehicle PREFAB] [--assets DIR] [--help]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/VehicleStats.h"
#include "platform/Log.h"
#include "platform/PhysicsBody.h"
#include "vehicle/CarController.h"

namespace {

/// Keys in the order of the table.
using Json = nlohmann::ordered_json;

constexpr float kLogDiameter = 0.15f;           ///< m
constexpr int kLogSpeeds[] = {20, 40, 60};      ///< km/h

struct Options {
    float seconds = 90;      ///< s of the flat-out run
    float resolution = 0.5f; ///< degrees, of the slope searches
    bool json = false;
    bool help = false;
    std::string only;        ///< one prefab, or all
    std::string assets;
};

/// A positive number, or false.
bool positive(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && out > 0;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--json") {
            o.json = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg != "--seconds" && arg != "--resolution" && arg != "--vehicle" && arg != "--assets") {
            std::fprintf(stderr, "offroad-vehicle-stats: unknown option '%s'\n", arg.c_str());
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "offroad-vehicle-stats: option '%s' needs a value\n", arg.c_str());
            return false;
        }
        std::string value = argv[++i];
        bool ok = true;
        if (arg == "--seconds") ok = positive(value, o.seconds);
        else if (arg == "--resolution") ok = positive(value, o.resolution);
        else if (arg == "--vehicle") o.only = value;
        else o.assets = value;
        if (!ok) {
            std::fprintf(stderr, "offroad-vehicle-stats: bad option '%s %s'\n", arg.c_str(), value.c_str());
            return false;
        }
    }
    return true;
}

/// Rounded for the table; −1 (not reached) becomes null.
Json figure(float value, double step) {
    if (value < 0) return nullptr;
    const double per = std::round(1 / step);  // divided last, so 8.54 prints as 8.54
    return std::round(static_cast<double>(value) * per) / per;
}

std::string cell(const Json& v, int decimals) {
    if (v.is_null()) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v.get<double>());
    return text;
}

/// One vehicle's row; an empty object when it could not be measured.
Json measure(VehicleProving& proving, const GarageVehicle& v, const Options& o) {
    FlatRun run = proving.driveFlat(v.prefab, o.seconds);
    if (!proving.error().empty() || !run.finite) return {};
    const CarController& car = *proving.car();
    Json row = {{"name", v.name},
                          {"mass_kg", car.node().getComponent<PhysicsBody>()->mass},
                          {"power_kw", figure(peakPower(car), 1)},
                          {"t0_50_s", figure(run.to50, 0.01)},
                          {"t0_100_s", figure(run.to100, 0.01)},
                          {"top_kmh", figure(run.topSpeed * 3.6f, 0.1)},
                          {"stop50_m", figure(proving.stoppingDistance(v.prefab, 50, true), 0.1)},
                          {"stop80_m", figure(proving.stoppingDistance(v.prefab, 80, true), 0.1)},
                          {"stop50_noabs_m", figure(proving.stoppingDistance(v.prefab, 50, false), 0.1)},
                          {"climb_deg", figure(proving.steepestClimb(v.prefab, o.resolution), 0.1)},
                          {"side_slope_deg", figure(proving.steepestSideSlope(v.prefab, o.resolution), 0.1)},
                          {"tilt_g", figure(proving.tiltThreshold(v.prefab, o.resolution / 2), 0.01)},
                          {"roll_deg_per_g", figure(proving.rollPerG(v.prefab), 0.1)},
                          {"turning_circle_m", figure(proving.turningCircle(v.prefab), 0.1)}};
    Json lift = Json::object();
    for (int kmh : kLogSpeeds)
        lift[std::to_string(kmh)] = figure(proving.logLift(v.prefab, static_cast<float>(kmh), kLogDiameter), 0.01);
    row["log_lift_m"] = lift;
    if (!proving.error().empty()) return {};
    return row;
}

void printRow(int number, const Json& r) {
    const Json& lift = r["log_lift_m"];
    std::printf("| %d | %s | %.0f | %.0f | %s | %s | %s | %s / %s / %s | %s | %s | %s | %s | %s | %s / %s / %s |\n", number,
                r["name"].get<std::string>().c_str(), r["mass_kg"].get<double>(), r["power_kw"].get<double>(),
                cell(r["t0_50_s"], 2).c_str(), cell(r["t0_100_s"], 1).c_str(), cell(r["top_kmh"], 1).c_str(),
                cell(r["stop50_m"], 1).c_str(), cell(r["stop80_m"], 1).c_str(), cell(r["stop50_noabs_m"], 1).c_str(),
                cell(r["climb_deg"], 1).c_str(), cell(r["side_slope_deg"], 1).c_str(), cell(r["tilt_g"], 2).c_str(),
                cell(r["roll_deg_per_g"], 1).c_str(),
                cell(r["turning_circle_m"], 1).c_str(), cell(lift["20"], 2).c_str(), cell(lift["40"], 2).c_str(),
                cell(lift["60"], 2).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const char* usage = "usage: offroad-vehicle-stats [--json] [--seconds S] [--resolution DEG] [--vehicle PREFAB] "
                        "[--assets DIR] [--help]\n";
    if (!parse(argc, argv, o)) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (o.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    // The proving ground has no on-screen controls; their missing references are no news here.
    logging::setMinLevel(LogLevel::Error);
    VehicleProving proving(o.assets);
    if (!o.json) {
        std::printf("| # | Vehicle | Mass kg | Power kW | 0-50 km/h s | 0-100 km/h s | Top km/h | Stop 50 / 80 / 50 no "
                    "ABS m | Climb deg | Side slope deg | Tilt g | Roll deg/g | Turning circle m | Log lift 20 / 40 / 60 km/h m |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    }
    Json rows = Json::array();
    int failures = 0;
    for (const GarageVehicle& v : kGarageVehicles) {
        if (!o.only.empty() && o.only != v.prefab) continue;
        Json row = measure(proving, v, o);
        if (row.empty()) {
            std::fprintf(stderr, "offroad-vehicle-stats: %s: %s\n", v.prefab,
                         proving.error().empty() ? "not finite on the flat-out run" : proving.error().c_str());
            ++failures;
            continue;
        }
        if (o.json) rows.push_back(row);
        else printRow(v.number, row);
        std::fflush(stdout);
    }
    if (o.json) std::printf("%s\n", rows.dump(2).c_str());
    return failures ? 1 : 0;
}
