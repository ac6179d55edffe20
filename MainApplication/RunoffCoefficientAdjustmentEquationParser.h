#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Evaluates a rainfall record's short expression in the runoff coefficient R ("1.25R", "R+0.1").
// A recursive-descent parser over at most 32 characters; its state is static, so it is not
// re-entrant (GUI thread only).
class RunoffCoefficientAdjustmentEquationParser
{
public:
    // The adjusted coefficient clamped to [0, 1], or R itself with ok false when the text is wrong.
    // An empty text, or R alone, gives R.
    static double evaluate(QString equation, double R, bool &ok);
    // The text as evaluate reads it: blanks removed, a 0 put before a "." that follows no digit.
    static QString normalisedEquation(QString equation);

private:
    enum TokenType : qint32
    {
        Number = 0,
        Plus = 1,
        Minus = 2,
        Multiply = 3,
        Divide = 4,
        OpenParenthesis = 5,
        CloseParenthesis = 6,
        UnaryMinus = 7,
    };

    struct Token
    {
        qint32 type = Number;
        double value = 0.0;
    };

    static bool tokenize(const QString &equation, double R);
    static bool finishNumber(QString &buffer);
    static bool checkTokenListValidity(const QString &equation);
    static double evaluateExpression();
    static double evaluateTerm();
    static double evaluateFactor();
    static double evaluationFailed();
    static bool nextTokenIs(qint32 type);

    static QList<Token> s_Tokens;
    static qint64 s_Position;
    static bool s_Failed;
};
