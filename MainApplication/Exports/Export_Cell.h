#pragma once

#include <QString>
#include <QtGlobal>

// A computed cell value as a spreadsheet holds it: a number, a text, a truth value, an error code
// (its text, such as "#DIV/0!") or nothing.
struct Export_Value
{
    enum Kind : quint8
    {
        Blank = 0,
        Number,
        Text,
        Boolean,
        Error,
    };

    Kind kind = Blank;
    double number = 0.0;
    QString text;

    static Export_Value fromNumber(double value)
    {
        return {Number, value, {}};
    }
    static Export_Value fromText(const QString &value)
    {
        return {Text, 0.0, value};
    }
    static Export_Value fromBoolean(bool value)
    {
        return {Boolean, value ? 1.0 : 0.0, {}};
    }
    static Export_Value fromError(const QString &code)
    {
        return {Error, 0.0, code};
    }
};

// One cell of a worksheet in memory: its content as written and the format it takes. A formula
// cell also holds its result once the workbook has worked it out.
struct Export_Cell
{
    enum Kind : quint8
    {
        // Never written: no cell in the file.
        Empty = 0,
        // Written without a value, for its format.
        Blank,
        Number,
        Text,
        Formula,
    };
    enum State : quint8
    {
        NotEvaluated = 0,
        Evaluating,
        Evaluated,
    };

    Kind kind = Empty;
    State state = NotEvaluated;
    // Index into the workbook's formats; -1 for none.
    qint32 format = -1;
    double number = 0.0;
    // The text of a text cell, or the formula without its "=".
    QString text;
    Export_Value result;
};

// Both hold only numbers and implicitly shared texts: a growing row moves its cells as bytes.
Q_DECLARE_TYPEINFO(Export_Value, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Export_Cell, Q_RELOCATABLE_TYPE);
