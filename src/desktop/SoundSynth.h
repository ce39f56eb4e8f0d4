#pragma once
// The game's sounds, synthesized at start so nothing is shipped. A `SoundEmitter`'s `clip`
// names one of them:
//   "engine"     engine loop (its pitch follows the engine speed)
//   "turbo"      turbocharger whistle loop
//   "click"      button click
//   "complete"   level complete fanfare
//   "fail"       level failed
//   "train"      train horn over a rumble
//   "checkpoint" checkpoint chime
//   "crash"      impact thud
//   "horn"       car horn
//   "music"      menu music loop
// Loops are built from whole waveform periods, so they repeat without a click.

#include <cstdint>
#include <string_view>
#include <vector>

struct SynthClip {
    std::string_view name;
    std::vector<int16_t> samples;  ///< mono
    bool loopable = false;
};

constexpr int kSynthSampleRate = 22050;  ///< Hz

/// Every clip, in the order above.
std::vector<SynthClip> synthesizeClips();
