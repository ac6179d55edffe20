#pragma once

#include <bit>
#include <cstdint>

// Tolerant comparison of doubles; the tolerance is strict (|a - b| < tolerance is equal), so a
// zero or negative tolerance makes no two values equal, and NaN compares false everywhere.
namespace Compare::Float {

bool isEqualTo(double a, double b, double tolerance);
bool isLessThan(double a, double b, double tolerance);
bool isGreaterThan(double a, double b, double tolerance);
bool isEqualToOrLessThan(double a, double b, double tolerance);
bool isEqualToOrGreaterThan(double a, double b, double tolerance);

// The same double bit for bit (NaN is itself, 0 and -0 differ): for what a kept value was worked
// out from, where only the very same input is sure to give the same result. Asked many thousands
// of times per edit: inline.
[[gnu::always_inline]] inline bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace Compare::Float
