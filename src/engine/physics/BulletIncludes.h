#pragma once
// Bullet's headers, for every physics source. libstdc++'s <math.h>, which Bullet includes, puts
// C++20's std::lerp into the global namespace, where it clashes with platform/Math.h's lerp.
// Bullet needs only the C functions, which <cmath> declares, so that wrapper is skipped here.

#include <cmath>
#ifndef _GLIBCXX_MATH_H
#define _GLIBCXX_MATH_H 1
#endif

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>
