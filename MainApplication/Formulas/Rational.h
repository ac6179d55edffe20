#pragma once

#include <QList>
#include <QtGlobal>

class Data_Storm_IDFRecord;

// The rational method and Manning's equation for the design of conduits. Arguments and results are
// in internal units (m, m/m, m3/s, m/s, ha, mm/h, minutes); the project's unit system, read at every
// call, only chooses the constants.
namespace Rational {

namespace CircularPipe {

namespace FullFlow {
double flow(double diameter, double slope, double roughness);
double velocity(double diameter, double slope, double roughness);

// The factors of flow() and velocity() that follow from the size and roughness alone, for a caller
// that works out many slopes of one size: with rootSlope(slope), flow(terms, root) and
// velocity(terms, root) give flow() and velocity() bit for bit, for one power per slope.
struct SizeTerms
{
    double diameterPower = 0.0;
    double flowDivisor = 0.0;
    double radiusPower = 0.0;
    double velocityDivisor = 0.0;
};
SizeTerms sizeTerms(double diameter, double roughness);
double rootSlope(double slope);
double flow(const SizeTerms &terms, double rootSlope);
double velocity(const SizeTerms &terms, double rootSlope);
} // namespace FullFlow

namespace PartialFlow {
// Half the central angle of the wetted arc at the depth ratio d/D, in radians.
double angle(double depthRatio);
double area(double diameter, double angle);
double wettedPerimeter(double diameter, double angle);
double velocity(double flowArea, double wettedPerimeter, double slope, double roughness);
// Above 0.82 D the flow exceeds the full flow (by up to 7.6 % near 0.94 D).
double flow(double diameter, double slope, double roughness, double flowDepth);
// The velocity of the last table row whose q/Q does not exceed the ratio, without interpolation.
double velocityFromTable(double fullVelocity, double flowRatio);
} // namespace PartialFlow

namespace NonDimensional {
double fullFlowConstant();
double fullVelocityConstant();
double areaRatio(double angle);
double velocityRatio(double depthRatio);
double flowRatio(double depthRatio);
} // namespace NonDimensional

} // namespace CircularPipe

namespace RectangularPipe {

namespace PartialFlow {
double flowArea(double width, double height, double flowDepth);
double wettedPerimeter(double width, double height, double flowDepth);
double hydraulicRadius(double flowArea, double wettedPerimeter);
double velocityFromFlowDepth(double width, double height, double flowDepth, double slope, double roughness);
double flow(double width, double height, double flowDepth, double slope, double roughness);
// Bisection for the flow depth on a grid of hundredths of the project's length unit.
double velocityFromActualFlow(double width, double height, double slope, double roughness, double fullFlow,
                              double actualFlow);
} // namespace PartialFlow

namespace FullFlow {
double flow(double width, double height, double slope, double roughness);
double velocity(double width, double height, double slope, double roughness);
} // namespace FullFlow

} // namespace RectangularPipe

// N of Q = C i A N in internal units.
double constantN();
// N for C, i and A in the user's units, giving the user's flow unit.
double constantN_UserUnits();
double peakFlow(double runoffCoefficient, double intensity, double area);
double peakFlow(double runoffCoefficientTimesArea, double intensity);
// mm/h for a duration in minutes.
double intensity(const Data_Storm_IDFRecord &record, double durationMinutes);
double manningConstant_Imperial();

qint32 numDepthRatios_CircularPipe();
// Rows of the tables of hydraulic elements; row k belongs to d/D = (k + 1) / 100.
const QList<double> &flowRatios_CircularPipe();
const QList<double> &velocityRatios_CircularPipe();

// Builds the tables of hydraulic elements; calling it again rebuilds them.
void init();
// Empties the tables again.
void reset();

} // namespace Rational
