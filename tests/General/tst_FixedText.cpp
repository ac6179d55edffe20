// Numbers written with a fixed count of decimals must read as Qt's own formatter writes them,
// character for character: hand-picked ties, signs and limits, then a spread of random values.
#include "General/FixedText.h"
#include "Support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

// Holds FixedText to the output of QString::number in its 'f' format. The hand-picked rows check
// both number and append, with most expected texts written out so that a reader can verify them.
// The random spread checks number alone, with Qt's text computed on the spot as the expected one.
class tst_FixedText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handPicked_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("elevation") << 123.456 << 2 << "123.46";
        // 0.125 is exact in binary, so this is a true tie. 0.015 two rows down is stored slightly
        // below its decimal value and gives 0.01.
        QTest::newRow("tie rounds away from zero") << 0.125 << 2 << "0.13";
        QTest::newRow("negative tie") << -2.5 << 0 << "-3";
        QTest::newRow("below a tie in binary") << 0.015 << 2 << "0.01";
        QTest::newRow("carry into the units") << 99.995 << 2 << "100.00";
        QTest::newRow("small") << 0.05 << 2 << "0.05";
        QTest::newRow("zero") << 0.0 << 3 << "0.000";
        QTest::newRow("no decimals") << 7.4 << 0 << "7";
        QTest::newRow("negative") << -12.3456 << 3 << "-12.346";
        // The expected text is taken from Qt itself, so the sign of a negative value that rounds
        // to zero follows Qt's choice; the rows for infinity and NaN do likewise.
        QTest::newRow("negative rounding to zero") << -0.001 << 2 << QString::number(-0.001, 'f', 2);
        QTest::newRow("negative zero") << -0.0 << 2 << QString::number(-0.0, 'f', 2);
        QTest::newRow("tiny") << 5e-300 << 4 << "0.0000";
        QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min() << 9 << "0.000000000";
        // This is 2^52 - 0.5. From 2^52 on, neighbouring doubles are at least 1 apart, so no
        // larger value has a fraction.
        QTest::newRow("last with a fraction") << 4503599627370495.5 << 1 << "4503599627370495.5";
        QTest::newRow("large") << 1e300 << 2 << QString::number(1e300, 'f', 2);
        QTest::newRow("infinite") << -inf << 2 << QString::number(-inf, 'f', 2);
        QTest::newRow("not a number") << std::nan("") << 2 << QString::number(std::nan(""), 'f', 2);
        QTest::newRow("many decimals") << 1.0 / 3.0 << 12 << "0.333333333333";
        QTest::newRow("nine decimals") << 2.0 / 3.0 << 9 << "0.666666667";
    }

    void handPicked()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        // Checks the row itself against Qt first, so a wrong expected text shows up here and not
        // as a fault of FixedText.
        QCOMPARE(QString::number(value, 'f', decimals), expected);
        QCOMPARE(FixedText::number(value, decimals), expected);
        // Starts from a text that is not empty, to show that append keeps what is already there.
        QString text = QStringLiteral("INV. ");
        FixedText::append(text, value, decimals);
        QCOMPARE(text, QStringLiteral("INV. ") + expected);
    }

    // Random magnitudes from 1e-7 to 1e13 of either sign, exact ties (a whole number of
    // sixty-fourths, halfway at two decimals and fewer), and values a hair either side of a tie.
    void spreadAgreesWithQt()
    {
        // A fixed seed repeats the same values on each run, so a mismatch can be reproduced.
        QRandomGenerator random(20261216);
        int mismatches = 0;
        // Counts mismatches instead of stopping at the first, and prints no more than five. The 17
        // digits of %.17g are enough to identify the double exactly.
        const auto check = [&mismatches](double value, int decimals) {
            const QString expected = QString::number(value, 'f', decimals);
            if (FixedText::number(value, decimals) != expected && ++mismatches <= 5)
                qWarning("%.17g with %d decimals: %s, Qt writes %s", value, decimals,
                         qPrintable(FixedText::number(value, decimals)), qPrintable(expected));
        };
        for (int i = 0; i < 200000; ++i) {
            // The random part is the exponent, so small and large magnitudes come up equally
            // often.
            const double magnitude = std::pow(10.0, -7.0 + random.bounded(20.0));
            const double value = random.bounded(2) ? -magnitude : magnitude;
            const int decimals = random.bounded(10);
            check(value, decimals);
            const double tie = double(random.bounded(1 << 30)) / 64.0;
            check(tie, decimals % 4);
            // One representable step towards zero. Around 0.125 at two decimals, this neighbour
            // must give 0.12, while the tie and the neighbour above give 0.13.
            check(std::nextafter(tie, 0.0), decimals % 4);
            check(std::nextafter(tie, 1e300), decimals % 4);
        }
        QCOMPARE(mismatches, 0);
    }
};

MORNVALE_TEST(tst_FixedText);
#include "tst_FixedText.moc"
