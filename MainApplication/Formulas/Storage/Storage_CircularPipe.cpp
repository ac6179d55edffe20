/*
 * Computes the water in a sloped circular pipe by finding where the flat surface meets the pipe
 * and choosing a closed formula for that position. The level is compared with the invert and crown
 * of both ends, after the dry, horizontal and full pipes have been dealt with. The basic shape is
 * the wedge of CASE1; CASE2 subtracts it as air from a full pipe, and CASE4 combines both. The
 * partial formulas do not check their input and rely on the order of tests in volume().
 */
#include "Formulas/Storage/Storage_CircularPipe.h"

#include "CallTraceGuard.h"
#include "Formulas/Geometry.h"

#include <cmath>

namespace {
const double k_StorageCircularPipePi = 3.141592653589793;
const double k_StorageCircularPipeHalfPi = 1.5707963267948966;
} // namespace

double Storage_CircularPipe::volume(double diameter, double length, double invertLower, double invertUpper,
                                    double level)
{
    CALL_TRACE_GUARD();
    if (diameter <= 0.0 || length <= 0.0 || invertLower > invertUpper || level <= invertLower)
        return 0.0;
    const double radius = diameter * 0.5;
    const double depth = level - invertLower;
    // A level pipe must be handled before the sloped cases, since they divide by the sine or
    // tangent of the angle, which is 0 here.
    if (invertUpper == invertLower) {
        if (level >= invertUpper + diameter)
            return volume_Full(radius, length);
        return volume_PartiallyFilled_HorizontalPipe(diameter, length, depth);
    }
    const double angle = Formulas::Geometry::asin_SAFE((invertUpper - invertLower) / length);
    const double c = std::cos(angle);
    // The end sections are perpendicular to the axis, so a crown lies only diameter * cos(angle)
    // above its invert in elevation.
    const double topLower = invertLower + diameter * c;
    const double topUpper = invertUpper + diameter * c;
    if (level >= topUpper)
        return volume_Full(radius, length);
    // With inverts 0 and 3, length 5 and diameter 1 the cosine is 0.8 and the crowns lie at 0.8
    // and 3.8. Level 0.5 is then CASE1, 2 is CASE3 and 3.2 is CASE2. With diameter 5 the lower
    // crown rises to 4, and level 3.5 is CASE4.
    if (level <= topLower && level <= invertUpper)
        return volume_PartiallyFilled_CASE1(radius, angle, depth);
    if (level > topLower || (level == topLower && level > invertUpper)) {
        if (level >= invertUpper)
            return volume_PartiallyFilled_CASE2(radius, angle, topUpper, level, length);
        return volume_PartiallyFilled_CASE3(radius, angle, depth);
    }
    return volume_PartiallyFilled_CASE4(radius, angle, topLower, invertUpper, level, length);
}

double Storage_CircularPipe::volume_Full(double radius, double length)
{
    CALL_TRACE_GUARD();
    return k_StorageCircularPipePi * radius * radius * length;
}

double Storage_CircularPipe::volume_PartiallyFilled_HorizontalPipe(double diameter, double length,
                                                                   double depth)
{
    CALL_TRACE_GUARD();
    // Theta is half the angle of the wetted arc, from 0 when empty to pi when full. At half depth
    // it is pi/2, the sine term vanishes and half the circle's area remains.
    const double theta = Formulas::Geometry::acos_SAFE(1.0 - 2.0 * depth / diameter);
    return diameter * diameter * 0.25 * (theta - std::sin(2.0 * theta) * 0.5) * length;
}

double Storage_CircularPipe::F(double t)
{
    CALL_TRACE_GUARD();
    const double cosT = std::cos(t);
    // Integrates the circular segment area along the wedge. F(pi/2) is 0, so the limit at the
    // wedge's tip drops out and one evaluation is enough.
    return (t - k_StorageCircularPipeHalfPi) * std::sin(t) + cosT - cosT * cosT * cosT / 3.0;
}

double Storage_CircularPipe::volume_PartiallyFilled_CASE1(double radius, double angle, double depth)
{
    CALL_TRACE_GUARD();
    const double c = std::cos(angle);
    // Dividing by the cosine turns the vertical depth into a distance along the tilted end
    // section. Water up to the axis gives t = 0 and F = 2/3, water up to the crown gives t = -pi/2
    // and F = pi.
    const double t = Formulas::Geometry::asin_SAFE((radius - depth / c) / radius);
    return radius * radius * radius / std::tan(angle) * F(t);
}

double Storage_CircularPipe::volume_PartiallyFilled_CASE2(double radius, double angle, double top,
                                                          double level, double length)
{
    CALL_TRACE_GUARD();
    return volume_Full(radius, length) - volume_PartiallyFilled_CASE1(radius, angle, top - level);
}

double Storage_CircularPipe::volume_PartiallyFilled_CASE3(double radius, double angle, double depth)
{
    CALL_TRACE_GUARD();
    // The slanted surface cuts off the same volume as a perpendicular section where it crosses the
    // axis, so this is the circle's area times the wetted length of the axis.
    return k_StorageCircularPipePi * radius * radius * radius * (depth / (radius * std::cos(angle)) - 1.0) /
           std::tan(angle);
}

double Storage_CircularPipe::volume_PartiallyFilled_CASE4(double radius, double angle, double topLower,
                                                          double invertUpper, double level, double length)
{
    CALL_TRACE_GUARD();
    // Extend the pipe downstream until its crown reaches the level and upstream until its invert
    // does: the extended cylinder is then exactly half full.
    const double s = std::sin(angle);
    const double below = (topLower - level) / s;
    const double above = (level - invertUpper) / s;
    // From the half-full cylinder, take away the water in the two added pieces: the downstream one
    // is full except for an air wedge, the upstream one holds only a wedge. volume() comes here
    // only with the level above the upper invert and below the lower crown, so both pieces have a
    // positive length.
    return k_StorageCircularPipePi * radius * radius * (below + length + above) * 0.5 -
           volume_PartiallyFilled_CASE2(radius, angle, topLower, level, below) -
           volume_PartiallyFilled_CASE1(radius, angle, level - invertUpper);
}
