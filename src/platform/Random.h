#pragma once
// The game's one source of randomness: seeded, so headless runs repeat exactly.

#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : state_(seed ? seed : 1) {}
    void reseed(uint64_t seed) { state_ = seed ? seed : 1; }
    /// Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * unit();
    }
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(next() % span));
    }
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

private:
    uint64_t next() {  // xorshift64*
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    uint64_t state_;
};
