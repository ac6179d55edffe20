/*
 * Builds the texts of Excel formulas, cell references and number formats and keeps nothing between
 * calls. The small builders return bare text without an equals sign, so their results can be
 * nested in one another. The rainfall, runoff modifier and text builders give whole cell contents
 * that begin with one. Operands are pasted in as given, so a caller has to bracket a compound one
 * where precedence matters. Units are read from the project options and the units manager at the
 * moment of the call.
 */
#include "Exports/Export_Excel.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Exports/Export_Workbook.h"
#include "RunoffCoefficientAdjustmentEquationParser.h"

namespace {

// The most arguments one function call takes.
const qsizetype k_MaximumFunctionArguments = 255;

// The most characters a text constant inside a formula may hold.
const qsizetype k_MaximumFormulaTextLength = 255;

bool excelIsNumberCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

} // namespace

// Letters have no zero, so 1 is taken off before each division. Column 28 gives remainder 1, B,
// then 27 / 26 = 1, A, so AB; column 26 gives Z alone. Zero or less gives an empty text.
QString Export_Excel::columnLetters(int column)
{
    CALL_TRACE_GUARD();
    QString letters;
    while (column > 0) {
        const int remainder = (column - 1) % 26;
        letters.prepend(QChar(u'A' + remainder));
        column = (column - 1) / 26;
    }
    return letters;
}

// A row or column below 1 leaves the reference empty, and with a sheet name only the sheet prefix
// comes back. Row 5 absolute and column 28 relative give AB$5.
QString Export_Excel::CELL(int row, bool rowAbsolute, int column, bool columnAbsolute,
                           const QString &sheetName)
{
    CALL_TRACE_GUARD();
    QString reference;
    if (row >= 1 && column >= 1) {
        if (columnAbsolute)
            reference += QLatin1Char('$');
        reference += columnLetters(column);
        if (rowAbsolute)
            reference += QLatin1Char('$');
        reference += QString::number(row);
    }
    if (sheetName.isEmpty())
        return reference;
    return Export_Workbook::quotedSheetName(sheetName) + QLatin1Char('!') + reference;
}

QString Export_Excel::CELL(int row, int column, const QString &sheetName)
{
    CALL_TRACE_GUARD();
    return CELL(row, false, column, false, sheetName);
}

// The sheet name goes before the first corner and covers both, so the corners are to come without
// one.
QString Export_Excel::CELL_RANGE(const QString &first, const QString &last, const QString &sheetName)
{
    CALL_TRACE_GUARD();
    const QString range = first + QLatin1Char(':') + last;
    if (sheetName.isEmpty())
        return range;
    return Export_Workbook::quotedSheetName(sheetName) + QLatin1Char('!') + range;
}

QString Export_Excel::SUM_RANGE(const QString &first, const QString &last)
{
    CALL_TRACE_GUARD();
    return QStringLiteral("SUM(") + first + QLatin1Char(':') + last + QLatin1Char(')');
}

QString Export_Excel::SUM_LIST(const QList<QString> &cells)
{
    CALL_TRACE_GUARD();
    return FUNCTION_LIST(QStringLiteral("SUM"), cells);
}

// Splits a long list into nested calls: 600 arguments become three calls of 255, 255 and 90 inside
// an outer one. This keeps the result only for functions such as SUM or MAX, where grouping
// changes nothing; an average could come out differently. An empty list gives an empty text.
QString Export_Excel::FUNCTION_LIST(const QString &function, const QList<QString> &arguments)
{
    CALL_TRACE_GUARD();
    if (arguments.isEmpty())
        return QString();
    QList<QString> level = arguments;
    while (level.size() > k_MaximumFunctionArguments) {
        QList<QString> grouped;
        grouped.reserve(level.size() / k_MaximumFunctionArguments + 1);
        for (qsizetype i = 0; i < level.size(); i += k_MaximumFunctionArguments)
            grouped.append(function + QLatin1Char('(') +
                           level.mid(i, k_MaximumFunctionArguments).join(QLatin1Char(',')) +
                           QLatin1Char(')'));
        level = grouped;
    }
    return function + QLatin1Char('(') + level.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString Export_Excel::SUMPRODUCT(const QString &first1, const QString &last1, const QString &first2,
                                 const QString &last2)
{
    CALL_TRACE_GUARD();
    return QStringLiteral("SUMPRODUCT(") + first1 + QLatin1Char(':') + last1 + QLatin1Char(',') + first2 +
           QLatin1Char(':') + last2 + QLatin1Char(')');
}

// The column index counts from 1 within the table. The approximate form needs the table's first
// column in ascending order; the exact form gives #N/A for a missing value.
QString Export_Excel::VLOOKUP(const QString &lookupValue, const QString &tableRange, int columnIndex,
                              bool approximate)
{
    CALL_TRACE_GUARD();
    return QStringLiteral("VLOOKUP(") + lookupValue + QLatin1Char(',') + tableRange + QLatin1Char(',') +
           QString::number(columnIndex) + QLatin1Char(',') +
           (approximate ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) + QLatin1Char(')');
}

QString Export_Excel::formula_AverageOfTwoValues(const QString &a, const QString &b)
{
    CALL_TRACE_GUARD();
    return QLatin1Char('(') + a + QLatin1Char('+') + b + QStringLiteral(")/2");
}

// With x 15 between 10 and 20 and y going from 100 to 80, this is 5 / 10 * -20 + 100 = 90. Equal
// x1 and x2 make the cell a division by zero.
QString Export_Excel::formula_LinearInterpolation(const QString &x, const QString &x1, const QString &x2,
                                                  const QString &y1, const QString &y2)
{
    CALL_TRACE_GUARD();
    return QLatin1Char('(') + x + QLatin1Char('-') + x1 + QStringLiteral(")/(") + x2 + QLatin1Char('-') + x1 +
           QStringLiteral(")*(") + y2 + QLatin1Char('-') + y1 + QStringLiteral(")+") + y1;
}

QString Export_Excel::formula_RainfallIntensity(const Data_Storm_IDFRecord &record, const QString &a,
                                                const QString &b, const QString &c, const QString &t)
{
    CALL_TRACE_GUARD();
    // The brackets matter in the second form below, since a power binds before a division: t/60^c
    // would raise only the 60. So 30 minutes enter as 0.5.
    const QString term = record.idfEquationTimeUnit() == Data_Storm_IDFRecord::TimeUnit_Hours
                             ? QLatin1Char('(') + t + QStringLiteral("/60)")
                             : t;
    if (record.idfEquation() == Data_Storm_IDFRecord::Equation_AOverTPlusBPowC)
        return QLatin1Char('=') + a + QStringLiteral("/(") + term + QLatin1Char('+') + b +
               QStringLiteral(")^") + c;
    return QLatin1Char('=') + a + QLatin1Char('/') + term + QLatin1Char('^') + c;
}

// Three cases: a plain number goes in the modifier cell and multiplies R; an expression in R is
// shown there as text and written into the adjusted formula; an unreadable text leaves R as it is.
void Export_Excel::getFormulas_RModifier(const QString &equation, const QString &rCell,
                                         const QString &modifierCell, QString &modifierContent,
                                         QString &adjustedFormula)
{
    CALL_TRACE_GUARD();
    bool readable = false;
    // Only the readable flag matters; 0.5 is a trial value for R and the result is dropped.
    RunoffCoefficientAdjustmentEquationParser::evaluate(equation, 0.5, readable);
    bool isNumber = false;
    equation.toDouble(&isNumber);
    if (readable && isNumber) {
        // Written as a formula, so the cell holds a number the product can use. With 1.25 and R at
        // 0.9, the product 1.125 is limited to 1.
        modifierContent = QLatin1Char('=') + equation.trimmed();
        adjustedFormula =
            QStringLiteral("=MAX(MIN(") + rCell + QLatin1Char('*') + modifierCell + QStringLiteral(",1),0)");
        return;
    }
    modifierContent = equation;
    if (!readable) {
        adjustedFormula = QLatin1Char('=') + rCell;
        return;
    }
    // Implied multiplications written out as the program's reader takes them.
    QString copy = equation;
    copy.remove(QLatin1Char(' '));
    QString explicitForm;
    // Starting from an operator keeps a star from being put before the first character. 0.5R+0.1
    // becomes 0.5*R+0.1.
    QChar previous = QLatin1Char('*');
    for (const QChar c : std::as_const(copy)) {
        const bool opensFactor = c == QLatin1Char('R') || c == QLatin1Char('(');
        if ((opensFactor && !QStringView(u"+-*/(").contains(previous)) ||
            (excelIsNumberCharacter(c) && (previous == QLatin1Char('R') || previous == QLatin1Char(')'))))
            explicitForm += QLatin1Char('*');
        explicitForm += c;
        previous = c;
    }
    // Done after the loop, because a reference to column R, such as R5, would gain a star inside
    // it there.
    explicitForm.replace(QLatin1Char('R'), rCell);
    adjustedFormula = QStringLiteral("=MAX(MIN(") + explicitForm + QStringLiteral(",1),0)");
}

QString Export_Excel::formatText(const QString &text)
{
    CALL_TRACE_GUARD();
    // Pieces: quoted texts and CHAR(10), joined by " & ".
    QStringList pieces;
    QString literal;
    const auto closeLiteral = [&]() {
        qsizetype start = 0;
        // Cuts the text into constants Excel accepts: 600 characters give 255, 255 and 90. An
        // empty text adds no piece, so two line breaks in a row give two CHAR(10) with nothing
        // between.
        while (start < literal.size()) {
            qsizetype length = qMin(k_MaximumFormulaTextLength, literal.size() - start);
            // A surrogate pair must not be split between two constants, so the first one ends a
            // unit earlier.
            if (start + length < literal.size() && literal.at(start + length - 1).isHighSurrogate())
                --length;
            QString piece = literal.mid(start, length);
            piece.replace(QLatin1Char('"'), QLatin1String("\"\""));
            pieces.append(QLatin1Char('"') + piece + QLatin1Char('"'));
            start += length;
        }
        literal.clear();
    };
    // Only the line break goes through CHAR(): CHAR() of a code above 127 reads the system's
    // 8-bit character set, which a UTF-8 system lacks, so superscripts stay in the text itself.
    for (const QChar c : text) {
        if (c != QLatin1Char('\n')) {
            literal += c;
            continue;
        }
        closeLiteral();
        pieces.append(QStringLiteral("CHAR(10)"));
    }
    closeLiteral();
    if (pieces.isEmpty())
        return QStringLiteral("=\"\"");
    return QLatin1Char('=') + pieces.join(QLatin1String(" & "));
}

// Precision 2 gives 0.00; zero needs its own case, as a format ending in the point would show a
// bare point.
QString Export_Excel::numberFormat(UnitRole role)
{
    CALL_TRACE_GUARD();
    const unsigned int precision = UnitsManager::unitPrecision(role);
    if (precision == 0)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(qsizetype(precision), QLatin1Char('0'));
}

// Gives a bare product, such as 1.008/43560*(1728/231)*60 for square feet and gallons per minute.
// Area and flow each add their own part; other units add none. It can follow a multiplication sign
// as it is, but needs brackets after a division.
QString Export_Excel::formula_RationalUnitFactor()
{
    CALL_TRACE_GUARD();
    QString factor;
    if (Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial) {
        factor = QStringLiteral("1.008");
        if (Data_ProjectOptions::projectUnits_LandSurfaceArea() == LandSurfaceAreaUnitCodes::SquareFeet)
            factor += QStringLiteral("/43560");
        if (Data_ProjectOptions::projectUnits_Flow() == FlowUnitCodes::GallonsPerMinute)
            factor += QStringLiteral("*(1728/231)*60");
    } else {
        factor = QStringLiteral("0.002778");
        if (Data_ProjectOptions::projectUnits_LandSurfaceArea() == LandSurfaceAreaUnitCodes::SquareMetres)
            factor += QStringLiteral("/10000");
        if (Data_ProjectOptions::projectUnits_Flow() == FlowUnitCodes::LitresPerSecond)
            factor += QStringLiteral("*1000");
    }
    return factor;
}

// Has no text for success, so it suits only a failed save; a held target is told apart from the
// other reasons.
QString Export_Excel::saveFailureText(const Export_Workbook &workbook)
{
    CALL_TRACE_GUARD();
    if (workbook.targetHeld())
        return QStringLiteral("The Excel file must be closed before it can be exported.");
    return QStringLiteral("The Excel file could not be exported: ") + workbook.failureReason();
}
