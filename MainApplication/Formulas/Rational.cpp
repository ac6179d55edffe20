/*
 * Computes pipe flow and velocity by Manning's equation and peak runoff by the rational method,
 * with factors chosen by the project's unit system. Circular pipes flowing partly full work
 * through an angle derived from the depth; their velocity for a given flow can also be read from
 * tables that init() fills and reset() empties. While those are empty, velocityFromTable answers a
 * positive ratio with the full velocity. Rectangular pipes have no table: their velocity for a
 * flow is found by a search over the depth.
 */
#include "Formulas/Rational.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "General/Rounding.h"
#include "UnitsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The constants are the doubles the design sheets have always used, some a bit off the run-time
// computation of their formula.
const double k_ConstantN_Metric = 0.002778;
const double k_ConstantN_Imperial = 0.0027768595041322325;
// (1 / 0.3048)^(1/3) / 1.486
const double k_RoughnessFactor_Imperial = 0.999945206928843;
// The double one step above 25.4.
const double k_IntensityFactor_Imperial = 25.400000000000002;
// A full pipe has area pi * D^2 / 4 and hydraulic radius D / 4; the 4 of the area times the
// 4^(2/3) of the radius gives 4^(5/3).
const double k_FourToFiveThirds = 10.079368399158986;
const double k_EightThirds = 2.6666666666666665;
const double k_TwoThirds = 0.6666666666666666;
const double k_Pi = 3.141592653589793;
// The flow and velocity terms at depth ratio 1, pi / 4^(5/3) and (1 / 4)^(2/3); init() divides by
// them so that a full pipe has ratio 1.
const double k_FullFlowConstant = 0.31168546769775035;
const double k_FullVelocityConstant = 0.3968502629920499;
const double k_ManningConstant_Imperial = 1.486;
const double k_BisectionTolerance_Metric = 0.005;
const double k_BisectionTolerance_Imperial = 0.0015240000000000002;
const double k_BisectionStep_Metric = 0.01;
const double k_BisectionStep_Imperial = 0.0030480000000000004;
const double k_FeetPerMetre = 3.280839895013123;
const double k_MetresPerFoot = 0.3048;

qint32 s_NumDepthRatios = 100;
QList<double> s_FlowRatios;
// The largest flow ratio up to each row: its first entry above a ratio is the table's first row
// above it, and it never falls, so it can be searched by halves.
QList<double> s_FlowRatiosRisingMax;
QList<double> s_VelocityRatios;

bool isImperial()
{
    return Data_ProjectOptions::projectUnits_System() == 1;
}

// Manning's n as the metric formula needs it to give the imperial sheets' results.
double effectiveRoughness(double roughness)
{
    return isImperial() ? roughness * k_RoughnessFactor_Imperial : roughness;
}

// The full flow and velocity from their factors, in the order of Manning's equation as written.
double rationalFullFlow(double rootSlope, double diameterPower, double flowDivisor)
{
    return rootSlope * k_Pi * diameterPower / flowDivisor;
}

double rationalFullVelocity(double rootSlope, double radiusPower, double velocityDivisor)
{
    return rootSlope * radiusPower / velocityDivisor;
}

} // namespace

double Rational::CircularPipe::FullFlow::flow(double diameter, double slope, double roughness)
{
    CALL_TRACE_GUARD();
    return rationalFullFlow(std::pow(slope, 0.5), std::pow(diameter, k_EightThirds),
                            effectiveRoughness(roughness) * k_FourToFiveThirds);
}

double Rational::CircularPipe::FullFlow::velocity(double diameter, double slope, double roughness)
{
    CALL_TRACE_GUARD();
    return rationalFullVelocity(std::pow(slope, 0.5), std::pow(diameter * 0.25, k_TwoThirds),
                                effectiveRoughness(roughness));
}

// Keeps what depends on diameter and roughness alone, so that many slopes can be tried without
// repeating the powers. The divisors include the unit system's roughness factor, so the terms hold
// only for the system in which they were made.
Rational::CircularPipe::FullFlow::SizeTerms Rational::CircularPipe::FullFlow::sizeTerms(double diameter,
                                                                                        double roughness)
{
    CALL_TRACE_GUARD();
    SizeTerms terms;
    terms.diameterPower = std::pow(diameter, k_EightThirds);
    terms.flowDivisor = effectiveRoughness(roughness) * k_FourToFiveThirds;
    terms.radiusPower = std::pow(diameter * 0.25, k_TwoThirds);
    terms.velocityDivisor = effectiveRoughness(roughness);
    return terms;
}

double Rational::CircularPipe::FullFlow::rootSlope(double slope)
{
    CALL_TRACE_GUARD();
    return std::pow(slope, 0.5);
}

double Rational::CircularPipe::FullFlow::flow(const SizeTerms &terms, double rootSlope)
{
    CALL_TRACE_GUARD();
    return rationalFullFlow(rootSlope, terms.diameterPower, terms.flowDivisor);
}

double Rational::CircularPipe::FullFlow::velocity(const SizeTerms &terms, double rootSlope)
{
    CALL_TRACE_GUARD();
    return rationalFullVelocity(rootSlope, terms.radiusPower, terms.velocityDivisor);
}

// Half the angle that the wet arc spans at the pipe's centre, in radians: 0 when empty, pi / 2 at
// half depth, pi when full. A ratio outside 0 to 1 gives NaN.
double Rational::CircularPipe::PartialFlow::angle(double depthRatio)
{
    CALL_TRACE_GUARD();
    return std::acos(1.0 - 2.0 * depthRatio);
}

double Rational::CircularPipe::PartialFlow::area(double diameter, double angle)
{
    CALL_TRACE_GUARD();
    return (angle - std::sin(2.0 * angle) * 0.5) * diameter * diameter * 0.25;
}

double Rational::CircularPipe::PartialFlow::wettedPerimeter(double diameter, double angle)
{
    CALL_TRACE_GUARD();
    return diameter * angle;
}

double Rational::CircularPipe::PartialFlow::velocity(double flowArea, double wettedPerimeter, double slope,
                                                     double roughness)
{
    CALL_TRACE_GUARD();
    return std::pow(slope, 0.5) * std::pow(flowArea / wettedPerimeter, k_TwoThirds) /
           effectiveRoughness(roughness);
}

double Rational::CircularPipe::PartialFlow::flow(double diameter, double slope, double roughness,
                                                 double flowDepth)
{
    CALL_TRACE_GUARD();
    if (diameter <= 0.0 || flowDepth <= 0.0)
        return 0.0;
    if (flowDepth >= diameter)
        return FullFlow::flow(diameter, slope, roughness);
    // At diameter 1 and depth 0.5 the area is pi / 8 and the perimeter pi / 2, so the hydraulic
    // radius is 0.25 as in a full pipe and the flow is half the full flow.
    const double theta = angle(flowDepth / diameter);
    const double flowArea = area(diameter, theta);
    return flowArea * velocity(flowArea, wettedPerimeter(diameter, theta), slope, roughness);
}

double Rational::CircularPipe::PartialFlow::velocityFromTable(double fullVelocity, double flowRatio)
{
    CALL_TRACE_GUARD();
    if (flowRatio <= 0.0)
        return 0.0;
    if (flowRatio >= 1.0 || s_FlowRatios.isEmpty())
        return fullVelocity;
    // The row before the first one above the ratio is used, without interpolation. With 100 depth
    // steps a ratio of 0.505 lies between the rows for depths 0.50 and 0.51, so the velocity ratio
    // at 0.50 is taken, which is about 1.
    const auto above =
        std::upper_bound(s_FlowRatiosRisingMax.cbegin(), s_FlowRatiosRisingMax.cend(), flowRatio);
    if (above == s_FlowRatiosRisingMax.cend())
        return fullVelocity;
    // Below the first row lies the empty pipe, whose velocity is 0.
    const qsizetype k = above - s_FlowRatiosRisingMax.cbegin();
    return k == 0 ? 0.0 : fullVelocity * s_VelocityRatios.at(k - 1);
}

double Rational::CircularPipe::NonDimensional::fullFlowConstant()
{
    CALL_TRACE_GUARD();
    return k_FullFlowConstant;
}

double Rational::CircularPipe::NonDimensional::fullVelocityConstant()
{
    CALL_TRACE_GUARD();
    return k_FullVelocityConstant;
}

double Rational::CircularPipe::NonDimensional::areaRatio(double angle)
{
    CALL_TRACE_GUARD();
    return (angle - std::sin(2.0 * angle) * 0.5) * 0.25;
}

// Slope, roughness and diameter are left out, as they cancel in a ratio to the full pipe. Depth
// ratio 0 would be 0 / 0; init() starts above it.
double Rational::CircularPipe::NonDimensional::velocityRatio(double depthRatio)
{
    CALL_TRACE_GUARD();
    const double theta = std::acos(1.0 - 2.0 * depthRatio);
    return std::pow(areaRatio(theta) / theta, k_TwoThirds);
}

// At depth ratio 0.5 the area term is 0.3927 and the velocity term 0.3969; their product, 0.1558,
// is half of k_FullFlowConstant.
double Rational::CircularPipe::NonDimensional::flowRatio(double depthRatio)
{
    CALL_TRACE_GUARD();
    const double theta = std::acos(1.0 - 2.0 * depthRatio);
    return areaRatio(theta) * velocityRatio(depthRatio);
}

double Rational::RectangularPipe::PartialFlow::flowArea(double width, double height, double flowDepth)
{
    CALL_TRACE_GUARD();
    // Written as negations so that NaN is caught along with zero and negative sizes.
    if (!(width > 0.0) || !(height > 0.0) || !(flowDepth > 0.0))
        return 0.0;
    return height > flowDepth ? width * flowDepth : width * height;
}

double Rational::RectangularPipe::PartialFlow::wettedPerimeter(double width, double height, double flowDepth)
{
    CALL_TRACE_GUARD();
    if (!(width > 0.0) || !(height > 0.0) || !(flowDepth > 0.0))
        return 0.0;
    // A full section also wets its top: for width 2 and height 1 the perimeter is 3 at depth 0.5
    // but 6 at depth 1, so the velocity drops when the pipe fills.
    return height > flowDepth ? width + 2.0 * flowDepth : 2.0 * width + 2.0 * height;
}

double Rational::RectangularPipe::PartialFlow::hydraulicRadius(double flowArea, double wettedPerimeter)
{
    CALL_TRACE_GUARD();
    return flowArea / wettedPerimeter;
}

double Rational::RectangularPipe::PartialFlow::velocityFromFlowDepth(double width, double height,
                                                                     double flowDepth, double slope,
                                                                     double roughness)
{
    CALL_TRACE_GUARD();
    if (!(width > 0.0) || !(height > 0.0) || !(flowDepth > 0.0))
        return 0.0;
    const double radius =
        hydraulicRadius(flowArea(width, height, flowDepth), wettedPerimeter(width, height, flowDepth));
    return std::pow(slope, 0.5) * std::pow(radius, k_TwoThirds) / effectiveRoughness(roughness);
}

double Rational::RectangularPipe::PartialFlow::flow(double width, double height, double flowDepth,
                                                    double slope, double roughness)
{
    CALL_TRACE_GUARD();
    return flowArea(width, height, flowDepth) *
           velocityFromFlowDepth(width, height, flowDepth, slope, roughness);
}

// Halves the range of depths until it closes on the one whose flow is near actualFlow, and returns
// the velocity there. With height 1 in metric, depth 0.5 is tried first; if it carries too much,
// high becomes 0.5 and 0.25 is next; if that carries too little, low becomes 0.26.
double Rational::RectangularPipe::PartialFlow::velocityFromActualFlow(double width, double height,
                                                                      double slope, double roughness,
                                                                      double fullFlow, double actualFlow)
{
    CALL_TRACE_GUARD();
    if (actualFlow <= 0.0)
        return 0.0;
    if (actualFlow > fullFlow)
        return velocityFromFlowDepth(width, height, height, slope, roughness);
    // No depth of a conduit without height carries flow; a NaN height would never end the search.
    if (!(height > 0.0))
        return 0.0;
    const bool imperial = isImperial();
    const double tolerance = imperial ? k_BisectionTolerance_Imperial : k_BisectionTolerance_Metric;
    const double step = imperial ? k_BisectionStep_Imperial : k_BisectionStep_Metric;
    double low = 0.0;
    double high = height;
    double velocity = 0.0;
    double previousDepth = 0.0;
    double depth = 0.0;
    while (true) {
        depth = (low + high) * 0.5;
        depth = imperial ? Round::floatDown(depth * k_FeetPerMetre, 2) * k_MetresPerFoot
                         : Round::floatDown(depth, 2);
        // Rounding can bring back the same depth, which would repeat for ever; velocity already
        // belongs to it. On the first pass a depth rounded to 0 returns 0.
        if (depth == previousDepth)
            return velocity;
        velocity = velocityFromFlowDepth(width, height, depth, slope, roughness);
        // A depth that does not carry more than actualFlow is ruled out, so the range restarts one
        // step above it; low may thus pass high, hence the absolute difference below.
        if (width * depth * velocity > actualFlow)
            high = depth;
        else
            low = depth + step;
        if (std::fabs(high - low) < tolerance)
            break;
        previousDepth = depth;
    }
    // The answer is the upper bound. If the last depth tried was ruled out, velocity belongs to
    // that depth and must be worked out again for high.
    if (high == depth)
        return velocity;
    return velocityFromFlowDepth(width, height, high, slope, roughness);
}

double Rational::RectangularPipe::FullFlow::flow(double width, double height, double slope, double roughness)
{
    CALL_TRACE_GUARD();
    return PartialFlow::flow(width, height, height, slope, roughness);
}

double Rational::RectangularPipe::FullFlow::velocity(double width, double height, double slope,
                                                     double roughness)
{
    CALL_TRACE_GUARD();
    return PartialFlow::velocityFromFlowDepth(width, height, height, slope, roughness);
}

double Rational::constantN()
{
    CALL_TRACE_GUARD();
    return Data_ProjectOptions::projectUnits_System() == 0 ? k_ConstantN_Metric : k_ConstantN_Imperial;
}

// Converting 1.0 gives the factor of each unit, so the result takes area and rainfall in user
// units and yields flow in user units. This holds for units that differ by a factor only, with no
// offset.
double Rational::constantN_UserUnits()
{
    CALL_TRACE_GUARD();
    return constantN() * UnitsManager::convertUnitsFromInternalToUser(1.0, UnitRoles::Flow) /
           UnitsManager::convertUnitsFromInternalToUser(1.0, UnitRoles::LandArea) /
           UnitsManager::convertUnitsFromInternalToUser(1.0, UnitRoles::RainfallDepth);
}

double Rational::peakFlow(double runoffCoefficient, double intensity, double area)
{
    CALL_TRACE_GUARD();
    return runoffCoefficient * intensity * area * constantN();
}

double Rational::peakFlow(double runoffCoefficientTimesArea, double intensity)
{
    CALL_TRACE_GUARD();
    return runoffCoefficientTimesArea * intensity * constantN();
}

double Rational::intensity(const Data_Storm_IDFRecord &record, double durationMinutes)
{
    CALL_TRACE_GUARD();
    // With A = 50, B = 0, C = 1 and 10 minutes this is 5; an imperial project then gets 127, at
    // 25.4 millimetres to the inch.
    const double result = record.A() / std::pow(durationMinutes + record.B(), record.C());
    return isImperial() ? result * k_IntensityFactor_Imperial : result;
}

double Rational::manningConstant_Imperial()
{
    CALL_TRACE_GUARD();
    return k_ManningConstant_Imperial;
}

qint32 Rational::numDepthRatios_CircularPipe()
{
    CALL_TRACE_GUARD();
    return s_NumDepthRatios;
}

const QList<double> &Rational::flowRatios_CircularPipe()
{
    CALL_TRACE_GUARD();
    return s_FlowRatios;
}

const QList<double> &Rational::velocityRatios_CircularPipe()
{
    CALL_TRACE_GUARD();
    return s_VelocityRatios;
}

// Emptying first makes a repeated call rebuild the tables instead of lengthening them. Depth
// ratios 0 and 1 get no row: velocityFromTable answers both ends itself.
void Rational::init()
{
    CALL_TRACE_GUARD();
    reset();
    const qint32 count = s_NumDepthRatios;
    if (count <= 1)
        return;
    s_FlowRatios.reserve(count - 1);
    s_FlowRatiosRisingMax.reserve(count - 1);
    s_VelocityRatios.reserve(count - 1);
    // A row that is not a number is above no ratio, as the comparison in the search finds.
    double risingMax = -std::numeric_limits<double>::infinity();
    for (qint32 i = 1; i < count; ++i) {
        const double depthRatio = double(i) / double(count);
        s_FlowRatios.append(CircularPipe::NonDimensional::flowRatio(depthRatio) / k_FullFlowConstant);
        // Near the top of the pipe the flow ratio rises above 1 and falls again, which would break
        // a search by halves; ratios 1.05, 1.07, 1.06 are stored as 1.05, 1.07, 1.07.
        if (s_FlowRatios.last() > risingMax)
            risingMax = s_FlowRatios.last();
        s_FlowRatiosRisingMax.append(risingMax);
        s_VelocityRatios.append(CircularPipe::NonDimensional::velocityRatio(depthRatio) /
                                k_FullVelocityConstant);
    }
}

// The lists must be emptied together, because a position found in one is used as an index into
// another.
void Rational::reset()
{
    CALL_TRACE_GUARD();
    s_FlowRatios.clear();
    s_FlowRatiosRisingMax.clear();
    s_VelocityRatios.clear();
}
