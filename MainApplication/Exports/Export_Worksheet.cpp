/*
 * Holds one sheet's cells in memory as rows of differing length, together with its merges, column
 * widths and row heights. The write methods turn away positions below 1, choose the kind of cell
 * and pass through place(), which grows the storage and swaps the format for its index in the
 * workbook. Formulas are only stored as text here. The reading methods hand out the stored data
 * itself, so a pointer to a cell holds only until a later write makes its row or the list of rows
 * grow.
 */
#include "Exports/Export_Worksheet.h"

#include "CallTraceGuard.h"
#include "Exports/Export_Workbook.h"

#include <QDebug>

#include <cmath>

namespace {

// The most characters a spreadsheet cell holds.
const qsizetype k_MaximumCellTextLength = 32767;

} // namespace

Export_Worksheet::Export_Worksheet(Export_Workbook *workbook, const QString &name)
    : m_Workbook(CALL_TRACE_INIT(workbook)), m_Name(name)
{
}

QString Export_Worksheet::sheetName() const
{
    CALL_TRACE_GUARD();
    return m_Name;
}

Export_Workbook *Export_Worksheet::workbook() const
{
    CALL_TRACE_GUARD();
    return m_Workbook;
}

// Callers must have checked that row and column are at least 1, since both are used less one as
// indexes. The returned reference is meant to be filled at once, because the next call may move
// the cells.
Export_Cell &Export_Worksheet::place(int row, int column, Export_Cell::Kind kind, const Export_Format &format)
{
    CALL_TRACE_GUARD();
    // The list of rows grows before a reference into it is taken, as growing may move every row.
    // Rows skipped on the way stay empty.
    if (m_Rows.size() < row)
        m_Rows.resize(row);
    QList<Export_Cell> &cells = m_Rows[row - 1];
    if (cells.size() < column) {
        // Rows are written cell by cell from the left. A new row gets room for the width of the
        // row above, which is how wide a table's rows mostly are; a row that outgrows its room
        // doubles it, so that it is not copied again for every cell it gains.
        if (cells.capacity() < column) {
            // With room for 8 cells, writing column 9 reserves max(9, 8, 16) = 16. An empty row
            // without room that starts at column 1 under a row of 20 cells reserves 20.
            qsizetype room = qMax<qsizetype>(qMax<qsizetype>(column, 8), 2 * cells.capacity());
            if (cells.isEmpty() && row > 1)
                room = qMax(room, m_Rows.at(row - 2).size());
            cells.reserve(room);
        }
        cells.resize(column);
    }
    Export_Cell &cell = cells[column - 1];
    // Starting from a fresh cell keeps no text or number of an earlier write to the same position.
    cell = Export_Cell();
    cell.kind = kind;
    // Tables write runs of cells in one format: compare with the last one before hashing it.
    if (m_LastFormatIndex < 0 || !(format == m_LastFormat)) {
        m_LastFormat = format;
        m_LastFormatIndex = m_Workbook->formatIndex(format);
    }
    cell.format = m_LastFormatIndex;
    return cell;
}

void Export_Worksheet::writeString(int row, int column, const QString &text, const Export_Format &format)
{
    CALL_TRACE_GUARD();
    if (row < 1 || column < 1)
        return;
    if (text.isEmpty()) {
        place(row, column, Export_Cell::Blank, format);
        return;
    }
    Export_Cell &cell = place(row, column, Export_Cell::Text, format);
    // The limit counts UTF-16 units: if the last one kept would be the first half of a pair, 32766
    // units remain.
    qsizetype length = qMin(text.size(), k_MaximumCellTextLength);
    // Never cut a character in half.
    if (length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    cell.text = text.left(length);
}

void Export_Worksheet::writeNumeric(int row, int column, double value, const Export_Format &format)
{
    CALL_TRACE_GUARD();
    if (row < 1 || column < 1)
        return;
    // A spreadsheet holds no infinity or NaN (a damaged project may): the cell shows empty.
    if (!std::isfinite(value)) {
        qDebug() << "Workbook: no number to write at row" << row << "column" << column;
        place(row, column, Export_Cell::Blank, format);
        return;
    }
    place(row, column, Export_Cell::Number, format).number = value;
}

void Export_Worksheet::writeFormula(int row, int column, const QString &formula, const Export_Format &format)
{
    CALL_TRACE_GUARD();
    if (row < 1 || column < 1)
        return;
    // Just one leading sign is dropped, so "=A1+B1" and "A1+B1" are stored alike.
    place(row, column, Export_Cell::Formula, format).text =
        formula.startsWith(QLatin1Char('=')) ? formula.mid(1) : formula;
}

void Export_Worksheet::writeBlank(int row, int column, const Export_Format &format)
{
    CALL_TRACE_GUARD();
    if (row < 1 || column < 1)
        return;
    place(row, column, Export_Cell::Blank, format);
}

void Export_Worksheet::mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    CALL_TRACE_GUARD();
    // The range is recorded as given, and no cell is created or changed by it.
    m_Merges.append({firstRow, firstColumn, lastRow, lastColumn, -1});
}

void Export_Worksheet::mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn,
                                  const Export_Format &format)
{
    CALL_TRACE_GUARD();
    m_Merges.append({firstRow, firstColumn, lastRow, lastColumn, m_Workbook->formatIndex(format)});
}

void Export_Worksheet::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    CALL_TRACE_GUARD();
    // A start below 1 is raised to 1, so 0 to 3 sets columns 1, 2 and 3. A range that ends before
    // it starts sets nothing, and a later width replaces an earlier one.
    for (int column = qMax(1, firstColumn); column <= lastColumn; ++column)
        m_ColumnWidths.insert(column, width);
}

void Export_Worksheet::setRowHeight(int firstRow, int lastRow, double height)
{
    CALL_TRACE_GUARD();
    for (int row = qMax(1, firstRow); row <= lastRow; ++row)
        m_RowHeights.insert(row, height);
}

// A position skipped over inside a row gives a default cell, not null; null means beyond that
// row's own end.
const Export_Cell *Export_Worksheet::cell(int row, int column) const
{
    CALL_TRACE_GUARD();
    if (row < 1 || column < 1 || row > m_Rows.size())
        return nullptr;
    const QList<Export_Cell> &cells = m_Rows.at(row - 1);
    return column <= cells.size() ? &cells.at(column - 1) : nullptr;
}

Export_Cell *Export_Worksheet::cell(int row, int column)
{
    CALL_TRACE_GUARD();
    if (row < 1 || column < 1 || row > m_Rows.size())
        return nullptr;
    QList<Export_Cell> &cells = m_Rows[row - 1];
    return column <= cells.size() ? &cells[column - 1] : nullptr;
}

int Export_Worksheet::rowCount() const
{
    CALL_TRACE_GUARD();
    return int(m_Rows.size());
}

// Rows end at their own last written column, so the width must be asked for each row; a row
// outside the sheet gives 0.
int Export_Worksheet::columnCount(int row) const
{
    CALL_TRACE_GUARD();
    return row >= 1 && row <= m_Rows.size() ? int(m_Rows.at(row - 1).size()) : 0;
}

const QList<Export_Worksheet::Merge> &Export_Worksheet::merges() const
{
    CALL_TRACE_GUARD();
    return m_Merges;
}

const QMap<int, double> &Export_Worksheet::columnWidths() const
{
    CALL_TRACE_GUARD();
    return m_ColumnWidths;
}

const QMap<int, double> &Export_Worksheet::rowHeights() const
{
    CALL_TRACE_GUARD();
    return m_RowHeights;
}
