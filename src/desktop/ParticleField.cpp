/*
 * Simulates a fixed pool of particles, with free slots kept on a stack so that spawning and dying
 * only move an index. A frame runs beginFrame, then emit for each visible source, then endFrame;
 * beginFrame must come first because emit and endFrame use its time step. Wheel particles enter
 * through throwOne and share the pool. sprites then reads the live slots for drawing without
 * changing them.
 */
#include "desktop/ParticleField.h"

#include <cmath>

#include "platform/Feedback.h"

ParticleField::ParticleField()
    : particles_(kCapacity), alive_(kCapacity, 0), freeList_(kCapacity) {
    clear();
}

void ParticleField::clear() {
    for (size_t i = 0; i < kCapacity; ++i) {
        alive_[i] = 0;
        // Filled backwards so that the first slot taken from the top of the stack is 0.
        freeList_[i] = static_cast<uint32_t>(kCapacity - 1 - i);
    }
    freeCount_ = kCapacity;
    sourceCount_ = 0;
}

void ParticleField::beginFrame(float dt) {
    dt_ = std::max(dt, 0.0f);
    for (size_t i = 0; i < sourceCount_; ++i) sources_[i].seen = false;
}

void ParticleField::emit(const ParticleSource& source, Vec3 position, Vec3 forward) {
    SourceState* state = nullptr;
    // Sources are told apart by address.
    for (size_t i = 0; i < sourceCount_ && !state; ++i)
        if (sources_[i].source == &source) state = &sources_[i];
    if (!state) {
        // With all 64 places taken, a new source emits nothing this frame and can try again in the
        // next.
        if (sourceCount_ == kMaxSources) return;
        state = &sources_[sourceCount_++];
        *state = {&source, 0.0f, false};
    }
    state->seen = true;
    // The fraction left over is kept between frames: 30 particles a second at 1/60 s adds 0.5, so
    // one appears every second frame.
    state->carry += std::max(source.emissionRate, 0.0f) * dt_;
    while (state->carry >= 1.0f) {
        // Paid off even when the pool is full and spawn does nothing, so no backlog bursts out
        // once slots free up.
        state->carry -= 1.0f;
        spawn(source, position, forward);
    }
}

void ParticleField::spawn(const ParticleSource& s, Vec3 position, Vec3 forward) {
    if (freeCount_ == 0) return;
    uint32_t slot = freeList_[--freeCount_];
    // A direction inside the cone around `forward`.
    Vec3 side = std::fabs(forward.y) < 0.9f ? cross(forward, Vec3::up()).normalized() : Vec3::right();
    Vec3 lift = cross(side, forward);
    float spread = std::tan(kSpreadDegrees * kDegToRad);
    Vec3 dir = (forward + side * (random_.range(-1.0f, 1.0f) * spread) + lift * (random_.range(-1.0f, 1.0f) * spread)).normalized();
    Particle& p = particles_[slot];
    // Spread the frame's particles along their first movement so a fast emitter draws a trail.
    float head = random_.unit() * dt_;
    p.velocity = dir * s.startSpeed;
    p.position = position + p.velocity * head;
    p.color = s.startColor;
    p.age = head;
    // The lower limit keeps the lifetime above zero, as sprites divides by it.
    p.lifetime = std::max(s.lifetime, 0.05f);
    p.startSize = std::max(s.startSize, 0.01f);
    p.lift = kBuoyancy;
    p.growth = kGrowth;
    p.floor = -1e9f;
    alive_[slot] = 1;
}

void ParticleField::throwOne(const Throw& t) {
    if (freeCount_ == 0) return;
    uint32_t slot = freeList_[--freeCount_];
    // The values must follow the field order of Particle; the 0.0f is its age.
    particles_[slot] = {t.position, t.velocity, t.color, 0.0f, std::max(t.lifetime, 0.05f), std::max(t.size, 0.01f),
                        t.lift, std::max(t.growth, 0.1f), t.floor};
    alive_[slot] = 1;
}

void ParticleField::endFrame() {
    // Forget sources that left the view; their particles live on.
    for (size_t i = 0; i < sourceCount_;) {
        // The last entry fills the gap and `i` stays put, because the moved entry hasn't been
        // tested yet.
        if (!sources_[i].seen) sources_[i] = sources_[--sourceCount_];
        else ++i;
    }
    // Comes after the clean-up, so a paused frame still forgets unseen sources but leaves the
    // particles untouched.
    if (dt_ <= 0) return;
    // An exponential makes the slowing independent of frame rate: two half steps multiply to the
    // same factor as one whole step.
    float damp = std::exp(-kDrag * dt_);
    for (size_t i = 0; i < kCapacity; ++i) {
        if (!alive_[i]) continue;
        Particle& p = particles_[i];
        p.age += dt_;
        if (p.age >= p.lifetime || p.position.y < p.floor) {
            alive_[i] = 0;
            freeList_[freeCount_++] = static_cast<uint32_t>(i);
            continue;
        }
        // Drag and lift balance out, so smoke with a lift of 0.8 settles near 0.8 / 1.2 = 0.67 m/s
        // upwards.
        p.velocity = p.velocity * damp + Vec3{0, p.lift * dt_, 0};
        p.position += p.velocity * dt_;
    }
}

void ParticleField::sprites(std::vector<ParticleSprite>& out) const {
    out.clear();
    for (size_t i = 0; i < kCapacity; ++i) {
        if (!alive_[i]) continue;
        const Particle& p = particles_[i];
        float t = p.age / p.lifetime;
        Color c = p.color;
        // Fades with the square of the remaining life: halfway through, a quarter of the alpha is
        // left, while a growth of 2 has made the sprite 1.5 times its starting size.
        c.a *= (1 - t) * (1 - t);
        out.push_back({p.position, p.startSize * (1 + (p.growth - 1) * t), c});
    }
}
