/*
 * Reads the engine, gearbox and inputs from the controller and writes straight into the emitters,
 * lights and particles behind the handles; no drive-train value is changed. The engine pitch alone
 * is eased from step to step, with the emitter's own pitch as the stored state, while volumes,
 * whistle, lights and smoke are set afresh from the current values. A null handle skips its part
 * of the effect.
 */
#include "vehicle/VehicleFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/GameClock.h"
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "vehicle/CarController.h"

namespace {
constexpr float kPitchRange = 2.4f;        ///< pitch added from idle to top engine speed
constexpr float kPitchJitter = 0.1f;       ///< ± random pitch per step
constexpr float kMaxPitch = 10;
constexpr float kSlowMotionScale = 0.9f;   ///< time scales below this bend the pitch down
constexpr float kSlowMotionRate = 20;      ///< 1/s
constexpr float kPitchRiseRate = 16;       ///< 1/s
constexpr float kPitchFallRate = 12;       ///< 1/s
constexpr float kBrightLight = 8;          ///< rear-light intensity braking or reversing
constexpr float kDimLight = 4;             ///< rear-light intensity otherwise
constexpr float kMaxSmokeRate = 40;        ///< particles per second at top engine speed
}  // namespace

void Sound::reflect(RecordBuilder<Sound>& b) { b.field("audio", &Sound::audio); }

void Sound::Main(CarController& controller) {
    const Engine& engine = controller.engine;
    const Services& services = controller.services();
    audio = controller.node().getComponent<SoundEmitter>();
    if (SoundEmitter* emitter = audio.get()) {
        // Zero at minRpm, which puts the target pitch at 1 before jitter, and negative below it.
        float revs = (engine.currentRpm - engine.minRpm) / engine.maxRpm;
        oldPitch = emitter->pitch;
        targetPitch = revs * kPitchRange + 1;
        // Jitter goes in before the cap, so it cannot push the target past kMaxPitch.
        targetPitch = std::min(targetPitch + services.random->range(-kPitchJitter, kPitchJitter), kMaxPitch);
        float timeScale = services.clock->timeScale();
        float rate;
        if (timeScale < kSlowMotionScale) {
            targetPitch *= timeScale;
            rate = kSlowMotionRate;
        } else {
            rate = oldPitch < targetPitch ? kPitchRiseRate : kPitchFallRate;
        }
        // With a 0.02 s step, rate 16 closes 0.02 * 16 = 32 % of the gap to the target.
        emitter->pitch = lerpClamped(oldPitch, targetPitch, controller.stepLength() * rate);
        targetVolume = std::fabs(controller.inputs.yAxis) * 0.1f + 0.3f + revs * 0.15f;
        emitter->volume = targetVolume;
    }
    // Kept outside the engine emitter's block, so the whistle works without one.
    if (engine.hasTurbine) {
        if (SoundEmitter* whistle = engine.turbine.sound.get()) {
            float t = engine.turbine.rpm / engine.turbine.maxRpm;
            whistle->volume = t * 0.1f;
            whistle->pitch = t * 0.5f + 0.1f;
        }
    }
}

void Lighting::reflect(RecordBuilder<Lighting>& b) {
    b.field("rearLeft", &Lighting::rearLeft).field("rearRight", &Lighting::rearRight);
}

void Lighting::Main(CarController& controller) {
    LightSource* left = rearLeft.get();
    LightSource* right = rearRight.get();
    // Both lights are needed: if one is missing, the other keeps its last intensity.
    if (!left || !right) return;
    bool bright = controller.transmission.gear < Transmission::kNeutral || controller.brake;
    left->intensity = right->intensity = bright ? kBrightLight : kDimLight;
}

void Smoke::reflect(RecordBuilder<Smoke>& b) { b.field("exhaust", &Smoke::exhaust); }

void Smoke::Main(CarController& controller) {
    ParticleSource* emitter = exhaust.get();
    if (!emitter) return;
    float r = controller.engine.currentRpm;
    float m = controller.engine.maxRpm;
    // At top engine speed r / m is 1: speed 5, grey 0.6 - 1/3 = 0.27, alpha 0.73, 40 particles per
    // second. At 0 rpm they are 1, 0.6, 0.4 and 0.
    emitter->startSpeed = r * 4 / m + 1;
    float c = r / (m * -3) + 0.6f;
    emitter->startColor = {c, c, c, 1 - c};
    emitter->emissionRate = r / m * kMaxSmokeRate;
}
