// The garage's stat bars show figures measured on the vehicles as they ship: the stored table
// carries the physics version and a fingerprint of the prefabs it was measured on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "app/VehicleStats.h"
#include "replay/PhysicsVersion.h"

namespace {
/// FNV-1a, 64 bit, over the garage prefabs' bytes in garage order, as the generator computes it.
std::string prefabFingerprint(const std::filesystem::path& prefabs) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const GarageVehicle& v : kGarageVehicles) {
        std::ifstream in(prefabs / (std::string(v.prefab) + ".json"), std::ios::binary);
        EXPECT_TRUE(in) << v.prefab;
        for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it)
            h = (h ^ static_cast<uint8_t>(*it)) * 0x100000001b3ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}
}  // namespace

TEST(VehicleStatsFile, MeasuredOnTheShippedVehicles) {
    const std::filesystem::path prefabs = std::filesystem::path(OFFROAD_SOURCE_ASSETS) / "prefabs";
    const nlohmann::json file = nlohmann::json::parse(std::ifstream(prefabs / "VehicleStats.json"));
    const nlohmann::json& table = file.at("components").at(0);
    const char* regenerate = "the garage's figures are out of step with the vehicles: run python3 scripts/gen_vehicle_stats.py";
    EXPECT_EQ(table.at("physicsVersion").get<uint32_t>(), kPhysicsVersion) << regenerate;
    EXPECT_EQ(table.at("prefabHash").get<std::string>(), prefabFingerprint(prefabs)) << regenerate;
    ASSERT_EQ(table.at("vehicles").size(), kGarageVehicles.size());
    for (size_t i = 0; i < kGarageVehicles.size(); ++i)
        EXPECT_EQ(table["vehicles"][i].at("name").get<std::string>(), kGarageVehicles[i].name);
}
