#pragma once

// Tolerant comparison of doubles; the tolerance is strict (|a - b| < tolerance is equal), so a
// zero or negative tolerance makes no two values equal, and NaN compares false everywhere.
namespace Compare::Float {

bool isEqualTo(double a, double b, double tolerance);
bool isLessThan(double a, double b, double tolerance);
bool isGreaterThan(double a, double b, double tolerance);
bool isEqualToOrLessThan(double a, double b, double tolerance);
bool isEqualToOrGreaterThan(double a, double b, double tolerance);

} // namespace Compare::Float
