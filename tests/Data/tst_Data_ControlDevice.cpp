// Control devices: unit-dependent defaults, discharge of every type at several water levels
// (checked against hand calculations), the orifice-to-weir switch, rating curves including damaged
// ones, and the device's place among its links.
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_Scenario.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Relative agreement to well below any figure an engineer reads.
bool close(double actual, double expected)
{
    // The relative part gives the agreement and the absolute part keeps the check usable when the
    // expected flow is 0.0, where only 1e-12 is allowed. For 0.0123 the allowance is about
    // 2.2e-12. A NaN fails here too, because a comparison with NaN is false.
    return std::abs(actual - expected) <= 1e-12 + 1e-10 * std::abs(expected);
}

// The initialisers describe a vertical circular orifice, so a row in discharge_data() names just
// what differs from it: Setup{} is the circular case, and Setup{Weir} leaves the orifice fields at
// values that the weir formula does not need. The order of the members matters, since the rows
// fill them by position.
struct Setup
{
    // Holds a plain code, so a row can also carry a number that belongs to no known type, such as
    // 7.
    ControlType type = ControlTypeCodes::Orifice;
    OrificeGeometry geometry = OrificeGeometryCodes::Circular;
    OrificeOrientation orientation = OrificeOrientationCodes::Vertical;
};

} // namespace

// Makes Setup storable in a QVariant, which is how QtTest carries a column from a _data() function
// to QFETCH. The macro has to stand at global scope, outside the unnamed namespace, and before the
// first use of the type as a column.
Q_DECLARE_METATYPE(Setup)

class tst_Data_ControlDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, also when one has failed. The
    // unit system is a static shared by the whole process, so without the reset an imperial test
    // would change the default sizes and the gravity of the tests that run after it.
    void cleanup()
    {
        Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Metric;
    }

    void defaults_data()
    {
        QTest::addColumn<UnitSystem>("system");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("weirCoef");
        // The explicit UnitSystem() gives the value the exact type of its column; QtTest checks
        // the type of each streamed value against the column and does not convert it.
        QTest::newRow("metric") << UnitSystem(UnitSystems::Metric) << 0.075 << 0.5 << 0.2 << 1.7;
        // 3 in, 1 ft, 6 in and 3.09 ft^0.5/s in metric units.
        QTest::newRow("imperial") << UnitSystem(UnitSystems::Imperial) << 0.0762 << 0.3048 << 0.1524
                                  << 1.7059486744916996;
    }

    // The units have to be set before the device is constructed, because the constructor picks the
    // default sizes and the weir coefficient from them. They are then switched before the first
    // getter is called, so a getter that looked the defaults up late would return the figures of
    // the wrong system.
    void defaults()
    {
        QFETCH(UnitSystem, system);
        QFETCH(double, diameter);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, weirCoef);
        Data_ProjectOptions::s_ProjectUnits_System = system;
        const Data_Component_ControlDevice device;
        // A later change of the project's units leaves existing devices alone.
        Data_ProjectOptions::s_ProjectUnits_System = system == UnitSystems::Metric ? 1 : 0;

        QCOMPARE(device.componentType(), ComponentType::ControlDevice);
        QCOMPARE(device.diameter(), diameter);
        QCOMPARE(device.width(), width);
        QCOMPARE(device.height(), height);
        // QCOMPARE allows doubles a relative difference of about 1e-12, enough for the rounding in
        // a converted value such as 3.09 × √0.3048 = 1.70594867. Against 0.0 that allowance
        // shrinks to nothing, so the zero checks below are exact.
        QCOMPARE(device.weirCoef(), weirCoef);
        // The orifice coefficient is dimensionless, hence one expected value for both unit
        // systems.
        QCOMPARE(device.orificeCoef(), 0.63);
        // The enumerator is converted because QCOMPARE wants both sides to have the same type.
        QCOMPARE(device.controlType(), ControlType(ControlTypeCodes::Orifice));
        QCOMPARE(device.orificeGeometry(), OrificeGeometry(OrificeGeometryCodes::Circular));
        QCOMPARE(device.orificeOrientation(), OrificeOrientation(OrificeOrientationCodes::Vertical));
        QCOMPARE(device.weirGeometry(), WeirGeometry(WeirGeometryCodes::Rectangular));
        QCOMPARE(device.invertRelativeTo(), InvertRelativeTo(InvertRelativeToCodes::LowestLinkedInvert));
        QCOMPARE(device.overflowRelativeTo(), OverflowRelativeTo(OverflowRelativeToCodes::Top));
        QCOMPARE(device.position(), QPointF(0.0, 0.0));
        QCOMPARE(device.invert(), 0.0);
        QCOMPARE(device.overflowElevation(), 0.0);
        QCOMPARE(device.constantDischarge(), 0.0);
        QCOMPARE(device.relativeInvertElevationAdjustment(), 0.0);
        QCOMPARE(device.relativeOverflowElevationAdjustment(), 0.0);
        QVERIFY(!device.ratingCurve());
        QVERIFY(!device.attachedToConduit());
        QVERIFY(!device.downstreamLink());
        QVERIFY(!device.downstreamControlLocation());
    }

    // Everything is set first and read afterwards, with values that differ from the metric
    // defaults, so a setter that wrote into another field, or did nothing, would show up.
    void storedFields()
    {
        Data_Component_ControlDevice device;
        Data_RatingCurve curve;
        device.setPosition(QPointF(3.0, 4.0));
        device.setControlType(ControlTypeCodes::Weir);
        device.setOrificeGeometry(OrificeGeometryCodes::Rectangular);
        device.setOrificeOrientation(OrificeOrientationCodes::Horizontal);
        device.setInvertRelativeTo(InvertRelativeToCodes::LowestLinkedTop);
        device.setOverflowRelativeTo(OverflowRelativeToCodes::FixedElevation);
        device.setDiameter(0.1);
        device.setWidth(0.6);
        device.setHeight(0.3);
        device.setInvert(101.25);
        device.setOrificeCoef(0.61);
        device.setWeirCoef(1.84);
        device.setOverflowElevation(102.5);
        device.setConstantDischarge(0.04);
        // The device keeps the address, not a copy: the getter must return this same object. The
        // curve is a local variable, so the device must not delete it.
        device.setRatingCurve(&curve);
        device.setRelativeInvertElevationAdjustment(0.15);
        device.setRelativeOverflowElevationAdjustment(-0.3);
        QCOMPARE(device.position(), QPointF(3.0, 4.0));
        QCOMPARE(device.controlType(), ControlType(ControlTypeCodes::Weir));
        QCOMPARE(device.orificeGeometry(), OrificeGeometry(OrificeGeometryCodes::Rectangular));
        QCOMPARE(device.orificeOrientation(), OrificeOrientation(OrificeOrientationCodes::Horizontal));
        QCOMPARE(device.invertRelativeTo(), InvertRelativeTo(InvertRelativeToCodes::LowestLinkedTop));
        QCOMPARE(device.overflowRelativeTo(), OverflowRelativeTo(OverflowRelativeToCodes::FixedElevation));
        QCOMPARE(device.diameter(), 0.1);
        QCOMPARE(device.width(), 0.6);
        QCOMPARE(device.height(), 0.3);
        // The stored invert comes back unchanged although a reference other than the default and
        // an adjustment of 0.15 are set; the getter does not add the adjustment. The overflow
        // elevation below behaves the same way with its -0.3.
        QCOMPARE(device.invert(), 101.25);
        QCOMPARE(device.orificeCoef(), 0.61);
        QCOMPARE(device.weirCoef(), 1.84);
        QCOMPARE(device.overflowElevation(), 102.5);
        QCOMPARE(device.constantDischarge(), 0.04);
        QCOMPARE(device.ratingCurve(), &curve);
        QCOMPARE(device.relativeInvertElevationAdjustment(), 0.15);
        QCOMPARE(device.relativeOverflowElevationAdjustment(), -0.3);
    }

    // Metric defaults (diameter 0.075, 0.5 × 0.2 opening, orifice coefficient 0.63, weir 1.7), invert
    // 100.0, 2g = 19.62. Expected values are worked by hand:
    //   circular orifice  Q = 0.63 × π × 0.0375² × √(19.62 H)
    //   rectangular       Q = 0.5 × 0.2 × 0.63 × √(19.62 H), H to the centre when vertical
    //   weir              Q = 1.7 × 0.5 × (h − 100)^1.5
    void discharge_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("expected");

        // No initialiser is needed, since the defaults of Setup already are this case.
        const Setup circular;
        const Setup circularHorizontal{ControlTypeCodes::Orifice, OrificeGeometryCodes::Circular,
                                       OrificeOrientationCodes::Horizontal};
        const Setup rectangular{ControlTypeCodes::Orifice, OrificeGeometryCodes::Rectangular,
                                OrificeOrientationCodes::Vertical};
        const Setup rectangularHorizontal{ControlTypeCodes::Orifice, OrificeGeometryCodes::Rectangular,
                                          OrificeOrientationCodes::Horizontal};
        const Setup weir{ControlTypeCodes::Weir};
        // A code without a discharge formula, to pin down that flow() answers 0.0 for it.
        const Setup unknown{7};

        // The centre lies one radius above the invert, at 100.0375, so this water level gives a
        // head of exactly 1.0: 0.63 × π × 0.0375² × √19.62 = 0.01233.
        QTest::newRow("circular, head 1.0 above the centre") << circular << 101.0375 << 0.012328279137116826;
        // The water is 0.03 above the invert but still under the centre at 100.0375. A vertical
        // circular opening has no weir stage, so it discharges nothing yet.
        QTest::newRow("circular, below the centre") << circular << 100.03 << 0.0;
        QTest::newRow("circular, at the centre") << circular << 100.0375 << 0.0;
        // A horizontal opening measures its head from the invert, not from the centre, so the same
        // water level as in the first row gives 1.0375 instead of 1.0.
        QTest::newRow("circular horizontal, head 1.0375 from the invert")
            << circularHorizontal << 101.0375 << 0.012557306995362108;
        // A horizontal orifice flows as soon as the water passes the invert. The expected value is
        // written as a formula because so small a head is easier to follow that way than as a
        // printed result of about 1.23e-4.
        QTest::newRow("circular horizontal, just above the invert")
            << circularHorizontal << 100.0 + 1e-4 << 0.63 * M_PI * 0.0375 * 0.0375 * std::sqrt(19.62 * 1e-4);
        // The centre is at 100.0 + 0.2 / 2 = 100.1, so the head is 0.5 and Q = 0.063 × √9.81 =
        // 0.19732.
        QTest::newRow("rectangular, head 0.5 above the centre") << rectangular << 100.6 << 0.1973217930184094;
        // With the top at 100.2 the opening is only partly full, so the weir formula applies with
        // the opening's width: 1.7 × 0.5 × 0.15^1.5 = 0.04938. The weir row at the same level
        // expects the same figure.
        QTest::newRow("rectangular, water below the top: weir")
            << rectangular << 100.15 << 0.04938053766414456;
        // The top itself still counts as weir flow: 0.85 × 0.2^1.5 = 0.0760. The orifice formula
        // with its head of 0.1 would give 0.0882 here, so the row tells the two apart.
        QTest::newRow("rectangular, water at the top: weir") << rectangular << 100.2 << 0.07602631123499286;
        QTest::newRow("rectangular, water above the top: orifice, head 0.15")
            << rectangular << 100.25 << 0.10807759712354822;
        // The head is 0.15 from the invert, the same as in the row above measured from the centre,
        // hence the same discharge. A vertical opening at this level would give the weir value
        // 0.04938.
        QTest::newRow("rectangular horizontal, no weir stage")
            << rectangularHorizontal << 100.15 << 0.10807759712354822;
        QTest::newRow("weir, 0.3 over the crest") << weir << 100.3 << 0.13966925216381734;
        QTest::newRow("weir, 0.15 over the crest") << weir << 100.15 << 0.04938053766414456;
        // The depth over the crest is negative, and raising it to the power 1.5 would give NaN;
        // the level has to be tested before the formula is applied.
        QTest::newRow("weir, below the crest") << weir << 99.0 << 0.0;
        QTest::newRow("unknown type") << unknown << 101.0 << 0.0;
    }

    // Only the invert and the three choices of the row are set. Diameter, width, height and both
    // coefficients stay at the metric defaults on which the expected figures rest, so a changed
    // default shows up here as well as in defaults().
    void discharge()
    {
        QFETCH(Setup, setup);
        QFETCH(double, h);
        QFETCH(double, expected);
        Data_Component_ControlDevice device;
        device.setInvert(100.0);
        device.setControlType(setup.type);
        device.setOrificeGeometry(setup.geometry);
        device.setOrificeOrientation(setup.orientation);
        const double q = device.flow(h);
        // Seventeen significant digits are enough to identify a double, so a failure also shows a
        // difference far behind the decimal point.
        QVERIFY2(close(q, expected),
                 qPrintable(QStringLiteral("%1 instead of %2").arg(q, 0, 'g', 17).arg(expected)));
    }

    // Stepping the water up through the top of a vertical rectangular opening: weir flow up to the
    // top, orifice flow above it, rising with the water all the way.
    void orificeWeirSwitch()
    {
        // The control type and orientation are left at their defaults, orifice and vertical, which
        // is the combination that has the switch.
        Data_Component_ControlDevice device;
        device.setInvert(100.0);
        device.setOrificeGeometry(OrificeGeometryCodes::Rectangular);
        double previous = 0.0;
        // The levels run from 100.015 to 100.605. The half-centimetre offset makes them pass the
        // top without touching it: step 19 is 100.195 and step 20 is 100.205, so rounding cannot
        // decide which formula applies.
        for (int step = 1; step <= 60; ++step) {
            // Computed from the step number instead of added up, so rounding errors do not
            // accumulate over the loop.
            const double h = 100.005 + step * 0.01;
            const double q = device.flow(h);
            const double expected = h <= 100.2 ? 1.7 * 0.5 * std::pow(h - 100.0, 1.5)
                                               : 0.5 * 0.2 * 0.63 * std::sqrt(19.62 * (h - 100.1));
            QVERIFY2(close(q, expected), qPrintable(QString::number(h, 'g', 17)));
            // The two formulas do not meet at the top, but the change is upwards: about 0.0732 at
            // 100.195 and 0.0904 at 100.205. Starting from 0.0, the first step also has to give a
            // positive flow.
            QVERIFY(q > previous);
            previous = q;
        }
    }

    // 2g of an imperial project is 2 × 32.17 ft/s² in m/s²: 19.610832.
    void imperialGravity()
    {
        // Set before the construction, so the device gets the imperial diameter of 0.0762 and its
        // centre lies 0.0381 above the invert.
        Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Imperial;
        Data_Component_ControlDevice device;
        device.setInvert(100.0);
        // The level is written as invert + radius + head, which leaves a head of 1.0 and makes 2g
        // the only factor under the root.
        QVERIFY(close(device.flow(100.0 + 0.0381 + 1.0), 0.012722966483795232));
        // The constant follows the project at each call, not the device's birth.
        Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Metric;
        // The same device keeps its radius of 0.0381 while 2g becomes 19.62. The two constants
        // change the flow by about 0.02 %, far more than close() tolerates, so using the wrong one
        // is noticed.
        QVERIFY(close(device.flow(100.0 + 0.0381 + 1.0), 0.63 * M_PI * 0.0381 * 0.0381 * std::sqrt(19.62)));
    }

    // The set discharge applies in full as soon as the water is above the invert, whether by 0.001
    // or by 5.0, and drops to zero at or below it.
    void constantDischarge()
    {
        Data_Component_ControlDevice device;
        device.setControlType(ControlTypeCodes::ConstantDischarge);
        device.setInvert(100.0);
        device.setConstantDischarge(0.035);
        QCOMPARE(device.flow(100.001), 0.035);
        QCOMPARE(device.flow(105.0), 0.035);
        QCOMPARE(device.flow(99.0), 0.0);
        // Called directly as well as through flow(), to show that the method itself tests the
        // invert and does not depend on its caller for that.
        QCOMPARE(device.flow_ConstantDischarge(100.001), 0.035);
        QCOMPARE(device.flow_ConstantDischarge(100.0), 0.0);
    }

    // Every type discharges nothing with the water at its invert, whatever its other values.
    void nothingAtTheInvert_data()
    {
        // The rows give the codes as numbers and their names say which case is meant. Geometry and
        // orientation vary for the orifice rows only; the other types carry zeros there because
        // the columns must be filled.
        QTest::addColumn<ControlType>("type");
        QTest::addColumn<OrificeGeometry>("geometry");
        QTest::addColumn<OrificeOrientation>("orientation");
        QTest::newRow("circular vertical") << ControlType(0) << OrificeGeometry(0) << OrificeOrientation(0);
        QTest::newRow("circular horizontal") << ControlType(0) << OrificeGeometry(0) << OrificeOrientation(1);
        QTest::newRow("rectangular vertical")
            << ControlType(0) << OrificeGeometry(1) << OrificeOrientation(0);
        QTest::newRow("rectangular horizontal")
            << ControlType(0) << OrificeGeometry(1) << OrificeOrientation(1);
        QTest::newRow("weir") << ControlType(1) << OrificeGeometry(0) << OrificeOrientation(0);
        QTest::newRow("rating curve") << ControlType(2) << OrificeGeometry(0) << OrificeOrientation(0);
        QTest::newRow("constant discharge") << ControlType(3) << OrificeGeometry(0) << OrificeOrientation(0);
    }

    void nothingAtTheInvert()
    {
        QFETCH(ControlType, type);
        QFETCH(OrificeGeometry, geometry);
        QFETCH(OrificeOrientation, orientation);
        Data_RatingCurve curve;
        // Read as heads, this curve is above zero on both sides of the invert: 0.7 at head 0.0 and
        // 0.6 at head -0.5. A zero result can therefore come only from the check against the
        // invert, not from the interpolation.
        curve.setRatingCurve({{-1.0, 0.5}, {1.0, 0.9}});
        Data_Component_ControlDevice device;
        device.setControlType(type);
        device.setOrificeGeometry(geometry);
        device.setOrificeOrientation(orientation);
        device.setInvert(100.0);
        // Curve and constant discharge are set for each row, though a type uses at most one of
        // them, so that no type gets its zero merely from a value left at zero.
        device.setConstantDischarge(0.2);
        device.setRatingCurve(&curve);
        QCOMPARE(device.flow(100.0), 0.0);
        QCOMPARE(device.flow(99.5), 0.0);
    }

    // Curves as heads above the invert (100.0) or as absolute elevations, and damaged ones: without
    // records, with one record, with all records at one elevation. None divides by zero.
    void ratingCurve_data()
    {
        using Records = QList<Data_RatingCurveRecord>;
        QTest::addColumn<Records>("records");
        QTest::addColumn<RatingCurveRelativeTo>("relativeTo");
        QTest::addColumn<double>("invert");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("expected");
        // Start of the debug message the row expects, or an empty text where none is awaited.
        QTest::addColumn<QString>("logged");
        const RatingCurveRelativeTo head = RatingCurveRelativeToCodes::HeadAboveInvert;
        const RatingCurveRelativeTo absolute = RatingCurveRelativeToCodes::AbsoluteElevation;
        // Both segments rise by 0.04 per unit of head, so the expected flows of the three rows on
        // this curve are 0.04 × head.
        const Records heads{{0.0, 0.0}, {0.5, 0.02}, {1.5, 0.06}};
        const Records elevations{{101.0, 0.0}, {102.0, 0.4}};

        QTest::newRow("head 0.25: a quarter of 0.02 twice") << heads << head << 100.0 << 100.25 << 0.01 << "";
        // Head 1.0 lies halfway between 0.5 and 1.5: 0.02 + 0.5 × (0.06 - 0.02) = 0.04.
        QTest::newRow("head 1.0, second segment") << heads << head << 100.0 << 101.0 << 0.04 << "";
        // Above the last record the curve is not capped but continued with the slope of its last
        // segment: 0.06 + 0.04 × (2.0 - 1.5) = 0.08.
        QTest::newRow("head 2.0, along the last segment") << heads << head << 100.0 << 102.0 << 0.08 << "";
        // The water level is looked up directly among the elevations: a quarter of the way from
        // 101.0 to 102.0 gives 0.25 × 0.4 = 0.1.
        QTest::newRow("absolute, first elevation is the invert")
            << elevations << absolute << 101.0 << 101.25 << 0.1 << "";
        QTest::newRow("absolute, below its first elevation")
            << elevations << absolute << 101.0 << 100.9 << 0.0 << "";
        QTest::newRow("no records, head") << Records{} << head << 100.0 << 101.0 << 0.0 << "";
        // Without a first record there is no elevation to take the invert from, so the stored 50.0
        // remains in force. The water stands 51.0 above it and the flow is still zero.
        QTest::newRow("no records, absolute: stored invert")
            << Records{} << absolute << 50.0 << 101.0 << 0.0 << "";
        // One point defines no slope, so the result is 0.0 and not the recorded 0.3, and no
        // message is awaited.
        QTest::newRow("one record") << Records{{0.0, 0.3}} << head << 100.0 << 101.0 << 0.0 << "";
        // Both records lie at head 0.0, which would make the slope a division by zero. The device
        // reports the curve and uses the discharge of the last record, 0.3.
        QTest::newRow("one elevation, above it")
            << Records{{0.0, 0.0}, {0.0, 0.3}} << head << 100.0 << 100.5 << 0.3 << "ERROR: rating curve";
        QTest::newRow("absolute, one elevation") << Records{{101.0, 0.1}, {101.0, 0.3}} << absolute << 101.0
                                                 << 101.5 << 0.3 << "ERROR: rating curve";
    }

    void ratingCurve()
    {
        using Records = QList<Data_RatingCurveRecord>;
        QFETCH(Records, records);
        QFETCH(RatingCurveRelativeTo, relativeTo);
        QFETCH(double, invert);
        QFETCH(double, h);
        QFETCH(double, expected);
        QFETCH(QString, logged);
        Data_RatingCurve curve;
        curve.setRatingCurve(records);
        curve.setRelativeTo(relativeTo);
        Data_Component_ControlDevice device;
        device.setControlType(ControlTypeCodes::RatingCurve);
        // The curve is passed by address and is already filled, so both invert() and flow() below
        // read the records of the row.
        device.setRatingCurve(&curve);
        // An absolute curve decides the invert itself: the stored one must not matter then.
        device.setInvert(relativeTo == RatingCurveRelativeToCodes::AbsoluteElevation && !records.isEmpty()
                             ? 50.0
                             : invert);
        // Has to be announced before the call that logs it. QtTest fails the row if the message
        // never comes, so this is a check and not only a way to keep the output quiet. The leading
        // ^ ties the text to the start of the message and leaves its remainder open.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QLatin1Char('^') + logged));
        // For a non-empty absolute curve this must be its first elevation, 101.0, and not the 50.0
        // stored above.
        QCOMPARE(device.invert(), invert);
        const double q = device.flow(h);
        // Tested before the value itself so that a division by zero is reported as such and not as
        // an ordinary wrong figure.
        QVERIFY(std::isfinite(q));
        QVERIFY2(close(q, expected), qPrintable(QString::number(q, 'g', 17)));
    }

    // A rating-curve device without a curve is a state the code has to survive: flow() logs the
    // message and returns 0.0, and invert() falls back on the stored elevation.
    void ratingCurveMissing()
    {
        Data_Component_ControlDevice device;
        device.setControlType(ControlTypeCodes::RatingCurve);
        device.setInvert(100.0);
        QTest::ignoreMessage(QtDebugMsg, "ERROR: no rating curve");
        QCOMPARE(device.flow(101.0), 0.0);
        QCOMPARE(device.invert(), 100.0);
    }

    // Only a rating-curve device takes its invert from an absolute curve.
    void invertOfOtherTypesIsStored()
    {
        Data_RatingCurve curve;
        curve.setRelativeTo(RatingCurveRelativeToCodes::AbsoluteElevation);
        curve.setRatingCurve({{101.0, 0.0}, {102.0, 0.4}});
        Data_Component_ControlDevice device;
        device.setInvert(100.0);
        device.setRatingCurve(&curve);
        QCOMPARE(device.invert(), 100.0);
        // Nothing but the type changes between the two readings, so the invert is worked out when
        // it is asked for and not fixed when the curve is assigned.
        device.setControlType(ControlTypeCodes::RatingCurve);
        QCOMPARE(device.invert(), 101.0);
    }

    // The attached conduit is always remembered, but downstreamAttachedToConduit() returns it only
    // while the device's link leads to a node. The test passes through no link, a link without a
    // target, a storage area and finally a node.
    void attachedConduitCountsOnlyAtANode()
    {
        Data_Component_ControlDevice device;
        Data_Component_Node node;
        Data_Component_StorageArea storage;
        Data_Component_Conduit attached;
        Data_Component_Conduit *conduit = &attached;
        device.setAttachedToConduit(conduit);
        QCOMPARE(device.attachedToConduit(), conduit);
        QVERIFY(!device.downstreamAttachedToConduit());

        Data_Component_Link link;
        link.m_Source = &device;
        // Link and device refer to each other, and here both directions are set by hand.
        device.m_Link = &link;
        QVERIFY(!device.downstreamAttachedToConduit()); // a link without a target
        link.m_Target = &storage;
        QCOMPARE(device.downstreamControlLocation(), &storage);
        // The attachment from above is still stored; a storage area as target is enough to hide
        // it.
        QVERIFY(!device.downstreamAttachedToConduit());
        link.m_Target = &node;
        QCOMPARE(device.downstreamLink(), &link);
        QCOMPARE(device.downstreamControlLocation(), &node);
        QCOMPARE(device.downstreamAttachedToConduit(), conduit);
    }

    // A device with upstream links holds back what they bring; otherwise the node it discharges
    // into, unless its attached conduit arrives at that node instead of leaving it.
    void immediatelyUpstream()
    {
        Data_Scenario scenario;
        auto *device = new Data_Component_ControlDevice;
        auto *node = new Data_Component_Node;
        auto *upstreamNode = new Data_Component_Node;
        auto *downstreamNode = new Data_Component_Node;
        auto *incoming = new Data_Component_Conduit;
        auto *outgoing = new Data_Component_Conduit;
        auto *storage = new Data_Component_StorageArea;
        incoming->m_NodeUS = upstreamNode;
        incoming->m_NodeDS = node;
        outgoing->m_NodeUS = node;
        outgoing->m_NodeDS = downstreamNode;
        for (Data_Component_Conduit *conduit : {incoming, outgoing}) {
            // Each conduit knows its two nodes from the lines above; this enters it in the nodes'
            // own lists as well, so the connection can be followed from either end.
            conduit->m_NodeUS->attachConduit(conduit);
            conduit->m_NodeDS->attachConduit(conduit);
        }
        // The element type is spelled out because a bare brace list of different pointer types has
        // no common type to deduce.
        for (Data_Component *component :
             QList<Data_Component *>{device, node, upstreamNode, downstreamNode, incoming, outgoing, storage})
            scenario.addComponent(component);

        QVERIFY(device->immediatelyUpstreamComponents(&scenario).isEmpty()); // no link
        auto *outlet = new Data_Component_Link;
        outlet->m_Source = device;
        device->m_Link = outlet;
        scenario.addComponent(outlet);
        QVERIFY(device->immediatelyUpstreamComponents(&scenario).isEmpty()); // no target
        outlet->m_Target = storage;
        device->setAttachedToConduit(outgoing);
        QVERIFY(device->immediatelyUpstreamComponents(&scenario).isEmpty()); // not a node

        outlet->m_Target = node;
        // Registers the link at the component it arrives at. Setting m_Target alone changes only
        // the link itself.
        scenario.addLink(outlet, node);
        // The outgoing conduit starts at the node, so attaching the device to it leaves the node
        // as the component held back.
        QCOMPARE(device->immediatelyUpstreamComponents(&scenario), QList<Data_Component *>({node}));
        device->setAttachedToConduit(nullptr);
        // Without an attached conduit the answer is the node as well.
        QCOMPARE(device->immediatelyUpstreamComponents(&scenario), QList<Data_Component *>({node}));
        device->setAttachedToConduit(incoming);
        // The incoming conduit ends at the node, so the water held back stands in that conduit,
        // which takes the node's place in the result.
        QCOMPARE(device->immediatelyUpstreamComponents(&scenario), QList<Data_Component *>({incoming}));

        auto *fromStorage = new Data_Component_Link;
        fromStorage->m_Source = storage;
        fromStorage->m_Target = device;
        scenario.addComponent(fromStorage);
        scenario.addLink(fromStorage, device);
        // The incoming conduit is still attached, yet the result is the storage area alone: links
        // that arrive at the device take precedence over anything on its downstream side.
        QCOMPARE(device->immediatelyUpstreamComponents(&scenario), QList<Data_Component *>({storage}));
    }

    // Takes one device through the four configurations in turn. It is inactive only while it has
    // no link at all; a link on either side is enough to make it active.
    void linkConfiguration()
    {
        Data_Scenario scenario;
        auto *device = new Data_Component_ControlDevice;
        auto *storage = new Data_Component_StorageArea;
        auto *catchment = new Data_Component_Catchment;
        auto *node = new Data_Component_Node;
        for (Data_Component *component : QList<Data_Component *>{device, storage, catchment, node})
            scenario.addComponent(component);
        QCOMPARE(device->linkConfiguration(&scenario), LinkConfigurationCodes::Unlinked);
        QVERIFY(!device->isActive(&scenario));

        auto *outlet = new Data_Component_Link;
        outlet->m_Source = device;
        outlet->m_Target = node;
        device->m_Link = outlet;
        scenario.addComponent(outlet);
        scenario.addLink(outlet, node);
        QCOMPARE(device->linkConfiguration(&scenario), LinkConfigurationCodes::DownstreamOnly);
        QVERIFY(device->isActive(&scenario));

        auto *fromStorage = new Data_Component_Link;
        auto *fromCatchment = new Data_Component_Link;
        fromStorage->m_Source = storage;
        fromCatchment->m_Source = catchment;
        // Both links end at the device, which makes them its upstream links; the device's own
        // m_Link stays reserved for the outlet.
        for (Data_Component_Link *link : {fromStorage, fromCatchment}) {
            link->m_Target = device;
            scenario.addComponent(link);
            scenario.addLink(link, device);
        }
        QCOMPARE(device->linkConfiguration(&scenario), LinkConfigurationCodes::UpstreamAndDownstream);
        // The lists are compared with their order, so links and components must come back in the
        // order in which the links were added.
        QCOMPARE(device->listLinksUS(&scenario), QList<Data_Component_Link *>({fromStorage, fromCatchment}));
        QCOMPARE(device->listComponentsUS(&scenario), QList<Data_Component *>({storage, catchment}));

        // The outlet stays in the scenario with the device as its source. That the device still
        // counts as upstream-only shows that the downstream side is read from m_Link and not
        // searched for in the scenario.
        device->m_Link = nullptr;
        QCOMPARE(device->linkConfiguration(&scenario), LinkConfigurationCodes::UpstreamOnly);
        QVERIFY(device->isActive(&scenario));
    }
};

// The class carries Q_OBJECT inside a source file, so the .moc include has to follow it here;
// without it the meta-object through which QtTest finds the test slots would be missing at link
// time.
MORNVALE_TEST(tst_Data_ControlDevice);
#include "tst_Data_ControlDevice.moc"
