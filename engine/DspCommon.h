#pragma once

#include <cmath>

// Soft clipper: x limited to -3..3, then x (27 + x^2) / (27 + 9 x^2), which
// reaches +-1 at +-3.
inline float saturate (float x) noexcept
{
    x = x < -3.0f ? -3.0f : (x > 3.0f ? 3.0f : x);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// A sample rate as given, or the fallback when it is zero, negative, infinite
// or NaN: every rate that cannot size a buffer is treated alike.
inline double usableRate (double rate, double fallback) noexcept
{
    return std::isfinite (rate) && rate > 0.0 ? rate : fallback;
}

// Fractional part that stays in [0, 1) for negative values too.
inline double frac (double x) noexcept { return x - std::floor (x); }
inline float frac (float x) noexcept { return x - std::floor (x); }

// A true modulo for ring indices: the result lies in [0, size) for any i.
inline int wrapIndex (int i, int size) noexcept
{
    const int r = i % size;
    return r < 0 ? r + size : r;
}
