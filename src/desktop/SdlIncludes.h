#pragma once
// SDL's headers, for every desktop source. SDL includes <math.h>, and libstdc++'s wrapper of it
// puts C++20's std::lerp into the global namespace, where it clashes with platform/Math.h's
// lerp. SDL needs only the C functions, which <cmath> declares, so that wrapper is skipped.

#include <cmath>
#ifndef _GLIBCXX_MATH_H
#define _GLIBCXX_MATH_H 1
#endif

#include <SDL.h>
