#pragma once

#include "CallTraceGuard.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Data_Catalog;
class QComboBox;
class QTableWidget;
class QTableWidgetItem;

// What the program's table forms share: reading and tidying cells, the combo boxes that pick an
// entry of another table (a size's material), and the row buttons (insert, remove, move).
namespace FormTables {

QTableWidgetItem *centredItem(const QString &text);
// The cell's text; empty where the cell has no item.
QString cellText(const QTableWidget *table, int row, int column);
// The cell's item, made empty where it has none.
QTableWidgetItem *itemAt(QTableWidget *table, int row, int column);
// The texts of a column's items from the top; a row without an item adds nothing.
QStringList columnTexts(const QTableWidget *table, int column);

// The first row whose cell in the column reads as the whole number; -1 where none does.
int rowHolding(const QTableWidget *table, int column, qint64 number);

// Components locked to a size of the catalog follow it to the row holding their old index in the
// column; a component whose size is gone is unlocked. Unlocked components keep their index.
template <typename Component>
void followLockedSizes(const QList<Component *> &components, const Data_Catalog *catalog,
                       const QTableWidget *table, int oldIndexColumn)
{
    CALL_TRACE_GUARD();
    for (Component *component : components) {
        if (component->catalog() != catalog || !component->flag_CatalogIndexLocked())
            continue;
        const int row = rowHolding(table, oldIndexColumn, component->catalogIndex());
        if (row >= 0)
            component->setCatalogIndex(row);
        else
            component->setFlag_CatalogIndexLocked(false);
    }
}

// A centred cell showing a stored value as text: while the text stays as shown, readStoredCell
// hands the stored value back whole, so an OK without a change changes nothing.
QTableWidgetItem *storedNumberItem(double stored, const QString &text);
// The cell's stored value while its text is as shown; false once the user changed it.
bool storedValue(const QTableWidget *table, int row, int column, double *value);
// The cell's value through the one reader (FormFields::readStoredNumber), or its stored value
// while its text is unchanged. False when the text is refused.
bool readStoredCell(const QTableWidget *table, int row, int column, const char *window, const char *field,
                    int decimals, int role, double *value);

// Shows the text centred; an unchanged text is not set again, so no change is signalled.
void showCentred(QTableWidgetItem *item, const QString &text);
// Rewrites the cell's number in fixed notation with the decimals, centred, or empties a cell that
// does not read as a finite number. False for such a cell; else the number shown as typed.
bool tidyNumberCell(QTableWidgetItem *item, int decimals, double *value);
// Empties the text of every item of the table.
void clearTexts(QTableWidget *table);

// ---- combo boxes in a column, each picking an entry of a list

QComboBox *comboBoxAt(const QTableWidget *table, int row, int column);
QComboBox *addComboBox(QTableWidget *table, int row, int column, const QStringList &entries, int index);
// The index of the box in the row above, or 0 where there is none.
int comboIndexAbove(const QTableWidget *table, int row, int column);
// Refills every box with the entries; each keeps its index.
void relistComboBoxes(const QTableWidget *table, int column, const QStringList &entries);
// Every box picks the first entry.
void pickFirstEntry(const QTableWidget *table, int column);
// The entry at removedIndex is gone: a box on it picks the one before (the first when it was the
// first), a box on a later one keeps its entry, whose index is one less now.
void followRemovedEntry(const QTableWidget *table, int column, int removedIndex);

// ---- rows

// Appends a row reading "N/A", centred, with firstItem in column 0, which is set last: a change
// of the first column is what other tables follow.
void appendNotAvailableRow(QTableWidget *table, QTableWidgetItem *firstItem);
// addRow at the current row; nothing without a current row.
void insertAtCurrentRow(const QTableWidget *table, const std::function<void(int row)> &addRow);
// removeRow on the current row, then the cell in the same column of the row that took its place
// (of the new last row after the last) becomes current; nothing without a current row.
void removeCurrentRow(QTableWidget *table, const std::function<void(int row)> &removeRow);
// Copies the item texts, combo box indexes and check states of row from to row to.
void copyRow(QTableWidget *table, int from, int to);
// Moves the current row one step up (-1) or down (+1), with its column kept current: addRow makes
// an empty row in the new place, moveData fills it from the moved row, removeRow removes that.
// Nothing without a current row or past either end.
void moveCurrentRow(QTableWidget *table, int step, const std::function<void(int row)> &addRow,
                    const std::function<void(int from, int to)> &moveData,
                    const std::function<void(int row)> &removeRow);
// For the fixed-length tables: a row inserted at the current one, tidy run on it, and the last
// row, an empty one, dropped. False without a current row, and when the last row holds something:
// nothing moves then and refuse gets the message that says why.
bool insertKeepingRowCount(QTableWidget *table, const std::function<void(int row)> &tidy,
                           const std::function<void(const QString &message)> &refuse);
// For the fixed-length tables: the current row removed, an empty one appended to rowCount rows
// and tidy (when given) run on it, then the same cell current again; false without a current row.
bool removeKeepingRowCount(QTableWidget *table, int rowCount, const std::function<void(int row)> &tidy);

} // namespace FormTables
