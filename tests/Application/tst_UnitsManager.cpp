// Every number the user reads or types passes through these conversions. The expected factors are
// the program's established doubles, checked bit for bit, and where a plain derivation from the
// exact definitions (0.3048 m per foot, 4046.8564224 m² per acre, 3.785411784 L per US gallon)
// lands on the same double, that derivation is checked as well.
#include "Application/AppDataSandbox.h"
#include "ConfigManager.h"
#include "Data/Data_ProjectOptions.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"
#include "UnitsManager.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// The four option codes that decide a conversion, kept together so that a row can state its whole
// setting in one value.
struct Settings
{
    UnitSystem system;
    FlowUnits flow;
    LandSurfaceAreaUnits area;
    SlopeUnits slope;
};

// Writes all four static options, so no code from an earlier row remains in force.
void apply(const Settings &settings)
{
    Data_ProjectOptions::s_ProjectUnits_System = settings.system;
    Data_ProjectOptions::s_ProjectUnits_Flow = settings.flow;
    Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = settings.area;
    Data_ProjectOptions::s_ProjectUnits_Slope_Conduit = settings.slope;
}

// Metric and imperial with their usual companions; the role decides which code is read.
const Settings si{0, 1, 1, 0};
// As the rows below show, flow 2 is cfs, area 3 is acres and slope 0 is V:H; the metric set has
// flow 1 for cms and area 1 for ha.
const Settings us{1, 2, 3, 0};

// Works on a copy, so the shared constants stay as they are. Rows often combine a flow code with
// the opposite system, to show that the flow code alone decides.
Settings withFlow(Settings s, FlowUnits flow)
{
    s.flow = flow;
    return s;
}

Settings withArea(Settings s, LandSurfaceAreaUnits area)
{
    s.area = area;
    return s;
}

Settings withSlope(Settings s, SlopeUnits slope)
{
    s.slope = slope;
    return s;
}

// Used with system 2, which is neither metric nor imperial, to reach the fallbacks.
Settings withSystem(Settings s, UnitSystem system)
{
    s.system = system;
    return s;
}

// QCOMPARE treats doubles as equal when they are merely close, which would hide a factor that is
// off in its last digit. Comparing the bits accepts no such difference, and it works for infinity
// too.
bool sameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Seventeen significant digits tell any two different doubles apart, so a failure by a single bit
// is visible in the message.
QByteArray show(double value)
{
    return QByteArray::number(value, 'g', 17);
}

// The start of the message for a role without a precision; the number of the role follows it.
const QString notSet = QStringLiteral("Unit role precision not set: ");

} // namespace

Q_DECLARE_METATYPE(Settings)

class tst_UnitsManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The options are static, so metric is put back after each test and each data row.
    void cleanup()
    {
        apply(si);
    }

    void roles_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<UnitRole>("role");
        QTest::addColumn<double>("toUser");     // internal 1.0 shown in user units
        QTest::addColumn<double>("toInternal"); // user 1.0 held internally
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("precision"); // -1: not set, reported

        // Fixes the order and types of the six columns in one place; a literal streamed with the
        // wrong type would not match its column.
        auto row = [](const char *name, Settings settings, UnitRole role, double toUser, double toInternal,
                      const QString &text, int precision) {
            QTest::newRow(name) << settings << role << toUser << toInternal << text << precision;
        };
        // Lengths are held in metres, so metric shows them unchanged and imperial multiplies by 1
        // / 0.3048 = 3.28084.
        row("elevation metric", si, 0, 1.0, 1.0, "m", 2);
        row("elevation imperial", us, 0, 3.280839895013123, 0.3048, "ft", 2);
        row("plan coordinate metric", si, 1, 1.0, 1.0, "m", 4);
        row("plan coordinate imperial", us, 1, 3.280839895013123, 0.3048, "ft", 4);
        row("length metric", si, 2, 1.0, 1.0, "m", 2);
        row("length imperial", us, 2, 3.280839895013123, 0.3048, "ft", 2);
        row("orifice diameter metric", si, 3, 1000.0, 0.001, "mm", 2);
        // The long digits are intended: 0.025400000000000002 is a different double from 0.0254,
        // and the test compares bits.
        row("orifice diameter imperial", us, 3, 39.370078740157474, 0.025400000000000002, "in", 2);
        // Role 4 has the factors and texts of role 3; they differ in the metric precision, 1
        // decimal instead of 2.
        row("catalog dimension metric", si, 4, 1000.0, 0.001, "mm", 1);
        row("catalog dimension imperial", us, 4, 39.370078740157474, 0.025400000000000002, "in", 2);
        // Land area is held in hectares, so 1 becomes 10000 m². These rows pair the area code with
        // the opposite system, because the code alone decides.
        row("land area m2", withArea(us, 0), 5, 10000.0, 0.0001, "m²", 1);
        row("land area ha", withArea(us, 1), 5, 1.0, 1.0, "ha", 3);
        row("land area ft2", withArea(si, 2), 5, 107639.1041670972, 9.290304e-06, "ft²", 1);
        row("land area acres", withArea(si, 3), 5, 2.471053814671653, 0.40468564224000003, "ac", 3);
        // An unknown area code leaves the number as it is, gives no text and has no precision. An
        // unknown flow code does the same.
        row("land area code out of range", withArea(si, 4), 5, 1.0, 1.0, "", -1);
        row("area metric", si, 6, 1.0, 1.0, "m²", 2);
        row("area imperial", us, 6, 10.76391041670972, 0.09290304000000002, "ft²", 2);
        // Role 7 shares its texts with role 6 but not its factor: in imperial the number stays 1
        // while role 6 gives 10.76.
        row("area text metric", si, 7, 1.0, 1.0, "m²", 2);
        row("area text imperial", us, 7, 1.0, 1.0, "ft²", 2);
        row("volume metric", si, 8, 1.0, 1.0, "m³", 1);
        row("volume imperial", us, 8, 35.31466672148858, 0.02831684659200001, "ft³", 1);
        // Flow is held in m³/s, so 1 becomes 1000 L/s, and 1 L/s typed is held as 0.001.
        row("flow L/s", withFlow(us, 0), 9, 1000.0, 0.001, "L/s", 1);
        row("flow m3/s", withFlow(us, 1), 9, 1.0, 1.0, "cms", 3);
        row("flow ft3/s", withFlow(si, 2), 9, 35.31466672148858, 0.02831684659200001, "cfs", 2);
        row("flow gpm", withFlow(si, 3), 9, 15850.323141488907, 6.309019639999999e-05, "gpm", 1);
        row("flow code out of range", withFlow(si, 4), 9, 1.0, 1.0, "", -1);
        row("velocity metric", si, 10, 1.0, 1.0, "m/s", 2);
        row("velocity imperial", us, 10, 3.280839895013123, 0.3048, "ft/s", 2);
        row("time metric", si, 11, 1.0, 1.0, "min", 2);
        row("time imperial", us, 11, 1.0, 1.0, "min", 2);
        row("slope V:H", withSlope(us, 0), 12, 1.0, 1.0, "V:H", 2);
        // H:V is the reciprocal, which for 1 is again 1. This row cannot tell it from V:H; the
        // 0.02 and 50 rows of values_data() do.
        row("slope H:V", withSlope(si, 1), 12, 1.0, 1.0, "H:V", 2);
        row("slope percent", withSlope(si, 2), 12, 100.0, 0.01, "%", 2);
        // Unlike the flow and area codes, an unknown slope code keeps its precision of 2 and
        // reports nothing.
        row("slope code out of range", withSlope(si, 3), 12, 1.0, 1.0, "", 2);
        row("coefficient 3 decimals", us, 13, 1.0, 1.0, "", 3);
        row("coefficient 2 decimals", us, 14, 1.0, 1.0, "", 2);
        row("angle metric", si, 15, 1.0, 1.0, "°", 2);
        row("angle imperial", us, 15, 1.0, 1.0, "°", 2);
        row("rainfall depth metric", si, 16, 1.0, 1.0, "mm", -1);
        // The depth is converted in one direction: 1 mm is shown as 0.03937 in, while a typed
        // number is held unchanged. No precision is set for this role in either system.
        row("rainfall depth imperial", us, 16, 0.03937007874015747, 1.0, "in", -1);
        // For intensity the system changes the text but not the number.
        row("rainfall intensity metric", si, 17, 1.0, 1.0, "mm/hr", 2);
        row("rainfall intensity imperial", us, 17, 1.0, 1.0, "in/hr", 2);
        row("weir coefficient metric", si, 18, 1.0, 1.0, "", 2);
        // The factors are close to the square root of 0.3048 and its inverse, not to 0.3048
        // itself.
        row("weir coefficient imperial", us, 18, 1.81130889000555, 0.55208694967369, "", 2);
        // Role numbers past the ones above fall through to factor 1, no text and a reported
        // precision.
        row("role 19", us, 19, 1.0, 1.0, "", -1);
        row("largest role", us, 65535, 1.0, 1.0, "", -1);
        // With an unknown system, roles that depend on it fall back to factor 1 and no text. Flow
        // and time do not depend on it and stay complete. Length, volume and weir coefficient
        // still have a precision; orifice diameter, catalog dimension, the two areas and rainfall
        // depth do not.
        const Settings other = withSystem(us, 2);
        row("unknown system, length", other, 2, 1.0, 1.0, "", 2);
        row("unknown system, orifice diameter", other, 3, 1.0, 1.0, "", -1);
        row("unknown system, catalog dimension", other, 4, 1.0, 1.0, "", -1);
        row("unknown system, area", other, 6, 1.0, 1.0, "", -1);
        row("unknown system, area text", other, 7, 1.0, 1.0, "", -1);
        row("unknown system, volume", other, 8, 1.0, 1.0, "", 1);
        row("unknown system, flow in cfs", other, 9, 35.31466672148858, 0.02831684659200001, "cfs", 2);
        row("unknown system, time", other, 11, 1.0, 1.0, "min", 2);
        row("unknown system, rainfall depth", other, 16, 1.0, 1.0, "", -1);
        row("unknown system, weir coefficient", other, 18, 1.0, 1.0, "", 2);
    }

    void roles()
    {
        QFETCH(Settings, settings);
        QFETCH(UnitRole, role);
        QFETCH(double, toUser);
        QFETCH(double, toInternal);
        QFETCH(QString, text);
        QFETCH(int, precision);
        apply(settings);
        // Collects the messages raised while it exists, so they can be checked here.
        PopUpRecorder recorder;

        // Converting 1.0 yields the factor itself, since multiplying by 1 adds no rounding.
        const double shown = UnitsManager::convertUnitsFromInternalToUser(1.0, role);
        QVERIFY2(sameBits(shown, toUser), show(shown) + " != " + show(toUser));
        const double held = UnitsManager::convertUnitsFromUserToInternal(1.0, role);
        QVERIFY2(sameBits(held, toInternal), show(held) + " != " + show(toInternal));
        QCOMPARE(UnitsManager::unitString(role), text);
        // Nothing may have been reported so far, which ties a message found further down to
        // unitPrecision().
        QVERIFY(recorder.messages.isEmpty());

        const unsigned int decimals = UnitsManager::unitPrecision(role);
        if (precision >= 0) {
            QCOMPARE(decimals, static_cast<unsigned int>(precision));
            QVERIFY(recorder.messages.isEmpty());
        } else {
            // A role without a precision still returns a usable 0, along with exactly one message
            // that names the role.
            QCOMPARE(decimals, 0u);
            QCOMPARE(recorder.messages.size(), 1);
            QCOMPARE(recorder.messages.at(0).title, QStringLiteral("ERROR"));
            QCOMPARE(recorder.messages.at(0).text, notSet + QString::number(role));
            QCOMPARE(recorder.messages.at(0).level, 3);
        }
    }

    // The texts carry the real superscript and degree characters, not look-alikes.
    void unitTextCharacters()
    {
        // The expected texts are written as escapes, so they do not depend on how this source is
        // encoded: the bytes c2 b2 are U+00B2 in UTF-8, and c2 b3 are U+00B3.
        apply(us);
        QCOMPARE(UnitsManager::unitString(6), QString::fromUtf8("ft\xc2\xb2"));
        QCOMPARE(UnitsManager::unitString(8), QString::fromUtf8("ft\xc2\xb3"));
        QCOMPARE(UnitsManager::unitString(15), QString(QChar(0x00B0)));
        apply(si);
        QCOMPARE(UnitsManager::unitString(6), QString::fromUtf16(u"m\u00B2"));
        QCOMPARE(UnitsManager::unitString(8), QString::fromUtf16(u"m\u00B3"));
    }

    // Values other than 1.0 show how a factor is applied, which the table of roles cannot: a
    // reciprocal and a product agree at 1.
    void values_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<UnitRole>("role");
        QTest::addColumn<bool>("toUser");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");

        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("1 m3/s in gpm") << withFlow(us, 3) << UnitRole(9) << true << 1.0 << 15850.323141488907;
        QTest::newRow("100 gpm typed")
            << withFlow(us, 3) << UnitRole(9) << false << 100.0 << 0.006309019639999999;
        // 2 * 2.471053814671653 = 4.942107629343306; the imperial set has acres as its area unit.
        QTest::newRow("2 ha in acres") << us << UnitRole(5) << true << 2.0 << 4.942107629343306;
        // 1 / 0.02 = 50, and the next row takes the same reciprocal back from 50 to 0.02.
        QTest::newRow("slope 0.02 as H:V") << withSlope(si, 1) << UnitRole(12) << true << 0.02 << 50.0;
        QTest::newRow("H:V 50 typed") << withSlope(si, 1) << UnitRole(12) << false << 50.0 << 0.02;
        // A flat slope divides by zero, which in floating point gives infinity. It is passed on as
        // such, not capped or replaced by 0.
        QTest::newRow("flat slope as H:V") << withSlope(si, 1) << UnitRole(12) << true << 0.0 << infinity;
        QTest::newRow("slope 0.02 in percent") << withSlope(si, 2) << UnitRole(12) << true << 0.02 << 2.0;
        QTest::newRow("2 percent typed") << withSlope(si, 2) << UnitRole(12) << false << 2.0 << 0.02;
        QTest::newRow("0.3 m diameter in mm") << si << UnitRole(3) << true << 0.3 << 300.0;
        // Shown depths are converted, 1000 * 0.03937 = 39.37, whereas the 2.5 typed in the next
        // row is held as 2.5.
        QTest::newRow("1000 mm rain in inches") << us << UnitRole(16) << true << 1000.0 << 39.370078740157474;
        QTest::newRow("inches of rain typed stay") << us << UnitRole(16) << false << 2.5 << 2.5;
    }

    void values()
    {
        QFETCH(Settings, settings);
        QFETCH(UnitRole, role);
        QFETCH(bool, toUser);
        QFETCH(double, value);
        QFETCH(double, expected);
        apply(settings);
        const double got = toUser ? UnitsManager::convertUnitsFromInternalToUser(value, role)
                                  : UnitsManager::convertUnitsFromUserToInternal(value, role);
        QVERIFY2(sameBits(got, expected), show(got) + " != " + show(expected));
    }

    // The factors from first principles. Exact rows must land on the same double; the weir
    // coefficients are 14-digit roundings of the square root of 0.3048 and its inverse.
    void derivations_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<UnitRole>("role");
        QTest::addColumn<bool>("toUser");
        QTest::addColumn<double>("derived");
        QTest::addColumn<double>("tolerance");

        const double foot = 0.3048;
        // The order of the arithmetic counts here and below: regrouping a product or quotient can
        // round to a neighbouring double and fail an exact row.
        const double feetPerMetre = 1.0 / foot;
        const double inch = foot / 12.0;
        const double acreInHectares = 4046.8564224 / 10000.0;
        // Litres per gallon / 1000 gives cubic metres, and / 60 turns minutes into seconds:
        // 3.785411784 becomes about 6.309e-05.
        const double gpmInCubicMetresPerSecond = 3.785411784 / 1000.0 / 60.0;
        QTest::newRow("feet per metre") << us << UnitRole(2) << true << feetPerMetre << 0.0;
        QTest::newRow("metres per inch") << us << UnitRole(4) << false << inch << 0.0;
        QTest::newRow("inches per metre") << us << UnitRole(4) << true << 1.0 / inch << 0.0;
        // Reaches inches by way of feet, 3.28084 * 12, where the row before inverts the inch. Both
        // must land on the same double.
        QTest::newRow("inches per metre from feet")
            << us << UnitRole(3) << true << feetPerMetre * 12.0 << 0.0;
        QTest::newRow("square feet per square metre")
            << us << UnitRole(6) << true << feetPerMetre * feetPerMetre << 0.0;
        QTest::newRow("square metres per square foot")
            << us << UnitRole(6) << false << 1.0 / (feetPerMetre * feetPerMetre) << 0.0;
        QTest::newRow("cubic feet per cubic metre")
            << us << UnitRole(8) << true << feetPerMetre * feetPerMetre * feetPerMetre << 0.0;
        QTest::newRow("cubic metres per cubic foot")
            << us << UnitRole(8) << false << 1.0 / (feetPerMetre * feetPerMetre * feetPerMetre) << 0.0;
        // One square foot is 0.3048 * 0.3048 = 0.09290304 m², and 0.0001 ha per m² makes that
        // 9.290304e-06 ha.
        QTest::newRow("hectares per square foot")
            << withArea(us, 2) << UnitRole(5) << false << foot * foot * 0.0001 << 0.0;
        QTest::newRow("square feet per hectare")
            << withArea(us, 2) << UnitRole(5) << true << feetPerMetre * feetPerMetre * 10000.0 << 0.0;
        QTest::newRow("hectares per acre") << us << UnitRole(5) << false << acreInHectares << 0.0;
        QTest::newRow("acres per hectare") << us << UnitRole(5) << true << 1.0 / acreInHectares << 0.0;
        QTest::newRow("cubic metres per second per gpm")
            << withFlow(us, 3) << UnitRole(9) << false << gpmInCubicMetresPerSecond << 0.0;
        QTest::newRow("gpm per cubic metre per second")
            << withFlow(us, 3) << UnitRole(9) << true << 1.0 / gpmInCubicMetresPerSecond << 0.0;
        // Rounding to 14 decimals moves a value by at most 5e-15, so a tolerance of 1e-14 leaves
        // room for it and little more.
        QTest::newRow("weir coefficient to metric")
            << us << UnitRole(18) << false << std::sqrt(foot) << 1e-14;
        QTest::newRow("weir coefficient to imperial")
            << us << UnitRole(18) << true << 1.0 / std::sqrt(foot) << 1e-14;
    }

    void derivations()
    {
        QFETCH(Settings, settings);
        QFETCH(UnitRole, role);
        QFETCH(bool, toUser);
        QFETCH(double, derived);
        QFETCH(double, tolerance);
        apply(settings);
        const double factor = toUser ? UnitsManager::convertUnitsFromInternalToUser(1.0, role)
                                     : UnitsManager::convertUnitsFromUserToInternal(1.0, role);
        // A tolerance of 0 marks an exact row. It needs its own branch, because a difference of 0
        // is not less than 0 and a perfect match would fail the other test.
        if (tolerance == 0.0)
            QVERIFY2(sameBits(factor, derived), show(factor) + " != " + show(derived));
        else
            QVERIFY2(std::abs(factor - derived) < tolerance, show(factor) + " vs " + show(derived));
    }

    // The check also repairs: "valid" tells whether the file was in order when found, and "after"
    // is its full content once the call returns.
    void defaultUnitsCheck_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("after");

        // Without a file one is written with the metric defaults. The last line has no newline
        // here and in the next row, and the comparison includes that.
        QTest::newRow("no file") << false << QByteArray() << false
                                 << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\n"
                                               "DefaultLandSurfaceAreaUnits: HA");
        // LPS does not go with US and is replaced by CFS, while the missing area is added as AC.
        QTest::newRow("imperial with metric flow, no area")
            << true << QByteArray("DefaultUnitSystem: US\nDefaultFlowUnits: LPS\n") << false
            << QByteArray("DefaultUnitSystem: US\nDefaultFlowUnits: CFS\nDefaultLandSurfaceAreaUnits: AC");
        // Units need not be the defaults to pass: LPS and M2 belong to the metric system, and the
        // file stays byte for byte the same.
        QTest::newRow("metric complete")
            << true
            << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: LPS\nDefaultLandSurfaceAreaUnits: M2\n")
            << true
            << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: LPS\nDefaultLandSurfaceAreaUnits: M2\n");
        // The keys are found in any order, and a valid file is not rearranged.
        QTest::newRow("imperial complete")
            << true
            << QByteArray("DefaultLandSurfaceAreaUnits: FT2\nDefaultFlowUnits: GPM\nDefaultUnitSystem: US\n")
            << true
            << QByteArray("DefaultLandSurfaceAreaUnits: FT2\nDefaultFlowUnits: GPM\nDefaultUnitSystem: US\n");
        QTest::newRow("metric with imperial units")
            << true
            << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: GPM\nDefaultLandSurfaceAreaUnits: AC\n")
            << false
            << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n");
        QTest::newRow("imperial with metric units")
            << true
            << QByteArray("DefaultUnitSystem: US\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n")
            << false
            << QByteArray("DefaultUnitSystem: US\nDefaultFlowUnits: CFS\nDefaultLandSurfaceAreaUnits: AC\n");
        // The missing system becomes SI, and the units are judged by that: CFS is replaced by CMS,
        // M2 is metric and stays. The new line goes to the end.
        QTest::newRow("units without a system follow metric")
            << true << QByteArray("DefaultFlowUnits: CFS\nDefaultLandSurfaceAreaUnits: M2\n") << false
            << QByteArray("DefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: M2\nDefaultUnitSystem: SI\n");
        // The system is matched by case, so "us" is unknown and becomes SI. The imperial units
        // then no longer fit and are replaced as well.
        QTest::newRow("lower-case system is replaced")
            << true
            << QByteArray("DefaultUnitSystem: us\nDefaultFlowUnits: CFS\nDefaultLandSurfaceAreaUnits: AC\n")
            << false
            << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n");
    }

    void defaultUnitsCheck()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, before);
        QFETCH(bool, valid);
        QFETCH(QByteArray, after);
        // Created before the check runs, so that the settings file it reads and repairs is the one
        // in the sandbox.
        AppDataSandbox sandbox;
        if (fileExists)
            sandbox.writeConfig(before);
        // The result describes the file as found, so a repaired one still gives false on this
        // first call.
        QCOMPARE(UnitsManager::checkIfDefaultUnitsAreValid(), valid);
        QCOMPARE(sandbox.readConfig(), after);
        // What was stored now passes as it is.
        QVERIFY(UnitsManager::checkIfDefaultUnitsAreValid());
    }

    void defaultUnitsCheckWithoutAFile()
    {
        AppDataSandbox sandbox;
        // A folder can be neither read nor written as a file, so the repair cannot be stored. The
        // second call must then return false again instead of reporting units that were never
        // saved, and the folder has to survive both calls.
        QVERIFY(QDir().mkpath(sandbox.configPath())); // a folder in the file's place
        QVERIFY(!UnitsManager::checkIfDefaultUnitsAreValid());
        QVERIFY(!UnitsManager::checkIfDefaultUnitsAreValid());
        QVERIFY(QFileInfo(sandbox.configPath()).isDir());
    }
};

MORNVALE_TEST(tst_UnitsManager);
#include "tst_UnitsManager.moc"
