#pragma once

#include "UnitsManager.h"

#include <QColor>

class QTableWidget;
class QTableWidgetItem;

// The cells every result table writes: centred, selectable and never editable; numbers converted
// to the user's units of their role and shown with that role's decimals.
namespace ResultsTable_Cells {

// The background of a value whose storage is not adequate.
inline constexpr QColor k_InadequateStorage(255, 150, 150);

QTableWidgetItem *setText(QTableWidget *table, int row, int column, const QString &text,
                          Qt::Alignment alignment = Qt::AlignCenter);
QTableWidgetItem *setNumber(QTableWidget *table, int row, int column, double internalValue, UnitRole role);
// The header text with the role's unit on its own last line.
QString headerWithUnit(const QString &header, UnitRole role);

} // namespace ResultsTable_Cells
