#pragma once

// Water held in a straight circular pipe, possibly sloped, whose end sections are perpendicular to
// its axis, below a horizontal water surface. Lengths and elevations in metres, angles in radians,
// volumes in cubic metres; zL is the lower-end invert, zU the upper-end one.
namespace Storage_CircularPipe {

// 0 for a non-positive size or length, an upper invert below the lower one (adverse slope) or a
// level at or below the lower invert.
double volume(double diameter, double length, double invertLower, double invertUpper, double level);
double volume_Full(double radius, double length);
double volume_PartiallyFilled_HorizontalPipe(double diameter, double length, double depth);
// The antiderivative behind the end wedge.
double F(double t);
// The water of a pipe end whose section holds water to the vertical depth y, the surface running
// up the pipe until it meets the invert.
double volume_PartiallyFilled_CASE1(double radius, double angle, double depth);
// A pipe of length ℓ full but for an air wedge below its upper-end crown at the elevation top.
double volume_PartiallyFilled_CASE2(double radius, double angle, double top, double level, double length);
// Lower end submerged, upper end dry.
double volume_PartiallyFilled_CASE3(double radius, double angle, double depth);
// The surface cuts both end sections.
double volume_PartiallyFilled_CASE4(double radius, double angle, double topLower, double invertUpper,
                                    double level, double length);

} // namespace Storage_CircularPipe
