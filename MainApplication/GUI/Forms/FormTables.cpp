/*
 * Works on form tables whose cells hold either text items or widgets such as combo boxes. Number
 * cells can carry the exact stored value beside the shown text, so an unedited cell loses nothing
 * to rounding. The row operations work out positions and restore the current cell, while callbacks
 * from the form build, fill and remove the rows. Two of them keep the row count constant for
 * tables of fixed length.
 */
#include "FormTables.h"

#include "CallTraceGuard.h"
#include "GUI/Forms/FormFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>

#include <algorithm>

namespace {

// A cell's stored value and the text it was shown with.
constexpr int k_FormTablesStoredValueRole = Qt::UserRole + 10;
constexpr int k_FormTablesStoredTextRole = Qt::UserRole + 11;

// Rows whose cell in the column holds no combo box are passed over, so the callback gets no null
// pointer.
void formTablesEachComboBox(const QTableWidget *table, int column,
                            const std::function<void(QComboBox *)> &act)
{
    CALL_TRACE_GUARD();
    for (int row = 0; row < table->rowCount(); ++row)
        if (QComboBox *box = FormTables::comboBoxAt(table, row, column))
            act(box);
}

} // namespace

QTableWidgetItem *FormTables::centredItem(const QString &text)
{
    CALL_TRACE_GUARD();
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString FormTables::cellText(const QTableWidget *table, int row, int column)
{
    CALL_TRACE_GUARD();
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// Returns the cell's item, creating an empty one where there is none, so that callers can format
// it without a null check. The table owns the new item.
QTableWidgetItem *FormTables::itemAt(QTableWidget *table, int row, int column)
{
    CALL_TRACE_GUARD();
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        table->setItem(row, column, item);
    }
    return item;
}

// Cells without an item add nothing, so an index in the result is not always a row: with items in
// rows 0 and 2 only, the text of row 2 is at index 1.
QStringList FormTables::columnTexts(const QTableWidget *table, int column)
{
    CALL_TRACE_GUARD();
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem *item = table->item(row, column))
            texts << item->text();
    return texts;
}

// Returns the first matching row, or -1. The ok flag matters for number 0, because a blank or
// non-numeric cell also converts to 0 and would otherwise match.
int FormTables::rowHolding(const QTableWidget *table, int column, qint64 number)
{
    CALL_TRACE_GUARD();
    for (int row = 0; row < table->rowCount(); ++row) {
        bool ok = false;
        const qint64 held = cellText(table, row, column).toLongLong(&ok);
        if (ok && held == number)
            return row;
    }
    return -1;
}

void FormTables::showCentred(QTableWidgetItem *item, const QString &text)
{
    CALL_TRACE_GUARD();
    if (item->text() != text)
        item->setText(text);
    item->setTextAlignment(Qt::AlignCenter);
}

// Keeps the value together with the text it was shown as. With 0.3048 shown as "0.30", storedValue
// returns 0.3048 while the cell reads "0.30"; once it reads "0.31" the texts differ and the cell
// has to be parsed.
QTableWidgetItem *FormTables::storedNumberItem(double stored, const QString &text)
{
    CALL_TRACE_GUARD();
    QTableWidgetItem *item = centredItem(text);
    item->setData(k_FormTablesStoredValueRole, stored);
    item->setData(k_FormTablesStoredTextRole, text);
    return item;
}

bool FormTables::storedValue(const QTableWidget *table, int row, int column, double *value)
{
    CALL_TRACE_GUARD();
    const QTableWidgetItem *item = table->item(row, column);
    if (!item)
        return false;
    const QVariant stored = item->data(k_FormTablesStoredValueRole);
    if (!stored.isValid() || item->data(k_FormTablesStoredTextRole).toString() != item->text())
        return false;
    *value = stored.toDouble();
    return true;
}

// An unedited cell returns its stored value directly, without rounding, conversion or a domain
// check. That value must therefore already be in the units readStoredNumber produces for this
// role.
bool FormTables::readStoredCell(const QTableWidget *table, int row, int column, const char *window,
                                const char *field, int decimals, int role, double *value)
{
    CALL_TRACE_GUARD();
    return storedValue(table, row, column, value) ||
           FormFields::readStoredNumber(cellText(table, row, column), window, field, decimals, role, value);
}

// The caller receives the number as typed, while the cell shows it rounded: with one decimal,
// 2.346 returns 2.346 and shows 2.3. A text that is no finite number is blanked.
bool FormTables::tidyNumberCell(QTableWidgetItem *item, int decimals, double *value)
{
    CALL_TRACE_GUARD();
    const bool isNumber = FormFields::readFiniteNumber(item->text(), value);
    showCentred(item, isNumber ? QString::number(*value, 'f', decimals) : QString());
    return isNumber;
}

// Only the texts go. The items stay with their alignment and other data, and cell widgets such as
// combo boxes keep their state.
void FormTables::clearTexts(QTableWidget *table)
{
    CALL_TRACE_GUARD();
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            if (QTableWidgetItem *item = table->item(row, column))
                item->setText(QString());
}

QComboBox *FormTables::comboBoxAt(const QTableWidget *table, int row, int column)
{
    CALL_TRACE_GUARD();
    return qobject_cast<QComboBox *>(table->cellWidget(row, column));
}

// The table takes ownership of the box. Its entry is selected before the box is returned, so
// signals the caller connects afterwards do not report that first selection.
QComboBox *FormTables::addComboBox(QTableWidget *table, int row, int column, const QStringList &entries,
                                   int index)
{
    CALL_TRACE_GUARD();
    auto *box = new QComboBox();
    box->addItems(entries);
    box->setCurrentIndex(index);
    table->setCellWidget(row, column, box);
    return box;
}

int FormTables::comboIndexAbove(const QTableWidget *table, int row, int column)
{
    CALL_TRACE_GUARD();
    const QComboBox *above = row > 0 ? comboBoxAt(table, row - 1, column) : nullptr;
    return above ? above->currentIndex() : 0;
}

// The selection is kept by index, not by text, so a renamed entry stays selected. When an entry
// was removed, followRemovedEntry has to run first, or a box on the old last index would end up
// with no selection.
void FormTables::relistComboBoxes(const QTableWidget *table, int column, const QStringList &entries)
{
    CALL_TRACE_GUARD();
    formTablesEachComboBox(table, column, [&entries](QComboBox *box) {
        const int selected = box->currentIndex();
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(selected);
    });
}

void FormTables::pickFirstEntry(const QTableWidget *table, int column)
{
    CALL_TRACE_GUARD();
    formTablesEachComboBox(table, column, [](QComboBox *box) { box->setCurrentIndex(0); });
}

// Shifts the selections to suit a list without the removed entry. With A, B, C listed, C selected
// and A removed, index 2 becomes 1, which is C in the new list. A box on the removed entry takes
// the one before it, or stays at 0.
void FormTables::followRemovedEntry(const QTableWidget *table, int column, int removedIndex)
{
    CALL_TRACE_GUARD();
    formTablesEachComboBox(table, column, [removedIndex](QComboBox *box) {
        const int selected = box->currentIndex();
        if (selected == removedIndex)
            box->setCurrentIndex(std::max(removedIndex - 1, 0));
        else if (selected > removedIndex)
            box->setCurrentIndex(selected - 1);
    });
}

void FormTables::appendNotAvailableRow(QTableWidget *table, QTableWidgetItem *firstItem)
{
    CALL_TRACE_GUARD();
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 1; column < table->columnCount(); ++column)
        table->setItem(row, column, centredItem(QStringLiteral("N/A")));
    table->setItem(row, 0, firstItem);
}

void FormTables::insertAtCurrentRow(const QTableWidget *table, const std::function<void(int row)> &addRow)
{
    CALL_TRACE_GUARD();
    const int row = table->currentRow();
    if (row >= 0)
        addRow(row);
}

void FormTables::removeCurrentRow(QTableWidget *table, const std::function<void(int row)> &removeRow)
{
    CALL_TRACE_GUARD();
    const int row = table->currentRow();
    const int column = table->currentColumn();
    if (row < 0)
        return;
    removeRow(row);
    // The row count is read after the removal: taking out row 4 of five leaves four rows, and the
    // current row becomes 3. Removing the only row gives -1, which is no current cell.
    table->setCurrentCell(std::min(row, table->rowCount() - 1), column);
}

// The target row must already have its items and widgets, because nothing is created here. Texts,
// combo box indexes and check states are copied; other item data stays as the target row was
// built.
void FormTables::copyRow(QTableWidget *table, int from, int to)
{
    CALL_TRACE_GUARD();
    for (int column = 0; column < table->columnCount(); ++column) {
        if (QTableWidgetItem *item = table->item(to, column))
            item->setText(cellText(table, from, column));
        QWidget *source = table->cellWidget(from, column);
        QWidget *target = table->cellWidget(to, column);
        const auto *sourceBox = qobject_cast<const QComboBox *>(source);
        if (auto *box = qobject_cast<QComboBox *>(target); box && sourceBox)
            box->setCurrentIndex(sourceBox->currentIndex());
        const auto *sourceCheck = qobject_cast<const QCheckBox *>(source);
        if (auto *check = qobject_cast<QCheckBox *>(target); check && sourceCheck)
            check->setChecked(sourceCheck->isChecked());
    }
}

void FormTables::moveCurrentRow(QTableWidget *table, int step, const std::function<void(int row)> &addRow,
                                const std::function<void(int from, int to)> &moveData,
                                const std::function<void(int row)> &removeRow)
{
    CALL_TRACE_GUARD();
    const int row = table->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= table->rowCount())
        return;
    const int column = table->currentColumn();
    // Above the moved row the new one pushes it down a row; below it, it goes after the row it
    // passes.
    const int insertAt = step < 0 ? target : target + 1;
    // In a table of five, moving row 2 up inserts at 1, which pushes the row to 3, so 3 is copied
    // to 1 and removed. Moving it down inserts at 4, copies 2 to 4 and removes 2, which leaves the
    // copy at row 3.
    const int from = step < 0 ? row + 1 : row;
    addRow(insertAt);
    moveData(from, insertAt);
    removeRow(from);
    table->setCurrentCell(target, column);
}

bool FormTables::insertKeepingRowCount(QTableWidget *table, const std::function<void(int row)> &tidy,
                                       const std::function<void(const QString &message)> &refuse)
{
    CALL_TRACE_GUARD();
    const int row = table->currentRow();
    if (row < 0)
        return false;
    const int last = table->rowCount() - 1;
    // The last row is dropped after the insertion, so it must hold no text. Only item texts count:
    // a combo box in the row does not block it.
    for (int column = 0; column < table->columnCount(); ++column)
        if (!cellText(table, last, column).trimmed().isEmpty()) {
            refuse(QStringLiteral("The last row holds a point: delete a row before inserting one."));
            return false;
        }
    // For 100 rows and current row 10, the old row 10 becomes 11, tidy fills the new row 10, and
    // the blank row now at index 100 is removed.
    table->insertRow(row);
    tidy(row);
    table->removeRow(table->rowCount() - 1);
    return true;
}

bool FormTables::removeKeepingRowCount(QTableWidget *table, int rowCount,
                                       const std::function<void(int row)> &tidy)
{
    CALL_TRACE_GUARD();
    const int row = table->currentRow();
    const int column = table->currentColumn();
    if (row < 0)
        return false;
    table->removeRow(row);
    // Setting the count again appends the blank row that replaces the removed one, and tidy
    // prepares it. The same row number then becomes current, now holding what was the next row, so
    // repeated deletes work downwards.
    table->setRowCount(rowCount);
    if (tidy)
        tidy(rowCount - 1);
    table->setCurrentCell(row, column);
    return true;
}
