#pragma once
// Sound on OpenAL: the synthesized clips, and one voice for every `SoundEmitter` that is
// heard. Each frame the device follows the scene: a looping emitter sounds while it is
// playing, a one-shot sounds once per `play()`, and pitch and volume follow the emitter.
// An emitter whose node is inactive, or which is disabled, falls silent. Vehicle sounds
// (engine, turbo, train, crash, horn) come from where their node is; the rest are flat.
//
// Without an output device the game runs silent and says so once. In capture mode nothing
// reaches the speakers: the mix is rendered on demand into memory, so a test hears exactly
// what a player would.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

class Scene;
class SceneNode;
class SoundEmitter;

enum class AudioOutput { Speakers, Capture };

class AudioDevice {
public:
    static constexpr int kCaptureRate = 44100;           ///< Hz of the captured mix
    static constexpr size_t kVoices = 32;               ///< sounds at once
    static constexpr float kReferenceDistance = 8.0f;   ///< m at which a positional sound is at full volume
    static constexpr float kMaxDistance = 200.0f;       ///< m beyond which it fades no further

    explicit AudioDevice(AudioOutput output = AudioOutput::Speakers);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool available() const { return device_ != nullptr; }
    void setMasterVolume(float volume);  ///< 0 … 1
    /// Follows the scene's emitters; the listener is the camera.
    void update(const Scene& scene, Vec3 listenerPosition, Quat listenerRotation);
    /// A scene switch: the old scene's sounds stop, but a loop that the new scene starts again
    /// within its first frames plays on (the menu music across the front-end screens).
    void sceneChanged();
    int activeVoices() const;
    /// Capture mode: mixes the next `frames` sample frames and returns them, stereo interleaved,
    /// −1 … 1. Empty in speaker mode or without a device.
    std::vector<float> capture(size_t frames);

private:
    struct Clip {
        std::string name;
        uint32_t buffer = 0;
        bool positional = false;
    };
    struct EmitterState {
        Handle<const SoundEmitter> emitter;
        int heardPlays = 0;  ///< play() calls already voiced
        int voice = -1;
        const Clip* loop = nullptr;  ///< the loop its voice plays (its emitter may be gone)
        bool seen = false;
    };
    void visit(const SceneNode& node);
    void follow(EmitterState& t, const SoundEmitter& e, bool audible);
    const Clip* clip(const std::string& name);
    int acquireVoice();
    void releaseVoice(EmitterState& t);
    void releaseVoice(int voice);
    /// A carried voice that plays `clip` in a loop, taken over; −1 when there is none.
    int adoptCarried(const Clip* clip);

    void* device_ = nullptr;
    void* context_ = nullptr;
    void* renderSamples_ = nullptr;  ///< the loopback renderer, in capture mode
    struct Carried {
        const Clip* clip;
        int voice;
    };
    std::vector<Carried> carried_;  ///< loops of the last scene, waiting to be picked up
    int handoverLeft_ = 0;          ///< updates before the carried loops are let go
    std::vector<Clip> clips_;
    std::array<uint32_t, kVoices> sources_{};
    std::array<bool, kVoices> busy_{};
    std::vector<EmitterState> tracked_;
    std::vector<std::string> unknownClips_;  ///< reported once each
    float master_ = 1.0f;
};
