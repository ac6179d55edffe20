/*
 * Turns the text into tokens in one pass, then computes the value straight from them, with no tree
 * in between. evaluate runs the steps in a fixed order: normalise, tokenize, check the parentheses
 * and the presence of R, then descend from sums through products to single factors. The steps
 * share the static token list, read position and failure flag; evaluate resets the last two and
 * tokenize clears the first. A fault met during the descent only sets the flag, which evaluate
 * reads at the end.
 */
#include "RunoffCoefficientAdjustmentEquationParser.h"

#include "CallTraceGuard.h"

#include <QDebug>

#include <cmath>

QList<RunoffCoefficientAdjustmentEquationParser::Token> RunoffCoefficientAdjustmentEquationParser::s_Tokens;
qint64 RunoffCoefficientAdjustmentEquationParser::s_Position = 0;
bool RunoffCoefficientAdjustmentEquationParser::s_Failed = false;

namespace {

// Compared with the normalised text, so blanks cost nothing but an inserted 0 counts. It also
// bounds how deep nested parentheses can recurse.
const qsizetype k_MaximumLength = 32;

// Takes ASCII digits only, where QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString RunoffCoefficientAdjustmentEquationParser::normalisedEquation(QString equation)
{
    CALL_TRACE_GUARD();
    equation.remove(QLatin1Char(' '));

    // ".5" is read as "0.5".
    QChar previous = QLatin1Char(' ');
    for (qsizetype i = 0; i < equation.size(); ++i) {
        const QChar c = equation.at(i);
        if (c == QLatin1Char('.') && !isDigit(previous)) {
            equation.insert(i, QLatin1Char('0'));
            // Steps past the dot that the insertion moved one place right. Without this the loop
            // would meet the same dot again, with previous still a dot, and insert zeros for ever.
            ++i;
        }
        previous = c;
    }
    return equation;
}

double RunoffCoefficientAdjustmentEquationParser::evaluate(QString equation, double R, bool &ok)
{
    CALL_TRACE_GUARD();
    ok = true;
    s_Failed = false;
    s_Position = 0;

    equation = normalisedEquation(equation);

    if (equation.size() > k_MaximumLength) {
        qDebug() << "Error: Too many characters (max is 32)";
        ok = false;
        return R;
    }
    if (equation.isEmpty() || equation == QLatin1String("R"))
        return R;
    if (!tokenize(equation, R) || !checkTokenListValidity(equation)) {
        qDebug() << "Error: Invalid equation";
        ok = false;
        return R;
    }

    double result = 0.0;
    if (s_Tokens.size() == 1) {
        // A lone factor k means k times R; a lone operator means nothing.
        if (s_Tokens.first().type != Number) {
            qDebug() << "Error: Invalid equation";
            ok = false;
            return R;
        }
        // With R = 0.5, "1.25" gives 0.625.
        result = s_Tokens.first().value * R;
    } else {
        result = evaluateExpression();
        // Tokens left after a complete expression, as in "(2)(R)", would be silently dropped.
        if (s_Position < s_Tokens.size())
            evaluationFailed();
    }

    // NaN, as from 0/0, compares false with both bounds and would slip through the clamping below.
    if (s_Failed || std::isnan(result)) {
        qDebug() << "Error: Evaluation failed";
        ok = false;
        return R;
    }
    if (result > 1.0)
        return 1.0;
    if (result < 0.0)
        return 0.0;
    return result;
}

bool RunoffCoefficientAdjustmentEquationParser::tokenize(const QString &equation, double R)
{
    CALL_TRACE_GUARD();
    s_Tokens.clear();
    QString buffer;
    for (qsizetype i = 0; i < equation.size(); ++i) {
        const QChar c = equation.at(i);
        if (isDigit(c) || c == QLatin1Char('.')) {
            // An empty buffer marks the first character of a number. One that directly follows R
            // or ")" multiplies it, so "R2" is read as R * 2.
            if (buffer.isEmpty() && i > 0 &&
                (equation.at(i - 1) == QLatin1Char('R') || equation.at(i - 1) == QLatin1Char(')')))
                s_Tokens.append(Token{Multiply, 0.0});
            buffer.append(c);
            // A number is otherwise finished by the character after it, which the last one in the
            // text does not have.
            if (i == equation.size() - 1 && !finishNumber(buffer))
                return false;
            continue;
        }
        if (c == QLatin1Char(' '))
            continue;
        if (!buffer.isEmpty() && !finishNumber(buffer))
            return false;
        // Must come after finishNumber, which may just have appended the number that stands before
        // c.
        const bool afterNumber = !s_Tokens.isEmpty() && s_Tokens.last().type == Number;
        const bool afterClose = !s_Tokens.isEmpty() && s_Tokens.last().type == CloseParenthesis;
        if (c == QLatin1Char('(')) {
            if (afterNumber)
                s_Tokens.append(Token{Multiply, 0.0});
            s_Tokens.append(Token{OpenParenthesis, 0.0});
        } else if (c == QLatin1Char(')')) {
            s_Tokens.append(Token{CloseParenthesis, 0.0});
        } else if (c == QLatin1Char('*')) {
            s_Tokens.append(Token{Multiply, 0.0});
        } else if (c == QLatin1Char('+')) {
            s_Tokens.append(Token{Plus, 0.0});
        } else if (c == QLatin1Char('/')) {
            s_Tokens.append(Token{Divide, 0.0});
        } else if (c == QLatin1Char('-')) {
            // A minus at the start or after "*", "/" or "(" has no left operand, so it is a sign;
            // anywhere else it subtracts.
            const bool unary = s_Tokens.isEmpty() || s_Tokens.last().type == Multiply ||
                               s_Tokens.last().type == Divide || s_Tokens.last().type == OpenParenthesis;
            s_Tokens.append(Token{unary ? UnaryMinus : Minus, 0.0});
        } else if (c == QLatin1Char('R')) {
            if (afterNumber || afterClose)
                s_Tokens.append(Token{Multiply, 0.0});
            // R goes in as an ordinary Number holding its value, so the evaluation needs no notion
            // of a variable.
            s_Tokens.append(Token{Number, R});
        } else {
            qDebug() << "Error: Invalid equation";
            return false;
        }
    }
    return true;
}

bool RunoffCoefficientAdjustmentEquationParser::finishNumber(QString &buffer)
{
    CALL_TRACE_GUARD();
    bool converted = false;
    // A buffer with two dots, such as "1.2.3", fails here.
    double number = buffer.toDouble(&converted);
    if (!converted) {
        qDebug() << "Error: Invalid number";
        return false;
    }
    if (!s_Tokens.isEmpty() && s_Tokens.last().type == CloseParenthesis)
        s_Tokens.append(Token{Multiply, 0.0});
    // evaluateFactor has no case for UnaryMinus, so the sign is folded into the number: "R*-0.5"
    // becomes R, Multiply, -0.5.
    if (!s_Tokens.isEmpty() && s_Tokens.last().type == UnaryMinus) {
        s_Tokens.removeLast();
        number = -number;
    }
    s_Tokens.append(Token{Number, number});
    buffer.clear();
    return true;
}

bool RunoffCoefficientAdjustmentEquationParser::checkTokenListValidity(const QString &equation)
{
    CALL_TRACE_GUARD();
    int depth = 0;
    for (const Token &token : std::as_const(s_Tokens)) {
        if (token.type == OpenParenthesis) {
            ++depth;
        } else if (token.type == CloseParenthesis) {
            // Equal counts are not enough: ")R(" has one of each but closes before it opens.
            if (depth == 0)
                return false;
            --depth;
        }
    }
    if (depth != 0)
        return false;
    // A longer expression without R, such as "0.5+0.1", is refused; a single token is left for
    // evaluate to judge.
    return s_Tokens.size() < 2 || equation.contains(QLatin1Char('R'));
}

double RunoffCoefficientAdjustmentEquationParser::evaluateExpression()
{
    CALL_TRACE_GUARD();
    if (s_Position >= s_Tokens.size())
        return evaluationFailed();
    double value = evaluateTerm();
    while (nextTokenIs(Plus) || nextTokenIs(Minus)) {
        const bool add = s_Tokens.at(s_Position).type == Plus;
        ++s_Position;
        const double term = evaluateTerm();
        // Works from left to right: "1-R-0.2" with R = 0.5 gives 0.5, then 0.3.
        value = add ? value + term : value - term;
    }
    return value;
}

double RunoffCoefficientAdjustmentEquationParser::evaluateTerm()
{
    CALL_TRACE_GUARD();
    if (s_Position >= s_Tokens.size())
        return evaluationFailed();
    double value = evaluateFactor();
    // Products are finished here before evaluateExpression adds them: "R+0.1*2" with R = 0.5 gives
    // 0.7.
    while (nextTokenIs(Multiply) || nextTokenIs(Divide)) {
        const bool multiply = s_Tokens.at(s_Position).type == Multiply;
        ++s_Position;
        const double factor = evaluateFactor();
        value = multiply ? value * factor : value / factor;
    }
    return value;
}

double RunoffCoefficientAdjustmentEquationParser::evaluateFactor()
{
    CALL_TRACE_GUARD();
    if (s_Position >= s_Tokens.size())
        return evaluationFailed();
    const Token token = s_Tokens.at(s_Position);
    if (token.type == OpenParenthesis) {
        ++s_Position;
        const double value = evaluateExpression();
        // Balanced parentheses can still fail here: in "((2)(R))" the inner expression ends at the
        // second inner "(", because no Multiply is put between the two groups.
        if (!nextTokenIs(CloseParenthesis))
            return evaluationFailed();
        ++s_Position;
        return value;
    }
    if (token.type == Number) {
        ++s_Position;
        return token.value;
    }
    return evaluationFailed();
}

// The returned 1.0 is only a filler that lets the callers unwind; evaluate discards the result
// once the flag is set.
double RunoffCoefficientAdjustmentEquationParser::evaluationFailed()
{
    CALL_TRACE_GUARD();
    s_Failed = true;
    return 1.0;
}

// False at the end of the list, which ends the operator loops without reading past it.
bool RunoffCoefficientAdjustmentEquationParser::nextTokenIs(qint32 type)
{
    CALL_TRACE_GUARD();
    return s_Position < s_Tokens.size() && s_Tokens.at(s_Position).type == type;
}
