#include "desktop/WheelEffects.h"

#include <cmath>

#include "desktop/ParticleField.h"
#include "platform/SceneNode.h"
#include "platform/WheelSim.h"

namespace {
constexpr Color kDust{0.64f, 0.57f, 0.46f, 0.55f};
constexpr float kShakeTime = 0.45f;  ///< s a landing shakes for
constexpr float kShakeMetres = 0.12f;
}  // namespace

WheelEffects::WheelEffects() : marks_(kMaxMarks) {}

void WheelEffects::clear() {
    trackCount_ = 0;
    for (Mark& m : marks_) m.age = 1e9f;
    airTime_ = shakeLeft_ = 0;
    shakeOffset_ = {};
}

void WheelEffects::beginFrame(float dt) {
    dt_ = std::max(dt, 0.0f);
    for (size_t i = 0; i < trackCount_; ++i) tracks_[i].seen = false;
    playerGrounded_ = playerWheels_ = 0;
}

WheelEffects::Track* WheelEffects::trackOf(const WheelSim& wheel) {
    for (size_t i = 0; i < trackCount_; ++i)
        if (tracks_[i].wheel == &wheel) return &tracks_[i];
    if (trackCount_ == kMaxWheels) return nullptr;
    tracks_[trackCount_] = {&wheel, {}, false, false};
    return &tracks_[trackCount_++];
}

void WheelEffects::wheel(const WheelSim& w, bool player, ParticleField& dust) {
    Track* t = trackOf(w);
    if (!t) return;
    t->seen = true;
    if (player) {
        ++playerWheels_;
        playerGrounded_ += w.isGrounded();
    }
    if (!w.isGrounded() || dt_ <= 0) {
        t->marking = false;
        return;
    }
    Vec3 contact = w.contactPoint(), up = w.contactNormal();
    Vec3 centre;
    Quat turn;
    w.getWorldPose(centre, turn);
    Vec3 forward = turn * Vec3::forward();
    forward = (forward - up * dot(forward, up)).normalized();
    float rolling = std::fabs(w.rpm()) * 2 * kPi / 60 * w.radius;
    float slip = std::max(std::fabs(w.forwardSlip()), std::fabs(w.sidewaysSlip()));

    // Dust: more the faster the wheel rolls and the more it slips, thrown back and up.
    float rate = std::max(rolling - kDustSpeed, 0.0f) * 1.5f + (slip > kMarkSlip ? slip * 40 : 0);
    float count = std::min(rate * dt_, 4.0f);
    for (int i = 0; static_cast<float>(i) < count; ++i) {
        if (random_.unit() > count - static_cast<float>(i)) break;
        Vec3 velocity = forward * (-0.3f * rolling * random_.unit()) + up * (0.6f + 1.2f * random_.unit()) +
                        cross(up, forward) * random_.range(-0.8f, 0.8f);
        dust.throwOne(contact + up * 0.1f, velocity, kDust, 0.45f + 0.3f * random_.unit(), 1.2f + random_.unit());
    }

    // Skid marks: a strip laid piece by piece while the wheel slides.
    if (slip < kMarkSlip) {
        t->marking = false;
        return;
    }
    Vec3 ground = contact + up * 0.03f;
    if (!t->marking) {
        t->marking = true;
        t->last = ground;
        return;
    }
    if (distance(ground, t->last) < kMarkStep) return;
    Mark& m = marks_[nextMark_];
    nextMark_ = (nextMark_ + 1) % kMaxMarks;
    Vec3 along = (ground - t->last).normalized();
    m = {t->last, ground, cross(up, along).normalized() * (w.radius * 0.32f), 0.0f};
    t->last = ground;
}

void WheelEffects::endFrame() {
    for (size_t i = 0; i < trackCount_;) {
        if (!tracks_[i].seen) tracks_[i] = tracks_[--trackCount_];
        else ++i;
    }
    for (Mark& m : marks_) m.age += dt_;
    // A landing: the driven vehicle's wheels back on the ground after a spell in the air.
    if (playerWheels_ > 0 && playerGrounded_ == 0) {
        airTime_ += dt_;
    } else if (playerWheels_ > 0) {
        if (airTime_ > kLandingAirTime) {
            shakeLeft_ = kShakeTime;
            shakeSize_ = kShakeMetres * std::min(airTime_ / 1.0f, 1.0f);
        }
        airTime_ = 0;
    }
    shakeOffset_ = {};
    if (shakeLeft_ > 0 && dt_ > 0) {
        shakeLeft_ = std::max(shakeLeft_ - dt_, 0.0f);
        float size = shakeSize_ * shakeLeft_ / kShakeTime;
        shakeOffset_ = {random_.range(-size, size), random_.range(-size, size), random_.range(-size, size) * 0.5f};
    }
}

void WheelEffects::marks(std::vector<MarkVertex>& out) const {
    out.clear();
    for (const Mark& m : marks_) {
        if (m.age >= kMarkLife) continue;
        float alpha = 0.55f * (1 - m.age / kMarkLife);
        MarkVertex a0{m.a - m.side, alpha}, a1{m.a + m.side, alpha}, b0{m.b - m.side, alpha}, b1{m.b + m.side, alpha};
        out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
    }
}
