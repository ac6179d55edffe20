/*
 * Lets the user edit a storage area's elevations and areas in a grid, in user units, while the
 * storage area itself stays untouched until Ok. refresh() fills the cells and stores beside each
 * text the exact internal value it came from; formatColumns() then tidies the texts and works out
 * the read-only absolute elevations, and does so again whenever another cell becomes current. Ok
 * reads the rows from top to bottom, stops at the first error with the dialog still open, and
 * passes the complete lists to one command. Rounding for display therefore does not alter values
 * the user left alone.
 */
#include "Form_StageStorageTable.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/FormTables.h"
#include "PopUpMessageManager.h"
#include "UnitsManager.h"
#include "ui_Form_StageStorageTable.h"

#include <QTableWidgetItem>

namespace {

// The values are the table's column indexes, so their order must match the header labels set in
// refresh().
enum FormStageStorageTableColumn : int
{
    StageStorageColumn_Absolute = 0,
    StageStorageColumn_Elevation = 1,
    StageStorageColumn_Area = 2,
    StageStorageColumn_Count = 3,
};

// What a filled cell keeps beside its text: the stored value and the text it was shown as.
constexpr int s_StageStorageStoredValueRole = Qt::UserRole;
// readCell() compares this text with the one now in the cell to tell whether the user has changed
// it.
constexpr int s_StageStorageStoredTextRole = Qt::UserRole + 1;

// The absolute and the relative elevation share one unit and one precision; only the area has its
// own.
UnitRole formStageStorageTableRole(int column)
{
    CALL_TRACE_GUARD();
    return column == StageStorageColumn_Area ? UnitRoles::Area : UnitRoles::Elevation;
}

int formStageStorageTableDecimals(int column)
{
    CALL_TRACE_GUARD();
    return int(UnitsManager::unitPrecision(formStageStorageTableRole(column)));
}

// Takes a value already in user units: 12.346 with two decimals becomes "12.35".
QString formStageStorageTableFixed(double userValue, int column)
{
    CALL_TRACE_GUARD();
    return QString::number(userValue, 'f', formStageStorageTableDecimals(column));
}

} // namespace

Form_StageStorageTable::Form_StageStorageTable(Data_Component_StorageArea *storageArea, QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_StageStorageTable), m_StorageArea(storageArea)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Edit Stage-Storage Table"), false);
    // A storage area with 30 points gets 100 rows and one with 130 points gets 130. The count is
    // kept because deleting a row needs it later.
    m_RowCount = qMax(int(k_MinimumRows), int(m_StorageArea->numEntries()));
    ui->tableWidget_StageStorage->setColumnCount(StageStorageColumn_Count);
    ui->tableWidget_StageStorage->setRowCount(m_RowCount);
    // The three columns fit the table's least width, so no horizontal scroll bar hides a value.
    for (int column = 0; column < StageStorageColumn_Count; ++column)
        ui->tableWidget_StageStorage->setColumnWidth(column, 95);
    // The first fill comes before the connection below, so formatColumns() is not triggered while
    // the table is still being built. From then on, a value typed into a cell is tidied once the
    // user moves to another cell.
    refresh();
    connect(ui->tableWidget_StageStorage, &QTableWidget::currentCellChanged, this,
            &Form_StageStorageTable::formatColumns);
}

Form_StageStorageTable::~Form_StageStorageTable()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_StageStorageTable::refresh()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_StageStorage;
    // Removes the items, and with them the stored values, but keeps the row and column counts.
    table->clearContents();
    const QString elevation =
        QStringLiteral("Elevation (") + UnitsManager::unitString(UnitRoles::Elevation) + QLatin1Char(')');
    const QString depth = QStringLiteral("Depth (") + UnitsManager::unitString(UnitRoles::Elevation) + QLatin1Char(')');
    const QString area = QStringLiteral("Area (") + UnitsManager::unitString(UnitRoles::Area) + QLatin1Char(')');
    const bool absolute = m_StorageArea->bottomRelativeTo() == BottomRelativeToCodes::AbsoluteElevations;
    // Under the absolute reference the stored elevations are absolute already, so the first column
    // would only repeat the second. It is hidden, and the second column is headed Elevation
    // instead of Depth.
    table->setColumnHidden(StageStorageColumn_Absolute, absolute);
    table->setHorizontalHeaderLabels({elevation, absolute ? elevation : depth, area});

    const QList<double> elevations = m_StorageArea->listElevations_Relative();
    const QList<double> areas = m_StorageArea->listAreas();
    // Stops at the shorter of the two lists, so each filled row has both an elevation and an area.
    for (int row = 0; row < elevations.size() && row < areas.size(); ++row) {
        const struct
        {
            int column;
            double internal;
        } cells[] = {{StageStorageColumn_Elevation, elevations.at(row)}, {StageStorageColumn_Area, areas.at(row)}};
        for (const auto &cell : cells) {
            const QString text = formStageStorageTableFixed(
                UnitsManager::convertUnitsFromInternalToUser(cell.internal, formStageStorageTableRole(cell.column)),
                cell.column);
            auto *item = new QTableWidgetItem(text);
            // The text is rounded, so the full value is kept with it. If 3.14159 is shown as
            // "3.14", the item holds 3.14159 and "3.14", and readCell() can return the former.
            item->setData(s_StageStorageStoredValueRole, cell.internal);
            item->setData(s_StageStorageStoredTextRole, text);
            table->setItem(row, cell.column, item);
        }
    }
    // The loop above sets no absolute elevations; this call works them out from the cells just
    // filled.
    formatColumns();
}

// Works on the cells alone and never on the storage area's table, so it is free to run while the
// input is incomplete. The decimals must be those that refresh() uses: readCell() compares texts,
// and another format would make an untouched cell look edited.
void Form_StageStorageTable::formatColumns()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_StageStorage;
    for (int row = 0; row < table->rowCount(); ++row) {
        double value = 0.0;
        const bool hasElevation =
            FormTables::tidyNumberCell(FormTables::itemAt(table, row, StageStorageColumn_Elevation),
                                       formStageStorageTableDecimals(StageStorageColumn_Elevation), &value);

        QTableWidgetItem *absolute = FormTables::itemAt(table, row, StageStorageColumn_Absolute);
        QString absoluteText;
        // Without a readable elevation the text stays empty, which also wipes an absolute
        // elevation left over from an earlier value in that row.
        if (hasElevation) {
            // Starts from the number now in the cell and not from the stored one, so the absolute
            // elevation follows an edit before Ok. The conversion to absolute works in internal
            // units, hence the step into them and back.
            const double stored = UnitsManager::convertUnitsFromUserToInternal(value, UnitRoles::Elevation);
            absoluteText = formStageStorageTableFixed(
                UnitsManager::convertUnitsFromInternalToUser(
                    m_StorageArea->convertRelativeElevationToAbsoluteElevation(stored), UnitRoles::Elevation),
                StageStorageColumn_Absolute);
        }
        FormTables::showCentred(absolute, absoluteText);
        absolute->setBackground(QColor(240, 240, 240));
        // The column is derived and Ok does not read it, so typing into it would have no effect.
        // The flags are set again on every pass, which also covers items that a row insertion or
        // deletion has brought in.
        absolute->setFlags(absolute->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable));

        // Only the tidied text matters here; the number written to value is not used again.
        FormTables::tidyNumberCell(FormTables::itemAt(table, row, StageStorageColumn_Area),
                                   formStageStorageTableDecimals(StageStorageColumn_Area), &value);
    }
}

void Form_StageStorageTable::on_pushButton_InsertRow_clicked()
{
    CALL_TRACE_GUARD();
    // Both callbacks lead back to this form: one formats the whole table whichever row it is
    // given, the other shows the helper's message in the same popup that Ok uses.
    FormTables::insertKeepingRowCount(
        ui->tableWidget_StageStorage, [this](int) { formatColumns(); },
        [this](const QString &message) { reportInputError(message); });
}

void Form_StageStorageTable::on_pushButton_DeleteRow_clicked()
{
    CALL_TRACE_GUARD();
    // The intended row count is passed along, so that the table can be brought back to its full
    // height after a removal.
    FormTables::removeKeepingRowCount(ui->tableWidget_StageStorage, m_RowCount,
                                      [this](int) { formatColumns(); });
}

void Form_StageStorageTable::on_pushButton_Clear_clicked()
{
    CALL_TRACE_GUARD();
    // Affects the grid only. The storage area keeps its points until Ok, and Cancel still brings
    // the dialog to an end without losing them.
    FormTables::clearTexts(ui->tableWidget_StageStorage);
}

void Form_StageStorageTable::reportInputError(const QString &message)
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Input error"), message, PopUpMessageManager::Warning, __FILE__,
                               __LINE__);
}

// The cell must hold an item, as the pointer is used unchecked. Ok meets this by turning away rows
// with an empty cell before it reads them.
bool Form_StageStorageTable::readCell(int row, int column, double *internal) const
{
    CALL_TRACE_GUARD();
    const QTableWidgetItem *item = ui->tableWidget_StageStorage->item(row, column);
    // A value shown as it was filled keeps all its digits: Ok without a change changes nothing.
    const QVariant stored = item->data(s_StageStorageStoredValueRole);
    // A cell that was not filled from the storage area has no stored value and goes on to be
    // parsed. So does a filled one whose text has changed: "3.14" gives back 3.14159, but "3.15"
    // is read as typed.
    if (stored.isValid() && item->data(s_StageStorageStoredTextRole).toString() == item->text()) {
        *internal = stored.toDouble();
        return true;
    }
    const UnitRole role = formStageStorageTableRole(column);
    return FormFields::readStoredNumber(item->text(), "Form_StageStorageTable",
                                        column != StageStorageColumn_Area ? "tableWidget_StageStorage:Elevation"
                                                    : "tableWidget_StageStorage:Area",
                                        int(UnitsManager::unitPrecision(role)), role, internal);
}

// Checks each row in turn and collects internal values in local lists. Every error returns before
// the command is reached, so a table is applied as a whole or not at all.
void Form_StageStorageTable::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    const QTableWidget *table = ui->tableWidget_StageStorage;
    QList<double> elevations;
    QList<double> areas;
    // Empty rows are fine at the end, and most tables have many there. A gap shows only when a
    // filled row follows: with rows 1, 2 and 4 filled, the error names row 4.
    bool emptyRowSeen = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Counts from 1 for the user and closes the bracket that each message opens, as in "(Row
        // 4)".
        const QString rowText = QString::number(row + 1) + QLatin1Char(')');
        const bool elevationEmpty = FormTables::cellText(table, row, StageStorageColumn_Elevation).isEmpty();
        const bool areaEmpty = FormTables::cellText(table, row, StageStorageColumn_Area).isEmpty();
        if (elevationEmpty && areaEmpty) {
            emptyRowSeen = true;
            continue;
        }
        // Both cells empty has been dealt with above, so exactly one of them is missing here.
        if (elevationEmpty || areaEmpty) {
            reportInputError(QStringLiteral("Value missing (Row ") + rowText);
            return;
        }
        if (emptyRowSeen) {
            reportInputError(QStringLiteral("Input separated by empty rows (Row ") + rowText);
            return;
        }
        double elevation = 0.0;
        double area = 0.0;
        if (!readCell(row, StageStorageColumn_Elevation, &elevation) ||
            !readCell(row, StageStorageColumn_Area, &area)) {
            reportInputError(QStringLiteral("Incorrect value (Row ") + rowText);
            return;
        }
        // Zero is allowed, for instance for a bottom that comes to a point.
        if (area < 0.0) {
            reportInputError(QStringLiteral("Area cannot be less than zero (Row ") + rowText);
            return;
        }
        // Equal elevations are refused too. The comparison uses internal values and not the texts:
        // untouched points stored as 1.001 and 1.004 pass although both may be shown as "1.00",
        // while typing 1.00 twice fails.
        if (!elevations.isEmpty() && elevation <= elevations.last()) {
            reportInputError(QStringLiteral("Elevation must increase (Row ") + rowText);
            return;
        }
        elevations.append(elevation);
        areas.append(area);
    }
    // One point alone is refused, but none at all is accepted: after Clear, Ok passes two empty
    // lists to the command.
    if (elevations.size() == 1) {
        reportInputError(QStringLiteral("There must be at least two points on the table"));
        return;
    }
    // One undoable step, and none when the table is as stored.
    CommandManager::Data::StorageArea::editTable(m_StorageArea->id(), elevations, areas);
    accept();
}

void Form_StageStorageTable::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}
