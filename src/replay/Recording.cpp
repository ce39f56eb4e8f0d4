/*
 * Turns a Recording into bytes and back. Writer and Reader fix the layout, with integers least
 * significant byte first and floats by bit pattern. encodeRecording ends the data with a checksum
 * over everything before it; decodeRecording checks magic, checksum and format before it reads the
 * rest in the order it was written. A change in a write function needs the same change in its read
 * function and in the entry sizes decodeRecording counts with.
 */
#include "replay/Recording.h"

#include <cstring>

namespace {

constexpr char kMagic[8] = {'O', 'F', 'F', 'R', 'O', 'A', 'D', 'R'};
constexpr uint32_t kMaxEntries = 1u << 24;  ///< far beyond any run; a bigger count is damage
constexpr size_t kMaxSceneName = 128;

class Writer {
public:
    void bytes(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
    void u8(uint8_t v) { bytes(&v, 1); }
    void u16(uint16_t v) { uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; bytes(b, 2); }
    // 0x01020304 is written as 04 03 02 01, whatever the machine's own byte order.
    void u32(uint32_t v) {
        uint8_t b[4];
        for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
        bytes(b, 4);
    }
    void u64(uint64_t v) { u32(uint32_t(v)); u32(uint32_t(v >> 32)); }
    void f32(float v) { uint32_t u; std::memcpy(&u, &v, 4); u32(u); }
    void vec(Vec3 v) { f32(v.x); f32(v.y); f32(v.z); }
    void quat(Quat q) { f32(q.x); f32(q.y); f32(q.z); f32(q.w); }
    std::string out;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    // A failed read is sticky: ok_ stays false, later reads fail too and the value readers return
    // 0, so callers can read several fields and check ok() once. at_ never passes the end, so the
    // subtraction cannot wrap.
    bool take(void* p, size_t n) {
        if (!ok_ || in_.size() - at_ < n) return ok_ = false;
        std::memcpy(p, in_.data() + at_, n);
        at_ += n;
        return true;
    }
    uint8_t u8() { uint8_t v = 0; take(&v, 1); return v; }
    uint16_t u16() { uint8_t b[2] = {}; take(b, 2); return uint16_t(b[0] | b[1] << 8); }
    uint32_t u32() {
        uint8_t b[4] = {};
        take(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    uint64_t u64() { uint64_t lo = u32(); return lo | uint64_t(u32()) << 32; }
    float f32() { uint32_t u = u32(); float v; std::memcpy(&v, &u, 4); return v; }
    Vec3 vec() { Vec3 v; v.x = f32(); v.y = f32(); v.z = f32(); return v; }
    Quat quat() { Quat q; q.x = f32(); q.y = f32(); q.z = f32(); q.w = f32(); return q; }
    size_t left() const { return in_.size() - at_; }

private:
    std::string_view in_;
    size_t at_ = 0;
    bool ok_ = true;
};

void writeInput(Writer& w, const DriveInput& d) {
    w.f32(d.horizontal); w.f32(d.vertical); w.f32(d.tilt);
    w.f32(d.race); w.f32(d.steer); w.f32(d.screenBrakeTorque);
    w.u16(d.bits);
}

DriveInput readInput(Reader& r) {
    DriveInput d;
    d.horizontal = r.f32(); d.vertical = r.f32(); d.tilt = r.f32();
    d.race = r.f32(); d.steer = r.f32(); d.screenBrakeTorque = r.f32();
    d.bits = r.u16();
    return d;
}

// A sample takes 51 bytes plus 28 for each wheel, so 163 with four wheels.
void writeSample(Writer& w, const StateSample& s) {
    w.vec(s.position); w.quat(s.rotation);
    w.f32(s.speed); w.f32(s.rpm); w.f32(s.throttle); w.f32(s.steer); w.f32(s.wheelSlip);
    w.u8(static_cast<uint8_t>(s.gear)); w.u8(s.brake); w.u8(s.wheelCount);
    for (int i = 0; i < s.wheelCount; ++i) { w.vec(s.wheelPosition[i]); w.quat(s.wheelRotation[i]); }
}

bool readSample(Reader& r, StateSample& s) {
    s.position = r.vec(); s.rotation = r.quat();
    s.speed = r.f32(); s.rpm = r.f32(); s.throttle = r.f32(); s.steer = r.f32(); s.wheelSlip = r.f32();
    // Gear goes through a byte: -1 is stored as 255 and the int8_t cast brings it back.
    s.gear = static_cast<int8_t>(r.u8()); s.brake = r.u8(); s.wheelCount = r.u8();
    // Checked before the loop, since the count comes from the file and indexes the wheel arrays.
    if (s.wheelCount > kMaxRecordedWheels) return false;
    for (int i = 0; i < s.wheelCount; ++i) { s.wheelPosition[i] = r.vec(); s.wheelRotation[i] = r.quat(); }
    return r.ok();
}

}  // namespace

// The hash argument carries on from earlier data: hashing "ab" equals hashing "b" with the hash of
// "a". levelContentHash chains its files this way.
uint64_t fnv1a(const void* data, size_t size, uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Hashes the encoded samples rather than their memory, so padding and wheel slots beyond
// wheelCount have no effect.
uint64_t Recording::stateHash() const {
    Writer w;
    w.out.reserve(samples.size() * 64);
    for (const StateSample& s : samples) writeSample(w, s);
    return fnv1a(w.out.data(), w.out.size());
}

std::string encodeRecording(const Recording& r) {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.u32(kRecordingFormat);
    w.u32(r.physicsVersion);
    w.u16(static_cast<uint16_t>(r.scene.size()));
    w.bytes(r.scene.data(), r.scene.size());
    w.u32(static_cast<uint32_t>(r.level));
    w.u32(static_cast<uint32_t>(r.vehicle));
    w.u64(r.levelHash);
    w.u64(r.seed);
    // One bit per flag: a touch run that is assisted but not finished gives 1 + 4 = 5.
    w.u8(static_cast<uint8_t>((r.touch ? 1 : 0) | (r.finished ? 2 : 0) | (r.assisted ? 4 : 0)));
    w.u32(r.startStep);
    w.u32(r.finishSteps);
    w.u32(r.penaltyMillis);
    w.u32(static_cast<uint32_t>(r.splitSteps.size()));
    for (uint32_t s : r.splitSteps) w.u32(s);
    w.u32(static_cast<uint32_t>(r.inputs.size()));
    for (const auto& [step, input] : r.inputs) {
        w.u32(step);
        writeInput(w, input);
    }
    w.u32(static_cast<uint32_t>(r.samples.size()));
    for (const StateSample& s : r.samples) writeSample(w, s);
    // The argument is computed before u64 appends, so the checksum covers the bytes before itself,
    // magic included.
    w.u64(fnv1a(w.out.data(), w.out.size()));
    return std::move(w.out);
}

bool decodeRecording(std::string_view bytes, Recording& out, std::string& error) {
    // At least 16 bytes are needed, which also keeps the size minus 8 below from wrapping.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a recorded run";
        return false;
    }
    Reader tail(bytes.substr(bytes.size() - 8));
    if (tail.u64() != fnv1a(bytes.data(), bytes.size() - 8)) {
        error = "damaged (its checksum does not match)";
        return false;
    }
    Reader r(bytes.substr(sizeof kMagic, bytes.size() - sizeof kMagic - 8));
    Recording rec;
    if (uint32_t format = r.u32(); format != kRecordingFormat) {
        error = "recorded in format " + std::to_string(format) + ", this build reads format " +
                std::to_string(kRecordingFormat);
        return false;
    }
    rec.physicsVersion = r.u32();
    size_t nameLength = r.u16();
    if (nameLength == 0 || nameLength > kMaxSceneName || nameLength > r.left()) {
        error = "damaged (no level name)";
        return false;
    }
    rec.scene.resize(nameLength);
    r.take(rec.scene.data(), nameLength);
    rec.level = static_cast<int>(r.u32());
    rec.vehicle = static_cast<int>(r.u32());
    rec.levelHash = r.u64();
    rec.seed = r.u64();
    uint8_t flags = r.u8();
    rec.touch = flags & 1;
    rec.finished = flags & 2;
    rec.assisted = flags & 4;
    rec.startStep = r.u32();
    rec.finishSteps = r.u32();
    rec.penaltyMillis = r.u32();
    // Reads a list's length and gives kMaxEntries + 1 when it cannot be right. entryBytes is the
    // smallest size of an entry: 10 inputs need 300 bytes, so with 299 left the list is refused
    // before memory is reserved for it.
    auto count = [&](size_t entryBytes) -> uint32_t {
        uint32_t n = r.u32();
        if (!r.ok() || n > kMaxEntries || n * entryBytes > r.left()) return kMaxEntries + 1;
        return n;
    };
    uint32_t splits = count(4);
    if (splits > kMaxEntries) { error = "damaged (split list)"; return false; }
    for (uint32_t i = 0; i < splits; ++i) rec.splitSteps.push_back(r.u32());
    // 4 bytes of step, 24 for six floats and 2 of bits.
    uint32_t inputs = count(30);
    if (inputs > kMaxEntries) { error = "damaged (input list)"; return false; }
    rec.inputs.reserve(inputs);
    uint32_t lastStep = 0;
    for (uint32_t i = 0; i < inputs; ++i) {
        uint32_t step = r.u32();
        // The first input must be at step 0 and later ones strictly higher: 0, 5, 9 passes, 0, 5,
        // 5 does not.
        if (i == 0 ? step != 0 : step <= lastStep) { error = "damaged (input steps out of order)"; return false; }
        lastStep = step;
        rec.inputs.emplace_back(step, readInput(r));
    }
    // 51 is a sample without wheels; wheel data that runs past the end is caught by readSample.
    uint32_t samples = count(51);
    if (samples > kMaxEntries) { error = "damaged (state track)"; return false; }
    rec.samples.resize(samples);
    for (StateSample& s : rec.samples)
        if (!readSample(r, s)) { error = "damaged (state track)"; return false; }
    // Catches reads that ran short as well as bytes left over after the last sample.
    if (!r.ok() || r.left() != 0) {
        error = "damaged (wrong length)";
        return false;
    }
    // Assigned only here, so a failed decode leaves out as it was.
    out = std::move(rec);
    return true;
}
