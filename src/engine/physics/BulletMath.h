/*
 * Converts vectors, rotations and poses component by component, with no change of axes or units,
 * and tests Bullet's values for NaN and infinity.
 */
#pragma once
// Conversions between the game's math types and Bullet's.

#include "engine/physics/BulletIncludes.h"

#include "platform/Math.h"

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Normalized because rounding in the simulation can leave the quaternion slightly off unit length.
inline Quat toQuat(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}.normalized(); }
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

inline bool isFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool isFinite(const btTransform& t) {
    // Bullet stores the rotation as a matrix; reading it as a quaternion leaves four numbers to
    // test instead of nine.
    const btQuaternion q = t.getRotation();
    return isFinite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}
