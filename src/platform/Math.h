#pragma once
// Vectors and rotations shared by the game and the runtime.
// Axes: x right, y up, +z forward. Euler angles are degrees, applied z, then x, then y,
// so yaw (y) turns +z toward +x (a right turn) and positive pitch (x) tips the nose down.

// <cmath> and <algorithm> would cost every file that includes this about 50k lines; the
// builtins below are what <cmath> calls for floats, so results are the same bit for bit.
namespace math_detail {
inline float sqrt(float v) { return __builtin_sqrtf(v); }
inline float sin(float v) { return __builtin_sinf(v); }
inline float cos(float v) { return __builtin_cosf(v); }
inline bool isfinite(float v) { return __builtin_isfinite(v); }
}  // namespace math_detail

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return math_detail::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return math_detail::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-9f ? *this / l : Vec3{};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline bool isFinite(Vec3 v) { return math_detail::isfinite(v.x) && math_detail::isfinite(v.y) && math_detail::isfinite(v.z); }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat axisAngle(Vec3 axis, float degrees) {
        Vec3 n = axis.normalized();
        float h = degrees * kDegToRad * 0.5f, s = math_detail::sin(h);
        return {n.x * s, n.y * s, n.z * s, math_detail::cos(h)};
    }
    /// Euler angles in degrees, applied z, then x, then y.
    static Quat euler(Vec3 degrees) {
        return axisAngle(Vec3::up(), degrees.y) * axisAngle(Vec3::right(), degrees.x) *
               axisAngle(Vec3::forward(), degrees.z);
    }
    /// Degrees in 0 … 360 for each axis, the inverse of `euler`.
    Vec3 eulerAngles() const;
    /// Rotation that looks along `forward` with `up` as close to up as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat slerp(Quat a, Quat b, float t);

    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float l = math_detail::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : identity();
    }
    constexpr bool operator==(const Quat&) const = default;
};
inline bool isFinite(Quat q) {
    return math_detail::isfinite(q.x) && math_detail::isfinite(q.y) && math_detail::isfinite(q.z) && math_detail::isfinite(q.w);
}

/// Smallest signed difference between two angles in degrees (−180 … 180).
float deltaAngle(float currentDeg, float targetDeg);
float lerpAngle(float aDeg, float bDeg, float t);
constexpr float clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
/// a + (b − a) t with t held to 0 … 1 (std::lerp does not clamp, hence another name).
constexpr float lerpClamped(float a, float b, float t) { return a + (b - a) * clamp01(t); }
