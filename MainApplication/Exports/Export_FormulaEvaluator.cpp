/*
 * Works out the formula cells of a workbook and stores each result in its cell. The walk over the
 * sheets asks for one cell at a time; a formula that refers to another cell asks for that one
 * first, so dependencies are followed by recursion and the cell's state keeps finished results and
 * exposes loops. Each formula gets its own evaluator, which parses and calculates in one pass from
 * the loosest operator down to the single operand, without a syntax tree. Operands stay ranges
 * until an operator or function needs a value. Unreadable text sets a failure flag for the whole
 * formula, while calculation errors travel on as values.
 */
#include "Exports/Export_FormulaEvaluator.h"

#include "CallTraceGuard.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace {

const QString k_ErrorDivision = QStringLiteral("#DIV/0!");
const QString k_ErrorNumber = QStringLiteral("#NUM!");
const QString k_ErrorNotAvailable = QStringLiteral("#N/A");
const QString k_ErrorValue = QStringLiteral("#VALUE!");
const QString k_ErrorReference = QStringLiteral("#REF!");
const QString k_ErrorName = QStringLiteral("#NAME?");

// ASCII only: the column arithmetic counts from 'A', and QChar's own letter test would let through
// letters that name no column.
bool formulaIsLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool formulaIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Spreadsheet order of kinds in comparisons: numbers, then texts, then truth values.
int formulaKindRank(const Export_Value &value)
{
    // Blank falls under the numbers, which lets formulaCompare treat an empty cell as 0.
    switch (value.kind) {
    case Export_Value::Text:
        return 1;
    case Export_Value::Boolean:
        return 2;
    default:
        return 0;
    }
}

// The kind decides before the content: the text "1" is greater than the number 100. Text
// comparison may return any negative or positive number, so callers test only the sign.
int formulaCompare(const Export_Value &a, const Export_Value &b)
{
    const int rankA = formulaKindRank(a);
    const int rankB = formulaKindRank(b);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    if (rankA == 1)
        return a.text.compare(b.text, Qt::CaseInsensitive);
    const double x = a.kind == Export_Value::Blank ? 0.0 : a.number;
    const double y = b.kind == Export_Value::Blank ? 0.0 : b.number;
    return x < y ? -1 : (x > y ? 1 : 0);
}

// A text pattern with the lookup wildcards: * any run, ? any one character, ~ takes the next one
// as it is. Case is ignored.
bool formulaWildcardMatch(QStringView pattern, QStringView text)
{
    // Walks both strings once and, on a mismatch, goes back to the latest star and lets it swallow
    // one more character. With "a*c" and "abcc" the star first takes nothing, then "b", then "bc",
    // after which the last c matches and both strings are used up.
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starPattern = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starPattern = ++p;
            starText = t;
            continue;
        }
        if (p < pattern.size()) {
            QChar wanted = pattern.at(p);
            qsizetype step = 1;
            bool any = wanted == QLatin1Char('?');
            // A ~ makes the next pattern character literal, so "~*" matches a star. A ~ at the
            // very end has nothing to escape and stands for itself.
            if (wanted == QLatin1Char('~') && p + 1 < pattern.size()) {
                wanted = pattern.at(p + 1);
                step = 2;
                any = false;
            }
            if (any || wanted.toCaseFolded() == text.at(t).toCaseFolded()) {
                p += step;
                ++t;
                continue;
            }
        }
        // Without an earlier star there is nothing to retry, so the mismatch is final.
        if (starPattern < 0)
            return false;
        p = starPattern;
        t = ++starText;
    }
    // Stars left over at the end match the empty rest; other leftover pattern characters mean the
    // text was too short.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// Equality for exact lookups. The kinds must agree, so the text "5" does not find the number 5.
// Wildcards count in the wanted text, not in the candidate cells.
bool formulaLookupEqual(const Export_Value &wanted, const Export_Value &candidate)
{
    if (wanted.kind == Export_Value::Text) {
        if (candidate.kind != Export_Value::Text)
            return false;
        if (wanted.text.contains(QLatin1Char('*')) || wanted.text.contains(QLatin1Char('?')) ||
            wanted.text.contains(QLatin1Char('~')))
            return formulaWildcardMatch(wanted.text, candidate.text);
        return wanted.text.compare(candidate.text, Qt::CaseInsensitive) == 0;
    }
    return candidate.kind == wanted.kind && candidate.number == wanted.number;
}

// A1 column letters to a number, 0 when they are no column.
int formulaColumnNumber(QStringView letters)
{
    // Base 26 without a zero digit: "AB" is 1 * 26 + 2 = 28. "XFD" gives 16384, the last column;
    // "XFE" has three letters too but falls to the limit below. Longer words are refused before
    // the sum is built.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (QChar c : letters)
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
    return column <= 16384 ? column : 0;
}

} // namespace

// The order of the walk does not affect the results: a formula that needs a later cell has it
// worked out on the spot, and when the loop arrives there cellValue hands back the stored result.
void Export_FormulaEvaluator::evaluate(Export_Workbook &workbook)
{
    CALL_TRACE_GUARD();
    for (Export_Worksheet *sheet : workbook.sheets())
        for (int row = 1; row <= sheet->rowCount(); ++row)
            for (int column = 1; column <= sheet->columnCount(row); ++column)
                if (sheet->cell(row, column)->kind == Export_Cell::Formula)
                    cellValue(sheet, row, column);
}

// Gives the value of a cell, working out its formula on first demand. A cell that does not exist
// reads as blank, so ranges may reach beyond the filled part of a sheet.
Export_Value Export_FormulaEvaluator::cellValue(Export_Worksheet *sheet, int row, int column)
{
    CALL_TRACE_GUARD();
    Export_Cell *cell = sheet->cell(row, column);
    if (!cell)
        return {};
    switch (cell->kind) {
    case Export_Cell::Number:
        return Export_Value::fromNumber(cell->number);
    case Export_Cell::Text:
        return Export_Value::fromText(cell->text);
    case Export_Cell::Formula:
        break;
    default:
        return {};
    }
    // Each formula is worked out once, however many others refer to it. Nothing in this function
    // sets the state back.
    if (cell->state == Export_Cell::Evaluated)
        return cell->result;
    // A formula that reaches itself: the spreadsheet reports the loop; its value stays unknown.
    if (cell->state == Export_Cell::Evaluating)
        return Export_Value::fromError(k_ErrorReference);
    // Has to be set before the run, since that is how a loop is noticed. If A1 is B1+1 and B1 is
    // A1+1, working out A1 asks for B1, which asks for A1 again and gets #REF!; the error then
    // passes through both sums.
    cell->state = Export_Cell::Evaluating;
    // The evaluator takes the formula as a view, so this copy keeps the text alive even if the
    // cell moves during the run.
    const QString formula = cell->text;
    Export_Value result = Export_FormulaEvaluator(sheet, formula).run();
    // The sheet may have grown while the formula was worked out: find the cell again.
    cell = sheet->cell(row, column);
    cell->result = result;
    cell->state = Export_Cell::Evaluated;
    return result;
}

// The formula is expected without a leading "=", which the grammar would not accept as the start
// of an operand.
Export_FormulaEvaluator::Export_FormulaEvaluator(Export_Worksheet *sheet, QStringView formula)
    : m_Sheet(CALL_TRACE_INIT(sheet)), m_Formula(formula)
{
}

// Parses the whole text from the loosest operator down. Text left over after a complete
// expression, as in "1 2", makes the formula #NAME? just as a syntax error does.
Export_Value Export_FormulaEvaluator::run()
{
    CALL_TRACE_GUARD();
    const Operand operand = comparison();
    skipSpaces();
    // The failure check comes before the operand is used: a failed parse often hands back an empty
    // operand, which would otherwise turn into a 0.
    if (m_Failed || m_Position != m_Formula.size())
        return Export_Value::fromError(k_ErrorName);
    Export_Value result = value(operand);
    // A formula that shows an empty cell shows 0.
    if (result.kind == Export_Value::Blank)
        return Export_Value::fromNumber(0.0);
    return result;
}

void Export_FormulaEvaluator::skipSpaces()
{
    CALL_TRACE_GUARD();
    while (m_Position < m_Formula.size() && m_Formula.at(m_Position) == QLatin1Char(' '))
        ++m_Position;
}

// Consumes c when it is the next character after spaces. The spaces stay consumed even when c is
// not there, which does no harm because the grammar methods skip them anyway.
bool Export_FormulaEvaluator::take(QChar c)
{
    CALL_TRACE_GUARD();
    skipSpaces();
    if (m_Position < m_Formula.size() && m_Formula.at(m_Position) == c) {
        ++m_Position;
        return true;
    }
    return false;
}

// Marks the formula as unreadable. The operator loops stop on the flag and run then returns
// #NAME?, whatever was calculated before.
bool Export_FormulaEvaluator::fail()
{
    CALL_TRACE_GUARD();
    m_Failed = true;
    return false;
}

// Turns an operand into one value. A reference to a single cell becomes that cell's value; a
// larger range has no single value and gives #VALUE!.
Export_Value Export_FormulaEvaluator::value(const Operand &operand)
{
    CALL_TRACE_GUARD();
    if (!operand.isRange())
        return operand.value;
    const Range &range = operand.range;
    if (range.firstRow != range.lastRow || range.firstColumn != range.lastColumn)
        return Export_Value::fromError(k_ErrorValue);
    // In an IF branch that is not chosen no cell is read. The branch is still parsed, but it
    // cannot start other formulas or run into a loop through them.
    if (m_Skipping)
        return {};
    return cellValue(range.sheet, range.firstRow, range.firstColumn);
}

// Converts an operand to a number. The returned value is either a Number, with *result filled, or
// an Error, in which case *result must not be used. Text is converted if it reads as a number, so
// " 12 " gives 12; blank gives 0, and a truth value counts by its stored number.
Export_Value Export_FormulaEvaluator::number(const Operand &operand, double *result)
{
    CALL_TRACE_GUARD();
    const Export_Value v = value(operand);
    switch (v.kind) {
    case Export_Value::Error:
        return v;
    case Export_Value::Text: {
        bool ok = false;
        *result = v.text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(*result))
            return Export_Value::fromError(k_ErrorValue);
        return Export_Value::fromNumber(*result);
    }
    case Export_Value::Blank:
        *result = 0.0;
        return Export_Value::fromNumber(0.0);
    default:
        *result = v.number;
        return Export_Value::fromNumber(v.number);
    }
}

// Catches overflow and undefined results in one place: 1E308*10 gives infinity and (-8)^0.5 gives
// NaN, and both become #NUM!.
Export_Value Export_FormulaEvaluator::numericResult(double value) const
{
    CALL_TRACE_GUARD();
    if (!std::isfinite(value))
        return Export_Value::fromError(k_ErrorNumber);
    return Export_Value::fromNumber(value);
}

// The loosest level of the grammar, and the one that parentheses, IF and function arguments start
// from again. Chains run from the left: 3>2>1 compares TRUE with 1, and TRUE ranks above any
// number, so the outcome is TRUE.
Export_FormulaEvaluator::Operand Export_FormulaEvaluator::comparison()
{
    CALL_TRACE_GUARD();
    Operand left = concatenation();
    while (!m_Failed) {
        skipSpaces();
        const QStringView rest = m_Formula.mid(m_Position);
        int op = 0;
        qsizetype length = 1;
        // The two-character operators are tested first. Otherwise "<=" would be read as "<", and
        // the "=" left behind could not start an operand.
        if (rest.startsWith(u"<=")) {
            op = 1, length = 2;
        } else if (rest.startsWith(u">=")) {
            op = 2, length = 2;
        } else if (rest.startsWith(u"<>")) {
            op = 3, length = 2;
        } else if (rest.startsWith(u"<")) {
            op = 4;
        } else if (rest.startsWith(u">")) {
            op = 5;
        } else if (rest.startsWith(u"=")) {
            op = 6;
        } else {
            break;
        }
        m_Position += length;
        const Operand right = concatenation();
        const Export_Value a = value(left);
        const Export_Value b = value(right);
        // Both sides are parsed by now, so an error can replace the result and the loop goes on
        // with the rest of the text. With errors on both sides the left one is kept.
        if (a.kind == Export_Value::Error) {
            left = {a, {}};
            continue;
        }
        if (b.kind == Export_Value::Error) {
            left = {b, {}};
            continue;
        }
        const int c = formulaCompare(a, b);
        const bool outcome = op == 1   ? c <= 0
                             : op == 2 ? c >= 0
                             : op == 3 ? c != 0
                             : op == 4 ? c < 0
                             : op == 5 ? c > 0
                                       : c == 0;
        left = {Export_Value::fromBoolean(outcome), {}};
    }
    return left;
}

// Binds tighter than comparisons and looser than + and -, so 1+2&3 joins 3 and 3. The result is a
// text even when both sides are numbers: "33".
Export_FormulaEvaluator::Operand Export_FormulaEvaluator::concatenation()
{
    CALL_TRACE_GUARD();
    Operand left = additive();
    while (!m_Failed && take(QLatin1Char('&'))) {
        const Operand right = additive();
        QString joined;
        Export_Value error;
        for (const Operand *operand : {static_cast<const Operand *>(&left), &right}) {
            const Export_Value v = value(*operand);
            if (v.kind == Export_Value::Error) {
                error = v;
                break;
            }
            // Blank adds nothing. Numbers are written with 15 significant digits, which hides
            // binary rounding: 0.1+0.2 is joined as 0.3.
            if (v.kind == Export_Value::Text)
                joined += v.text;
            else if (v.kind == Export_Value::Boolean)
                joined += v.number != 0.0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            else if (v.kind == Export_Value::Number)
                joined += QString::number(v.number, 'g', 15);
        }
        left = {error.kind == Export_Value::Error ? error : Export_Value::fromText(joined), {}};
    }
    return left;
}

// Works from the left, so 10-4-3 is (10-4)-3 = 3. The right side comes from multiplicative, which
// has already used up any * or / after it.
Export_FormulaEvaluator::Operand Export_FormulaEvaluator::additive()
{
    CALL_TRACE_GUARD();
    Operand left = multiplicative();
    while (!m_Failed) {
        skipSpaces();
        if (m_Position >= m_Formula.size())
            break;
        const QChar op = m_Formula.at(m_Position);
        if (op != QLatin1Char('+') && op != QLatin1Char('-'))
            break;
        ++m_Position;
        const Operand right = multiplicative();
        double a = 0.0;
        double b = 0.0;
        // The left operand is converted first, and the right one only if that succeeded, so the
        // left error is the one reported.
        Export_Value checked = number(left, &a);
        if (checked.kind == Export_Value::Number)
            checked = number(right, &b);
        left = {checked.kind == Export_Value::Error ? checked
                                                    : numericResult(op == QLatin1Char('+') ? a + b : a - b),
                {}};
    }
    return left;
}

// Same pattern as additive, one level tighter, with the division by zero as an extra case.
Export_FormulaEvaluator::Operand Export_FormulaEvaluator::multiplicative()
{
    CALL_TRACE_GUARD();
    Operand left = power();
    while (!m_Failed) {
        skipSpaces();
        if (m_Position >= m_Formula.size())
            break;
        const QChar op = m_Formula.at(m_Position);
        if (op != QLatin1Char('*') && op != QLatin1Char('/'))
            break;
        ++m_Position;
        const Operand right = power();
        double a = 0.0;
        double b = 0.0;
        Export_Value checked = number(left, &a);
        if (checked.kind == Export_Value::Number)
            checked = number(right, &b);
        // The zero test needs a valid b, so operand errors are dealt with first. An empty cell as
        // divisor counts as 0 and also gives #DIV/0!.
        if (checked.kind == Export_Value::Error)
            left = {checked, {}};
        else if (op == QLatin1Char('/') && b == 0.0)
            left = {Export_Value::fromError(k_ErrorDivision), {}};
        else
            left = {numericResult(op == QLatin1Char('*') ? a * b : a / b), {}};
    }
    return left;
}

// Chains from the left, as spreadsheets do: 2^3^2 is 8^2 = 64, not 2^9. Both operands come from
// unary, so a sign binds tighter than the power: -2^2 is 4, and 2^-1 is 0.5.
Export_FormulaEvaluator::Operand Export_FormulaEvaluator::power()
{
    CALL_TRACE_GUARD();
    Operand left = unary();
    while (!m_Failed && take(QLatin1Char('^'))) {
        const Operand right = unary();
        double a = 0.0;
        double b = 0.0;
        Export_Value checked = number(left, &a);
        if (checked.kind == Export_Value::Number)
            checked = number(right, &b);
        // Zero bases are settled before std::pow, which would give 1 for 0^0 and infinity for
        // 0^-1. Here they are #NUM! and #DIV/0!.
        if (checked.kind == Export_Value::Error)
            left = {checked, {}};
        else if (a == 0.0 && b == 0.0)
            left = {Export_Value::fromError(k_ErrorNumber), {}};
        else if (a == 0.0 && b < 0.0)
            left = {Export_Value::fromError(k_ErrorDivision), {}};
        else
            left = {numericResult(std::pow(a, b)), {}};
    }
    return left;
}

// Calls itself for repeated signs. A minus forces a conversion to a number, so --"5" is the number
// 5; a plus hands its operand on untouched, be it a text or a range.
Export_FormulaEvaluator::Operand Export_FormulaEvaluator::unary()
{
    CALL_TRACE_GUARD();
    if (take(QLatin1Char('-'))) {
        const Operand operand = unary();
        double a = 0.0;
        const Export_Value checked = number(operand, &a);
        return {checked.kind == Export_Value::Error ? checked : Export_Value::fromNumber(-a), {}};
    }
    if (take(QLatin1Char('+')))
        return unary();
    return primary();
}

// Reads one operand and picks its form by the first character: parenthesis, quoted text, number,
// quoted sheet name, or a word. Anything else fails the formula.
Export_FormulaEvaluator::Operand Export_FormulaEvaluator::primary()
{
    CALL_TRACE_GUARD();
    skipSpaces();
    if (m_Position >= m_Formula.size()) {
        fail();
        return {};
    }
    const QChar c = m_Formula.at(m_Position);
    if (c == QLatin1Char('(')) {
        ++m_Position;
        // The inner operand is returned as it is, so a range in parentheses stays a range and can
        // still be summed.
        Operand inner = comparison();
        if (!take(QLatin1Char(')')))
            fail();
        return inner;
    }
    if (c == QLatin1Char('"')) {
        QString text;
        ++m_Position;
        while (true) {
            if (m_Position >= m_Formula.size()) {
                fail();
                return {};
            }
            const QChar d = m_Formula.at(m_Position++);
            if (d == QLatin1Char('"')) {
                // A doubled quote inside a text stands for one quote: "a""b" reads as a"b.
                if (m_Position < m_Formula.size() && m_Formula.at(m_Position) == QLatin1Char('"')) {
                    text += d;
                    ++m_Position;
                    continue;
                }
                break;
            }
            text += d;
        }
        return {Export_Value::fromText(text), {}};
    }
    if (formulaIsDigit(c) || c == QLatin1Char('.')) {
        qsizetype end = m_Position;
        while (end < m_Formula.size() &&
               (formulaIsDigit(m_Formula.at(end)) || m_Formula.at(end) == QLatin1Char('.')))
            ++end;
        // The exponent is taken only when a digit follows it. In "2E" the number ends at 2, and
        // the E left over makes run reject the formula.
        if (end < m_Formula.size() &&
            (m_Formula.at(end) == QLatin1Char('E') || m_Formula.at(end) == QLatin1Char('e'))) {
            qsizetype exponent = end + 1;
            if (exponent < m_Formula.size() &&
                (m_Formula.at(exponent) == QLatin1Char('+') || m_Formula.at(exponent) == QLatin1Char('-')))
                ++exponent;
            if (exponent < m_Formula.size() && formulaIsDigit(m_Formula.at(exponent))) {
                end = exponent;
                while (end < m_Formula.size() && formulaIsDigit(m_Formula.at(end)))
                    ++end;
            }
        }
        // Digits, points and an exponent only: Latin-1 into a buffer on the stack. A leading point
        // gets a 0 before it, which from_chars needs; "5." it takes as it is, as a formula does.
        char buffer[64];
        qsizetype length = 0;
        if (c == QLatin1Char('.'))
            buffer[length++] = '0';
        // Leaves one place for the extra 0, so the longest accepted number is 63 characters.
        if (end - m_Position > qsizetype(sizeof(buffer)) - 1) {
            fail();
            return {};
        }
        for (qsizetype i = m_Position; i < end; ++i)
            buffer[length++] = char(m_Formula.at(i).unicode());
        double parsed = 0.0;
        // from_chars does not depend on the locale. It stops at the first character that does not
        // fit, so for "1.2.3" last lies before the end of the buffer's content and the formula
        // fails. A number too large for a double fails through the error code.
        const auto [last, error] = std::from_chars(buffer, buffer + length, parsed);
        if (error != std::errc() || last != buffer + length) {
            fail();
            return {};
        }
        m_Position = end;
        return {numericResult(parsed), {}};
    }
    if (c == QLatin1Char('\'')) {
        QString name;
        ++m_Position;
        while (true) {
            if (m_Position >= m_Formula.size()) {
                fail();
                return {};
            }
            const QChar d = m_Formula.at(m_Position++);
            if (d == QLatin1Char('\'')) {
                // A doubled apostrophe stands for one apostrophe in the sheet name.
                if (m_Position < m_Formula.size() && m_Formula.at(m_Position) == QLatin1Char('\'')) {
                    name += d;
                    ++m_Position;
                    continue;
                }
                break;
            }
            name += d;
        }
        if (!take(QLatin1Char('!'))) {
            fail();
            return {};
        }
        Export_Worksheet *sheet = m_Sheet->workbook()->sheet(name);
        // The reference is parsed even for an unknown sheet, to move past its text. The rest of
        // the formula can then be read, and the result is #REF! instead of a syntax error.
        Operand found = reference(sheet);
        if (!sheet && !m_Failed)
            return {Export_Value::fromError(k_ErrorReference), {}};
        return found;
    }
    if (formulaIsLetter(c) || c == QLatin1Char('$') || c == QLatin1Char('_')) {
        qsizetype end = m_Position;
        while (end < m_Formula.size() &&
               (formulaIsLetter(m_Formula.at(end)) || formulaIsDigit(m_Formula.at(end)) ||
                m_Formula.at(end) == QLatin1Char('$') || m_Formula.at(end) == QLatin1Char('_') ||
                m_Formula.at(end) == QLatin1Char('.')))
            ++end;
        // The word is only looked at here; m_Position stays at its start. What follows decides its
        // meaning: "(" makes it a function and "!" a sheet name, and otherwise it is a truth value
        // or a cell reference.
        const QStringView word = m_Formula.mid(m_Position, end - m_Position);
        qsizetype after = end;
        while (after < m_Formula.size() && m_Formula.at(after) == QLatin1Char(' '))
            ++after;
        if (after < m_Formula.size() && m_Formula.at(after) == QLatin1Char('(')) {
            m_Position = after + 1;
            return function(word);
        }
        if (end < m_Formula.size() && m_Formula.at(end) == QLatin1Char('!')) {
            m_Position = end + 1;
            Export_Worksheet *sheet = m_Sheet->workbook()->sheet(word.toString());
            Operand found = reference(sheet);
            if (!sheet && !m_Failed)
                return {Export_Value::fromError(k_ErrorReference), {}};
            return found;
        }
        // Checked before the reference, which would refuse both words for having more than three
        // letters.
        if (word.compare(u"TRUE", Qt::CaseInsensitive) == 0) {
            m_Position = end;
            return {Export_Value::fromBoolean(true), {}};
        }
        if (word.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            m_Position = end;
            return {Export_Value::fromBoolean(false), {}};
        }
        // Reads the same characters again from the start of the word. A word that is no cell
        // address fails there.
        return reference(m_Sheet);
    }
    fail();
    return {};
}

// Reads a cell or a range in A1 notation. Dollar signs are skipped, as they matter for copying a
// formula and not for its value. Both corners lie on the given sheet; when that is null the text
// is still consumed and the caller supplies the error.
Export_FormulaEvaluator::Operand Export_FormulaEvaluator::reference(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    int rows[2] = {0, 0};
    int columns[2] = {0, 0};
    for (int part = 0; part < 2; ++part) {
        skipSpaces();
        if (m_Position < m_Formula.size() && m_Formula.at(m_Position) == QLatin1Char('$'))
            ++m_Position;
        const qsizetype lettersStart = m_Position;
        while (m_Position < m_Formula.size() && formulaIsLetter(m_Formula.at(m_Position)))
            ++m_Position;
        columns[part] = formulaColumnNumber(m_Formula.mid(lettersStart, m_Position - lettersStart));
        if (m_Position < m_Formula.size() && m_Formula.at(m_Position) == QLatin1Char('$'))
            ++m_Position;
        const qsizetype digitsStart = m_Position;
        while (m_Position < m_Formula.size() && formulaIsDigit(m_Formula.at(m_Position)))
            ++m_Position;
        bool ok = false;
        rows[part] = m_Formula.mid(digitsStart, m_Position - digitsStart).toInt(&ok);
        // toInt reports failure for missing digits and for numbers too large for an int, so "A"
        // and "A99999999999" both end here.
        if (!ok || columns[part] == 0 || rows[part] < 1 || rows[part] > 1048576) {
            fail();
            return {};
        }
        if (part == 0) {
            skipSpaces();
            // Without a colon the reference is one cell, kept as a range whose corners coincide.
            if (m_Position >= m_Formula.size() || m_Formula.at(m_Position) != QLatin1Char(':')) {
                rows[1] = rows[0];
                columns[1] = columns[0];
                break;
            }
            ++m_Position;
        }
    }
    if (!sheet)
        return {};
    // The corners may be written in any order: B3:A1 becomes A1:B3. Every loop over a range counts
    // from first to last and relies on this.
    Range range{sheet, qMin(rows[0], rows[1]), qMin(columns[0], columns[1]), qMax(rows[0], rows[1]),
                qMax(columns[0], columns[1])};
    return {{}, range};
}

// Called with the position just after the opening parenthesis; reads the arguments through the
// closing one. IF is handled apart because its branches must be parsed under different conditions;
// the other functions get their arguments as a list.
Export_FormulaEvaluator::Operand Export_FormulaEvaluator::function(QStringView name)
{
    CALL_TRACE_GUARD();
    QVarLengthArray<Operand, 4> arguments;
    if (name.compare(u"IF", Qt::CaseInsensitive) == 0) {
        // Only the chosen branch is worked out, as in the spreadsheet.
        const Operand condition = comparison();
        double test = 0.0;
        const Export_Value checked = number(condition, &test);
        const bool chosen = checked.kind == Export_Value::Number && test != 0.0;
        // Stays FALSE when the condition is false and there is no second branch: IF(0,5) is FALSE.
        Operand result{Export_Value::fromBoolean(false), {}};
        if (checked.kind == Export_Value::Error)
            result = {checked, {}};
        for (int branch = 0; branch < 2 && !m_Failed; ++branch) {
            if (!take(QLatin1Char(',')))
                break;
            // With an error in the condition neither branch is taken, yet both are parsed so that
            // the closing parenthesis is found.
            const bool taken = checked.kind != Export_Value::Error && chosen == (branch == 0);
            // A counter and not a flag, because IFs nest: leaving an inner skipped branch must not
            // switch cell reading back on while an outer one is still being skipped.
            if (!taken)
                ++m_Skipping;
            const Operand operand = comparison();
            if (!taken)
                --m_Skipping;
            else
                result = operand;
        }
        if (!take(QLatin1Char(')')))
            fail();
        return result;
    }
    skipSpaces();
    if (!take(QLatin1Char(')'))) {
        // Arguments are kept as operands, not values, so that functions such as SUM and VLOOKUP
        // can see the range itself.
        do
            arguments.append(comparison());
        while (!m_Failed && take(QLatin1Char(',')));
        if (!take(QLatin1Char(')')))
            fail();
    }
    // Inside a skipped branch the parsing above was all that is needed. Going on would make the
    // range functions read their cells, since they call cellValue without going through value.
    if (m_Failed || m_Skipping)
        return {};
    if (name.compare(u"SUM", Qt::CaseInsensitive) == 0)
        return {sumOrExtreme(arguments, 0), {}};
    if (name.compare(u"MAX", Qt::CaseInsensitive) == 0)
        return {sumOrExtreme(arguments, 1), {}};
    if (name.compare(u"MIN", Qt::CaseInsensitive) == 0)
        return {sumOrExtreme(arguments, -1), {}};
    if (name.compare(u"PI", Qt::CaseInsensitive) == 0 && arguments.isEmpty())
        return {Export_Value::fromNumber(M_PI), {}};
    if (name.compare(u"INT", Qt::CaseInsensitive) == 0 && arguments.size() == 1) {
        // Rounds down, also below zero.
        double x = 0.0;
        const Export_Value checked = number(arguments.first(), &x);
        if (checked.kind == Export_Value::Error)
            return {checked, {}};
        return {numericResult(std::floor(x)), {}};
    }
    if (name.compare(u"CHAR", Qt::CaseInsensitive) == 0 && arguments.size() == 1) {
        double code = 0.0;
        const Export_Value checked = number(arguments.first(), &code);
        if (checked.kind == Export_Value::Error)
            return {checked, {}};
        // Fractions are cut off: CHAR(65.9) is "A".
        const int whole = int(std::trunc(code));
        if (whole < 1 || whole > 255)
            return {Export_Value::fromError(k_ErrorValue), {}};
        // The Latin-1 character of the code.
        return {Export_Value::fromText(QString(QChar(char16_t(whole)))), {}};
    }
    if (name.compare(u"VLOOKUP", Qt::CaseInsensitive) == 0)
        return {lookup(arguments), {}};
    if (name.compare(u"INDEX", Qt::CaseInsensitive) == 0)
        return {index(arguments), {}};
    if (name.compare(u"MATCH", Qt::CaseInsensitive) == 0)
        return {match(arguments), {}};
    if (name.compare(u"SUMPRODUCT", Qt::CaseInsensitive) == 0)
        return {sumProduct(arguments), {}};
    // Reached by unknown names, and also by PI, INT and CHAR with a wrong number of arguments, as
    // their conditions include the count.
    return {Export_Value::fromError(k_ErrorName), {}};
}

// Serves SUM with mode 0, MAX with a positive and MIN with a negative mode. The flag any lets the
// first number replace the starting 0, so MAX(-5,-2) is -2. Without any number the result is 0.
Export_Value Export_FormulaEvaluator::sumOrExtreme(const Arguments &arguments, int mode)
{
    CALL_TRACE_GUARD();
    double total = 0.0;
    bool any = false;
    const auto add = [&](double x) {
        if (mode == 0)
            total += x;
        else if (!any || (mode > 0 ? x > total : x < total))
            total = x;
        any = true;
    };
    for (const Operand &argument : arguments) {
        // A reference is treated differently from a value written in the formula: the text "3" in
        // a cell is left out, while SUM("3",1) converts it and gives 4. The first error met, row
        // by row, becomes the result.
        if (argument.isRange()) {
            // Texts, truth values and blanks in referenced cells are left out.
            const Range &r = argument.range;
            for (int row = r.firstRow; row <= r.lastRow; ++row)
                for (int column = r.firstColumn; column <= r.lastColumn; ++column) {
                    const Export_Value v = cellValue(r.sheet, row, column);
                    if (v.kind == Export_Value::Error)
                        return v;
                    if (v.kind == Export_Value::Number)
                        add(v.number);
                }
            continue;
        }
        double x = 0.0;
        const Export_Value checked = number(argument, &x);
        if (checked.kind == Export_Value::Error)
            return checked;
        add(x);
    }
    return numericResult(total);
}

// VLOOKUP: finds the wanted value in the first column of the range and returns the cell of that
// row in the given column, counted from 1 within the range. The third and fourth arguments are
// converted before the search, so their errors come before #N/A.
Export_Value Export_FormulaEvaluator::lookup(const Arguments &arguments)
{
    CALL_TRACE_GUARD();
    if (arguments.size() < 3 || arguments.size() > 4 || !arguments.at(1).isRange())
        return Export_Value::fromError(k_ErrorValue);
    const Export_Value wanted = value(arguments.at(0));
    if (wanted.kind == Export_Value::Error)
        return wanted;
    double columnNumber = 0.0;
    Export_Value checked = number(arguments.at(2), &columnNumber);
    if (checked.kind == Export_Value::Error)
        return checked;
    // Without a fourth argument the search is approximate and needs a first column in ascending
    // order.
    bool approximate = true;
    if (arguments.size() == 4) {
        double flag = 0.0;
        checked = number(arguments.at(3), &flag);
        if (checked.kind == Export_Value::Error)
            return checked;
        approximate = flag != 0.0;
    }
    const Range &r = arguments.at(1).range;
    const int offset = int(std::trunc(columnNumber));
    // A column below 1 and one beyond the range give different errors, #VALUE! and #REF!.
    if (offset < 1)
        return Export_Value::fromError(k_ErrorValue);
    if (r.firstColumn + offset - 1 > r.lastColumn)
        return Export_Value::fromError(k_ErrorReference);
    if (wanted.kind == Export_Value::Blank)
        return Export_Value::fromError(k_ErrorNotAvailable);
    const int count = r.lastRow - r.firstRow + 1;
    int found = -1;
    if (approximate) {
        // Binary search for the last key not above the wanted one. With 10, 20, 30 and 25 wanted,
        // the middle 20 is kept and 30 is too high, so the row of 20 is used; with 5 wanted
        // nothing is kept and the result is #N/A. Blank keys count as too high, so empty rows at
        // the end of the range send the search upwards.
        int low = 0;
        int high = count - 1;
        while (low <= high) {
            const int middle = (low + high) / 2;
            const Export_Value candidate = cellValue(r.sheet, r.firstRow + middle, r.firstColumn);
            if (candidate.kind != Export_Value::Blank && formulaCompare(candidate, wanted) <= 0) {
                found = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    } else {
        // The exact search goes from the top, needs no order, and takes the first of several equal
        // keys.
        for (int i = 0; i < count && found < 0; ++i)
            if (formulaLookupEqual(wanted, cellValue(r.sheet, r.firstRow + i, r.firstColumn)))
                found = i;
    }
    if (found < 0)
        return Export_Value::fromError(k_ErrorNotAvailable);
    const Export_Value result = cellValue(r.sheet, r.firstRow + found, r.firstColumn + offset - 1);
    return result.kind == Export_Value::Blank ? Export_Value::fromNumber(0.0) : result;
}

// INDEX: row and column count from 1 within the range, and the column is 1 when left out.
// INDEX(B2:D5,2,3) reads row 2 + 2 - 1 = 3 and column 2 + 3 - 1 = 4, the cell D3.
Export_Value Export_FormulaEvaluator::index(const Arguments &arguments)
{
    CALL_TRACE_GUARD();
    if (arguments.size() < 2 || arguments.size() > 3 || !arguments.at(0).isRange())
        return Export_Value::fromError(k_ErrorValue);
    double row = 0.0;
    double column = 1.0;
    Export_Value checked = number(arguments.at(1), &row);
    if (checked.kind == Export_Value::Error)
        return checked;
    if (arguments.size() == 3) {
        checked = number(arguments.at(2), &column);
        if (checked.kind == Export_Value::Error)
            return checked;
    }
    const Range &r = arguments.at(0).range;
    const int rowOffset = int(std::trunc(row));
    const int columnOffset = int(std::trunc(column));
    if (rowOffset < 1 || columnOffset < 1 || r.firstRow + rowOffset - 1 > r.lastRow ||
        r.firstColumn + columnOffset - 1 > r.lastColumn)
        return Export_Value::fromError(k_ErrorReference);
    // A blank cell is returned as 0, as in lookup, so later steps get a number.
    const Export_Value result =
        cellValue(r.sheet, r.firstRow + rowOffset - 1, r.firstColumn + columnOffset - 1);
    return result.kind == Export_Value::Blank ? Export_Value::fromNumber(0.0) : result;
}

// MATCH: returns the position of the wanted value within a single row or column, not the value
// itself. The third argument picks the search: 0 for exact, positive for ascending data, negative
// for descending; without it the data must be ascending.
Export_Value Export_FormulaEvaluator::match(const Arguments &arguments)
{
    CALL_TRACE_GUARD();
    if (arguments.size() < 2 || arguments.size() > 3 || !arguments.at(1).isRange())
        return Export_Value::fromError(k_ErrorValue);
    const Export_Value wanted = value(arguments.at(0));
    if (wanted.kind == Export_Value::Error)
        return wanted;
    double type = 1.0;
    if (arguments.size() == 3) {
        const Export_Value checked = number(arguments.at(2), &type);
        if (checked.kind == Export_Value::Error)
            return checked;
    }
    const Range &r = arguments.at(1).range;
    // A range with several rows and several columns has no single position to return, hence the
    // #N/A below. A single cell passes as a column of length 1.
    const bool byRow = r.firstColumn == r.lastColumn;
    if (!byRow && r.firstRow != r.lastRow)
        return Export_Value::fromError(k_ErrorNotAvailable);
    const int count = byRow ? r.lastRow - r.firstRow + 1 : r.lastColumn - r.firstColumn + 1;
    const auto at = [&](int i) {
        return byRow ? cellValue(r.sheet, r.firstRow + i, r.firstColumn)
                     : cellValue(r.sheet, r.firstRow, r.firstColumn + i);
    };
    if (wanted.kind == Export_Value::Blank)
        return Export_Value::fromError(k_ErrorNotAvailable);
    int found = -1;
    if (type == 0.0) {
        for (int i = 0; i < count && found < 0; ++i)
            if (formulaLookupEqual(wanted, at(i)))
                found = i;
    } else {
        // Ascending: the last value not above; descending: the last value not below.
        const bool ascending = type > 0.0;
        // The same search as in lookup, with the test turned round for descending data. With 30,
        // 20, 10, 15 wanted and type -1, the middle 20 is kept and 10 is too low, so found is 1
        // and the result is 2.
        int low = 0;
        int high = count - 1;
        while (low <= high) {
            const int middle = (low + high) / 2;
            const Export_Value candidate = at(middle);
            const int c = formulaCompare(candidate, wanted);
            if (candidate.kind != Export_Value::Blank && (ascending ? c <= 0 : c >= 0)) {
                found = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    if (found < 0)
        return Export_Value::fromError(k_ErrorNotAvailable);
    // Counted from 1, which is what INDEX expects as its row.
    return Export_Value::fromNumber(found + 1);
}

// SUMPRODUCT: multiplies the cells at the same place in each range and adds up the products. The
// ranges 2, 3 and 4, 5 give 2 * 4 + 3 * 5 = 23. Plain values are refused, and so are ranges of
// differing shape, even with the same number of cells.
Export_Value Export_FormulaEvaluator::sumProduct(const Arguments &arguments)
{
    CALL_TRACE_GUARD();
    if (arguments.isEmpty())
        return Export_Value::fromError(k_ErrorValue);
    for (const Operand &argument : arguments)
        if (!argument.isRange())
            return Export_Value::fromError(k_ErrorValue);
    const Range &first = arguments.first().range;
    const int rows = first.lastRow - first.firstRow + 1;
    const int columns = first.lastColumn - first.firstColumn + 1;
    // Must come before the sum, which uses the size of the first range for each of the others.
    for (const Operand &argument : arguments)
        if (argument.range.lastRow - argument.range.firstRow + 1 != rows ||
            argument.range.lastColumn - argument.range.firstColumn + 1 != columns)
            return Export_Value::fromError(k_ErrorValue);
    double total = 0.0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            double product = 1.0;
            for (const Operand &argument : arguments) {
                const Export_Value v = cellValue(argument.range.sheet, argument.range.firstRow + row,
                                                 argument.range.firstColumn + column);
                // An error ends the sum even if another factor in the same place is 0. Truth
                // values are not of kind Number and so count as 0 too.
                if (v.kind == Export_Value::Error)
                    return v;
                // Texts and blanks count as 0.
                product *= v.kind == Export_Value::Number ? v.number : 0.0;
            }
            total += product;
        }
    return numericResult(total);
}
