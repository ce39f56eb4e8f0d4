// The golden drive pins this build's physics: a release and a debug build, and any compiler
// that keeps floating-point contraction off, drive the same scripted 12 s to the same state.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/RunVerifier.h"
#include "replay/PhysicsVersion.h"

TEST(GoldenDrive, ReachesThePinnedStateHash) {
    GameOptions options;
    std::string error;
    uint64_t first = goldenDriveHash(options, error);
    ASSERT_NE(first, 0u) << error;
    EXPECT_EQ(goldenDriveHash(options, error), first) << "the same drive twice in one process differs";
    char shown[32];
    std::snprintf(shown, sizeof shown, "0x%016llx", static_cast<unsigned long long>(first));
    EXPECT_EQ(first, kGoldenHash)
        << "the golden drive now ends in state " << shown << ". If the simulation was changed on purpose, raise "
        << "kPhysicsVersion and set kGoldenHash to this value in src/replay/PhysicsVersion.h "
        << "(offroad-sim --golden-hash prints it).";
}
