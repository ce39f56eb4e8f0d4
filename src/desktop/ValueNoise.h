#pragma once
// Smooth value noise over the ground: the patches of lighter and darker grass and where woods
// grow. Deterministic for a seed, so every run of a level looks the same.

#include <cstdint>

/// 0 … 1, varying over about `period` m.
float valueNoise(float x, float z, float period, uint32_t seed = 0);
