#pragma once
// What the wheels leave behind: what the ground throws up where a wheel rolls fast or spins
// (dust on dry ground, clods on mud, spray off water and snow, by the surface under the tyre),
// splashes where it runs through a ford, skid marks laid where it slides (fading away over a few
// seconds), and a short camera shake when the player's vehicle lands after a jump. All from
// fixed pools, so a frame allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Random.h"

class ParticleField;
class WheelSim;
struct SurfaceKind;

/// What a wheel throws up from the ground it rolls on.
enum class GroundSpray { Dust, Mud, Water, Snow };

/// How one kind of ground sprays: colour, how much, how big, how long, and how it flies.
struct SprayLook {
    GroundSpray kind = GroundSpray::Dust;
    Color color;
    float amount = 1;    ///< × the particles a wheel throws on dry dirt
    float size = 0.5f;   ///< m
    float lifetime = 1.5f;  ///< s
    float lift = 0.8f;   ///< m/s² upward; mud and water fall
    float growth = 2;    ///< dust spreads, clods keep their size
    float rise = 1.8f;   ///< m/s up off the ground, at most
    float fling = 0;     ///< share of the rolling speed the tread flings it up with, at most
    float carry = 0;     ///< share of the rolling speed it keeps going forward with, at least
    float back = 0.3f;   ///< share of the rolling speed thrown back off the tyre, at most
};

/// The spray of the surface a wheel stands on (`look` of the surface table; nullptr: the
/// unmapped ground of a hand-built level, dusty dirt).
const SprayLook& sprayLook(const SurfaceKind* surface);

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
    static constexpr float kSplashSpeed = 1.0f;      ///< m/s through a ford above which it splashes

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
    void spray(const SprayLook& look, float rate, Vec3 contact, Vec3 up, Vec3 forward, float rolling, ParticleField& field);
    void splash(const WheelSim& wheel, Vec3 contact, Vec3 forward, float speed, ParticleField& field);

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
