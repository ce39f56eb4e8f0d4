#pragma once
// Smoke, dust, mud and spray: particles of every `ParticleSource` in the view and those the
// wheels throw, simulated on the CPU in scaled game time (a paused game freezes its smoke) from
// a fixed pool, so a frame allocates nothing. Each source emits along its node's +z at its start
// speed and colour; smoke rises and spreads, thrown mud and water fall back to the ground.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Random.h"

class ParticleSource;

struct Particle {
    Vec3 position, velocity;  ///< m, m/s
    Color color;
    float age = 0, lifetime = 0;  ///< s
    float startSize = 0;          ///< m
    float lift = 0;               ///< m/s² upward; below 0 it falls
    float growth = 1;             ///< size at the end of life ÷ start size
    float floor = 0;              ///< m: a falling particle that drops below it is gone
};

/// A particle thrown from a wheel: smoke-like by default (it rises and spreads).
struct Throw {
    Vec3 position, velocity;  ///< m, m/s
    Color color;
    float size = 0.3f, lifetime = 1;  ///< m, s
    float lift = 0.8f;                ///< m/s² upward (−9.81: it falls like a clod or a drop)
    float growth = 2;                 ///< size at the end of life ÷ start size
    float floor = -1e9f;              ///< m, the ground it falls back onto
};

/// One particle as drawn: centre, size and colour.
struct ParticleSprite {
    Vec3 center;
    float size;  ///< m
    Color color;
};

class ParticleField {
public:
    static constexpr size_t kCapacity = 4096;       ///< particles alive at once, all sources
    static constexpr size_t kMaxSources = 64;       ///< sources followed at once
    static constexpr float kBuoyancy = 0.8f;        ///< m/s², smoke rises
    static constexpr float kDrag = 1.2f;            ///< 1/s, slows particles in the air
    static constexpr float kSpreadDegrees = 12.0f;  ///< half-angle of the emission cone
    static constexpr float kGrowth = 2.0f;          ///< size at the end of life ÷ start size

    ParticleField();

    /// Starts a frame: `dt` in scaled seconds. Sources then report themselves with `emit`.
    void beginFrame(float dt);
    /// A source seen this frame at its node's world pose (position, forward).
    void emit(const ParticleSource& source, Vec3 position, Vec3 forward);
    /// One particle thrown off a wheel (dust, mud, spray).
    void throwOne(const Throw& t);
    /// Ages and moves every particle and forgets sources not seen this frame.
    void endFrame();

    /// The live particles as sprites, written into `out` (cleared first; capacity reserved).
    void sprites(std::vector<ParticleSprite>& out) const;
    size_t liveCount() const { return kCapacity - freeCount_; }
    void clear();

private:
    struct SourceState {
        const ParticleSource* source = nullptr;
        float carry = 0;  ///< fraction of a particle owed from earlier frames
        bool seen = false;
    };
    void spawn(const ParticleSource& s, Vec3 position, Vec3 forward);

    std::vector<Particle> particles_;  ///< kCapacity slots
    std::vector<uint8_t> alive_;
    std::vector<uint32_t> freeList_;
    size_t freeCount_ = 0;
    std::array<SourceState, kMaxSources> sources_{};
    size_t sourceCount_ = 0;
    float dt_ = 0;
    Random random_{0xface};
};
