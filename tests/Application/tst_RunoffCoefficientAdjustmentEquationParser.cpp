// Runoff-coefficient equations typed by users: every accepted form, every rejection with its log
// lines, and the clamp, in one table of text, R, expected value and ok flag.
#include "RunoffCoefficientAdjustmentEquationParser.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList g_Lines;

// Drops the message type, so lines of every level are recorded alike, and prints nothing.
void recordLine(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_Lines.append(text);
}

} // namespace

class tst_RunoffCoefficientAdjustmentEquationParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void evaluate_data()
    {
        // In the rows with ok false, the expected value is R itself: a rejected equation leaves
        // the coefficient unchanged.
        QTest::addColumn<QString>("equation");
        QTest::addColumn<double>("R");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("log");
        const QStringList none;
        const QStringList invalid{"Error: Invalid equation"};
        // A character that is not accepted logs the same line twice, unlike the other invalid
        // forms.
        const QStringList invalidCharacter{"Error: Invalid equation", "Error: Invalid equation"};
        const QStringList invalidNumber{"Error: Invalid number", "Error: Invalid equation"};
        const QStringList failed{"Error: Evaluation failed"};
        const QStringList tooLong{"Error: Too many characters (max is 32)"};
        const QString zeros28(28, QLatin1Char('0'));

        QTest::newRow("empty") << "" << 0.6 << 0.6 << true << none;
        QTest::newRow("spaces") << "   " << 0.6 << 0.6 << true << none;
        QTest::newRow("R alone") << "R" << 0.6 << 0.6 << true << none;
        // A bare R is returned as it is, even above 1, while 1.25R with R = 0.9 gives 1.125 and is
        // cut to 1.
        QTest::newRow("R alone is not clamped") << " R " << 1.4 << 1.4 << true << none;
        // A number alone is taken as a factor of R: 0.8 * 0.5 = 0.4. This holds for a single
        // number only; "0.5+0.2" is refused below for having no R.
        QTest::newRow("lone factor") << "0.8" << 0.5 << 0.4 << true << none;
        QTest::newRow("lone factor with a leading point") << ".5" << 0.6 << 0.3 << true << none;
        QTest::newRow("factor times R") << "1.25R" << 0.6 << 0.75 << true << none;
        QTest::newRow("clamped to 1") << "1.25R" << 0.9 << 1.0 << true << none;
        QTest::newRow("sum") << "R+0.1" << 0.6 << 0.7 << true << none;
        QTest::newRow("sum clamped") << "R+0.1" << 0.95 << 1.0 << true << none;
        QTest::newRow("clamped to 0") << "R-2" << 0.6 << 0.0 << true << none;
        QTest::newRow("spaces removed") << "1.5 R - 0.4" << 0.6 << 0.5 << true << none;
        QTest::newRow("number before a group") << "0.5(R+0.2)" << 0.6 << 0.4 << true << none;
        // A negative R is accepted as input: 2 * (-0.75 + 1) = 0.5.
        QTest::newRow("group times two") << "2(R+1)" << -0.75 << 0.5 << true << none;
        QTest::newRow("number after a group") << "(R)2" << 0.3 << 0.6 << true << none;
        QTest::newRow("number after R") << "R2" << 0.3 << 0.6 << true << none;
        QTest::newRow("group after R") << "R(0.5)" << 0.6 << 0.3 << true << none;
        QTest::newRow("R after R") << "RR" << 0.6 << 0.36 << true << none;
        QTest::newRow("R after a group") << "(0.5)R" << 0.6 << 0.3 << true << none;
        QTest::newRow("negative factor") << "R*-0.5" << 0.6 << 0.0 << true << none;
        QTest::newRow("negative number first") << "-0.5+R" << 0.8 << 0.3 << true << none;
        QTest::newRow("divided by a negative group") << "R/(-2)" << 0.6 << 0.0 << true << none;
        QTest::newRow("leading point after an operator") << "R*.5" << 0.6 << 0.3 << true << none;
        QTest::newRow("leading point before R") << ".5R" << 0.6 << 0.3 << true << none;
        QTest::newRow("precedence") << "0.1+R*0.5" << 0.6 << 0.4 << true << none;
        // Grouping from the right would give 0.9 - (0.1 - 0.2) = 1.0 instead of 0.6.
        QTest::newRow("subtraction from the left") << "R-0.1-0.2" << 0.9 << 0.6 << true << none;
        QTest::newRow("division from the left") << "R/0.5/4" << 0.8 << 0.4 << true << none;
        QTest::newRow("nested groups") << "((R+0.2)*0.5)" << 0.6 << 0.4 << true << none;
        // 3 + 28 + 1 = 32 characters, exactly the limit.
        QTest::newRow("32 characters") << "0.5" + zeros28 + "R" << 0.6 << 0.3 << true << none;
        // 35 characters as typed, but 32 once the spaces are gone, so the limit applies after
        // their removal.
        QTest::newRow("32 characters and spaces") << " 0.5" + zeros28 + "  R" << 0.6 << 0.3 << true << none;
        QTest::newRow("infinite clamps to 1") << "R/0" << 0.6 << 1.0 << true << none;
        // R-R is 0, so -1/0 is negative infinity; times 0.6 it stays so and clamps to 0.
        QTest::newRow("negative infinite clamps to 0") << "-1/(R-R)*R" << 0.6 << 0.0 << true << none;

        QTest::newRow("33 characters") << "0.50" + zeros28 + "R" << 0.6 << 0.6 << false << tooLong;
        // 32 characters as typed; the zero put before the leading point makes 33.
        QTest::newRow("33 characters once a zero is inserted")
            << ".5" + QString(29, QLatin1Char('0')) + "R" << 0.6 << 0.6 << false << tooLong;
        QTest::newRow("two points") << "1..2R" << 0.6 << 0.6 << false << invalidNumber;
        QTest::newRow("no R") << "0.5+0.2" << 0.6 << 0.6 << false << invalid;
        QTest::newRow("lower-case r") << "0.5r" << 0.6 << 0.6 << false << invalidCharacter;
        QTest::newRow("unknown letter") << "R*x" << 0.6 << 0.6 << false << invalidCharacter;
        // Unicode classes this character as a number, yet it must not pass for a digit.
        QTest::newRow("superscript two")
            << QStringLiteral("R\u00b2") << 0.6 << 0.6 << false << invalidCharacter;
        QTest::newRow("minus sign outside Latin-1")
            << QStringLiteral("R\u22120.1") << 0.6 << 0.6 << false << invalidCharacter;
        QTest::newRow("unclosed group") << "(R" << 0.6 << 0.6 << false << invalid;
        QTest::newRow("unopened group") << "R)" << 0.6 << 0.6 << false << invalid;
        // One bracket of each kind, so counting them alone would not reject this; their order
        // matters.
        QTest::newRow("groups crossed") << ")R(" << 0.6 << 0.6 << false << invalid;
        QTest::newRow("lone operator") << "+" << 0.6 << 0.6 << false << invalid;
        // A negative number may follow * but not +, and the minus in "-R" has no number to belong
        // to. These rows get past the first checks and fail in the evaluation.
        QTest::newRow("plus minus") << "R+-2" << 0.6 << 0.6 << false << failed;
        QTest::newRow("minus R") << "-R" << 0.6 << 0.6 << false << failed;
        QTest::newRow("trailing operator") << "R*" << 0.6 << 0.6 << false << failed;
        QTest::newRow("empty group") << "R*()" << 0.6 << 0.6 << false << failed;
        // Two adjacent groups are not multiplied, unlike a number or R next to a group.
        QTest::newRow("tokens left over") << "(2)(R)" << 0.3 << 0.3 << false << failed;
        // 0/0 is not a number, which no clamp can bring into range, so it counts as a failure
        // where infinity does not.
        QTest::newRow("not a number") << "(R-R)/0" << 0.6 << 0.6 << false << failed;
        // Rows run in the order they are added, so this one shows that nothing of the failures
        // above carries over.
        QTest::newRow("success after a failure") << "R*0.5" << 0.6 << 0.3 << true << none;
    }

    void evaluate()
    {
        QFETCH(QString, equation);
        QFETCH(double, R);
        QFETCH(double, expected);
        QFETCH(bool, ok);
        QFETCH(QStringList, log);
        // Kept apart because evaluate() overwrites ok.
        const bool expectedOk = ok;
        ok = !expectedOk; // the flag must be written either way
        // The list outlives a row, so lines from the previous one must go.
        g_Lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordLine);
        const double got = RunoffCoefficientAdjustmentEquationParser::evaluate(equation, R, ok);
        // Restored before the checks, since a failing check returns at once and would leave the
        // recorder installed.
        qInstallMessageHandler(previous);
        QCOMPARE(ok, expectedOk);
        // An absolute tolerance also works for an expected 0, and a result that is not a number
        // fails the comparison.
        QVERIFY2(std::fabs(got - expected) < 1e-12, qPrintable(QString::number(got, 'g', 17)));
        // Successful rows expect an empty list, so they must log nothing.
        QCOMPARE(g_Lines, log);
    }
};

MORNVALE_TEST(tst_RunoffCoefficientAdjustmentEquationParser);
#include "tst_RunoffCoefficientAdjustmentEquationParser.moc"
