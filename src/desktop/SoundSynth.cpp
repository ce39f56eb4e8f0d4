/*
 * Computes the sound clips from sines and noise, with no input data. A generator starts from a
 * silent float buffer at the shared sample rate, fills it sample by sample and, where needed,
 * fades its ends; toPcm then scales the result to a common peak and converts it to 16 bits. Levels
 * inside a generator therefore matter only relative to each other. synthesizeClips runs the
 * generators, names their clips and marks the ones meant to loop.
 */
#include "desktop/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530718f;

/// Deterministic noise, so every start sounds the same.
class Noise {
public:
    float next() {
        // The unsigned multiply and add wrap modulo 2^32, which the generator relies on.
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits, the least random ones, leaves 24 bits that a float holds
        // exactly; dividing by 2^23 and subtracting 1 gives a value from -1 up to but not
        // including 1.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state_ = 22222u;
};

std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kSynthSampleRate), 0.0f);
}

float timeOf(size_t i) { return static_cast<float>(i) / kSynthSampleRate; }

/// Short fades at both ends of a one-shot so it starts and stops without a click.
void fadeEnds(std::vector<float>& s, float seconds = 0.01f) {
    // Capped at half the buffer so the two fades cannot overlap; 0.01 s is 220 samples, and an
    // empty buffer gives no passes.
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kSynthSampleRate));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

std::vector<int16_t> toPcm(const std::vector<float>& s) {
    // The tiny starting peak keeps the gain finite for an empty or silent buffer.
    float peak = 1e-6f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    float gain = 0.9f / peak;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<int16_t>(std::lround(s[i] * gain * 32767.0f));
    return out;
}

/// Engine: firing pulses at 40 Hz with harmonics; 0.5 s holds exactly 20 periods.
std::vector<float> engine() {
    auto s = silence(0.5f);
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i) {
        float ph = kTwoPi * 40.0f * timeOf(i);
        // The sixth power narrows the sine into a pulse: 1 at the crest, but already down to about
        // 0.016 where the sine crosses zero.
        float pulse = std::pow(0.5f + 0.5f * std::sin(ph), 6.0f);
        s[i] = 0.6f * std::sin(ph) + 0.35f * std::sin(2 * ph + 0.5f) + 0.2f * std::sin(3 * ph) +
               0.5f * pulse + 0.08f * noise.next() * pulse;
    }
    return s;
}

/// Turbo: a high whistle, 2205 Hz so 0.5 s holds whole periods, with a little air.
std::vector<float> turbo() {
    auto s = silence(0.5f);
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = std::sin(kTwoPi * 2205.0f * timeOf(i)) + 0.15f * noise.next();
    return s;
}

std::vector<float> click() {
    auto s = silence(0.04f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        // By the end at 0.04 s the decay has reached e^-6, about 0.25 %, so no closing fade is
        // needed.
        s[i] = std::sin(kTwoPi * 1800.0f * t) * std::exp(-t * 150.0f);
    }
    return s;
}

/// Notes one after another, each with a soft decay; frequencies in Hz.
std::vector<float> melody(std::initializer_list<float> notes, float noteSeconds, float tail) {
    // The tail leaves room for the last note to ring: four notes of 0.15 s with a 0.8 s tail take
    // 1.4 s.
    auto s = silence(noteSeconds * static_cast<float>(notes.size()) + tail);
    size_t start = 0;
    for (float f : notes) {
        // A note sounds until the end of the buffer, not just for its own slot, so later notes are
        // added over the decay of earlier ones.
        for (size_t i = start; i < s.size(); ++i) {
            float t = timeOf(i - start);
            // The second factor ramps up over 5 ms, so a note entering over others does not click.
            float env = std::exp(-t * 3.0f) * std::min(1.0f, t * 200.0f);
            s[i] += env * (std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t));
        }
        start += static_cast<size_t>(noteSeconds * kSynthSampleRate);
    }
    fadeEnds(s);
    return s;
}

std::vector<float> train() {
    auto s = silence(2.0f);
    Noise noise;
    float rumble = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        rumble = rumble * 0.995f + noise.next() * 0.05f;  // low-passed noise
        // Three swings a second make six whole swings in the 2 s loop, so the rhythm carries on
        // across the seam.
        float chug = 0.5f + 0.5f * std::sin(kTwoPi * 3.0f * t);
        // The horn rises over 0.05 s, holds until 1.1 s and is gone at 1.2 s, leaving 0.8 s of
        // rumble alone.
        float hornEnv = t < 1.2f ? std::min(1.0f, t * 20.0f) * std::min(1.0f, (1.2f - t) * 10.0f) : 0.0f;
        float horn = 0;
        for (float f : {311.0f, 370.0f, 466.0f}) horn += std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t);
        s[i] = rumble * (0.6f + 0.4f * chug) * 4.0f + 0.25f * hornEnv * horn;
    }
    fadeEnds(s);
    return s;
}

std::vector<float> crash() {
    auto s = silence(0.5f);
    Noise noise;
    float low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        // A shorter filter memory than the train's rumble lets more of the high frequencies
        // through.
        low = low * 0.9f + noise.next() * 0.1f;
        s[i] = (low * 3.0f + std::sin(kTwoPi * 60.0f * t)) * std::exp(-t * 9.0f);
    }
    // The default 10 ms fade would soften the attack of the impact, so this one lasts 2 ms.
    fadeEnds(s, 0.002f);
    return s;
}

std::vector<float> horn() {
    auto s = silence(0.6f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        // Four harmonics at strength 1/h give each tone a buzzing, sawtooth-like edge.
        float v = 0;
        for (float f : {392.0f, 494.0f})  // two tones a third apart
            for (int h = 1; h <= 4; ++h) v += std::sin(kTwoPi * f * static_cast<float>(h) * t) / static_cast<float>(h);
        s[i] = v;
    }
    fadeEnds(s, 0.03f);
    return s;
}

/// Eight seconds of soft chords; each chord fades in and out, so the loop joins in silence.
std::vector<float> music() {
    auto s = silence(8.0f);
    constexpr float kChords[4][3] = {{261.625f, 329.625f, 392.0f}, {220.0f, 261.625f, 329.625f},
                                     {174.625f, 220.0f, 261.625f}, {196.0f, 246.875f, 293.625f}};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        // The limit of 3 keeps the index in the table should t / 2 round up to 4; at t = 5 s the
        // chord is 2 and local is 1 s.
        int chord = std::min(3, static_cast<int>(t / 2.0f));
        float local = t - 2.0f * static_cast<float>(chord);
        // Rises over the chord's first 0.25 s and falls over its last 0.25 s, so the frequencies
        // change at zero volume.
        float env = std::min(1.0f, local * 4.0f) * std::min(1.0f, (2.0f - local) * 4.0f);
        float v = 0;
        for (float f : kChords[chord]) v += std::sin(kTwoPi * f * t) + 0.2f * std::sin(kTwoPi * 2 * f * t);
        float bass = std::sin(kTwoPi * kChords[chord][0] * 0.5f * t);
        s[i] = env * (0.3f * v + 0.4f * bass);
    }
    return s;
}

}  // namespace

std::vector<SynthClip> synthesizeClips() {
    std::vector<SynthClip> clips;
    clips.push_back({"engine", toPcm(engine()), true});
    clips.push_back({"turbo", toPcm(turbo()), true});
    clips.push_back({"click", toPcm(click()), false});
    clips.push_back({"complete", toPcm(melody({523.25f, 659.25f, 783.99f, 1046.5f}, 0.15f, 0.8f)), false});
    clips.push_back({"fail", toPcm(melody({392.0f, 349.23f, 311.13f, 261.63f}, 0.25f, 0.6f)), false});
    clips.push_back({"train", toPcm(train()), true});
    clips.push_back({"checkpoint", toPcm(melody({880.0f, 1318.5f}, 0.08f, 0.4f)), false});
    clips.push_back({"crash", toPcm(crash()), false});
    clips.push_back({"horn", toPcm(horn()), false});
    clips.push_back({"music", toPcm(music()), true});
    return clips;
}
