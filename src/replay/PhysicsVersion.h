#pragma once
// What a recorded run depends on. A recording is verified by re-simulating it, so any change
// that alters simulation results (the wheel model, the drive train, the physics step, vehicle
// data) must raise kPhysicsVersion: recordings of the old physics are then refused instead of
// failing to verify. Re-pin kGoldenHash in the same change; `offroad-sim --golden-hash`
// prints the value this build drives to.

#include <cstdint>

inline constexpr uint32_t kPhysicsVersion = 5;
/// State hash after the scripted golden drive (replay/GoldenDrive.h) on this physics.
inline constexpr uint64_t kGoldenHash = 0x27e562d1cbb62e96ull;
