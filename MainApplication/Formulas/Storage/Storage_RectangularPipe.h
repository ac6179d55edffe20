#pragma once

// Water held in a straight rectangular pipe, possibly sloped, whose end sections are perpendicular
// to its axis, below a horizontal water surface. Lengths and elevations in metres, angles in
// radians, volumes in cubic metres; zL is the lower-end invert, zU the upper-end one.
namespace Formulas::Storage_RectangularPipe {

// 0 for a non-positive size or length, an upper invert below the lower one (adverse slope) or a
// level at or below the lower invert.
double volume(double width, double height, double length, double invertLower, double invertUpper,
              double level);
double volume_Full(double width, double height, double length);
double volume_PartiallyFilled_HorizontalPipe(double width, double depth, double length);
// A triangle of water at the lower end that does not reach the lower-end crown.
double volume_PartiallyFilled_CASE1(double width, double depth, double angle);
// Full but for an air triangle below the upper-end crown at the elevation top.
double volume_PartiallyFilled_CASE2(double width, double height, double length, double top, double level,
                                    double angle);
// Lower end submerged, upper end dry.
double volume_PartiallyFilled_CASE3(double width, double height, double topLower, double invertLower,
                                    double level, double angle);
// The surface cuts both end sections.
double volume_PartiallyFilled_CASE4(double width, double invertLower, double invertUpper, double level,
                                    double angle);

} // namespace Formulas::Storage_RectangularPipe
