/*
 * Computes the water in a sloped rectangular pipe as the area wetted in its side view times the
 * width. The level is compared with the inverts and crowns of both ends, and the wetted area is
 * then a triangle, a trapezoid or the full rectangle less a triangle of air. The formulas for the
 * single cases do not check their input, so they depend on volume() having sorted out dry, full
 * and horizontal pipes first.
 */
#include "Formulas/Storage/Storage_RectangularPipe.h"

#include "CallTraceGuard.h"
#include "Formulas/Geometry.h"

#include <cmath>

double Formulas::Storage_RectangularPipe::volume(double width, double height, double length,
                                                 double invertLower, double invertUpper, double level)
{
    CALL_TRACE_GUARD();
    if (width <= 0.0 || height <= 0.0 || length <= 0.0 || invertLower > invertUpper || level <= invertLower)
        return 0.0;
    const double depth = level - invertLower;
    // The horizontal pipe has to leave before the angle is used, because the sloped cases divide
    // by its sine.
    if (invertUpper == invertLower) {
        if (level >= invertLower + height)
            return volume_Full(width, height, length);
        return volume_PartiallyFilled_HorizontalPipe(width, depth, length);
    }
    const double angle = Formulas::Geometry::asin_SAFE((invertUpper - invertLower) / length);
    const double c = std::cos(angle);
    // The end section leans with the pipe, so its height counts in elevation only by the cosine.
    const double topLower = invertLower + height * c;
    const double topUpper = invertUpper + height * c;
    if (level >= topUpper)
        return volume_Full(width, height, length);
    if (level <= topLower && level <= invertUpper)
        return volume_PartiallyFilled_CASE1(width, depth, angle);
    // Above the lower crown the upper invert decides: from there up only air at the upper end is
    // missing (CASE2), below it the upper end is dry (CASE3). A level exactly at the lower crown
    // goes to CASE1 if it is not above the upper invert.
    if (level > topLower || (level == topLower && level > invertUpper)) {
        if (level >= invertUpper)
            return volume_PartiallyFilled_CASE2(width, height, length, topUpper, level, angle);
        return volume_PartiallyFilled_CASE3(width, height, topLower, invertLower, level, angle);
    }
    return volume_PartiallyFilled_CASE4(width, invertLower, invertUpper, level, angle);
}

double Formulas::Storage_RectangularPipe::volume_Full(double width, double height, double length)
{
    CALL_TRACE_GUARD();
    return width * height * length;
}

double Formulas::Storage_RectangularPipe::volume_PartiallyFilled_HorizontalPipe(double width, double depth,
                                                                                double length)
{
    CALL_TRACE_GUARD();
    return width * depth * length;
}

double Formulas::Storage_RectangularPipe::volume_PartiallyFilled_CASE1(double width, double depth,
                                                                       double angle)
{
    CALL_TRACE_GUARD();
    // The legs of the triangle are the wetted part of the end section, depth / cos, and the wetted
    // part of the invert, depth / sin. For sine 0.6, cosine 0.8, depth 0.8 and width 1 that is 0.5
    // * 1 * 1.333 = 0.667.
    return 0.5 * width * (depth / std::cos(angle)) * (depth / std::sin(angle));
}

double Formulas::Storage_RectangularPipe::volume_PartiallyFilled_CASE2(double width, double height,
                                                                       double length, double top,
                                                                       double level, double angle)
{
    CALL_TRACE_GUARD();
    // The air at the upper end is the triangle of CASE1 turned over, measured downwards from the
    // crown.
    const double air = top - level;
    return width * height * length - 0.5 * width * (air / std::cos(angle)) * (air / std::sin(angle));
}

double Formulas::Storage_RectangularPipe::volume_PartiallyFilled_CASE3(double width, double height,
                                                                       double topLower, double invertLower,
                                                                       double level, double angle)
{
    CALL_TRACE_GUARD();
    // The water is a trapezoid whose parallel sides are the wetted lengths of crown and invert.
    // With sine 0.6, lower crown 0.8, lower invert 0 and level 2 these are 2 and 3.333, so height
    // and width 1 give 2.667.
    return width * height * 0.5 *
           ((level - topLower) / std::sin(angle) + (level - invertLower) / std::sin(angle));
}

double Formulas::Storage_RectangularPipe::volume_PartiallyFilled_CASE4(double width, double invertLower,
                                                                       double invertUpper, double level,
                                                                       double angle)
{
    CALL_TRACE_GUARD();
    const double rise = invertUpper - invertLower;
    // The rise is length * sin(angle), so k equals length / cos(angle), and the result is the
    // length times the mean of the two end depths. For rise 3, sine 0.6 and cosine 0.8, k is 6.25;
    // a level 0.5 above the upper invert then gives 9.375 + 3.125 = 12.5 per unit of width.
    const double k = rise / (std::sin(angle) * std::cos(angle));
    return width * (rise * k * 0.5 + (level - invertUpper) * k);
}
