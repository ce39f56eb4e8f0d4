// offroad-vehicle-stats: measures every garage vehicle headless on real physics and prints a
// Markdown table, or with --json an array of one object per vehicle in garage order. Usage:
//   offroad-vehicle-stats [--json] [--seconds S] [--resolution DEG] [--vehicle PREFAB] [--assets DIR]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "app/VehicleStats.h"
#include "platform/Log.h"
#include "platform/PhysicsBody.h"
#include "vehicle/CarController.h"

namespace {

/// Keys in the order of the table.
using Json = nlohmann::ordered_json;

constexpr float kLogDiameter = 0.15f;           ///< m
// These speeds become the keys of log_lift_m. printRow reads "20", "40" and "60" by name and the
// table heading lists them, so all three places must change together.
constexpr int kLogSpeeds[] = {20, 40, 60};      ///< km/h

// The defaults for the run length and the resolution are repeated in the help texts of kOptions;
// keep them in step.
struct Options {
    float seconds = 90;      ///< s of the flat-out run
    float resolution = 0.5f; ///< degrees, of the slope searches
    bool json = false;
    std::string only;        ///< one prefab, or all
    std::string assets;
};

/// A positive number, or what is wrong with it.
std::string positive(const char* text, float& out) {
    // The whole text must be a number: "5x" stops at the x, and an empty text leaves end at the
    // start. NaN fails the comparison with 0 and is refused as well. The output is written even
    // when the text is refused.
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0' && out > 0 ? "" : "needs a number above 0";
}

// Handlers return an empty string when the value is fine, else the problem, which ends the program
// with exit code 2.
const CommandTable<Options> kOptions = {
    {"--json", nullptr, "a JSON array of one object per vehicle, in garage order",
     [](Options& o, const char*) -> std::string {
         o.json = true;
         return "";
     }},
    {"--seconds", "S", "length of the flat-out run (default 90)",
     [](Options& o, const char* v) { return positive(v, o.seconds); }},
    {"--resolution", "DEG", "step of the slope searches (default 0.5)",
     [](Options& o, const char* v) { return positive(v, o.resolution); }},
    {"--vehicle", "PREFAB", "measure this prefab only",
     [](Options& o, const char* v) -> std::string {
         o.only = v;
         return *v ? "" : "needs a prefab name";
     }},
    {"--assets", "DIR", "another assets folder",
     [](Options& o, const char* v) -> std::string {
         o.assets = v;
         return *v ? "" : "needs a folder";
     }},
};

/// Rounded for the table; −1 (not reached) becomes null.
Json figure(float value, double step) {
    // Any negative value is taken as not reached, which suits only figures that cannot be negative
    // themselves.
    if (value < 0) return nullptr;
    // A step of 0.01 gives 100 parts per unit, so 8.537 becomes 854 / 100 = 8.54. Rounding the
    // reciprocal removes the error of a step that has no exact binary form.
    const double per = std::round(1 / step);  // divided last, so 8.54 prints as 8.54
    return std::round(static_cast<double>(value) * per) / per;
}

// Turns a figure into table text: a dash for null, else the number with fixed decimals.
std::string cell(const Json& v, int decimals) {
    if (v.is_null()) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v.get<double>());
    return text;
}

/// One vehicle's row; an empty object when it could not be measured.
Json measure(VehicleProving& proving, const GarageVehicle& v, const Options& o) {
    FlatRun run = proving.driveFlat(v.prefab, o.seconds);
    // The returned value is a JSON null, for which empty() is true; main takes that as the sign of
    // failure.
    if (!proving.error().empty() || !run.finite) return {};
    // Belongs to the flat-out run only. Each later measurement starts a game of its own, so mass
    // and power must be read before the first of them. The braces below guarantee this, as their
    // entries are evaluated from left to right; do not move the two behind a proving call.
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
    // Kept as a nested object with one entry per speed, null where figure finds no value.
    Json lift = Json::object();
    for (int kmh : kLogSpeeds)
        lift[std::to_string(kmh)] = figure(proving.logLift(v.prefab, static_cast<float>(kmh), kLogDiameter), 0.01);
    row["log_lift_m"] = lift;
    if (!proving.error().empty()) return {};
    return row;
}

// The row must be complete: a constant JSON object may not be indexed with a missing key. The
// order of the arguments has to match both the format and the heading printed in main. Mass and
// power are read as plain numbers, the other figures go through cell because they may be null.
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

// Measures the vehicles one after another in garage order with a single proving ground. Results go
// to standard output and failures to standard error, so the table or the JSON stays parseable when
// a vehicle fails. One failure does not stop the others but makes the exit code 1.
int main(int argc, char** argv) {
    Options o;
    bool help = false;
    if (std::string problem = parseCommandLine(argc, argv, kOptions, o, help); !problem.empty()) {
        std::fprintf(stderr, "offroad-vehicle-stats: %s (--help lists every option)\n", problem.c_str());
        return 2;
    }
    if (help) {
        std::printf("usage: offroad-vehicle-stats [options]\n%s", optionList(kOptions).c_str());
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
            // measure gives up for an error or for a run that was not finite, so an empty error
            // text leaves only the second cause.
            std::fprintf(stderr, "offroad-vehicle-stats: %s: %s\n", v.prefab,
                         proving.error().empty() ? "not finite on the flat-out run" : proving.error().c_str());
            ++failures;
            continue;
        }
        if (o.json) rows.push_back(row);
        else printRow(v.number, row);
        // A full measurement takes many runs, so each finished table row is pushed out at once
        // instead of waiting in the buffer.
        std::fflush(stdout);
    }
    // Written once after the loop, since the array has to be a single document. It is printed as
    // an empty array when no vehicle gave a row.
    if (o.json) std::printf("%s\n", rows.dump(2).c_str());
    return failures ? 1 : 0;
}
