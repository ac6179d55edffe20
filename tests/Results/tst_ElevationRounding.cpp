// Elevations of the design and of the storage search are rounded in the user's unit system; the
// expected values are worked by hand.
#include "Data/Data_ProjectOptions.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Support/TestRegistry.h"
#include "UnitsManager.h"

#include <QtTest>

#include <bit>

class tst_ElevationRounding : public QObject
{
    Q_OBJECT

    static void addRoundingColumns()
    {
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
    }

    static double rounded(int system, int decimals, const QString &mode, double value)
    {
        Data_ProjectOptions::s_ProjectUnits_System = UnitSystem(system);
        Data_ProjectOptions::s_PrecisionElevationCalculations = decimals;
        if (mode == QLatin1String("up"))
            return AutomatedDesignCalculations::roundElevationUp(value);
        if (mode == QLatin1String("down"))
            return AutomatedDesignCalculations::roundElevationDown(value);
        return AutomatedDesignCalculations::roundElevationNearest(value);
    }

private Q_SLOTS:
    void init()
    {
        Data_ProjectOptions::setDefaultOptions();
    }
    void cleanup()
    {
        Data_ProjectOptions::setDefaultOptions();
    }

    void rounding_data()
    {
        addRoundingColumns();
        const int metric = UnitSystems::Metric;
        const int imperial = UnitSystems::Imperial;
        // 100.0001 m = 328.0843...ft: up to 328.09 ft = 100.001832 m; metric up gives 100.01.
        QTest::newRow("imperial up") << imperial << 2 << "up" << 100.0001 << 328.09 * 0.3048;
        QTest::newRow("metric up") << metric << 2 << "up" << 100.0001 << 100.01;
        // 100.0000005 lies within 1e-6 of the step 100.00: snapped, not lifted to 100.01.
        QTest::newRow("metric up snaps") << metric << 2 << "up" << 100.0000005 << 100.0;
        QTest::newRow("metric down") << metric << 2 << "down" << 100.459 << 100.45;
        // 100.4599995 lies within 1e-6 of 100.46: snapped up instead of floored.
        QTest::newRow("metric down snaps") << metric << 2 << "down" << 100.4599995 << 100.46;
        QTest::newRow("metric down three decimals") << metric << 3 << "down" << 100.4567 << 100.456;
        // 100.0001 m = 328.0843 ft, floored to 328.08 ft = 99.998784 m.
        QTest::newRow("imperial down") << imperial << 2 << "down" << 100.0001 << 328.08 * 0.3048;
        QTest::newRow("metric nearest up") << metric << 2 << "nearest" << 100.005 + 1e-9 << 100.01;
        QTest::newRow("metric nearest down") << metric << 2 << "nearest" << 100.004 << 100.0;
        // 100.0 m = 328.08399 ft, nearest 328.08 ft.
        QTest::newRow("imperial nearest") << imperial << 2 << "nearest" << 100.0 << 328.08 * 0.3048;
        QTest::newRow("metric nearest one decimal") << metric << 1 << "nearest" << 99.96 << 100.0;
    }

    void rounding()
    {
        QFETCH(int, system);
        QFETCH(int, decimals);
        QFETCH(QString, mode);
        QFETCH(double, value);
        QFETCH(double, expected);
        const double got = rounded(system, decimals, mode, value);
        QVERIFY2(qAbs(got - expected) < 1e-9, qPrintable(QString::number(got, 'f', 9)));
    }

    // The design compares elevations bit for bit: the sign of a zero and the side a halfway value
    // goes to are kept. Expected values by hand from ceil, floor and round half away from zero.
    void exactBits_data()
    {
        addRoundingColumns();
        const int metric = UnitSystems::Metric;
        const int imperial = UnitSystems::Imperial;
        // ceil(-0.4) and round(-0.4) are -0, and -0 / 100 keeps the sign.
        QTest::newRow("up to negative zero") << metric << 2 << "up" << -0.004 << -0.0;
        QTest::newRow("nearest to negative zero") << metric << 2 << "nearest" << -0.004 << -0.0;
        QTest::newRow("up of negative zero") << metric << 2 << "up" << -0.0 << -0.0;
        QTest::newRow("down of negative zero") << imperial << 2 << "down" << -0.0 << -0.0;
        QTest::newRow("down to positive zero") << metric << 2 << "down" << 0.004 << 0.0;
        // 0.125 * 100 is exactly 12.5, which goes away from zero.
        QTest::newRow("nearest halfway") << metric << 2 << "nearest" << 0.125 << 13.0 / 100.0;
        QTest::newRow("nearest halfway negative") << metric << 2 << "nearest" << -0.125 << -13.0 / 100.0;
        // 12.5 lies 0.5 from both steps: outside the snap, so up and down keep their sides.
        QTest::newRow("up halfway") << metric << 0 << "up" << 12.5 << 13.0;
        QTest::newRow("down halfway") << metric << 0 << "down" << 12.5 << 12.0;
        QTest::newRow("up snaps exactly") << metric << 2 << "up" << 100.0000005 << 100.0;
        // Past the table of powers: 10^16 from pow, and 1.5 * 10^16 is already whole.
        QTest::newRow("up many decimals") << metric << 16 << "up" << 1.5 << 1.5e16 / 1e16;
    }

    void exactBits()
    {
        QFETCH(int, system);
        QFETCH(int, decimals);
        QFETCH(QString, mode);
        QFETCH(double, value);
        QFETCH(double, expected);
        const double got = rounded(system, decimals, mode, value);
        QVERIFY2(std::bit_cast<quint64>(got) == std::bit_cast<quint64>(expected),
                 qPrintable(QString::number(got, 'g', 17)));
    }
};

MORNVALE_TEST(tst_ElevationRounding);
#include "tst_ElevationRounding.moc"
