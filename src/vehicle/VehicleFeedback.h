#pragma once
// What the player hears and sees of the drive train, run inside the physics step after the
// gearbox and the engine: engine sound and turbine whistle, rear lights, exhaust smoke.

#include "platform/Feedback.h"
#include "platform/Handle.h"
#include "platform/TypeInfo.h"

class CarController;

struct Sound {
    Handle<SoundEmitter> audio;  ///< engine sound, found on the vehicle's node every step
    float oldPitch = 0;          ///< pitch at the start of the step (not scene data)
    float targetPitch = 0;       ///< not scene data
    float targetVolume = 0;      ///< 0 … 1, not scene data
    static void reflect(RecordBuilder<Sound>& b);
    void Main(CarController& controller);
};

struct Lighting {
    Handle<LightSource> rearLeft;
    Handle<LightSource> rearRight;
    static void reflect(RecordBuilder<Lighting>& b);
    void Main(CarController& controller);
};

struct Smoke {
    Handle<ParticleSource> exhaust;
    static void reflect(RecordBuilder<Smoke>& b);
    void Main(CarController& controller);
};
