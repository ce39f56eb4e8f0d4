// offroad-vehicle-stats: measures every garage vehicle headless on real physics and prints a
// Markdown table (0–50 km/h, top speed, steepest climb). Usage:
//   offroad-vehicle-stats [--seconds S] [--resolution DEG] [--vehicle PREFAB] [--assets DIR]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/VehicleStats.h"
#include "platform/Log.h"
#include "platform/PhysicsBody.h"
#include "vehicle/CarController.h"

namespace {

struct Options {
    float seconds = 90;      ///< s of the flat-out run
    float resolution = 0.5f; ///< degrees, of the slope search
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
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i], value = argv[i + 1];
        bool ok = true;
        if (arg == "--seconds") ok = positive(value, o.seconds);
        else if (arg == "--resolution") ok = positive(value, o.resolution);
        else if (arg == "--vehicle") o.only = value;
        else if (arg == "--assets") o.assets = value;
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "offroad-vehicle-stats: bad option '%s %s'\n", arg.c_str(), value.c_str());
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: offroad-vehicle-stats [--seconds S] [--resolution DEG] [--vehicle PREFAB] [--assets DIR]\n");
        return 2;
    }
    // The proving ground has no on-screen controls; their missing references are no news here.
    logging::setMinLevel(LogLevel::Error);
    VehicleProving proving(o.assets);
    std::printf("| # | Vehicle | Prefab | Mass kg | Axles | 0-50 km/h s | Top speed km/h | Steepest climb deg |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    int failures = 0;
    for (const GarageVehicle& v : kGarageVehicles) {
        if (!o.only.empty() && o.only != v.prefab) continue;
        FlatRun run = proving.driveFlat(v.prefab, o.seconds);
        if (!proving.error().empty()) {
            std::fprintf(stderr, "offroad-vehicle-stats: %s\n", proving.error().c_str());
            ++failures;
            continue;
        }
        const CarController& car = *proving.car();
        float mass = car.node().getComponent<PhysicsBody>()->mass;
        size_t axles = car.axleInfos.size();
        float slope = proving.steepestClimb(v.prefab, o.resolution);
        char to50[16] = "-";
        if (run.to50 >= 0) std::snprintf(to50, sizeof to50, "%.2f", run.to50);
        std::printf("| %d | %s | %s | %.0f | %zu | %s | %.1f | %.1f |%s\n", v.number, v.name, v.prefab, mass, axles, to50,
                    run.topSpeed * 3.6f, slope, run.finite ? "" : " NaN!");
        std::fflush(stdout);
        failures += !run.finite || slope < 0;
    }
    return failures ? 1 : 0;
}
