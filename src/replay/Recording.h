#pragma once
// One recorded level run: what the vehicle was told each physics step (stored only where it
// changed) and where it went (a state sample every kSampleEvery steps), with a header that
// names everything the run depends on. encode/decode give the file's bytes; see
// docs/ARCHITECTURE.md "Recorded runs" for the layout.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

inline constexpr uint32_t kRecordingFormat = 1;
inline constexpr int kSampleEvery = 1;        ///< physics steps between state samples: every step, so a ghost is exact
inline constexpr int kMaxRecordedWheels = 6;  ///< wheels kept per sample
inline constexpr int kStepMillis = 20;        ///< ms of game time per physics step

/// Everything that reaches the vehicle in one physics step: the input state it reads, the
/// on-screen controls' values, the control scheme, and the level events that move it.
struct DriveInput {
    enum Bits : uint16_t {
        kAwdKey = 1 << 0,       ///< Q down (held, or pressed this frame)
        kAbsKey = 1 << 1,       ///< E down
        kBrakeKey = 1 << 2,     ///< Space held
        kScreenBrake = 1 << 3,  ///< on-screen brake held
        kDriving = 1 << 4,      ///< on-screen pedal drives forward
        kSchemeButtons = 1 << 5,
        kSchemeSteer = 1 << 6,
        kSchemeTilt = 1 << 7,
        kStart = 1 << 8,              ///< the objective was confirmed before this step
        kCheckpointRestart = 1 << 9,  ///< put back on the last checkpoint before this step
    };
    float horizontal = 0, vertical = 0;  ///< the keyboard axes, −1 … 1
    float tilt = 0;                      ///< device acceleration x, g
    float race = 0, steer = 0;           ///< the on-screen pedal and steering values
    float screenBrakeTorque = 0;         ///< N·m asked by the on-screen brake
    uint16_t bits = 0;
    bool operator==(const DriveInput&) const = default;
};

/// The vehicle as drawn: chassis pose, gauges and each wheel's pose relative to the chassis.
struct StateSample {
    Vec3 position;
    Quat rotation;
    float speed = 0;     ///< m/s
    float rpm = 0;       ///< engine
    float throttle = 0;  ///< −1 … 1, as the drive train used it
    float steer = 0;     ///< −1 … 1
    float wheelSlip = 0; ///< 1 when some wheel slipped this step
    int8_t gear = 0;
    uint8_t brake = 0;
    uint8_t wheelCount = 0;
    std::array<Vec3, kMaxRecordedWheels> wheelPosition{};  ///< chassis frame
    std::array<Quat, kMaxRecordedWheels> wheelRotation{};  ///< chassis frame
};

struct Recording {
    uint32_t physicsVersion = 0;
    std::string scene;        ///< "Level1"
    int level = 0;            ///< "CurrentLevel" of the run
    int vehicle = 0;          ///< "SelectedBus" of the run
    uint64_t levelHash = 0;   ///< content hash of the scene and its templates
    uint64_t seed = 0;
    bool touch = false;       ///< phone build: on-screen controls
    bool finished = false;    ///< reached the finish (else failed or left)
    bool assisted = false;    ///< restarted at a checkpoint: sets no best time
    uint32_t startStep = 0;   ///< steps from the scene's load to the objective's OK
    uint32_t finishSteps = 0; ///< steps from the start to the finish (or the end of the run)
    uint32_t penaltyMillis = 0;
    std::vector<uint32_t> splitSteps;  ///< steps from the start to each checkpoint
    /// Changes only: entry i holds from its step until the next entry's. Steps count from the
    /// scene's load; the first entry is at step 0.
    std::vector<std::pair<uint32_t, DriveInput>> inputs;
    std::vector<StateSample> samples;  ///< sample i is after step (i + 1) × kSampleEvery

    /// The official time: whole steps plus penalties, so it is the same at any frame rate.
    uint32_t finishMillis() const { return finishSteps * kStepMillis + penaltyMillis; }
    /// A hash of the state track, which verification compares bit for bit.
    uint64_t stateHash() const;
};

std::string encodeRecording(const Recording& recording);
/// False with `error` set to what is wrong ("cut short", "damaged (checksum)", …).
bool decodeRecording(std::string_view bytes, Recording& out, std::string& error);

/// FNV-1a, 64 bits: the file checksum and the state and content hashes.
uint64_t fnv1a(const void* data, size_t size, uint64_t hash = 0xcbf29ce484222325ull);
