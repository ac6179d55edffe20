// The workbook layer: sheet names a spreadsheet accepts, the formula texts the writers build, and
// the results the layer caches with each formula, checked against hand-worked values.
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_FormulaEvaluator.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>

// Checks sheet naming, formula text and cached formula results with no shared state: the tests
// that need a workbook build their own. Table-driven tests come in pairs, where Qt Test calls the
// slot ending in _data first and then runs its partner once per row, fetching columns by name.
// Text tests compare the strings from the static builders exactly, since a spreadsheet has to
// parse them. Result tests fill cells, call evaluate() and only then read the results, because the
// cached values come from that pass.
class tst_WorkbookLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sheetNamesAreValid_data()
    {
        // Columns have to exist before the first row is added, and each row streams its values in
        // this order. QFETCH looks them up by these names and types.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slash") << "100-yr/24h"
                               << " STM"
                               << "100-yr_24h STM";
        // Seven characters are forbidden in a sheet name: [ ] : * ? / and the backslash. Each
        // becomes one underscore, so the length does not change.
        QTest::newRow("every forbidden character") << "a[b]c:d*e?f/g\\h"
                                                   << ""
                                                   << "a_b_c_d_e_f_g_h";
        // Apostrophes are stripped from the name before the suffix is added: the closing one goes
        // although it would stand inside the final name.
        QTest::newRow("apostrophes at the ends") << "'quoted'"
                                                 << " STM"
                                                 << "quoted STM";
        QTest::newRow("inner apostrophe kept") << "O'Brien"
                                               << ""
                                               << "O'Brien";
        // A sheet name holds at most 31 characters. The suffix is kept whole and the name gives
        // way: 31 - 4 for " STM" leaves 27 of the 40.
        QTest::newRow("cut to fit the suffix")
            << QString(40, QLatin1Char('x')) << " STM" << QString(27, QLatin1Char('x')) + " STM";
        // The 29 characters are cut to 27, which would end in the apostrophe. It is dropped too,
        // so the result has 26 + 4 = 30 characters instead of 31.
        QTest::newRow("cut leaves no apostrophe at the end")
            << QString(26, QLatin1Char('x')) + "'yz"
            << " STM" << QString(26, QLatin1Char('x')) + " STM";
        // The symbol takes two UTF-16 units, at positions 27 and 28. A cut at 27 would keep half a
        // surrogate pair, which is invalid text, so the whole symbol goes.
        QTest::newRow("no pair cut in half")
            << QString(26, QLatin1Char('x')) + QString::fromUtf8("\U0001F327") << " STM"
            << QString(26, QLatin1Char('x')) + " STM";
        // Stripping both apostrophes leaves nothing, and a sheet cannot have an empty name, hence
        // the fallback.
        QTest::newRow("nothing usable") << "''"
                                        << ""
                                        << "Sheet";
    }
    void sheetNamesAreValid()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(Export_Workbook::validSheetName(name, suffix), expected);
    }

    // Names are unique ignoring case, renaming keeps a sheet's own name free, and references
    // quote the final names.
    void sheetNamesAreUnique()
    {
        Export_Workbook workbook;
        Export_Worksheet *first = workbook.addSheet(QStringLiteral("Data"));
        Export_Worksheet *second = workbook.addSheet(QStringLiteral("DATA"));
        // No other sheet has this name, yet it gets a number: Excel reserves "History" for itself,
        // in any case.
        Export_Worksheet *third = workbook.addSheet(QStringLiteral("history"));
        QCOMPARE(first->sheetName(), QStringLiteral("Data"));
        QCOMPARE(second->sheetName(), QStringLiteral("DATA (2)"));
        QCOMPARE(third->sheetName(), QStringLiteral("history (2)"));
        // Only the case changes. If the sheet's own "Data" counted as taken, this would come back
        // as "data (2)".
        QCOMPARE(workbook.renameSheet(first, QStringLiteral("data")), QStringLiteral("data"));
        QCOMPARE(workbook.renameSheet(third, QString(40, QLatin1Char('d'))), QString(31, QLatin1Char('d')));
        // Cut to 31 the name equals the third sheet's 31 letters, ignoring case. The number needs
        // 4 characters, so the cut moves to 27 to stay within the limit.
        QCOMPARE(workbook.renameSheet(second, QString(35, QLatin1Char('D'))),
                 QString(27, QLatin1Char('D')) + QStringLiteral(" (2)"));
        // Lookup ignores case as well: "DATA" finds the first sheet, now called "data", and no
        // longer the second, which has been renamed.
        QVERIFY(workbook.selectSheet(QStringLiteral("DATA")));
        QCOMPARE(workbook.currentWorksheet(), first);
        // The row comes before the column in the arguments, the reverse of the text: row 3, column
        // 2 gives B3. An apostrophe in a quoted sheet name is doubled, or it would end the name
        // early.
        QCOMPARE(Export_Excel::CELL(3, true, 2, true, QStringLiteral("O'Brien")),
                 QStringLiteral("'O''Brien'!$B$3"));
    }

    // A damaged project can hold NaN or infinity, which a workbook cannot: the cell stays empty
    // (with its format) and formulas see nothing there.
    void numbersWithoutValueStayEmpty()
    {
        Export_Workbook workbook;
        Export_Worksheet *sheet = workbook.addSheet(QStringLiteral("Sheet"));
        Export_Format bold;
        bold.setFontBold(true);
        sheet->writeNumeric(1, 1, std::nan(""), bold);
        sheet->writeNumeric(1, 2, HUGE_VAL);
        // Blank cells count as 0 in arithmetic, so this gives 0 + 0 + 1 = 1. A stored NaN or
        // infinity would spread into the sum instead.
        sheet->writeFormula(1, 3, QStringLiteral("=A1+B1+1"));
        workbook.evaluate();
        QCOMPARE(int(sheet->cell(1, 1)->kind), int(Export_Cell::Blank));
        QCOMPARE(workbook.format(sheet->cell(1, 1)->format), bold);
        QCOMPARE(int(sheet->cell(1, 2)->kind), int(Export_Cell::Blank));
        QCOMPARE(sheet->cell(1, 3)->result.number, 1.0);
    }

    void formulaTexts()
    {
        // Column letters count in base 26 without a zero: 28 = 1 * 26 + 2 gives A, B.
        QCOMPARE(Export_Excel::CELL(1, true, 28, true, QString()), QStringLiteral("$AB$1"));
        // Row 0 yields just the sheet prefix, with no cell after it.
        QCOMPARE(Export_Excel::CELL(0, false, 1, false, QStringLiteral("X")), QStringLiteral("'X'!"));
        QCOMPARE(Export_Excel::CELL(12, 2, QStringLiteral("3-A")), QStringLiteral("'3-A'!B12"));
        // The last column of a sheet: 24 * 676 + 6 * 26 + 4 = 16384 gives X, F, D.
        QCOMPARE(Export_Excel::CELL(1, 16384), QStringLiteral("XFD1"));
        // An empty list gives empty text and not "SUM()", which a spreadsheet would refuse.
        QCOMPARE(Export_Excel::SUM_LIST({}), QString());
        QCOMPARE(Export_Excel::SUM_LIST({"A1", "B2"}), QStringLiteral("SUM(A1,B2)"));
        QCOMPARE(Export_Excel::FUNCTION_LIST(QStringLiteral("MAX"), {}), QString());
        // A call holds at most 255 arguments: longer lists nest, level by level.
        for (const int count : {255, 256, 300, 255 * 255 + 1}) {
            QStringList cells;
            for (int i = 1; i <= count; ++i)
                cells.append(Export_Excel::CELL(i, 1));
            const QString made = Export_Excel::FUNCTION_LIST(QStringLiteral("MIN"), cells);
            // The scan below walks the text once, tracking the nesting level and the number of
            // arguments in the innermost open call. The counts of the outer calls wait in a stack.
            int depth = 0;
            int deepest = 0;
            int arguments = 1;
            QList<int> counts;
            for (const QChar c : made) {
                if (c == QLatin1Char('(')) {
                    // The outer call's count is saved and resumed at the closing bracket, so a
                    // nested call counts as one argument of its parent. A new call starts at 1, as
                    // n commas separate n + 1 arguments.
                    counts.append(arguments);
                    arguments = 1;
                    deepest = qMax(deepest, ++depth);
                } else if (c == QLatin1Char(',')) {
                    ++arguments;
                } else if (c == QLatin1Char(')')) {
                    QVERIFY2(arguments <= 255, qPrintable(QString::number(count)));
                    arguments = counts.takeLast();
                    --depth;
                }
            }
            // One level holds 255 cells and two hold 255 * 255 = 65025, so 65026 is the first
            // count that needs a third. Nesting deeper than necessary fails as well.
            QCOMPARE(deepest, count <= 255 ? 1 : count <= 255 * 255 ? 2 : 3);
            // With the calls and brackets removed, only the cells remain. Comparing them with the
            // input shows that none is lost, repeated or moved by the grouping.
            QString flat = made;
            flat.remove(QStringLiteral("MIN(")).remove(QLatin1Char(')'));
            QCOMPARE(flat, cells.join(QLatin1Char(',')));
        }
        QCOMPARE(Export_Excel::SUM_RANGE("H5", "H9"), QStringLiteral("SUM(H5:H9)"));
        QCOMPARE(Export_Excel::SUMPRODUCT("B2", "B4", "C2", "C4"), QStringLiteral("SUMPRODUCT(B2:B4,C2:C4)"));
        // The sheet prefix stands once, before the first corner, and covers the whole range.
        QCOMPARE(Export_Excel::CELL_RANGE("$B$4", "$D$104", "DataTables"),
                 QStringLiteral("'DataTables'!$B$4:$D$104"));
        QCOMPARE(Export_Excel::VLOOKUP("O12", "R", 2, false), QStringLiteral("VLOOKUP(O12,R,2,FALSE)"));
        QCOMPARE(Export_Excel::formula_AverageOfTwoValues("A1", "A2"), QStringLiteral("(A1+A2)/2"));
        // At x = a the product is 0 and the result is c; at x = b the quotient is 1 and the result
        // is d.
        QCOMPARE(Export_Excel::formula_LinearInterpolation("x", "a", "b", "c", "d"),
                 QStringLiteral("(x-a)/(b-a)*(d-c)+c"));
        // Superscripts stay in the text: CHAR() of codes above 127 depends on the system's locale.
        QCOMPARE(Export_Excel::formatText(QStringLiteral("Storage\n(m³)")),
                 QStringLiteral("=\"Storage\" & CHAR(10) & \"(m³)\""));
        QCOMPARE(Export_Excel::formatText(QStringLiteral("m²")), QStringLiteral("=\"m²\""));
        QCOMPARE(Export_Excel::formatText(QString()), QStringLiteral("=\"\""));
        // A line break alone produces no empty "" pieces joined around it.
        QCOMPARE(Export_Excel::formatText(QStringLiteral("\n")), QStringLiteral("=CHAR(10)"));
        // A typed quote stays inside the text; a long text is joined from pieces a formula allows.
        QCOMPARE(Export_Excel::formatText(QStringLiteral("a \"b\"")), QStringLiteral("=\"a \"\"b\"\"\""));
        // A text literal in a formula holds at most 255 characters, so 300 split into 255 + 45.
        QCOMPARE(Export_Excel::formatText(QString(300, QLatin1Char('x'))),
                 QStringLiteral("=\"") + QString(255, QLatin1Char('x')) + QStringLiteral("\" & \"") +
                     QString(45, QLatin1Char('x')) + QStringLiteral("\""));
        // With the equation's time in hours, the duration cell is divided by 60 first: 30 in E14
        // enters the equation as 0.5.
        Data_Storm_IDFRecord record;
        record.m_IdfEquationTimeUnit = Data_Storm_IDFRecord::TimeUnit_Hours;
        QCOMPARE(Export_Excel::formula_RainfallIntensity(record, "B9", "C9", "D9", "E14"),
                 QStringLiteral("=B9/((E14/60)+C9)^D9"));
    }

    void modifierFormulas_data()
    {
        QTest::addColumn<QString>("modifier");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("adjusted");
        // A plain number is the one case that refers to the modifier's cell $Z$5; the readable
        // expressions below are written out in place. The product is held between 0 and 1: 0.95 *
        // 1.1 = 1.045 would become 1.
        QTest::newRow("number") << "1"
                                << "=1"
                                << "=MAX(MIN(E12*$Z$5,1),0)";
        // The content has no equals sign: R names no cell, so the expression is shown as text and
        // only the adjusted formula calculates.
        QTest::newRow("R alone") << "R"
                                 << "R"
                                 << "=MAX(MIN(E12,1),0)";
        QTest::newRow("implied product") << "1.1R"
                                         << "1.1R"
                                         << "=MAX(MIN(1.1*E12,1),0)";
        // R is replaced by the cell and the missing multiplication sign is inserted: 0.4 in E12
        // gives 0.5 * 0.4 + 0.5 = 0.7.
        QTest::newRow("spaces") << "0.5 R + 0.5"
                                << "0.5 R + 0.5"
                                << "=MAX(MIN(0.5*E12+0.5,1),0)";
        QTest::newRow("bracket") << "1.1*(R+0.05)"
                                 << "1.1*(R+0.05)"
                                 << "=MAX(MIN(1.1*(E12+0.05),1),0)";
        QTest::newRow("number after bracket") << "(0.1+R)1.2"
                                              << "(0.1+R)1.2"
                                              << "=MAX(MIN((0.1+E12)*1.2,1),0)";
        // What the program's reader rejects adjusts nothing, and never reaches a formula.
        QTest::newRow("unreadable") << "R+HYPERLINK(\"x\")"
                                    << "R+HYPERLINK(\"x\")"
                                    << "=E12";
        // Exponent notation is a number to a spreadsheet but not to the reader, so the cell is
        // passed through without even the limits of 0 and 1.
        QTest::newRow("number the reader rejects") << "1e3"
                                                   << "1e3"
                                                   << "=E12";
    }
    void modifierFormulas()
    {
        QFETCH(QString, modifier);
        QFETCH(QString, content);
        QFETCH(QString, adjusted);
        QString madeContent;
        QString madeAdjusted;
        Export_Excel::getFormulas_RModifier(modifier, QStringLiteral("E12"), QStringLiteral("$Z$5"),
                                            madeContent, madeAdjusted);
        QCOMPARE(madeContent, content);
        QCOMPARE(madeAdjusted, adjusted);
    }

    // Cached results as a spreadsheet works them out, against hand-worked values.
    void cachedResults_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        const int n = Export_Value::Number;
        const int t = Export_Value::Text;
        const int e = Export_Value::Error;
        // Spreadsheets bind the sign tighter than the power: (-2)^2 = 4, where most programming
        // languages give -4.
        QTest::newRow("negation before power") << "=-2^2" << n << 4.0 << "";
        // (2^3)^2 = 64; grouping from the right would give 2^9 = 512.
        QTest::newRow("power left to right") << "=2^3^2" << n << 64.0 << "";
        QTest::newRow("precedence") << "=1+2*3-4/8" << n << 6.5 << "";
        QTest::newRow("leading point") << "=.5*2" << n << 1.0 << "";
        // Data!A2 holds the formula =0.5+0.5, so it has to be worked out before this one can add
        // its 1.
        QTest::newRow("references") << "=A1*B1+Data!$A$2" << n << 3.0 * 4.0 + 1.0 << "";
        QTest::newRow("quoted sheet") << "='O''Brien'!A1+1" << n << 8.0 << "";
        // 3 + 4 + 2 = 9: the text in C1 and the blank A9 are passed over without an error.
        QTest::newRow("sum skips texts and blanks") << "=SUM(A1:C1,A9,2)" << n << 9.0 << "";
        QTest::newRow("max of a blank") << "=MAX(Z9)" << n << 0.0 << "";
        QTest::newRow("min") << "=MIN(A1,B1,-1)" << n << -1.0 << "";
        QTest::newRow("text pieces") << "=\"m\" & CHAR(178) & CHAR(10)" << t << 0.0
                                     << QString::fromUtf8("m²\n");
        QTest::newRow("untaken branch not worked out") << "=IF(A1>=3,B1,1/0)" << n << 4.0 << "";
        QTest::newRow("division by zero") << "=IF(A1<3,B1,A1/(B1-4))" << e << 0.0 << "#DIV/0!";
        QTest::newRow("root of a negative") << "=(-0.01)^0.5" << e << 0.0 << "#NUM!";
        QTest::newRow("pi") << "=PI()" << n << M_PI << "";
        // Rounding goes towards minus infinity: -2.5 becomes -3, not -2, and 4/3 becomes 1.
        QTest::newRow("whole part rounds down") << "=INT(-2.5)+INT(B1/3)" << n << -3.0 + 1.0 << "";
        // Table on Data!A1:B4: 0 10 / 1 20 / 3 30 / 2 40 (not sorted at the end).
        QTest::newRow("approximate lookup") << "=VLOOKUP(1.5,Data!A1:B4,2)" << n << 20.0 << "";
        // The search by halves meets 1, goes right, meets 3, which is too large, and stops at 1,
        // giving 20. A scan for the last key not above 2.5 would reach the unsorted 2 and give 40.
        QTest::newRow("approximate lookup halves the range")
            << "=VLOOKUP(2.5,Data!A1:B4,2,TRUE)" << n << 20.0 << "";
        QTest::newRow("below the first") << "=VLOOKUP(-1,Data!A1:B4,2)" << e << 0.0 << "#N/A";
        QTest::newRow("exact lookup ignores case")
            << "=VLOOKUP(\"pvc\",Data!C1:D2,2,FALSE)" << n << 7.0 << "";
        QTest::newRow("exact lookup wildcard") << "=VLOOKUP(\"b*x\",Data!C1:D2,2,FALSE)" << n << 8.0 << "";
        QTest::newRow("exact lookup of a number") << "=VLOOKUP(3,Data!A1:B4,2,FALSE)" << n << 30.0 << "";
        // Type -1 expects descending keys and finds the smallest one not below the value. Among 4,
        // 3, 2, 0 that is 3 at position 2, whose second column holds 0.2.
        QTest::newRow("descending match")
            << "=INDEX(Data!E1:F4,MATCH(2.5,Data!E1:E4,-1),2)" << n << 0.2 << "";
        // Even the largest key, 4, is below 9, so no position qualifies.
        QTest::newRow("match beyond the first") << "=MATCH(9,Data!E1:E4,-1)" << e << 0.0 << "#N/A";
        QTest::newRow("unknown function") << "=NOW()" << e << 0.0 << "#NAME?";
        QTest::newRow("broken text") << "=(1+" << e << 0.0 << "#NAME?";
        QTest::newRow("missing sheet") << "=Nowhere!A1" << e << 0.0 << "#REF!";
    }
    void cachedResults()
    {
        QFETCH(QString, formula);
        QFETCH(int, kind);
        QFETCH(double, number);
        QFETCH(QString, text);
        Export_Workbook workbook;
        Export_Worksheet *sheet = workbook.addSheet(QStringLiteral("Sheet"));
        Export_Worksheet *data = workbook.addSheet(QStringLiteral("Data"));
        Export_Worksheet *other = workbook.addSheet(QStringLiteral("O'Brien"));
        sheet->writeNumeric(1, 1, 3.0);
        sheet->writeNumeric(1, 2, 4.0);
        sheet->writeString(1, 3, QStringLiteral("text"));
        other->writeNumeric(1, 1, 7.0);
        const double keys[] = {0.0, 1.0, 3.0, 2.0};
        const double depths[] = {4.0, 3.0, 2.0, 0.0};
        for (int i = 0; i < 4; ++i) {
            data->writeNumeric(1 + i, 1, keys[i]);
            data->writeNumeric(1 + i, 2, 10.0 * (i + 1));
            data->writeNumeric(1 + i, 5, depths[i]);
            data->writeNumeric(1 + i, 6, 0.1 * (i + 1));
        }
        // A key that is itself a formula.
        data->writeFormula(2, 1, QStringLiteral("=0.5+0.5"));
        data->writeString(1, 3, QStringLiteral("PVC"));
        data->writeNumeric(1, 4, 7.0);
        data->writeString(2, 3, QStringLiteral("Box"));
        data->writeNumeric(2, 4, 8.0);
        // The formula sits in E5, outside the cells that the rows refer to, so it never depends on
        // itself.
        sheet->writeFormula(5, 5, formula);
        workbook.evaluate();
        const Export_Value result = Export_FormulaEvaluator::cellValue(sheet, 5, 5);
        QCOMPARE(int(result.kind), kind);
        // The tolerance is relative, so an expected 0 has to be met exactly. For texts and errors
        // the number column is not compared; an error carries its code as text.
        if (kind == Export_Value::Number)
            QVERIFY2(std::fabs(result.number - number) <= 1e-12 * std::fabs(number),
                     qPrintable(QString::number(result.number, 'g', 17)));
        else
            QCOMPARE(result.text, text);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
MORNVALE_TEST(tst_WorkbookLayer);

#include "tst_WorkbookLayer.moc"
