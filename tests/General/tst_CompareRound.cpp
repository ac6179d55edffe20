// Tolerant comparisons and roundings decide elevations and drops: each case is checked against
// values worked out by hand.
#include "General/Compare.h"
#include "General/Rounding.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <limits>

// Runs the comparisons and roundings over tables of rows, each test fed by the data function of
// the same name. The comparison test packs five results into one string of digits, so a row also
// pins how the five functions agree with each other. The rounding tests name the function to call
// in a short text that the test takes apart, so a new case usually needs only a new row. The tests
// share no state.
class tst_CompareRound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compare_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("tolerance");
        // equal, less, greater, equal-or-less, equal-or-greater
        QTest::addColumn<QString>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Equality needs a difference strictly below the tolerance. Here 0 < 0 fails, so 1.0 is
        // not even equal to itself, and both combined comparisons are false as well.
        QTest::newRow("zero tolerance is strict") << 1.0 << 1.0 << 0.0 << "00000";
        QTest::newRow("within tolerance") << 1.0 << 1.0005 << 0.001 << "10011";
        // All three numbers are exact in binary, so the difference is precisely the tolerance and
        // no rounding error blurs the edge.
        QTest::newRow("exactly at tolerance is unequal") << 1.0 << 1.5 << 0.5 << "01010";
        QTest::newRow("less") << 1.0 << 2.0 << 0.001 << "01010";
        QTest::newRow("greater") << 2.0 << 1.0 << 0.001 << "00101";
        // No difference is below a negative tolerance, so nothing counts as equal and a gap of
        // 1e-12 already decides.
        QTest::newRow("negative tolerance") << 1.0 << 1.0 + 1e-12 << -1.0 << "01010";
        QTest::newRow("nan first") << nan << 1.0 << 1.0 << "00000";
        QTest::newRow("nan second") << 1.0 << nan << 1.0 << "00000";
        // NaN in the tolerance alone makes all five false, though the values are the same.
        QTest::newRow("nan tolerance") << 1.0 << 1.0 << nan << "00000";
    }

    void compare()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, tolerance);
        QFETCH(QString, expected);
        using namespace Compare::Float;
        // Each bool becomes 0 or 1, and the order must match the expected column: 1.0 and 1.0005
        // within 0.001 give equal 1, less 0, greater 0, then 1 and 1, so "10011".
        const QString got = QString::number(isEqualTo(a, b, tolerance)) +
                            QString::number(isLessThan(a, b, tolerance)) +
                            QString::number(isGreaterThan(a, b, tolerance)) +
                            QString::number(isEqualToOrLessThan(a, b, tolerance)) +
                            QString::number(isEqualToOrGreaterThan(a, b, tolerance));
        QCOMPARE(got, expected);
    }

    void rounding_data()
    {
        // A function name, a number, then optionally "snap" and its tolerance: "up2snap0.002" is
        // floatUp to 2 decimals with a snap of 0.002. After "mode" the number is the mode, and the
        // decimals are fixed at 2.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("up") << "up2" << 1.231 << 1.24;
        // 1.231 is 0.001 from 1.23, its nearest value at 2 decimals. A snap of 0.002 covers that;
        // the 0.0005 of the next row does not, so there the value goes up to 1.24.
        QTest::newRow("up snapped to nearest") << "up2snap0.002" << 1.231 << 1.23;
        QTest::newRow("up outside snap") << "up2snap0.0005" << 1.231 << 1.24;
        // Down is towards minus infinity, not towards zero, which would give -1.23.
        QTest::newRow("down negative") << "down2" << -1.234 << -1.24;
        QTest::newRow("down snapped up") << "down2snap0.002" << 1.239 << 1.24;
        // Negative decimals count places left of the point: -1 rounds to tens.
        QTest::newRow("negative decimals up") << "up-1" << 12.0 << 20.0;
        // Without a snap this mode gives 0.0; in the next row 1.23 lies within 0.01, and the
        // snapped value comes back instead.
        QTest::newRow("mode 2") << "mode2" << 1.231 << 0.0;
        QTest::newRow("mode 2 snapped") << "mode2snap0.01" << 1.231 << 1.23;
        QTest::newRow("nearest below half") << "nearest1" << 2.345 << 2.3; // 2.345 is 2.34499.. in binary
        QTest::newRow("nearest half away") << "nearest1" << -0.25 << -0.3;
        QTest::newRow("nearest exact half") << "nearest0" << 2.5 << 3.0;
    }

    void rounding()
    {
        QFETCH(QString, operation);
        QFETCH(double, value);
        QFETCH(double, expected);
        Maybe<double> snap;
        if (operation.contains("snap"))
            snap = Maybe<double>(operation.section("snap", 1).toDouble());
        const QString head = operation.section("snap", 0, 0);
        double got = 0.0;
        // mid() skips the name: 2 letters for "up", 4 for "down" and "mode", 7 for "nearest". The
        // sign stays, so "up-1" gives -1.
        if (head.startsWith("up"))
            got = Round::floatUp(value, head.mid(2).toInt(), snap);
        else if (head.startsWith("down"))
            got = Round::floatDown(value, head.mid(4).toInt(), snap);
        else if (head.startsWith("mode"))
            got = roundFloat(value, 2, head.mid(4).toInt(), snap);
        else
            got = Round::floatNearest(value, head.mid(7).toInt());
        // QCOMPARE allows doubles a tiny relative difference, so the last bit need not match; an
        // expected 0.0 is met only by zero.
        QCOMPARE(got, expected);
    }

    void toInt_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("up within 0.0001") << "up" << 2.00005 << 2;
        QTest::newRow("up") << "up" << 2.0002 << 3;
        // Negative values do not follow the usual ceiling, floor or nearest: -1.5 goes up to 0
        // rather than -1, and below, -1.5 goes down to -1 and -2.6 to -2.
        QTest::newRow("up negative truncates") << "up" << -1.5 << 0;
        QTest::newRow("down negative truncates") << "down" << -1.5 << -1;
        QTest::newRow("nearest half") << "nearest" << 2.5 << 3;
        QTest::newRow("nearest negative truncates") << "nearest" << -2.6 << -2;
    }

    void toInt()
    {
        QFETCH(QString, operation);
        QFETCH(double, value);
        QFETCH(int, expected);
        const int got = operation == "up"     ? Round::floatUpToInt(value)
                        : operation == "down" ? Round::floatDownToInt(value)
                                              : Round::floatToNearestInt(value);
        QCOMPARE(got, expected);
    }
};

MORNVALE_TEST(tst_CompareRound);
#include "tst_CompareRound.moc"
