/*
 * Builds the items of the result tables, with setNumber converting and formatting a value before
 * passing it to setText.
 */
#include "ResultsTable_Cells.h"

#include "CallTraceGuard.h"

#include <QTableWidget>

// The table owns the item and deletes one already in that cell, so the returned pointer is good
// only until the cell is replaced or cleared.
QTableWidgetItem *ResultsTable_Cells::setText(QTableWidget *table, int row, int column, const QString &text,
                                              Qt::Alignment alignment)
{
    CALL_TRACE_GUARD();
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, column, item);
    return item;
}

QTableWidgetItem *ResultsTable_Cells::setNumber(QTableWidget *table, int row, int column,
                                                double internalValue, UnitRole role)
{
    CALL_TRACE_GUARD();
    const double user = UnitsManager::convertUnitsFromInternalToUser(internalValue, role);
    return setText(table, row, column, QString::number(user, 'f', int(UnitsManager::unitPrecision(role))));
}

// "Overflow" with a unit "L/s" becomes "Overflow" over "(L/s)".
QString ResultsTable_Cells::headerWithUnit(const QString &header, UnitRole role)
{
    CALL_TRACE_GUARD();
    return header + QStringLiteral("\n(") + UnitsManager::unitString(role) + QLatin1Char(')');
}
