#pragma once

#include "UnitsManager.h"

#include <QList>
#include <QString>

class Data_Storm_IDFRecord;
class Export_Workbook;

// The formula texts and cell references that the workbook writers build. Each function only
// builds text (A1 references, English formula syntax); none touches a workbook. Rows and columns
// count from 1. Sheet names are quoted and their apostrophes doubled.
namespace Export_Excel {

// Column letters: 1 A, 26 Z, 27 AA; empty below 1.
QString columnLetters(int column);
QString CELL(int row, bool rowAbsolute, int column, bool columnAbsolute, const QString &sheetName);
QString CELL(int row, int column, const QString &sheetName = QString());
QString CELL_RANGE(const QString &first, const QString &last, const QString &sheetName = QString());
QString SUM_RANGE(const QString &first, const QString &last);
QString SUM_LIST(const QList<QString> &cells);
// function(arguments) for SUM, MAX or MIN of a list whose length the project sets. A call takes at
// most 255 arguments (Excel refuses the file, LibreOffice shows #N/A), so a longer list is grouped
// into nested calls of the same function, which give the same result. Empty for no arguments.
QString FUNCTION_LIST(const QString &function, const QList<QString> &arguments);
QString SUMPRODUCT(const QString &first1, const QString &last1, const QString &first2, const QString &last2);
QString VLOOKUP(const QString &lookupValue, const QString &tableRange, int columnIndex, bool approximate);
QString formula_AverageOfTwoValues(const QString &a, const QString &b);
QString formula_LinearInterpolation(const QString &x, const QString &x1, const QString &x2, const QString &y1,
                                    const QString &y2);
// With "=" in front.
QString formula_RainfallIntensity(const Data_Storm_IDFRecord &record, const QString &a, const QString &b,
                                  const QString &c, const QString &t);
// A modifier that the program's own equation reader rejects adjusts nothing there, so here the
// adjusted coefficient is then the raw one, and the text never becomes part of a formula.
void getFormulas_RModifier(const QString &equation, const QString &rCell, const QString &modifierCell,
                           QString &modifierContent, QString &adjustedFormula);
// A string formula showing the text, line breaks through CHAR(10).
// Double quotes are doubled, and pieces longer than the 255 characters a formula's text may hold
// are joined with "&".
QString formatText(const QString &text);
QString numberFormat(UnitRole role);
QString formula_RationalUnitFactor();
// What the user is told after workbook.saveAs failed.
QString saveFailureText(const Export_Workbook &workbook);

} // namespace Export_Excel
