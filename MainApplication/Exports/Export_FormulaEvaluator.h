#pragma once

#include "Exports/Export_Cell.h"

#include <QStringView>
#include <QVarLengthArray>

class Export_Workbook;
class Export_Worksheet;

// Works out the results of a workbook's formulas as a spreadsheet does, for the subset of the
// formula language the program writes: numbers, texts, truth values, cell and range references
// (also on other sheets, quoted or not), the operators + - * / ^ & = <> < > <= >= with their
// spreadsheet precedence (negation before ^, ^ left to right), and the functions SUM, MAX, MIN,
// IF (only the chosen branch is worked out), PI, INT, CHAR, VLOOKUP, INDEX, MATCH and SUMPRODUCT.
// Errors follow the spreadsheet's codes ("#DIV/0!", "#NUM!", "#N/A", "#VALUE!", "#REF!",
// "#NAME?"); an unknown function or a text that does not parse gives "#NAME?".
//
// The lookups search as a spreadsheet does: approximate matches by halving the range, so that a
// column that is not sorted gives what the spreadsheet gives, not the nearest value.
class Export_FormulaEvaluator
{
public:
    // Sheets in order, each row top down, so that the references to rows above, which is how the
    // sheets refer, are worked out before they are needed and the recursion stays shallow.
    static void evaluate(Export_Workbook &workbook);
    // The value of one cell, working out its formula when needed; a cell outside the written area,
    // or an empty one, is blank.
    static Export_Value cellValue(Export_Worksheet *sheet, int row, int column);

private:
    struct Range
    {
        Export_Worksheet *sheet = nullptr;
        int firstRow = 0;
        int firstColumn = 0;
        int lastRow = 0;
        int lastColumn = 0;
    };
    struct Operand
    {
        Export_Value value;
        // A reference when sheet is set.
        Range range;
        bool isRange() const
        {
            return range.sheet != nullptr;
        }
    };

    using Arguments = QVarLengthArray<Operand, 4>;

    Export_FormulaEvaluator(Export_Worksheet *sheet, QStringView formula);
    Export_Value run();

    Operand comparison();
    Operand concatenation();
    Operand additive();
    Operand multiplicative();
    Operand power();
    Operand unary();
    Operand primary();
    Operand reference(Export_Worksheet *sheet);
    Operand function(QStringView name);

    Export_Value value(const Operand &operand);
    Export_Value number(const Operand &operand, double *result);
    Export_Value numericResult(double value) const;

    Export_Value sumOrExtreme(const Arguments &arguments, int mode);
    Export_Value lookup(const Arguments &arguments);
    Export_Value index(const Arguments &arguments);
    Export_Value match(const Arguments &arguments);
    Export_Value sumProduct(const Arguments &arguments);

    void skipSpaces();
    bool take(QChar c);
    bool fail();

    Export_Worksheet *m_Sheet;
    QStringView m_Formula;
    qsizetype m_Position = 0;
    // Inside the branch of an IF that is not taken: parsed, not worked out.
    int m_Skipping = 0;
    bool m_Failed = false;
};
