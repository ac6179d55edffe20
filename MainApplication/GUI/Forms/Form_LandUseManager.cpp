/*
 * Edits the project's land uses in a table and carries the catchments' areas over to the new
 * order. Each row loaded from the project keeps its original record index in a hidden column,
 * which travels with the row as it is moved. Adding, moving, deleting and importing change only
 * the table. Ok validates it through readTable, replaces the records, rearranges the areas by the
 * hidden indexes and then has the project redesigned, in that order. Export uses the same
 * validation but writes to a file, and Cancel drops the edits.
 */
#include "Form_LandUseManager.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/FormFields.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "UnitsManager.h"
#include "ui_Form_LandUseManager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {

// The values are column positions, and the constructor gives its header labels in the same order.
// The move methods loop up to LandUseColumnCount, so a new column is carried along once it is
// counted here.
enum FormLandUseManagerColumn : int
{
    LandUseColumnName = 0,
    LandUseColumnRunoffCoef = 1,
    // The record's index when the dialog opened; empty for rows added or imported since.
    LandUseColumnOldIndex = 2,
    LandUseColumnCount = 3,
};

const QString s_FormLandUseManagerFilter = QStringLiteral("Land Use (*.mv_landuse)");

// A cell that has no item reads as an empty text.
QString landUseCellText(const QTableWidget *table, int row, int column)
{
    CALL_TRACE_GUARD();
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// readTable later reads this text and not the original number, so digits beyond the shown
// precision do not survive Ok: with three decimals, 0.12345 comes back as 0.123.
QString landUseRunoffCoefText(double runoffCoef)
{
    CALL_TRACE_GUARD();
    return QString::number(runoffCoef, 'f',
                           int(UnitsManager::unitPrecision(UnitRoles::Coefficient3Decimals)));
}

QTableWidgetItem *landUseCentredItem(const QString &text)
{
    CALL_TRACE_GUARD();
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The row is the number shown to the user, counted from 1.
void landUseInputError(const QString &message, int row)
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Input error"),
                               message + QStringLiteral(" (Row ") + QString::number(row) +
                                   QStringLiteral(")"),
                               PopUpMessageManager::Warning, __FILE__, __LINE__);
}

} // namespace

Form_LandUseManager::Form_LandUseManager(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(std::make_unique<Ui::Form_LandUseManager>())
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Land Use Manager"), true);
    ui->pushButton_Cancel->setFocus();

    QTableWidget *table = ui->tableWidget;
    table->setColumnCount(LandUseColumnCount);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Land Use"), QStringLiteral("Runoff Coef."), QStringLiteral("Hidden: Old Index")});
    table->setColumnWidth(LandUseColumnName, 150);
    table->setColumnWidth(LandUseColumnRunoffCoef, 150);
    table->setColumnHidden(LandUseColumnOldIndex, true);

    const QList<Data_LandUseRecord> &records = ProgramManager::activeProject()->landUseManager()->m_Records;
    for (int i = 0; i < records.size(); ++i)
        appendRecordRow(records.at(i).m_LandUseName, records.at(i).m_RunoffCoef, QString::number(i));

    // Connected last, so that only later edits are reformatted.
    connect(table, &QTableWidget::itemChanged, this, &Form_LandUseManager::updateCellFormating);
}

Form_LandUseManager::~Form_LandUseManager()
{
    CALL_TRACE_GUARD();
}

// Signals are blocked because each setItem would otherwise run updateCellFormating on a
// half-filled row. oldIndex is the record's position in the project, or empty for a row that has
// none.
void Form_LandUseManager::appendRecordRow(const QString &name, double runoffCoef, const QString &oldIndex)
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    const QSignalBlocker blocker(table);
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, LandUseColumnName, new QTableWidgetItem(name));
    table->setItem(row, LandUseColumnRunoffCoef, landUseCentredItem(landUseRunoffCoefText(runoffCoef)));
    table->setItem(row, LandUseColumnOldIndex, new QTableWidgetItem(oldIndex));
}

// Goes through the whole table, as it is not told which cell changed. Signals are blocked because
// setText would emit itemChanged and call this method again. A text that is no finite number
// becomes empty, which readTable then reports as a missing value if the row has a name.
void Form_LandUseManager::updateCellFormating()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    const QSignalBlocker blocker(table);
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem *item = table->item(row, LandUseColumnRunoffCoef);
        if (!item)
            continue;
        // "nan" and "inf" read as numbers to QString: they are none to the project file either.
        double value = 0.0;
        const QString text =
            FormFields::readFiniteNumber(item->text(), &value) ? landUseRunoffCoefText(value) : QString();
        if (item->text() != text)
            item->setText(text);
    }
}

// Rows from the given one on move down by one; a row equal to the row count appends. The new row
// has no old index, and its coefficient counts as content, so Ok reports a missing value until the
// row is named, deleted or cleared.
void Form_LandUseManager::addNewRecord(int row)
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    const QSignalBlocker blocker(table);
    table->insertRow(row);
    table->setItem(row, LandUseColumnName, new QTableWidgetItem());
    table->setItem(row, LandUseColumnRunoffCoef, landUseCentredItem(QStringLiteral("0")));
    table->setItem(row, LandUseColumnOldIndex, new QTableWidgetItem());
    // Called by hand because the blocked signals did not bring the "0" into the usual number of
    // decimals.
    updateCellFormating();
}

void Form_LandUseManager::on_pushButton_AddRow_clicked()
{
    CALL_TRACE_GUARD();
    addNewRecord(ui->tableWidget->rowCount());
}

void Form_LandUseManager::on_pushButton_InsertRow_clicked()
{
    CALL_TRACE_GUARD();
    // The new row goes above the current one; with no current row, nothing is inserted.
    const int row = ui->tableWidget->currentRow();
    if (row < 0)
        return;
    addNewRecord(row);
}

void Form_LandUseManager::on_pushButton_DeleteRow_clicked()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    const int row = table->currentRow();
    const int column = table->currentColumn();
    if (row < 0 || column < 0)
        return;

    qint32 oldIndex = -1;
    // Without a number in the hidden cell the row has no project record behind it, so no catchment
    // can hold area under it and it is removed at once.
    if (FormFields::readInt32(landUseCellText(table, row, LandUseColumnOldIndex), &oldIndex)) {
        // A land use that holds area anywhere stays, whatever mode its catchments are in.
        QStringList lines;
        for (const Data_Scenario *scenario :
             ProgramManager::activeProject()->scenarioManager()->listScenarios()) {
            QStringList users;
            for (const Data_Component_Catchment *catchment : scenario->listCatchments()) {
                const QList<double> areas = catchment->listLandUseAreas();
                // A catchment's list may be shorter than the index, hence the range test before
                // the access.
                if (oldIndex >= 0 && oldIndex < areas.size() && areas.at(oldIndex) != 0.0)
                    users << catchment->name();
            }
            if (users.isEmpty())
                continue;
            // The leading line break leaves a blank line before each scenario's group of catchment
            // names.
            lines << QStringLiteral("\n") + scenario->name() + QStringLiteral(":");
            lines << users;
        }
        if (!lines.isEmpty()) {
            PopUpMessageManager::popup(
                QStringLiteral("Error"),
                QStringLiteral("Unable to delete this land use because it is being used by the following "
                               "catchments:\n") +
                    lines.join(QLatin1Char('\n')),
                PopUpMessageManager::Warning, __FILE__, __LINE__);
            return;
        }
    }
    table->removeRow(row);
    // The row that moved up becomes current, so repeated clicks delete downwards.
    table->setCurrentCell(row, column);
}

void Form_LandUseManager::on_pushButton_DeleteAll_clicked()
{
    CALL_TRACE_GUARD();
    ui->tableWidget->setRowCount(0);
}

// Moves the row by copying it. For row 2, a blank row is inserted at 1, which pushes the row
// itself to 3; its texts are copied from 3 to 1, and row 3 is removed. The hidden index is copied
// too, and without it the catchments' areas would lose their land use.
void Form_LandUseManager::on_pushButton_MoveUp_clicked()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    const int row = table->currentRow();
    const int column = table->currentColumn();
    if (column < 0 || row <= 0)
        return;
    addNewRecord(row - 1);
    {
        const QSignalBlocker blocker(table);
        for (int c = 0; c < LandUseColumnCount; ++c)
            table->item(row - 1, c)->setText(landUseCellText(table, row + 1, c));
    }
    table->removeRow(row + 1);
    table->setCurrentCell(row - 1, column);
}

// For row 1 of four, a blank row is inserted at 3, beyond the next row; the texts go from 1 to 3,
// and removing row 1 brings the copy up to 2. The check against the last row keeps row + 2 within
// the range insertRow accepts.
void Form_LandUseManager::on_pushButton_MoveDown_clicked()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    const int row = table->currentRow();
    const int column = table->currentColumn();
    if (column < 0 || row < 0 || row >= table->rowCount() - 1)
        return;
    addNewRecord(row + 2);
    {
        const QSignalBlocker blocker(table);
        for (int c = 0; c < LandUseColumnCount; ++c)
            table->item(row + 2, c)->setText(landUseCellText(table, row, c));
    }
    table->removeRow(row);
    table->setCurrentCell(row + 1, column);
}

// Stops at the first error with a message and writes the three outputs only when the whole table
// is accepted, so a failure leaves the caller's lists as they were. Empty rows are accepted only
// at the end. An index in the outputs therefore equals the table row, and the three lists run in
// parallel.
bool Form_LandUseManager::readTable(QList<Data_LandUseRecord> *records, QList<double> *runoffCoefs,
                                    QList<int> *oldIndexes)
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    QList<Data_LandUseRecord> accepted;
    QStringList acceptedNames;
    QList<double> coefs;
    QList<int> indexes;
    bool emptyRowSeen = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        const int rowNumber = row + 1;
        const QString name = landUseCellText(table, row, LandUseColumnName);
        const QString coefText = landUseCellText(table, row, LandUseColumnRunoffCoef);
        if (name.isEmpty() && coefText.isEmpty()) {
            emptyRowSeen = true;
            continue;
        }
        if (name.isEmpty() || coefText.isEmpty()) {
            landUseInputError(QStringLiteral("Value missing"), rowNumber);
            return false;
        }
        // With rows 1 and 2 filled, row 3 empty and row 4 filled, the message names row 4.
        if (emptyRowSeen) {
            landUseInputError(QStringLiteral("Input separated by empty rows"), rowNumber);
            return false;
        }
        // Names are compared and stored with outer spaces removed and inner runs reduced to one,
        // so "Open  Space " duplicates "Open Space". Upper and lower case still differ.
        const QString simplified = name.simplified();
        if (acceptedNames.contains(simplified)) {
            landUseInputError(QStringLiteral("Duplicate land use name"), rowNumber);
            return false;
        }
        // Reached by a name made of white space only, which passed the first test for an empty
        // name. The cell is cleared so that it looks as empty as it counts.
        if (simplified.isEmpty()) {
            table->item(row, LandUseColumnName)->setText(QString());
            landUseInputError(QStringLiteral("Value missing"), rowNumber);
            return false;
        }
        double runoffCoef = 0.0;
        if (!FormFields::readFiniteNumber(coefText, &runoffCoef) ||
            !Data_LayerRules::catchment_CheckIfOk_RunoffCoef(runoffCoef)) {
            landUseInputError(QStringLiteral("Invalid runoff coefficient"), rowNumber);
            return false;
        }
        qint32 oldIndex = -1;
        // -1 marks a row without an old record. It can never match in repointCatchmentAreas, which
        // looks for indexes from 0 up.
        if (!FormFields::readInt32(landUseCellText(table, row, LandUseColumnOldIndex), &oldIndex))
            oldIndex = -1;
        Data_LandUseRecord record;
        record.m_LandUseName = simplified;
        record.m_RunoffCoef = runoffCoef;
        accepted << record;
        acceptedNames << simplified;
        coefs << runoffCoef;
        indexes << oldIndex;
    }
    *records = accepted;
    *runoffCoefs = coefs;
    *oldIndexes = indexes;
    return true;
}

// Builds each catchment's areas in the new row order and derives its coefficient as the
// area-weighted mean. With old areas 2, 0, 3 and rows that carry the old indexes 2 and 0, the new
// areas are 3 and 2; coefficients 0.9 and 0.4 then give (2.7 + 0.8) / 5 = 0.7.
void Form_LandUseManager::repointCatchmentAreas(const QList<double> &runoffCoefs,
                                                const QList<int> &oldIndexes)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    for (const Data_Scenario *scenario : project->scenarioManager()->listScenarios()) {
        for (Data_Component_Catchment *catchment : scenario->listCatchments()) {
            if (catchment->flag_AreaAndRunoffCoefSetManually())
                continue;
            const QList<double> oldAreas = catchment->listLandUseAreas();
            // Taken from the project's manager after Ok has replaced its records. The list must
            // have one entry per accepted row, because row numbers index it below and its
            // positions index runoffCoefs.
            QList<double> newAreas = project->landUseManager()->getListOfBlankAreas();
            for (int i = 0; i < oldAreas.size(); ++i) {
                // Nothing to carry over, and the row of an unused land use may have been deleted,
                // which must not count as an error.
                if (oldAreas.at(i) == 0.0)
                    continue;
                const qsizetype row = oldIndexes.indexOf(i);
                if (row < 0) {
                    qDebug().noquote() << "ERROR: index not found";
                    continue;
                }
                newAreas[row] = oldAreas.at(i);
            }
            catchment->setLandUseAreas(newAreas);
            double totalArea = 0.0;
            double weighted = 0.0;
            for (int p = 0; p < newAreas.size(); ++p) {
                totalArea += newAreas.at(p);
                weighted += runoffCoefs.at(p) * newAreas.at(p);
            }
            // Without any area there is no mean to take; 0 is set instead of dividing by zero.
            catchment->setRunoffCoef(totalArea == 0.0 ? 0.0 : weighted / totalArea);
        }
    }
}

void Form_LandUseManager::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    QList<double> runoffCoefs;
    QList<int> oldIndexes;
    // Reads straight into the project's records, which is possible because readTable leaves them
    // untouched on failure; the dialog then stays open for correction.
    if (!readTable(&ProgramManager::activeProject()->landUseManager()->m_Records, &runoffCoefs, &oldIndexes))
        return;
    repointCatchmentAreas(runoffCoefs, oldIndexes);
    FormFields::redesignProject();
    accept();
}

void Form_LandUseManager::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}

QString Form_LandUseManager::sideFileStartPath() const
{
    CALL_TRACE_GUARD();
    const QString projectPath = ProgramManager::activeProjectFilePath();
    return projectPath.isEmpty() ? QDir::homePath() : projectPath;
}

void Form_LandUseManager::on_pushButton_Import_clicked()
{
    CALL_TRACE_GUARD();
    const QString path = DialogSeam::getOpenFileName(this, QStringLiteral("Load Land Use"),
                                                     sideFileStartPath(), s_FormLandUseManagerFilter);
    if (path.isEmpty())
        return;
    // Loaded into a separate object, so a file that fails to load adds no rows. The imported rows
    // go below the existing ones without an old index, and names that occur twice are caught only
    // by readTable.
    Data_LandUseManager imported;
    if (SaveLoadManager::loadFile_LandUse(path, &imported))
        for (const Data_LandUseRecord &record : std::as_const(imported.m_Records))
            appendRecordRow(record.m_LandUseName, record.m_RunoffCoef, QString());
    // appendRecordRow blocks the signals, so this pass is what empties a coefficient that is not
    // finite.
    updateCellFormating();
}

// Exports the table as it stands, including edits not yet applied with Ok, and leaves the
// project's records alone. The coefficients and old indexes are filled only because readTable
// delivers them.
void Form_LandUseManager::on_pushButton_Export_clicked()
{
    CALL_TRACE_GUARD();
    Data_LandUseManager exported;
    QList<double> runoffCoefs;
    QList<int> oldIndexes;
    if (!readTable(&exported.m_Records, &runoffCoefs, &oldIndexes))
        return;
    // Proposed beside the project under its name, never as the project file itself: accepting the
    // overwrite question would put a land-use file in the project's place.
    const QString path =
        DialogSeam::askForSavePath(this, QStringLiteral("Save Land Use"), s_FormLandUseManagerFilter,
                                   QFileInfo(ProgramManager::activeProjectFilePath()).completeBaseName());
    if (path.isEmpty())
        return;
    if (SaveLoadManager::saveFile_LandUse(path, &exported))
        PopUpMessageManager::popup(QStringLiteral("Save File"),
                                   QStringLiteral("Land Use saved successfully."),
                                   PopUpMessageManager::Information, __FILE__, __LINE__);
    else
        PopUpMessageManager::popup(QStringLiteral("Save File"),
                                   QStringLiteral("ERROR: The Land Use could not be saved."),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
}
