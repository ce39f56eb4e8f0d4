/*
 * Turns the state of the wheels into ground spray, skid marks and a shake on landing. Each frame
 * runs beginFrame(), then wheel() once per wheel, then endFrame(), which drops wheels that were
 * not reported, ages the marks and judges the landing from the counts gathered in between. The
 * frame's time step is stored at the start and shared by all of these. marks() then turns the
 * surviving marks into triangles.
 */
#include "desktop/WheelEffects.h"

#include <cmath>

#include <string_view>

#include "desktop/ParticleField.h"
#include "platform/SceneNode.h"
#include "platform/Surfaces.h"
#include "platform/WheelSim.h"

namespace {
constexpr float kShakeTime = 0.45f;  ///< s a landing shakes for
constexpr float kShakeMetres = 0.12f;
constexpr float kGravity = -9.81f;   ///< m/s²
constexpr Color kWater{0.82f, 0.9f, 0.97f, 0.9f};
// Sprites fade out from the middle; an opacity above 1 is cut off by the blend, so most of the
// sprite stays opaque with a short soft rim: a clod rather than a puff.
constexpr float kSolid = 3.0f;

struct LookSpray {
    std::string_view look;
    SprayLook spray;
};
// Dust by the colour of its ground, thinner where little is loose, hanging where it was raised.
// Clods, water and snow come off the tread: flung up, carried on with the wheel, falling back.
constexpr LookSpray kSprays[] = {
    {"dirt", {.color = {0.6f, 0.5f, 0.37f, 0.55f}}},
    {"gravel", {.color = {0.66f, 0.63f, 0.57f, 0.5f}, .amount = 0.8f}},
    {"sand", {.color = {0.86f, 0.77f, 0.57f, 0.55f}, .amount = 1.3f}},
    {"grass", {.color = {0.52f, 0.5f, 0.36f, 0.4f}, .amount = 0.35f}},
    {"rock", {.color = {0.6f, 0.6f, 0.58f, 0.4f}, .amount = 0.3f}},
    {"road", {.color = {0.62f, 0.62f, 0.6f, 0.35f}, .amount = 0.2f}},
    {"mud", {.kind = GroundSpray::Mud, .color = {0.16f, 0.1f, 0.05f, kSolid}, .amount = 3.0f, .size = 0.26f, .lifetime = 1.4f,
             .lift = kGravity, .growth = 1.0f, .rise = 1.5f, .fling = 0.4f, .carry = 0.55f, .back = 0}},
    {"water", {.kind = GroundSpray::Water, .color = kWater, .amount = 1.6f, .size = 0.28f, .lifetime = 1.0f, .lift = kGravity,
               .growth = 1.7f, .rise = 1.5f, .fling = 0.3f, .carry = 0.5f, .back = 0}},
    {"snow", {.kind = GroundSpray::Snow, .color = {0.95f, 0.97f, 1.0f, 0.8f}, .amount = 1.2f, .size = 0.4f, .lifetime = 1.2f,
              .lift = -2.0f, .growth = 1.8f, .rise = 1.2f, .fling = 0.25f, .carry = 0.3f, .back = 0}},
    {"ice", {.kind = GroundSpray::Snow, .color = {0.92f, 0.95f, 1.0f, 0.6f}, .amount = 0.2f, .size = 0.3f, .lifetime = 0.8f,
             .lift = -2.0f, .growth = 1.6f, .rise = 1.0f}},
};
}  // namespace

// Returns a reference into the static table. A null surface or an unlisted look gets the first
// row, so the order of the table matters there.
const SprayLook& sprayLook(const SurfaceKind* surface) {
    if (surface)
        for (const LookSpray& s : kSprays)
            if (s.look == surface->look) return s.spray;
    return kSprays[0].spray;
}

// The ring of marks has its full size from the start; wheel() overwrites entries and never adds
// any.
WheelEffects::WheelEffects() : marks_(kMaxMarks) {}

void WheelEffects::clear() {
    trackCount_ = 0;
    // A huge age hides a mark, as marks() skips those past kMarkLife, and the ring keeps its size.
    for (Mark& m : marks_) m.age = 1e9f;
    airTime_ = shakeLeft_ = 0;
    shakeOffset_ = {};
}

void WheelEffects::beginFrame(float dt) {
    // A negative step counts as zero, on which wheel() throws nothing and lays no marks.
    dt_ = std::max(dt, 0.0f);
    for (size_t i = 0; i < trackCount_; ++i) tracks_[i].seen = false;
    playerGrounded_ = playerWheels_ = 0;
}

// Wheels are told apart by address. Once the table is full a new wheel gets null, and wheel() then
// ignores it, for the landing as well. The pointer holds only until endFrame(), which moves
// entries about.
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
        // Counted before the ground test, so that endFrame() can tell a vehicle in the air from
        // one that was not reported.
        ++playerWheels_;
        playerGrounded_ += w.isGrounded();
    }
    if (!w.isGrounded() || dt_ <= 0) {
        // Ends the strip, so the next slide starts afresh instead of drawing a mark across the
        // gap.
        t->marking = false;
        return;
    }
    Vec3 contact = w.contactPoint(), up = w.contactNormal();
    Vec3 centre;
    Quat turn;
    w.getWorldPose(centre, turn);
    Vec3 forward = turn * Vec3::forward();
    // Takes out the part of the heading that points into or out of the ground, leaving a direction
    // along the slope.
    forward = (forward - up * dot(forward, up)).normalized();
    // Turns per minute to metres per second at the tread: 300 rpm on a radius of 0.4 m is about
    // 12.6 m/s.
    float rolling = std::fabs(w.rpm()) * 2 * kPi / 60 * w.radius;
    float slip = std::max(std::fabs(w.forwardSlip()), std::fabs(w.sidewaysSlip()));

    // What the ground throws up: more the faster the wheel rolls and the more it slips. In a
    // ford the water splashes instead.
    if (w.waterDepth() > 0) {
        splash(w, contact, forward, rolling, dust);
    } else {
        // Particles per second before the look's `amount`: nothing from rolling up to kDustSpeed,
        // and slip adds only past kMarkSlip, where a slip of 0.5 would add 20.
        float rate = std::max(rolling - kDustSpeed, 0.0f) * 1.5f + (slip > kMarkSlip ? slip * 40 : 0);
        spray(sprayLook(w.contactSurface()), rate, contact, up, forward, rolling, dust);
    }

    // Skid marks: a strip laid piece by piece while the wheel slides.
    if (slip < kMarkSlip) {
        t->marking = false;
        return;
    }
    // Raised 3 cm so that the strip does not lie in the very plane of the ground.
    Vec3 ground = contact + up * 0.03f;
    // The first sliding frame only notes where the strip begins; a piece needs two ends.
    if (!t->marking) {
        t->marking = true;
        t->last = ground;
        return;
    }
    // `last` stays put until the wheel is a full step away, so short moves add up over several
    // frames.
    if (distance(ground, t->last) < kMarkStep) return;
    Mark& m = marks_[nextMark_];
    // Once the ring is full, the oldest mark is overwritten.
    nextMark_ = (nextMark_ + 1) % kMaxMarks;
    Vec3 along = (ground - t->last).normalized();
    // `side` is half the width, as marks() goes that far both ways: a radius of 0.5 m gives a
    // strip 0.32 m wide.
    m = {t->last, ground, cross(up, along).normalized() * (w.radius * 0.32f), 0.0f};
    t->last = ground;
}

void WheelEffects::spray(const SprayLook& look, float rate, Vec3 contact, Vec3 up, Vec3 forward, float rolling, ParticleField& field) {
    // An expected number, with a fraction, at most 6 per wheel and frame. A rate of 20 on mud
    // (amount 3) over 0.02 s gives 1.2: one clod for certain and a second one time in five, so the
    // average holds at any frame rate below the cap.
    float count = std::min(rate * look.amount * dt_, 6.0f);
    Vec3 side = cross(up, forward);
    for (int i = 0; static_cast<float>(i) < count; ++i) {
        if (random_.unit() > count - static_cast<float>(i)) break;
        Throw t;
        t.position = contact + up * 0.1f;
        // A share of the wheel's speed: `carry` takes the particle along with the wheel, `back`
        // throws it behind.
        float along = look.carry * (1 + 0.4f * random_.unit()) - look.back * random_.unit();
        float rise = look.rise * (0.5f + 0.5f * random_.unit()) + look.fling * rolling * random_.unit();
        t.velocity = forward * (along * rolling) + up * rise + side * random_.range(-0.8f, 0.8f);
        t.color = look.color;
        t.size = look.size * (0.9f + 0.6f * random_.unit());
        t.lifetime = look.lifetime * (0.8f + 0.7f * random_.unit());
        t.lift = look.lift;
        t.growth = look.growth;
        // Only what falls gets a floor, just under the contact point; for the rest it is put far
        // out of reach.
        t.floor = look.lift < 0 ? contact.y - 0.05f : -1e9f;
        field.throwOne(t);
    }
}

// The count grows with speed and with depth up to 0.3 m, where the depth factor reaches its limit
// of 1.5. At 10 m/s in 0.1 m of water, 0.02 s gives one drop.
void WheelEffects::splash(const WheelSim& w, Vec3 contact, Vec3 forward, float speed, ParticleField& field) {
    if (speed < kSplashSpeed) return;
    // Sheets of water thrown out to both sides and ahead, more the faster and the deeper.
    float count = std::min(speed * 10 * std::min(w.waterDepth() / 0.2f, 1.5f) * dt_, 8.0f);
    Vec3 surface = contact + Vec3::up() * w.waterDepth();
    Vec3 side = cross(Vec3::up(), forward);
    for (int i = 0; static_cast<float>(i) < count; ++i) {
        // The fraction left over is settled by chance, as in spray().
        if (random_.unit() > count - static_cast<float>(i)) break;
        Throw t;
        t.position = surface;
        // Each drop picks the left or right side at random; at 8 m/s it leaves sideways at 1 to 3
        // m/s.
        float out = random_.unit() < 0.5f ? -1.0f : 1.0f;
        t.velocity = side * (out * (1 + 0.25f * speed * random_.unit())) + Vec3::up() * (1.5f + 0.3f * speed * random_.unit()) +
                     forward * (0.4f * speed * random_.unit());
        t.color = kWater;
        t.size = 0.3f + 0.25f * random_.unit();
        t.lifetime = 0.8f + 0.4f * random_.unit();
        t.lift = kGravity;
        t.growth = 1.8f;
        t.floor = surface.y - 0.05f;
        field.throwOne(t);
    }
}

void WheelEffects::endFrame() {
    for (size_t i = 0; i < trackCount_;) {
        // The last entry fills the gap, and `i` stays where it is so that the moved entry is
        // checked too.
        if (!tracks_[i].seen) tracks_[i] = tracks_[--trackCount_];
        else ++i;
    }
    for (Mark& m : marks_) m.age += dt_;
    // A landing: the driven vehicle's wheels back on the ground after a spell in the air.
    if (playerWheels_ > 0 && playerGrounded_ == 0) {
        // Time in the air builds up only while all of the player's wheels are off the ground; a
        // single one touching ends it.
        airTime_ += dt_;
    } else if (playerWheels_ > 0) {
        if (airTime_ > kLandingAirTime) {
            shakeLeft_ = kShakeTime;
            // The size grows with the time in the air up to one second: 0.5 s gives 0.06 m.
            shakeSize_ = kShakeMetres * std::min(airTime_ / 1.0f, 1.0f);
        }
        // Cleared on every grounded frame, so short hops do not add up to a landing.
        airTime_ = 0;
    }
    // Starts from zero each time, so no offset lingers when the shake has ended or the time step
    // is zero.
    shakeOffset_ = {};
    if (shakeLeft_ > 0 && dt_ > 0) {
        shakeLeft_ = std::max(shakeLeft_ - dt_, 0.0f);
        // Fades evenly: with half of kShakeTime left, the offset reaches half as far.
        float size = shakeSize_ * shakeLeft_ / kShakeTime;
        shakeOffset_ = {random_.range(-size, size), random_.range(-size, size), random_.range(-size, size) * 0.5f};
    }
}

void WheelEffects::marks(std::vector<MarkVertex>& out) const {
    out.clear();
    for (const Mark& m : marks_) {
        if (m.age >= kMarkLife) continue;
        // Opacity runs from 0.55 when new down to 0 at kMarkLife, so a mark is already invisible
        // when it is dropped.
        float alpha = 0.55f * (1 - m.age / kMarkLife);
        MarkVertex a0{m.a - m.side, alpha}, a1{m.a + m.side, alpha}, b0{m.b - m.side, alpha}, b1{m.b + m.side, alpha};
        // Two triangles per piece, sharing the diagonal from a0 to b1.
        out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
    }
}
