#pragma once
// Sound, light, particle and animation handles. Headless they only hold their values; the
// desktop layer makes them heard and seen.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class SoundEmitter : public Component {
    OFFROAD_COMPONENT(SoundEmitter)
public:
    std::string clip;         ///< name of a synthesized sound ("engine", "click", …)
    float volume = 1.0f;      ///< 0 … 1
    float pitch = 1.0f;       ///< playback rate
    bool loop = false;
    bool playOnEnable = false;
    void play() { playing_ = true; ++playCount_; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }  ///< how many times play() ran
    void onEnable() override { if (playOnEnable) play(); }

private:
    bool playing_ = false;
    int playCount_ = 0;
};

class LightSource : public Component {
    OFFROAD_COMPONENT(LightSource)
public:
    float intensity = 1.0f;  ///< 0 … 8
    Color color{1, 1, 1, 1};
    float range = 10.0f;     ///< m
};

class ParticleSource : public Component {
    OFFROAD_COMPONENT(ParticleSource)
public:
    float startSpeed = 1.0f;     ///< m/s
    Color startColor{1, 1, 1, 1};
    float emissionRate = 10.0f;  ///< particles per second
    float startSize = 0.3f;      ///< m
    float lifetime = 1.5f;       ///< s
};

/// One pose of an animation: offsets from the node's pose when the scene started, reached at
/// `time` s; positions are in the parent's frame, rotations Euler degrees on top of the start.
struct AnimationKey {
    float time = 0;  ///< s of scaled game time from the start of the clip
    Vec3 position{};
    Vec3 rotation{};
    static void reflect(RecordBuilder<AnimationKey>& b);
};

/// An animation controller. Scene data may give it a clip of keys, which plays while the
/// component is enabled (once, or looping), and at its end sends `finishOperation` to the
/// node `notify` (an animation event). Without keys it only records triggers.
class AnimatorHandle : public Component {
    OFFROAD_COMPONENT(AnimatorHandle)
public:
    std::string controller;  ///< which animation set drives the node
    std::vector<AnimationKey> keys;  ///< in time order
    bool loop = false;
    Handle<SceneNode> notify;
    std::string finishOperation;

    void setTrigger(std::string_view name) { lastTrigger_ = std::string(name); ++triggerCount_; }
    const std::string& lastTrigger() const { return lastTrigger_; }
    int triggerCount() const { return triggerCount_; }
    float playTime() const { return playTime_; }

    void onCreate() override;
    void onFrame() override;

private:
    void apply(float t);
    std::string lastTrigger_;
    int triggerCount_ = 0;
    float playTime_ = 0;
    bool finished_ = false;
    Vec3 startPosition_{};
    Quat startRotation_{};
};
