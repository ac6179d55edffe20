// Rational peak flows and Manning hydraulics of circular and rectangular conduits, checked against
// the rows and constants the design sheets have always printed, textbook hydraulic elements of a
// circular section and hand calculations.
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Formulas/Rational.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>

using namespace Rational;

namespace {

const double pi = 3.141592653589793;

// Hydraulic elements of a circular section from its central angle phi = 2 acos(1 - 2 d/D):
// A/Afull = (phi - sin phi) / 2pi, P/Pfull = phi / 2pi, v/V = (R/Rfull)^(2/3), q/Q = A/Afull v/V.
void textbookElements(double depthRatio, double &flowRatio, double &velocityRatio)
{
    const double phi = 2.0 * std::acos(1.0 - 2.0 * depthRatio);
    const double areaRatio = (phi - std::sin(phi)) / (2.0 * pi);
    const double perimeterRatio = phi / (2.0 * pi);
    velocityRatio = std::pow(areaRatio / perimeterRatio, 2.0 / 3.0);
    flowRatio = areaRatio * velocityRatio;
}

// Manning velocity of a rectangular channel flowing at depth d, worked out from its definition.
double channelVelocity(double width, double depth, double slope, double roughness)
{
    return std::sqrt(slope) * std::pow(width * depth / (width + 2.0 * depth), 2.0 / 3.0) / roughness;
}

bool relativelyClose(double got, double expected, double tolerance)
{
    return std::fabs(got - expected) <= tolerance * std::fabs(expected);
}

// Sets the project's units for one scope.
class ProjectUnits
{
public:
    explicit ProjectUnits(UnitSystem system, FlowUnits flow = FlowUnitCodes::CubicMetresPerSecond,
                          LandSurfaceAreaUnits area = LandSurfaceAreaUnitCodes::Hectares)
        : m_System(Data_ProjectOptions::s_ProjectUnits_System),
          m_Flow(Data_ProjectOptions::s_ProjectUnits_Flow),
          m_Area(Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea)
    {
        Data_ProjectOptions::s_ProjectUnits_System = system;
        Data_ProjectOptions::s_ProjectUnits_Flow = flow;
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = area;
    }
    ~ProjectUnits()
    {
        Data_ProjectOptions::s_ProjectUnits_System = m_System;
        Data_ProjectOptions::s_ProjectUnits_Flow = m_Flow;
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = m_Area;
    }

private:
    UnitSystem m_System;
    FlowUnits m_Flow;
    LandSurfaceAreaUnits m_Area;
};

} // namespace

class tst_Rational : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Rational::init();
    }

    void tableRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("flowRatio");
        QTest::addColumn<double>("velocityRatio");
        QTest::newRow("0.01") << 0 << 0.0001506023 << 0.08897952;
        QTest::newRow("0.10") << 9 << 0.02087782 << 0.4011569;
        QTest::newRow("0.50") << 49 << 0.5 << 1.0;
        QTest::newRow("0.82") << 81 << 1.000405 << 1.139936;
        QTest::newRow("0.94") << 93 << 1.075679 << 1.102691;
        QTest::newRow("0.99") << 98 << 1.041962 << 1.043728;
    }

    void tableRows()
    {
        QFETCH(int, row);
        QFETCH(double, flowRatio);
        QFETCH(double, velocityRatio);
        const double q = flowRatios_CircularPipe().at(row);
        const double v = velocityRatios_CircularPipe().at(row);
        // Seven significant digits.
        QVERIFY2(relativelyClose(q, flowRatio, 5e-7), qPrintable(QString::number(q, 'g', 17)));
        QVERIFY2(relativelyClose(v, velocityRatio, 5e-7), qPrintable(QString::number(v, 'g', 17)));
        double textbookFlow = 0.0, textbookVelocity = 0.0;
        textbookElements((row + 1) / 100.0, textbookFlow, textbookVelocity);
        QVERIFY(relativelyClose(q, textbookFlow, 1e-12));
        QVERIFY(relativelyClose(v, textbookVelocity, 1e-12));
    }

    void tableShape()
    {
        const QList<double> &q = flowRatios_CircularPipe();
        const QList<double> &v = velocityRatios_CircularPipe();
        QCOMPARE(numDepthRatios_CircularPipe(), 100);
        QCOMPARE(q.size(), 99);
        QCOMPARE(v.size(), 99);
        // q/Q first exceeds 1 at d/D = 0.82 and peaks at 0.94; v/V peaks at 0.81.
        const qsizetype firstAboveOne =
            std::find_if(q.begin(), q.end(), [](double x) { return x > 1.0; }) - q.begin();
        QCOMPARE(firstAboveOne, qsizetype(81));
        QCOMPARE(std::max_element(q.begin(), q.end()) - q.begin(), qsizetype(93));
        QCOMPARE(std::max_element(v.begin(), v.end()) - v.begin(), qsizetype(80));
        // Published charts of hydraulic elements: largest q/Q about 1.076, largest v/V about 1.140.
        QVERIFY(std::fabs(q.at(93) - 1.076) < 5e-4);
        QVERIFY(std::fabs(v.at(80) - 1.140) < 5e-4);

        // A second start-up call rebuilds the tables instead of appending to them.
        const QList<double> before = q;
        Rational::init();
        QCOMPARE(flowRatios_CircularPipe().size(), 99);
        QCOMPARE(velocityRatios_CircularPipe().size(), 99);
        QCOMPARE(flowRatios_CircularPipe(), before);
    }

    void velocityFromTable_data()
    {
        QTest::addColumn<double>("flowRatio");
        QTest::addColumn<double>("velocityRatio");
        const double firstRow = 0.00015060233573309178; // textbook q/Q at d/D = 0.01
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("negative") << -0.5 << 0.0;
        QTest::newRow("below the first row") << 0.0001 << 0.0;
        QTest::newRow("just below the first row") << firstRow * (1 - 1e-9) << 0.0;
        QTest::newRow("at the first row") << firstRow * (1 + 1e-9) << 0.08897951550185919;
        // The last row not above 0.3 is d/D = 0.37 (q/Q 0.2918); no interpolation.
        QTest::newRow("0.3") << 0.3 << 0.8675283251960443;
        // Below 1, the rows up to d/D = 0.81 (q/Q 0.9892) give velocities above the full one.
        QTest::newRow("0.99") << 0.99 << 1.1400152048460745;
        QTest::newRow("full") << 1.0 << 1.0;
        QTest::newRow("above full") << 1.07 << 1.0;
    }

    void velocityFromTable()
    {
        QFETCH(double, flowRatio);
        QFETCH(double, velocityRatio);
        const double fullVelocity = 2.5;
        const double got = CircularPipe::PartialFlow::velocityFromTable(fullVelocity, flowRatio);
        QVERIFY2(relativelyClose(got, fullVelocity * velocityRatio, 1e-12),
                 qPrintable(QString::number(got, 'g', 17)));
    }

    // Across every row of the table, and just below each, the velocity is that of the last row
    // whose q/Q does not exceed the ratio, read from the table as it stands: the rows from
    // d/D = 0.82 on lie above 1 and fall again, so none of them is ever the answer below full flow.
    void velocityFromTableAtEveryRow()
    {
        const QList<double> &q = flowRatios_CircularPipe();
        const QList<double> &v = velocityRatios_CircularPipe();
        const double fullVelocity = 1.7;
        const auto lastRowNotAbove = [&](double ratio) {
            qsizetype last = -1;
            for (qsizetype k = 0; k < q.size(); ++k)
                if (q.at(k) <= ratio)
                    last = k;
            return last;
        };
        for (qsizetype row = 0; row < q.size(); ++row) {
            for (const double ratio : {q.at(row), std::nextafter(q.at(row), 0.0)}) {
                if (ratio >= 1.0)
                    continue;
                const qsizetype last = lastRowNotAbove(ratio);
                const double expected = last < 0 ? 0.0 : fullVelocity * v.at(last);
                QCOMPARE(CircularPipe::PartialFlow::velocityFromTable(fullVelocity, ratio), expected);
            }
        }
        // Row 81 is the first above 1: just below 1 the answer is row 80, d/D = 0.81.
        QCOMPARE(CircularPipe::PartialFlow::velocityFromTable(fullVelocity, std::nextafter(1.0, 0.0)),
                 fullVelocity * v.at(80));
        // A ratio that is not a number exceeds no row and reads as full.
        QCOMPARE(CircularPipe::PartialFlow::velocityFromTable(fullVelocity, std::nan("")), fullVelocity);
    }

    void velocityFromTableBeforeInit()
    {
        Rational::reset();
        QCOMPARE(CircularPipe::PartialFlow::velocityFromTable(2.5, 0.3), 2.5);
        QCOMPARE(CircularPipe::PartialFlow::velocityFromTable(2.5, 0.0), 0.0);
    }

    void constants()
    {
        using namespace CircularPipe::NonDimensional;
        // The sheets' constants, bit for bit; the full-flow one is a bit off pi / 4^(5/3).
        QVERIFY(fullFlowConstant() == 0.31168546769775035);
        QVERIFY(std::fabs(fullFlowConstant() - pi / std::pow(4.0, 5.0 / 3.0)) < 1e-16);
        QVERIFY(fullVelocityConstant() == 0.3968502629920499);
        QVERIFY(manningConstant_Imperial() == 1.486);
        // The imperial roughness factor is (1 / 0.3048)^(1/3) / 1.486.
        QVERIFY(std::fabs(0.999945206928843 - std::cbrt(1.0 / 0.3048) / 1.486) < 1e-15);
        // At d/D = 1 the dimensionless flow and velocity are the two constants.
        QVERIFY(relativelyClose(flowRatio(1.0), fullFlowConstant(), 1e-15));
        QVERIFY(relativelyClose(velocityRatio(1.0), fullVelocityConstant(), 1e-15));
        QVERIFY(relativelyClose(areaRatio(pi / 2), pi / 8, 1e-15));
    }

    void circularPipe()
    {
        using namespace CircularPipe;
        const double D = 1.0, S = 0.01, n = 0.013;
        {
            const ProjectUnits metric(0);
            // Q = (1/n) (pi D^2 / 4) (D/4)^(2/3) S^(1/2) = 2.39758052 m3/s; V = Q / (pi/4).
            const double full = FullFlow::flow(D, S, n);
            QVERIFY(relativelyClose(full, 2.3975805207519256, 1e-14));
            QVERIFY(relativelyClose(full, 0.1 * pi / (0.013 * 10.079368399158986), 1e-15));
            QVERIFY(relativelyClose(FullFlow::velocity(D, S, n), 3.0526943307080763, 1e-14));
            QCOMPARE(PartialFlow::flow(D, S, n, D), full);
            QCOMPARE(PartialFlow::flow(D, S, n, 1.5 * D), full);
            QVERIFY(relativelyClose(PartialFlow::flow(D, S, n, 0.94 * D) / full, 1.075679, 5e-7));
            QVERIFY(relativelyClose(PartialFlow::flow(D, S, n, 0.5 * D) / full, 0.5, 1e-14));
            QCOMPARE(PartialFlow::flow(D, S, n, 0.0), 0.0);
            QCOMPARE(PartialFlow::flow(0.0, S, n, 0.5), 0.0);
            QCOMPARE(PartialFlow::flow(-1.0, S, n, 0.5), 0.0);
            // Half full: theta = pi/2, area pi D^2 / 8, perimeter pi D / 2.
            QVERIFY(relativelyClose(PartialFlow::angle(0.5), pi / 2, 1e-15));
            QVERIFY(relativelyClose(PartialFlow::area(2.0, pi / 2), pi / 2, 1e-15));
            QCOMPARE(PartialFlow::wettedPerimeter(2.0, pi / 2), pi);
            QVERIFY(relativelyClose(PartialFlow::velocity(pi / 2, pi, S, n),
                                    0.1 * std::pow(0.5, 2.0 / 3.0) / n, 1e-14));
        }
        {
            // The same pipe in feet with the imperial Manning constant, back in m3/s:
            // (1.486/n) (pi Dft^2 / 4) (Dft/4)^(2/3) S^(1/2) 0.3048^3 with Dft = 1 / 0.3048.
            const ProjectUnits imperial(1);
            const double full = FullFlow::flow(D, S, n);
            QVERIFY(relativelyClose(full, 2.3977118987506074, 1e-14));
            QVERIFY(relativelyClose(full, 2.3975805207519256 / 0.999945206928843, 1e-15));
            QVERIFY(
                relativelyClose(FullFlow::velocity(D, S, n), 3.0526943307080763 / 0.999945206928843, 1e-14));
            QVERIFY(relativelyClose(PartialFlow::flow(D, S, n, 0.94 * D) / full, 1.075679, 5e-7));
        }
    }

    // The factors of one size stand in for the full flow and velocity at any slope, bit for bit,
    // in both unit systems.
    void fullFlowFromSizeTerms()
    {
        using namespace CircularPipe::FullFlow;
        const auto bits = [](double x) { return std::bit_cast<quint64>(x); };
        for (const UnitSystem system : {UnitSystems::Metric, UnitSystems::Imperial}) {
            const ProjectUnits units(system);
            for (const double diameter : {0.2, 0.25, 0.375, 0.45, 0.675, 1.2, 3.0}) {
                for (const double roughness : {0.011, 0.013, 0.024}) {
                    const SizeTerms terms = sizeTerms(diameter, roughness);
                    for (const double slope : {1e-11, 0.0005, 0.0031, 0.01, 0.0625, 0.2}) {
                        const double root = rootSlope(slope);
                        QCOMPARE(bits(flow(terms, root)), bits(flow(diameter, slope, roughness)));
                        QCOMPARE(bits(velocity(terms, root)), bits(velocity(diameter, slope, roughness)));
                    }
                }
            }
        }
        // D = 1 m, S = 0.01, n = 0.013 by hand: Q = 2.39758052 m3/s, V = Q / (pi/4).
        const ProjectUnits metric(UnitSystems::Metric);
        const SizeTerms terms = sizeTerms(1.0, 0.013);
        QVERIFY(relativelyClose(flow(terms, rootSlope(0.01)), 2.3975805207519256, 1e-14));
        QVERIFY(relativelyClose(velocity(terms, rootSlope(0.01)), 2.3975805207519256 / (pi / 4), 1e-14));
    }

    void rectangularSection_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("depth");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("perimeter");
        QTest::newRow("part full") << 1.2 << 0.9 << 0.5 << 0.6 << 2.2;
        QTest::newRow("just below full") << 1.2 << 0.9 << 0.899 << 1.2 * 0.899 << 1.2 + 2 * 0.899;
        QTest::newRow("full: closed perimeter") << 1.2 << 0.9 << 0.9 << 1.08 << 4.2;
        QTest::newRow("above full") << 1.2 << 0.9 << 2.0 << 1.08 << 4.2;
        QTest::newRow("no depth") << 1.2 << 0.9 << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative width") << -1.2 << 0.9 << 0.5 << 0.0 << 0.0;
        QTest::newRow("no height") << 1.2 << 0.0 << 0.5 << 0.0 << 0.0;
    }

    void rectangularSection()
    {
        using namespace RectangularPipe::PartialFlow;
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, depth);
        QFETCH(double, area);
        QFETCH(double, perimeter);
        QCOMPARE(flowArea(width, height, depth), area);
        QCOMPARE(wettedPerimeter(width, height, depth), perimeter);
        const ProjectUnits metric(0);
        const double expected =
            area > 0.0 ? std::sqrt(0.005) * std::pow(area / perimeter, 2.0 / 3.0) / 0.013 : 0.0;
        QVERIFY(relativelyClose(velocityFromFlowDepth(width, height, depth, 0.005, 0.013), expected, 1e-14));
        QVERIFY(relativelyClose(flow(width, height, depth, 0.005, 0.013), area * expected, 1e-14));
    }

    void rectangularFlows()
    {
        using namespace RectangularPipe;
        {
            const ProjectUnits metric(0);
            // 1.2 m by 0.9 m at 0.5 m deep: R = 0.6 / 2.2, v = 0.0707107 x 0.420557 / 0.013.
            QVERIFY(relativelyClose(PartialFlow::velocityFromFlowDepth(1.2, 0.9, 0.5, 0.005, 0.013),
                                    2.2874978588831643, 1e-14));
            QVERIFY(
                relativelyClose(PartialFlow::flow(1.2, 0.9, 0.5, 0.005, 0.013), 1.3724987153298984, 1e-14));
            QCOMPARE(PartialFlow::hydraulicRadius(0.6, 2.4), 0.25);
            // Full: R = 1.08 / 4.2.
            QVERIFY(relativelyClose(FullFlow::velocity(1.2, 0.9, 0.005, 0.013), 2.1995033439855662, 1e-14));
            QVERIFY(relativelyClose(FullFlow::flow(1.2, 0.9, 0.005, 0.013), 2.375463611504412, 1e-14));
        }
        {
            const ProjectUnits imperial(1);
            QVERIFY(relativelyClose(FullFlow::velocity(1.2, 0.9, 0.005, 0.013),
                                    2.1995033439855662 / 0.999945206928843, 1e-14));
        }
    }

    void velocityFromActualFlow_data()
    {
        QTest::addColumn<int>("unitSystem");
        QTest::addColumn<double>("actualFlow");
        // The smallest depth on the grid of hundredths of the project's length unit whose flow
        // exceeds the actual flow, found by hand; -1 for the full velocity, 0 for none.
        QTest::addColumn<double>("depth");
        QTest::newRow("metric, 1 m3/s") << 0 << 1.0 << 0.37;
        QTest::newRow("metric, 2 m3/s") << 0 << 2.0 << 0.62;
        QTest::newRow("metric, 0.05 m3/s") << 0 << 0.05 << 0.06;
        QTest::newRow("imperial, 1 m3/s") << 1 << 1.0 << 1.21 * 0.3048;
        QTest::newRow("above full") << 0 << 3.1 << -1.0;
        QTest::newRow("no flow") << 0 << 0.0 << 0.0;
        QTest::newRow("negative flow") << 1 << -1.0 << 0.0;
    }

    void velocityFromActualFlow()
    {
        QFETCH(int, unitSystem);
        QFETCH(double, actualFlow);
        QFETCH(double, depth);
        const ProjectUnits system{UnitSystem(unitSystem)};
        // A 1 m square conduit at 1 %, n = 0.013: full flow 3.0527 m3/s.
        const double roughness = unitSystem == 1 ? 0.013 * 0.999945206928843 : 0.013;
        const double full = RectangularPipe::FullFlow::flow(1.0, 1.0, 0.01, 0.013);
        const double got =
            RectangularPipe::PartialFlow::velocityFromActualFlow(1.0, 1.0, 0.01, 0.013, full, actualFlow);
        double expected = 0.0;
        if (depth < 0.0)
            expected = std::sqrt(0.01) * std::pow(0.25, 2.0 / 3.0) / roughness;
        else if (depth > 0.0)
            expected = channelVelocity(1.0, depth, 0.01, roughness);
        QVERIFY2(relativelyClose(got, expected, 1e-12), qPrintable(QString::number(got, 'g', 17)));
    }

    void velocityFromActualFlowWithoutHeight()
    {
        const ProjectUnits metric(0);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(RectangularPipe::PartialFlow::velocityFromActualFlow(1.0, nan, 0.01, 0.013, 3.0, 1.0), 0.0);
        QCOMPARE(RectangularPipe::PartialFlow::velocityFromActualFlow(1.0, 0.0, 0.01, 0.013, 3.0, 1.0), 0.0);
        QCOMPARE(RectangularPipe::PartialFlow::velocityFromActualFlow(1.0, -1.0, 0.01, 0.013, 3.0, 1.0), 0.0);
    }

    void peakFlowAndConstant()
    {
        {
            const ProjectUnits metric(0);
            QVERIFY(constantN() == 0.002778);
            // 0.5 x 100 mm/h x 1 ha x 0.002778.
            QVERIFY(relativelyClose(peakFlow(0.5, 100.0, 1.0), 0.1389, 1e-15));
            QVERIFY(relativelyClose(peakFlow(0.5 * 2.0, 80.0), 0.22224, 1e-15));
        }
        {
            const ProjectUnits imperial(1);
            QVERIFY(constantN() == 0.0027768595041322325);
            QVERIFY(relativelyClose(peakFlow(0.5, 100.0, 1.0), 0.13884297520661163, 1e-15));
            QVERIFY(relativelyClose(peakFlow(1.0, 80.0), 0.2221487603305786, 1e-15));
        }
    }

    void intensity()
    {
        Data_Storm_IDFRecord record;
        record.m_A = 1000.0;
        record.m_B = 10.0;
        record.m_C = 0.8;
        double metricIntensity = 0.0;
        {
            // 1000 / 20^0.8 mm/h.
            const ProjectUnits metric(0);
            metricIntensity = Rational::intensity(record, 10.0);
            QVERIFY(relativelyClose(metricIntensity, 91.028210151304, 1e-14));
        }
        {
            // The record gives in/h; the result is mm/h.
            const ProjectUnits imperial(1);
            QVERIFY(Rational::intensity(record, 10.0) == metricIntensity * 25.400000000000002);
            QVERIFY(relativelyClose(Rational::intensity(record, 10.0), 91.028210151304 * 25.4, 1e-14));
            // A steady 3 in/h is 76.2 mm/h with the sheets' factor; 3 x 25.4 would give 76.19999999999999.
            Data_Storm_IDFRecord steady;
            steady.m_A = 3.0;
            QVERIFY(Rational::intensity(steady, 60.0) == 76.2);
        }
    }

    void constantInUserUnits_data()
    {
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("area");
        QTest::addColumn<double>("constant");
        QTest::newRow("m3/s, ha, mm/h") << 0 << int(FlowUnitCodes::CubicMetresPerSecond)
                                        << int(LandSurfaceAreaUnitCodes::Hectares) << 0.002778;
        QTest::newRow("L/s, ha, mm/h")
            << 0 << int(FlowUnitCodes::LitresPerSecond) << int(LandSurfaceAreaUnitCodes::Hectares) << 2.778;
        QTest::newRow("L/s, m2, mm/h") << 0 << int(FlowUnitCodes::LitresPerSecond)
                                       << int(LandSurfaceAreaUnitCodes::SquareMetres) << 0.0002778;
        // The familiar Q = 1.008 C i A of cfs, in/h and acres (one acre-inch per hour is 1.0083 cfs).
        QTest::newRow("cfs, ac, in/h")
            << 1 << int(FlowUnitCodes::CubicFeetPerSecond) << int(LandSurfaceAreaUnitCodes::Acres) << 1.008;
    }

    void constantInUserUnits()
    {
        QFETCH(int, system);
        QFETCH(int, flow);
        QFETCH(int, area);
        QFETCH(double, constant);
        const ProjectUnits units{UnitSystem(system), FlowUnits(flow), LandSurfaceAreaUnits(area)};
        QVERIFY2(relativelyClose(constantN_UserUnits(), constant, 1e-12),
                 qPrintable(QString::number(constantN_UserUnits(), 'g', 17)));
        if (system == 1)
            QVERIFY(std::fabs(constantN_UserUnits() - 43560.0 / 12.0 / 3600.0) < 5e-4);
    }
};

MORNVALE_TEST(tst_Rational);
#include "tst_Rational.moc"
