/*
 * Mixes the game's sounds through OpenAL with a fixed pool of sources. The constructor opens a
 * speaker or loopback device, fills one buffer per synthesized clip and creates the sources;
 * `update()` then places the listener, walks the scene tree and lets `follow()` start, adjust or
 * release each emitter's voice. A voice is an index into `sources_`, marked in `busy_` and held by
 * an entry of `tracked_` or `carried_`. `sceneChanged()` moves sounding loops from the first list
 * to the second, and the next updates hand them to new emitters or let them go.
 */
#include "desktop/AudioDevice.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "desktop/SoundSynth.h"
#include "platform/Feedback.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {
constexpr std::string_view kPositionalClips[] = {"engine", "turbo", "train", "crash", "horn"};
constexpr float kMinPitch = 0.05f;  ///< OpenAL refuses 0; a stopped engine still hums low
constexpr float kMaxPitch = 8.0f;

/// OpenAL's frame is right-handed; ours has +z forward, so z flips on the way in.
void toAl(Vec3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

AudioDevice::AudioDevice(AudioOutput output) {
    ALCdevice* device = nullptr;
    const ALCint captureFormat[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                    ALC_FREQUENCY, kCaptureRate, 0};
    if (output == AudioOutput::Capture) {
        // The loopback functions belong to an extension, so they are looked up at run time.
        // Without it `device` stays null and the branch below ends the set-up.
        auto open = alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")
                        ? reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"))
                        : nullptr;
        device = open ? open(nullptr) : nullptr;
        if (device) renderSamples_ = alcGetProcAddress(device, "alcRenderSamplesSOFT");
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        logWarning(output == AudioOutput::Capture ? "audio: no capture device; nothing is mixed"
                                                  : "audio: no output device; the game runs silent");
        return;
    }
    ALCcontext* context = alcCreateContext(device, output == AudioOutput::Capture ? captureFormat : nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        logWarning("audio: the output device would not start; the game runs silent");
        // The context goes before its device, and the members are still null here, so the
        // destructor has nothing to free after this failure.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);  // vehicle speeds would bend the engine note into a siren
    for (SynthClip& s : synthesizeClips()) {
        Clip c{std::string(s.name), 0, false};
        c.positional = std::find(std::begin(kPositionalClips), std::end(kPositionalClips), s.name) != std::end(kPositionalClips);
        alGenBuffers(1, &c.buffer);
        // OpenAL wants the size in bytes: 1000 samples of 16 bits are 2000.
        alBufferData(c.buffer, AL_FORMAT_MONO16, s.samples.data(), static_cast<ALsizei>(s.samples.size() * sizeof(int16_t)),
                     kSynthSampleRate);
        // `clips_` must not grow after the constructor: `EmitterState::loop` and `Carried::clip`
        // point into it.
        clips_.push_back(std::move(c));
    }
    alGenSources(static_cast<ALsizei>(kVoices), sources_.data());
    for (ALuint src : sources_) {
        // With the inverse model and OpenAL's default rolloff the gain is 8 / distance: full up to
        // 8 m, half at 16 m, and 0.04 from 200 m on.
        alSourcef(src, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(src, AL_MAX_DISTANCE, kMaxDistance);
    }
    tracked_.reserve(128);
    carried_.reserve(kVoices);
    setMasterVolume(master_);
}

AudioDevice::~AudioDevice() {
    if (!device_) return;
    // Sources go before the buffers, because OpenAL refuses to delete a buffer that a source still
    // uses.
    alSourceStopv(static_cast<ALsizei>(kVoices), sources_.data());
    alDeleteSources(static_cast<ALsizei>(kVoices), sources_.data());
    for (Clip& c : clips_) alDeleteBuffers(1, &c.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AudioDevice::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_) alListenerf(AL_GAIN, master_);
}

const AudioDevice::Clip* AudioDevice::clip(const std::string& name) {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    // `follow()` asks again at each update while the emitter wants to sound, so a name already
    // reported is kept quiet. An empty name gives null without a warning.
    if (!name.empty() && std::find(unknownClips_.begin(), unknownClips_.end(), name) == unknownClips_.end()) {
        unknownClips_.push_back(name);
        logWarning("audio: no sound named \"", name, "\"");
    }
    return nullptr;
}

int AudioDevice::acquireVoice() {
    for (size_t i = 0; i < kVoices; ++i) {
        if (busy_[i]) continue;
        busy_[i] = true;
        return static_cast<int>(i);
    }
    return -1;  // all voices busy: this sound is dropped
}

void AudioDevice::releaseVoice(int voice) {
    // The stop comes first: OpenAL rejects a change of buffer on a playing source.
    alSourceStop(sources_[static_cast<size_t>(voice)]);
    alSourcei(sources_[static_cast<size_t>(voice)], AL_BUFFER, 0);
    busy_[static_cast<size_t>(voice)] = false;
}

void AudioDevice::releaseVoice(EmitterState& t) {
    if (t.voice < 0) return;
    releaseVoice(t.voice);
    t.voice = -1;
}

void AudioDevice::sceneChanged() {
    // Loops left from an earlier switch are released first, so two switches in a row do not keep
    // their voices busy.
    for (Carried& c : carried_) releaseVoice(c.voice);
    carried_.clear();
    for (EmitterState& t : tracked_) {
        // `loop` is null for a one-shot, whose voice ends here; a loop keeps sounding with no
        // emitter behind it.
        if (t.loop && t.voice >= 0) carried_.push_back({t.loop, t.voice});
        else releaseVoice(t);
    }
    tracked_.clear();
    // The new scene's components start on its next frame: it has two updates to pick them up.
    handoverLeft_ = 2;
}

int AudioDevice::adoptCarried(const Clip* c) {
    // Clips compare by address. The entry is erased once found, so two emitters of the same clip
    // cannot share one voice.
    auto it = std::find_if(carried_.begin(), carried_.end(), [c](const Carried& k) { return k.clip == c; });
    if (it == carried_.end()) return -1;
    int voice = it->voice;
    carried_.erase(it);
    return voice;
}

std::vector<float> AudioDevice::capture(size_t frames) {
    std::vector<float> mix;
    if (!device_ || !renderSamples_) return mix;
    // Two floats per frame, to match the stereo float format the context was made with: 1024
    // frames give 2048 values.
    mix.resize(frames * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(static_cast<ALCdevice*>(device_), mix.data(),
                                                              static_cast<ALCsizei>(frames));
    return mix;
}

int AudioDevice::activeVoices() const {
    return static_cast<int>(std::count(busy_.begin(), busy_.end(), true));
}

void AudioDevice::follow(EmitterState& t, const SoundEmitter& e, bool audible) {
    // Several `play()` calls between two updates make one start. The count is taken over even when
    // the emitter is disabled, so those plays are not made up later.
    bool newPlay = e.playCount() > t.heardPlays;
    t.heardPlays = e.playCount();
    ALuint src = t.voice >= 0 ? sources_[static_cast<size_t>(t.voice)] : 0;
    ALint state = AL_STOPPED;
    if (src) alGetSourcei(src, AL_SOURCE_STATE, &state);
    // Once a one-shot's source has run out this turns false, and without a new play its voice is
    // released below.
    bool sounding = state == AL_PLAYING && e.isPlaying();
    bool wanted = audible && (e.loop ? e.isPlaying() : newPlay || sounding);
    if (!wanted) {
        releaseVoice(t);
        return;
    }
    const Clip* c = clip(e.clip);
    if (!c) return;
    // A loop starts once; a one-shot starts again at every play().
    t.loop = e.loop ? c : nullptr;
    // When nothing is carried, `t.voice` becomes −1 and `src` stays 0, so the next branch starts
    // the loop afresh. An adopted voice skips that branch, as its buffer and loop flag are already
    // set.
    if (e.loop && !src && (t.voice = adoptCarried(c)) >= 0) {
        src = sources_[static_cast<size_t>(t.voice)];  // the last scene's loop plays on
    } else if (e.loop ? !src : newPlay) {
        if (!src) {
            t.voice = acquireVoice();
            // A one-shot is lost here, since its play is already counted; a loop tries again at
            // the next update because it still has no source.
            if (t.voice < 0) return;
            src = sources_[static_cast<size_t>(t.voice)];
        }
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, static_cast<ALint>(c->buffer));
        alSourcei(src, AL_LOOPING, e.loop ? AL_TRUE : AL_FALSE);
        // A flat clip sits at the listener's own position, so distance and direction do not change
        // it.
        alSourcei(src, AL_SOURCE_RELATIVE, c->positional ? AL_FALSE : AL_TRUE);
        alSource3f(src, AL_POSITION, 0, 0, 0);
        alSourcePlay(src);
    }
    alSourcef(src, AL_PITCH, std::clamp(e.pitch, kMinPitch, kMaxPitch));
    alSourcef(src, AL_GAIN, std::clamp(e.volume, 0.0f, 1.0f));
    if (c->positional) {
        float p[3];
        toAl(e.node().position(), p);
        alSourcefv(src, AL_POSITION, p);
    }
}

void AudioDevice::visit(const SceneNode& node) {
    for (size_t i = 0; i < node.childCount(); ++i) {
        const SceneNode& n = *node.child(i);
        // Skipping an inactive node skips its whole subtree too; `update()` then silences the
        // emitters that were not seen.
        if (!n.activeInHierarchy()) continue;
        if (const SoundEmitter* e = n.getComponent<SoundEmitter>()) {
            auto it = std::find_if(tracked_.begin(), tracked_.end(), [e](const EmitterState& t) { return t.emitter.get() == e; });
            if (it == tracked_.end()) {
                tracked_.push_back({Handle<const SoundEmitter>(e), 0, -1, nullptr, false});
                // `push_back` may move the entries, so the iterator is fetched anew.
                it = tracked_.end() - 1;
            }
            it->seen = true;
            follow(*it, *e, e->enabled());
        }
        visit(n);
    }
}

void AudioDevice::update(const Scene& scene, Vec3 listenerPosition, Quat listenerRotation) {
    if (!device_) return;
    float pos[3], orientation[6];
    toAl(listenerPosition, pos);
    toAl(listenerRotation * Vec3::forward(), orientation);
    toAl(listenerRotation * Vec3::up(), orientation + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orientation);

    // Marks all entries unseen; `visit()` sets the mark again on those it reaches.
    for (EmitterState& t : tracked_) t.seen = false;
    visit(scene.root());
    // Emitters out of the tree fall silent; removed ones are forgotten.
    for (size_t i = 0; i < tracked_.size();) {
        EmitterState& t = tracked_[i];
        // Release comes before the erase, or the voice would stay busy with no owner. An emitter
        // that is alive but unseen keeps its entry, and with it the count of plays heard.
        if (!t.seen) releaseVoice(t);
        if (!t.emitter.get()) tracked_.erase(tracked_.begin() + static_cast<long>(i));
        else ++i;
    }
    // This runs after `visit()`, so new emitters have had their chance: the first update after a
    // switch leaves 1, the second reaches 0 and stops what nobody adopted.
    if (handoverLeft_ > 0 && --handoverLeft_ == 0) {
        for (Carried& c : carried_) releaseVoice(c.voice);
        carried_.clear();
    }
}
