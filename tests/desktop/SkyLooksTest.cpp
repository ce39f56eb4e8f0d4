// The levels' times of day and weather, without a window.
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/SkyLooks.h"

TEST(SkyLooks, EachNamesAShippedLevelAndKeepsItsSkyLegible) {
    for (const SkyLook& look : skyLooks()) {
        SCOPED_TRACE(std::string(look.scene));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(OFFROAD_SHIPPED_ASSETS) / "scenes" / (std::string(look.scene) + ".json")))
            << "a renamed level loses its look";
        EXPECT_EQ(skyLookFor(look.scene), &look) << "one look per scene";
        const Lighting& l = look.lighting;
        EXPECT_NEAR(l.sunDirection.length(), 1.0f, 1e-4f);
        EXPECT_LT(l.sunDirection.y, -0.1f) << "the sun above the horizon, so the ground is lit and shadowed";
        // The sky and its clouds stay at least as blue as they are red, or they read as ground or fire.
        EXPECT_GT(look.horizon.b, look.horizon.r + 0.1f);
        EXPECT_GE(l.cloudColor.b, l.cloudColor.r - 0.03f);
        EXPECT_LE(l.minFogDistance, l.maxFogDistance);
        for (Color c : {look.horizon, l.sunColor, l.skyAmbient, l.groundAmbient, l.cloudColor})
            for (float v : {c.r, c.g, c.b}) EXPECT_TRUE(v >= 0 && v <= 1) << v;
    }
    EXPECT_EQ(skyLookFor("FreeMode"), nullptr) << "other scenes keep a fair midday";
}
