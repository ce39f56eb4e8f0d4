#pragma once
// What the wheels leave behind: dust thrown up where a wheel rolls fast or spins, skid marks
// laid where it slides (fading away over a few seconds), and a short camera shake when the
// player's vehicle lands after a jump. All from fixed pools, so a frame allocates nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Random.h"

class ParticleField;
class WheelSim;

/// One corner of a skid mark's strip as the mark shader reads it.
struct MarkVertex {
    Vec3 position;
    float alpha;
};

class WheelEffects {
public:
    static constexpr size_t kMaxWheels = 64;
    static constexpr size_t kMaxMarks = 1536;        ///< strip pieces kept, oldest overwritten
    static constexpr float kMarkLife = 14.0f;        ///< s until a mark has faded
    static constexpr float kMarkSlip = 0.22f;        ///< slip (ratio or rad) above which a wheel marks
    static constexpr float kMarkStep = 0.35f;        ///< m between strip pieces
    static constexpr float kDustSpeed = 4.0f;        ///< m/s of rolling above which dust rises
    static constexpr float kLandingAirTime = 0.35f;  ///< s in the air before a landing shakes

    WheelEffects();

    /// Starts a frame of `dt` scaled seconds.
    void beginFrame(float dt);
    /// A wheel seen this frame; `player` when it belongs to the driven vehicle.
    void wheel(const WheelSim& wheel, bool player, ParticleField& dust);
    /// Ages the marks and works out the landing shake.
    void endFrame();

    /// The marks as triangles (six corners a piece), written into `out` (cleared first).
    void marks(std::vector<MarkVertex>& out) const;
    /// The camera's offset this frame, m; `strength` 0 … 1 scales it (0: no shake).
    Vec3 shake(float strength) const { return shakeOffset_ * strength; }
    void clear();

private:
    struct Track {
        const WheelSim* wheel = nullptr;
        Vec3 last;          ///< where the current mark reached
        bool marking = false;
        bool seen = false;
    };
    struct Mark {
        Vec3 a, b;       ///< from, to, on the ground
        Vec3 side;       ///< half the width, across
        float age = 1e9f;
    };
    Track* trackOf(const WheelSim& wheel);

    std::array<Track, kMaxWheels> tracks_{};
    size_t trackCount_ = 0;
    std::vector<Mark> marks_;  ///< kMaxMarks, a ring
    size_t nextMark_ = 0;
    float dt_ = 0;
    int playerGrounded_ = 0, playerWheels_ = 0;
    float airTime_ = 0, shakeLeft_ = 0, shakeSize_ = 0;
    Vec3 shakeOffset_;
    Random random_{0xd057};
};
