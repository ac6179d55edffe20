#pragma once

#include "Exports/Export_Cell.h"
#include "Exports/Export_Format.h"

#include <QList>
#include <QMap>
#include <QString>

class Export_Workbook;

// One sheet of a workbook in memory. Rows and columns count from 1, as in A1 references. Texts
// are always written as texts and formulas only through writeFormula, so that no text becomes a
// formula by its first character. The workbook owns its sheets.
class Export_Worksheet
{
public:
    struct Merge
    {
        int firstRow = 0;
        int firstColumn = 0;
        int lastRow = 0;
        int lastColumn = 0;
        // -1: the cells keep their own formats.
        qint32 format = -1;
    };

    Export_Worksheet(Export_Workbook *workbook, const QString &name);

    QString sheetName() const;
    Export_Workbook *workbook() const;

    // An empty text is written as a blank with the format, which shows the same.
    void writeString(int row, int column, const QString &text, const Export_Format &format = {});
    void writeNumeric(int row, int column, double value, const Export_Format &format = {});
    // formula with or without its leading "=".
    void writeFormula(int row, int column, const QString &formula, const Export_Format &format = {});
    void writeBlank(int row, int column, const Export_Format &format = {});
    // The first cell's content shows over the range; with a format every cell of it takes that one.
    void mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn);
    void mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn, const Export_Format &format);
    void setColumnWidth(int firstColumn, int lastColumn, double width);
    void setRowHeight(int firstRow, int lastRow, double height);

    // Null outside the written area.
    const Export_Cell *cell(int row, int column) const;
    Export_Cell *cell(int row, int column);
    int rowCount() const;
    int columnCount(int row) const;
    const QList<Merge> &merges() const;
    const QMap<int, double> &columnWidths() const;
    const QMap<int, double> &rowHeights() const;

private:
    friend class Export_Workbook;

    Export_Cell &place(int row, int column, Export_Cell::Kind kind, const Export_Format &format);

    Export_Workbook *m_Workbook;
    QString m_Name;
    QList<QList<Export_Cell>> m_Rows;
    QList<Merge> m_Merges;
    QMap<int, double> m_ColumnWidths;
    QMap<int, double> m_RowHeights;
    // The format place() looked up last and its index in the workbook.
    Export_Format m_LastFormat;
    qint32 m_LastFormatIndex = -1;
};
