/*
 * Edits the project's storm events in a table, one row per event, along with the minor-system
 * events and the storage calculation method. The table and the fields hold the working copy: the
 * constructor fills them from the active project, edits are checked cell by cell, and the project
 * changes only in apply, after validateAll and a trial run through the file reader's checks have
 * passed. writeRecordsToStormManager turns the rows into records for that trial, for export and
 * for the project alike. Two flags keep the row boxes and the shared header boxes from rewriting
 * each other.
 */
#include "Form_IDF_Editor.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/FormTables.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "RunoffCoefficientAdjustmentEquationParser.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/ReadWrite_StormManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "ui_Form_IDF_Editor.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The values are the table's column positions and must follow the order of the header labels set
// in the constructor. ColumnCount stays one past the last column, since the table is sized by it.
enum FormIdfEditorColumn : int
{
    ColumnEvent = 0,
    ColumnA = 1,
    ColumnB = 2,
    ColumnC = 3,
    ColumnEquation = 4,
    ColumnTimeUnit = 5,
    ColumnRModifier = 6,
    ColumnCount = 7,
};

const QString s_FormIdfEditorFilter = QStringLiteral("IDF Data (*.mv_idf)");
const QString s_FormIdfEditorFormError = QStringLiteral("There is an error in the form.");

// Gives six significant digits: 1234.5678 becomes 1234.57, while 0.333 stays 0.333. The cells are
// read back as text, so the digits shown are the ones that reach a record.
QString formIdfEditorNumber(double value)
{
    CALL_TRACE_GUARD();
    return QString::number(value, 'g', 6);
}

} // namespace

// The order of the steps matters: the rows come first, then the event selectors that list them,
// then the stored choices, and last the refresh that sets the shared header from the rows.
Form_IDF_Editor::Form_IDF_Editor(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_IDF_Editor)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Edit IDF Data"), false);
    ui->pushButton_Cancel->setFocus();
    FormFields::onCheckStateChanged(ui->checkBox_UseSameEquationAndTimeForAllEvent, this, [this](int state) {
        on_checkBox_UseSameEquationAndTimeForAllEvent_checkStateChanged(state);
    });

    const Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
    const QList<Data_Storm_IDFRecord *> records = storms->listRecords_IDF();
    m_HeaderSyncEnabled = false;

    QTableWidget *table = ui->tableWidget_IDFRecords;
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({QStringLiteral("Event"), QStringLiteral("A"), QStringLiteral("B"),
                                      QStringLiteral("C"), QStringLiteral("Equation"),
                                      QStringLiteral("Unit for t"), QStringLiteral("R Modifier")});
    for (int column = 0; column < ColumnCount; ++column)
        table->setColumnWidth(column, 95);
    table->setRowCount(int(records.size()));
    // Holds refreshEquationColumns off until each row has its boxes. A row without them reads as
    // I=A/(t+B)^C in minutes and could make a uniform table look mixed.
    m_TableRefreshEnabled = false;
    for (int row = 0; row < records.size(); ++row)
        populateTableRowFromRecord(row, records.at(row));
    m_TableRefreshEnabled = true;
    // Needed although filling the Event cells already calls it: those calls stop at the first row
    // that has no item yet, so only a call after the last row is sure to list all events.
    updateMinorFlowComboBoxes();

    ui->comboBox_IdfEquation->addItems({QStringLiteral("I=A/t^C"), QStringLiteral("I=A/(t+B)^C")});
    ui->comboBox_IdfEquationTimeUnit->addItems({QStringLiteral("minutes"), QStringLiteral("hours")});
    ui->comboBox_IdfEquationIntensityUnits->setEnabled(false);
    ui->comboBox_IdfEquationIntensityUnits->addItem(
        Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial ? QStringLiteral("in/hr")
                                                                            : QStringLiteral("mm/hr"));

    // The minor-system events and the storage method's options, as stored.
    ui->checkBox_UseSameMinorFlowEvent->setChecked(
        storms->m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled);
    // Called by hand because setChecked emits nothing when the box already has that state, and the
    // second selector must still be enabled or disabled to match.
    on_checkBox_UseSameMinorFlowEvent_stateChanged(ui->checkBox_UseSameMinorFlowEvent->checkState());
    // The stored choices are positions in the event list, so they can be set only now that the
    // selectors hold the events.
    ui->comboBox_MinorFlowEvent_Uncontrolled->setCurrentIndex(
        int(storms->m_MinorSystemIDFRecordIndex_UncontrolledFlows));
    ui->comboBox_MinorFlowEvent_Controlled->setCurrentIndex(
        int(storms->m_MinorSystemIDFRecordIndex_ControlledFlows));
    ui->comboBox_StorageRequiredCalculationMethod->addItems(
        {QStringLiteral("Modified Rational Method A (Critical Storm Duration, Linear Discharge)"),
         QStringLiteral("Modified Rational Method B (Critical Storm Duration, Static Discharge)"),
         QStringLiteral("Modified Rational Method C (Chicago Storm Hyetograph, Static Discharge)")});
    const quint16 method = Data_ProjectOptions::requiredSWMStorage_CalculationMethod();
    // Any stored method other than 0 or 1 is shown as the third entry, just as the switches in
    // validateAll and apply treat the rest as the third method.
    const int methodIndex = method == 0 ? 0 : method == 1 ? 1 : 2;
    ui->comboBox_StorageRequiredCalculationMethod->setCurrentIndex(methodIndex);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to run the slot that
    // shows the method's fields and fills them with the stored values.
    emit ui->comboBox_StorageRequiredCalculationMethod->activated(methodIndex);

    // Must come after the header boxes have received their entries, because it selects one in each
    // of them. It also greys out B in the rows whose equation has no B.
    refreshEquationColumns();
    m_HeaderSyncEnabled = true;
}

Form_IDF_Editor::~Form_IDF_Editor()
{
    CALL_TRACE_GUARD();
    delete ui;
}

// Reads the row's equation from its box. A row that has no box yet counts as I=A/(t+B)^C, so its B
// is checked as a number; callers compare the result with 0 to find the form without B.
int Form_IDF_Editor::rowEquation(int row) const
{
    CALL_TRACE_GUARD();
    const QComboBox *combo = FormTables::comboBoxAt(ui->tableWidget_IDFRecords, row, ColumnEquation);
    return combo && combo->currentIndex() == 0 ? Data_Storm_IDFRecord::Equation_AOverTPowC
                                               : Data_Storm_IDFRecord::Equation_AOverTPlusBPowC;
}

// Maps the box's position to the record's own constant. A missing box counts as minutes.
int Form_IDF_Editor::rowTimeUnit(int row) const
{
    CALL_TRACE_GUARD();
    const QComboBox *combo = FormTables::comboBoxAt(ui->tableWidget_IDFRecords, row, ColumnTimeUnit);
    return combo && combo->currentIndex() == 1 ? Data_Storm_IDFRecord::TimeUnit_Hours
                                               : Data_Storm_IDFRecord::TimeUnit_Minutes;
}

// Fills one existing row from a record, after converting the parameters to the user's units.
// Setting items emits itemChanged, so each cell is validated as it is put in place.
void Form_IDF_Editor::populateTableRowFromRecord(int row, const Data_Storm_IDFRecord *record)
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    record->getParameters_ConvertInternalToUser(a, b, c);
    table->setItem(row, ColumnEvent, FormTables::centredItem(record->name()));
    table->setItem(row, ColumnA, FormTables::centredItem(formIdfEditorNumber(a)));
    table->setItem(row, ColumnB, FormTables::centredItem(formIdfEditorNumber(b)));
    table->setItem(row, ColumnC, FormTables::centredItem(formIdfEditorNumber(c)));
    table->setItem(row, ColumnRModifier, FormTables::centredItem(record->RModifier()));

    // The box positions are not the stored codes: a stored time unit of 1 selects "minutes" at
    // position 0, and every other value selects "hours" at position 1. For the equation, 0 selects
    // the first entry and anything else the second.
    addRowBoxes(row, record->idfEquation() != 0 ? 1 : 0, record->idfEquationTimeUnit() != 1 ? 1 : 0);
}

// Gives the row its two choice boxes with the given positions selected. The choices must keep the
// order of those in the header boxes, because applyCommonEquationAndTimeUnit copies bare positions
// from there.
void Form_IDF_Editor::addRowBoxes(int row, int equationIndex, int timeUnitIndex)
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    const struct
    {
        int column;
        QStringList choices;
        int index;
    } boxes[] = {{ColumnEquation, {QStringLiteral("I=A/t^C"), QStringLiteral("I=A/(t+B)^C")}, equationIndex},
                 {ColumnTimeUnit, {QStringLiteral("minutes"), QStringLiteral("hours")}, timeUnitIndex}};
    for (const auto &box : boxes) {
        QComboBox *combo = FormTables::addComboBox(table, row, box.column, box.choices, box.index);
        // activated comes only from a choice made by the user. Code that sets a row's box must
        // call refreshEquationColumns itself.
        connect(combo, &QComboBox::activated, this, &Form_IDF_Editor::refreshEquationColumns);
        // The column widens to show the longest choice whole.
        table->setColumnWidth(box.column,
                              std::max(table->columnWidth(box.column), combo->sizeHint().width()));
    }
}

// Gives a fresh row empty cells and boxes that fit the other rows, so that adding a row to a
// uniform table leaves it uniform. If all others use I=A/t^C in hours, the new row gets positions
// 0 and 1; if they are mixed, or there are none, it gets I=A/(t+B)^C in minutes, positions 1 and
// 0.
void Form_IDF_Editor::populateNewTableRow(QTableWidget *table, int row)
{
    CALL_TRACE_GUARD();
    for (int column : {ColumnEvent, ColumnA, ColumnB, ColumnC, ColumnRModifier})
        table->setItem(row, column, FormTables::centredItem(QString()));

    bool othersAllEquation0 = false;
    bool othersAllHours = false;
    bool anyOther = false;
    for (int other = 0; other < table->rowCount(); ++other) {
        // The new row has no boxes yet and would be read as the default, which would spoil the
        // comparison.
        if (other == row)
            continue;
        const bool equation0 = rowEquation(other) == 0;
        const bool hours = rowTimeUnit(other) == Data_Storm_IDFRecord::TimeUnit_Hours;
        // The first other row sets the value and the later ones can only turn it false.
        othersAllEquation0 = anyOther ? othersAllEquation0 && equation0 : equation0;
        othersAllHours = anyOther ? othersAllHours && hours : hours;
        anyOther = true;
    }
    addRowBoxes(row, anyOther && othersAllEquation0 ? 0 : 1, anyOther && othersAllHours ? 1 : 0);
    refreshEquationColumns();
}

// Brings column B and the shared header into line with the row boxes. It works from the rows to
// the header; applyCommonEquationAndTimeUnit goes the other way.
void Form_IDF_Editor::refreshEquationColumns()
{
    CALL_TRACE_GUARD();
    if (!m_TableRefreshEnabled)
        return;
    QTableWidget *table = ui->tableWidget_IDFRecords;
    const int rows = table->rowCount();
    bool sameEquation = true;
    bool sameTimeUnit = true;
    for (int row = 0; row < rows; ++row) {
        sameEquation = sameEquation && rowEquation(row) == rowEquation(0);
        sameTimeUnit = sameTimeUnit && rowTimeUnit(row) == rowTimeUnit(0);
    }
    for (int row = 0; row < rows; ++row) {
        // A fresh item replaces the old one, which drops the grey background and the locked flags
        // of an earlier I=A/t^C. The text is read first because the table deletes the old item on
        // setItem, so no pointer to a B cell may be kept across this call.
        QTableWidgetItem *item = FormTables::centredItem(FormTables::cellText(table, row, ColumnB));
        if (rowEquation(row) == 0) {
            // The dash takes the place of the number. After a switch back to I=A/(t+B)^C the cell
            // still holds the dash, which is not a number, so a new B has to be typed.
            item->setText(QStringLiteral("-"));
            item->setBackground(QBrush(QColor(240, 240, 240), Qt::SolidPattern));
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable));
        }
        table->setItem(row, ColumnB, item);
    }

    // Setting the check box runs applyCommonEquationAndTimeUnit, which would push the header's old
    // choice onto the rows. Say the header shows minutes and the user has just switched the last
    // row to hours: the box becomes checked, and without this flag all rows would return to
    // minutes.
    m_HeaderSyncEnabled = false;
    // An empty table shares everything: the box stays checked and the header keeps its choice.
    ui->checkBox_UseSameEquationAndTimeForAllEvent->setChecked(sameEquation && sameTimeUnit);
    if (rows > 0) {
        // For mixed rows the header falls back to I=A/(t+B)^C, and to minutes for the time unit;
        // for equal rows it shows what they share.
        ui->comboBox_IdfEquation->setCurrentIndex(sameEquation ? (rowEquation(0) == 0 ? 0 : 1) : 1);
        ui->comboBox_IdfEquationTimeUnit->setCurrentIndex(
            sameTimeUnit && rowTimeUnit(0) == Data_Storm_IDFRecord::TimeUnit_Hours ? 1 : 0);
    }
    // Switched on outright, not put back to its earlier value. Code that needs it to stay off must
    // hold off this whole method through m_TableRefreshEnabled, as the import does.
    m_HeaderSyncEnabled = true;
}

// Copies the header's equation and time unit to all rows while the shared box is checked. Checking
// the box on a mixed table therefore makes the rows equal at once; unchecking it changes no row.
void Form_IDF_Editor::applyCommonEquationAndTimeUnit()
{
    CALL_TRACE_GUARD();
    if (!m_HeaderSyncEnabled || !ui->checkBox_UseSameEquationAndTimeForAllEvent->isChecked())
        return;
    QTableWidget *table = ui->tableWidget_IDFRecords;
    // A refresh halfway through would find old and new choices side by side and uncheck the shared
    // box, so it waits until the last row is done.
    m_TableRefreshEnabled = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QComboBox *equation = FormTables::comboBoxAt(table, row, ColumnEquation))
            equation->setCurrentIndex(ui->comboBox_IdfEquation->currentIndex());
        if (QComboBox *timeUnit = FormTables::comboBoxAt(table, row, ColumnTimeUnit))
            timeUnit->setCurrentIndex(ui->comboBox_IdfEquationTimeUnit->currentIndex());
    }
    m_TableRefreshEnabled = true;
    refreshEquationColumns();
}

void Form_IDF_Editor::on_comboBox_IdfEquation_activated(int)
{
    CALL_TRACE_GUARD();
    applyCommonEquationAndTimeUnit();
}

void Form_IDF_Editor::on_comboBox_IdfEquationTimeUnit_activated(int)
{
    CALL_TRACE_GUARD();
    applyCommonEquationAndTimeUnit();
}

void Form_IDF_Editor::on_checkBox_UseSameEquationAndTimeForAllEvent_checkStateChanged(int)
{
    CALL_TRACE_GUARD();
    applyCommonEquationAndTimeUnit();
}

// itemChanged comes from setItem and setText in code as well as from typing, so filled and
// imported cells are validated too.
void Form_IDF_Editor::on_tableWidget_IDFRecords_itemChanged(QTableWidgetItem *item)
{
    CALL_TRACE_GUARD();
    validateTableItem(item);
}

void Form_IDF_Editor::highlightTableItem(QTableWidgetItem *item, bool valid)
{
    CALL_TRACE_GUARD();
    FormFields::highlightTableItem(item, valid);
}

// Checks one cell by the rule of its column and marks it as valid or not. An item that is missing
// or belongs to no table passes, so a caller that needs the cell to exist must test for that
// itself.
bool Form_IDF_Editor::validateTableItem(QTableWidgetItem *item)
{
    CALL_TRACE_GUARD();
    if (!item || !item->tableWidget())
        return true;
    double number = 0.0;
    bool passed = true;
    switch (item->column()) {
    case ColumnEvent: {
        // Trims the name and joins inner runs of blanks, so "  5  yr " becomes "5 yr" and a name
        // of blanks alone ends up empty and fails.
        const QString simplified = item->text().simplified();
        if (simplified != item->text())
            item->setText(simplified); // comes back here once, with the simplified text
        passed = !simplified.isEmpty();
        // The selectors for the minor-system events list these names, so a renamed event must
        // appear there at once.
        updateMinorFlowComboBoxes();
        break;
    }
    case ColumnA:
        passed = FormFields::readFiniteNumber(item->text(), &number) && number > 0.0;
        break;
    case ColumnB:
        // Returns before the marking step, so the grey background of the unused cell is left
        // alone.
        if (rowEquation(item->row()) == 0)
            return true;
        // Zero is allowed for B, unlike A, which must be above zero.
        passed = FormFields::readFiniteNumber(item->text(), &number) && number >= 0.0;
        break;
    case ColumnC:
        // Both ends are excluded: 0.75 passes, while 0 and 1 fail.
        passed = FormFields::readFiniteNumber(item->text(), &number) && number > 0.0 && number < 1.0;
        break;
    case ColumnRModifier: {
        const QString normalised =
            RunoffCoefficientAdjustmentEquationParser::normalisedEquation(item->text());
        // setText leads back here through itemChanged, and this ends only because an equation that
        // is already normalised compares equal and is not set again.
        if (normalised != item->text())
            item->setText(normalised);
        bool ok = true;
        // Evaluated with a trial coefficient of 0.5 just to learn whether the equation works; the
        // result itself is dropped.
        RunoffCoefficientAdjustmentEquationParser::evaluate(normalised, 0.5, ok);
        passed = ok;
        break;
    }
    default:
        break;
    }
    highlightTableItem(item, passed);
    return passed;
}

// Accepts a whole number that is at least 1 and within the range FieldDomains holds for the stored
// option. The field is marked on each call, whatever the outcome.
bool Form_IDF_Editor::validateStormDurationTimeStep()
{
    CALL_TRACE_GUARD();
    qint32 value = 0;
    const bool valid = FormFields::readInt32(ui->lineEdit_StormDurationTimeStep->text(), &value) &&
                       value >= 1 &&
                       SaveLoadManager::FieldDomains::accepts(
                           SaveLoadManager::FieldDomains::Field::OptionsStorageDurationIncrement, value);
    FormFields::highlightLineEdit(ui->lineEdit_StormDurationTimeStep, valid);
    return valid;
}

bool Form_IDF_Editor::validateTimeOfConcentration()
{
    CALL_TRACE_GUARD();
    qint32 value = 0;
    const bool valid = FormFields::readInt32(ui->lineEdit_TimeOfConcentration->text(), &value) &&
                       value >= 1 &&
                       SaveLoadManager::FieldDomains::accepts(
                           SaveLoadManager::FieldDomains::Field::OptionsStorageTimeOfConcentration, value);
    FormFields::highlightLineEdit(ui->lineEdit_TimeOfConcentration, valid);
    return valid;
}

bool Form_IDF_Editor::validateChicagoStormDuration()
{
    CALL_TRACE_GUARD();
    // The reader's limit (72 h) keeps the storm's minutes and steps within reach.
    qint32 hours = 0;
    const bool valid = FormFields::readInt32(ui->lineEdit_ChicagoStormDuration->text(), &hours) &&
                       hours >= 1 &&
                       SaveLoadManager::FieldDomains::accepts(
                           SaveLoadManager::FieldDomains::Field::StormChicagoDurationHours, hours);
    FormFields::highlightLineEdit(ui->lineEdit_ChicagoStormDuration, valid);
    return valid;
}

// Checks the step by its own range and then against the storm duration: for a storm of 3 hours 180
// minutes still passes and 181 fails.
bool Form_IDF_Editor::validateChicagoTimeStep()
{
    CALL_TRACE_GUARD();
    // The step need not divide the storm, but lies within it.
    qint32 minutes = 0;
    qint32 hours = 0;
    bool valid = FormFields::readInt32(ui->lineEdit_ChicagoTimeStep->text(), &minutes) && minutes >= 1 &&
                 SaveLoadManager::FieldDomains::accepts(
                     SaveLoadManager::FieldDomains::Field::StormChicagoTimestepMinutes, minutes);
    // The comparison is made only with a duration that is itself within range. Otherwise the step
    // is judged alone and the duration field carries its own mark, and the multiplication by 60
    // works on a limited number.
    if (valid && FormFields::readInt32(ui->lineEdit_ChicagoStormDuration->text(), &hours) &&
        SaveLoadManager::FieldDomains::accepts(
            SaveLoadManager::FieldDomains::Field::StormChicagoDurationHours, hours))
        valid = minutes <= hours * 60;
    FormFields::highlightLineEdit(ui->lineEdit_ChicagoTimeStep, valid);
    return valid;
}

bool Form_IDF_Editor::validateChicagoPeakRatio()
{
    CALL_TRACE_GUARD();
    double ratio = 0.0;
    // A ratio of exactly 0 or 1 fails.
    const bool valid = FormFields::readFiniteNumber(ui->lineEdit_ChicagoPeakRatio->text(), &ratio) &&
                       ratio > 0.0 && ratio < 1.0;
    FormFields::highlightLineEdit(ui->lineEdit_ChicagoPeakRatio, valid);
    return valid;
}

// textEdited is sent for typing only, so the values that the method slot puts in with setText do
// not start these checks.
void Form_IDF_Editor::on_lineEdit_TimeOfConcentration_textEdited(const QString &)
{
    CALL_TRACE_GUARD();
    validateTimeOfConcentration();
}

void Form_IDF_Editor::on_lineEdit_StormDurationTimeStep_textEdited(const QString &)
{
    CALL_TRACE_GUARD();
    validateStormDurationTimeStep();
}

void Form_IDF_Editor::on_lineEdit_ChicagoStormDuration_textEdited(const QString &)
{
    CALL_TRACE_GUARD();
    validateChicagoStormDuration();
    // The step's limit follows the duration.
    validateChicagoTimeStep();
}

void Form_IDF_Editor::on_lineEdit_ChicagoTimeStep_textEdited(const QString &)
{
    CALL_TRACE_GUARD();
    validateChicagoTimeStep();
}

void Form_IDF_Editor::on_lineEdit_ChicagoPeakRatio_textEdited(const QString &)
{
    CALL_TRACE_GUARD();
    validateChicagoPeakRatio();
}

// Checks all that Ok or an export would use: the table, the fields of the chosen method and, if
// those pass, the trial in readerAcceptsForm. Fields of the other methods are hidden and not
// looked at.
bool Form_IDF_Editor::validateAll()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    if (table->rowCount() == 0) {
        PopUpMessageManager::popup(QStringLiteral("Input Error"),
                                   QStringLiteral("There must be at least one event in the table."), 3,
                                   __FILE__, __LINE__);
        return false;
    }
    bool valid = true;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column : {ColumnEvent, ColumnA, ColumnB, ColumnC, ColumnRModifier}) {
            if (column == ColumnB && rowEquation(row) == 0)
                continue;
            // validateTableItem lets a missing item pass, hence the second test. The first bad
            // cell ends its row, but the following rows are still checked and marked.
            if (!validateTableItem(table->item(row, column)) || !table->item(row, column)) {
                valid = false;
                break;
            }
        }
    switch (ui->comboBox_StorageRequiredCalculationMethod->currentIndex()) {
    case 0:
        // The check stands to the left of valid so that it runs, and marks its field, even when
        // something before it has failed.
        valid = validateStormDurationTimeStep() && valid;
        // With the box checked the typed time is not used, so its text may be anything.
        if (!ui->checkBox_UseHighestContributingTimeOfConcentration->isChecked())
            valid = validateTimeOfConcentration() && valid;
        break;
    case 1:
        valid = validateStormDurationTimeStep() && valid;
        break;
    default:
        valid = validateChicagoStormDuration() && valid;
        valid = validateChicagoTimeStep() && valid;
        valid = validateChicagoPeakRatio() && valid;
        break;
    }
    // The trial reads the texts without checking them, so it runs only on a form that has passed.
    return valid && readerAcceptsForm();
}

// Builds a temporary storm manager from the form, in the way apply fills the project's, and asks
// the save and load code whether it would be valid. The project is not touched.
bool Form_IDF_Editor::readerAcceptsForm()
{
    CALL_TRACE_GUARD();
    Data_StormManager storms;
    writeRecordsToStormManager(&storms);
    storms.m_MinorSystemIDFRecordIndex_UncontrolledFlows =
        ui->comboBox_MinorFlowEvent_Uncontrolled->currentIndex();
    storms.m_MinorSystemIDFRecordIndex_ControlledFlows =
        ui->comboBox_MinorFlowEvent_Controlled->currentIndex();
    // For the other two methods the manager keeps the values it was created with, as the hidden
    // fields may hold anything.
    if (ui->comboBox_StorageRequiredCalculationMethod->currentIndex() == 2) {
        FormFields::readInt32(ui->lineEdit_ChicagoStormDuration->text(),
                              &storms.m_ChicagoDistribution_DurationHours);
        FormFields::readInt32(ui->lineEdit_ChicagoTimeStep->text(),
                              &storms.m_ChicagoDistribution_TimestepMinutes);
        FormFields::readFiniteNumber(ui->lineEdit_ChicagoPeakRatio->text(),
                                     &storms.m_ChicagoDistribution_PeakRatio);
    }
    // A number that passes its cell can still overflow once stored in minutes (A × 60^C).
    // Marked without the cell check, which would clear the mark of a cell that passes on its own.
    const QSignalBlocker blocker(ui->tableWidget_IDFRecords);
    const QList<Data_Storm_IDFRecord *> records = storms.listRecords_IDF();
    // Relies on one record per row in row order, which is how writeRecordsToStormManager adds
    // them; the record's index then names the row whose A is marked.
    for (int row = 0; row < records.size(); ++row)
        if (!SaveLoadManager::ReadWrite::Storm_IDFRecord::isValid(records.at(row)))
            highlightTableItem(ui->tableWidget_IDFRecords->item(row, ColumnA), false);
    // The answer comes from the check of the whole manager; the marks above only point the user to
    // a row.
    return SaveLoadManager::ReadWrite::StormManager::isValid(&storms);
}

// Rebuilds both event selectors from the Event column and keeps the choices by position, so a
// renamed event stays chosen. Code that shifts rows must move the positions itself.
void Form_IDF_Editor::updateMinorFlowComboBoxes()
{
    CALL_TRACE_GUARD();
    QComboBox *uncontrolled = ui->comboBox_MinorFlowEvent_Uncontrolled;
    QComboBox *controlled = ui->comboBox_MinorFlowEvent_Controlled;
    // Read before clear, which resets the index to -1. While the same event is used for both, the
    // second selector takes its position from the first.
    const int u = uncontrolled->currentIndex();
    const int c = ui->checkBox_UseSameMinorFlowEvent->isChecked() ? u : controlled->currentIndex();
    uncontrolled->clear();
    controlled->clear();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, ColumnEvent);
        // A row being set up may have no Event item yet. The lists then stay short until the next
        // call, which comes at the latest when the rows are complete.
        if (!item)
            return;
        uncontrolled->addItem(item->text());
        controlled->addItem(item->text());
    }
    // With no earlier choice, -1 becomes 0 and the first event is taken. A position past the end
    // is not restored: choice 3 in a list that now has 3 events fails the test, and the selector
    // keeps the first entry it received.
    if (std::max(u, 0) < uncontrolled->count())
        uncontrolled->setCurrentIndex(std::max(u, 0));
    if (std::max(c, 0) < controlled->count())
        controlled->setCurrentIndex(std::max(c, 0));
}

// The row goes to the end, so the positions of the chosen events stay right without a shift.
void Form_IDF_Editor::on_pushButton_AddRow_clicked()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    table->insertRow(table->rowCount());
    populateNewTableRow(table, table->rowCount() - 1);
}

void Form_IDF_Editor::on_pushButton_InsertRow_clicked()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    const int row = table->currentRow();
    if (row < 0)
        return;
    table->insertRow(row);
    populateNewTableRow(table, row);
    // The new row pushes the events from this position down by one. With event 2 chosen and a row
    // inserted at 1, the choice must become 3 to mean the same event; inserted at 3, it stays 2.
    for (QComboBox *selector :
         {ui->comboBox_MinorFlowEvent_Uncontrolled, ui->comboBox_MinorFlowEvent_Controlled})
        if (row <= selector->currentIndex())
            selector->setCurrentIndex(selector->currentIndex() + 1);
}

void Form_IDF_Editor::on_pushButton_DeleteRow_clicked()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    const int row = table->currentRow();
    const int column = table->currentColumn();
    if (row < 0 || column < 0)
        return;
    table->removeRow(row);
    // Events below the removed row move up by one. If the chosen event itself goes, the choice
    // passes to the row above; for row 0 that gives -1, which updateMinorFlowComboBoxes turns into
    // the new first event.
    for (QComboBox *selector :
         {ui->comboBox_MinorFlowEvent_Uncontrolled, ui->comboBox_MinorFlowEvent_Controlled})
        if (row <= selector->currentIndex())
            selector->setCurrentIndex(selector->currentIndex() - 1);
    // The cursor returns to the same position, so pressing the button again removes the row that
    // moved up.
    table->setCurrentCell(row, column);
    updateMinorFlowComboBoxes();
}

// Leaves the table empty, a state validateAll refuses, so at least one event must be added or
// imported before Ok can succeed.
void Form_IDF_Editor::on_pushButton_DeleteAll_clicked()
{
    CALL_TRACE_GUARD();
    ui->tableWidget_IDFRecords->clearContents();
    ui->tableWidget_IDFRecords->setRowCount(0);
    updateMinorFlowComboBoxes();
}

// Move Up (-1) and Move Down (+1): the row travels with its texts and boxes, the chosen events with
// their rows.
void Form_IDF_Editor::moveCurrentRow(int step)
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    const int row = table->currentRow();
    const int target = row + step;
    // Nothing happens without a current cell, or when the first row is moved up or the last one
    // down.
    if (row < 0 || table->currentColumn() < 0 || target < 0 || target >= table->rowCount())
        return;
    // The move is an insert, a copy and a removal, supplied as three callbacks. Inserting goes
    // through populateNewTableRow so that the new row has items and boxes for the copy to fill.
    FormTables::moveCurrentRow(
        table, step,
        [this, table](int at) {
            table->insertRow(at);
            populateNewTableRow(table, at);
        },
        [table](int from, int to) { FormTables::copyRow(table, from, to); },
        [table](int at) { table->removeRow(at); });
    QList<QComboBox *> selectors = {ui->comboBox_MinorFlowEvent_Uncontrolled};
    if (!ui->checkBox_UseSameMinorFlowEvent->isChecked())
        selectors.append(ui->comboBox_MinorFlowEvent_Controlled);
    // The two rows trade places, so a choice on either must follow. Moving row 1 up gives target
    // 0: a choice of 1 becomes 0, a choice of 0 becomes 1, and any other stays.
    for (QComboBox *selector : selectors) {
        if (selector->currentIndex() == row)
            selector->setCurrentIndex(target);
        else if (selector->currentIndex() == target)
            selector->setCurrentIndex(row);
    }
    // Needed after the copy because boxes set in code do not report a change.
    refreshEquationColumns();
    updateMinorFlowComboBoxes();
}

void Form_IDF_Editor::on_pushButton_MoveUp_clicked()
{
    CALL_TRACE_GUARD();
    moveCurrentRow(-1);
}

void Form_IDF_Editor::on_pushButton_MoveDown_clicked()
{
    CALL_TRACE_GUARD();
    moveCurrentRow(1);
}

// Shows the fields of the chosen method and fills them from the project's stored options. Text
// typed earlier is not kept: switching to another method and back brings the stored values again.
void Form_IDF_Editor::on_comboBox_StorageRequiredCalculationMethod_activated(int index)
{
    CALL_TRACE_GUARD();
    const QList<QWidget *> optionWidgets = {ui->label_StormDurationTimeStep,
                                            ui->lineEdit_StormDurationTimeStep,
                                            ui->label_TimeOfConcentration,
                                            ui->lineEdit_TimeOfConcentration,
                                            ui->label_ChicagoStormDuration,
                                            ui->lineEdit_ChicagoStormDuration,
                                            ui->label_ChicagoTimeStep,
                                            ui->lineEdit_ChicagoTimeStep,
                                            ui->label_ChicagoPeakRatio,
                                            ui->lineEdit_ChicagoPeakRatio,
                                            ui->checkBox_UseHighestContributingTimeOfConcentration};
    // Hiding everything first means each case has to name only what it shows.
    for (QWidget *widget : optionWidgets)
        widget->hide();
    const Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
    switch (index) {
    case 0:
        for (QWidget *widget :
             {static_cast<QWidget *>(ui->label_StormDurationTimeStep),
              static_cast<QWidget *>(ui->lineEdit_StormDurationTimeStep),
              static_cast<QWidget *>(ui->label_TimeOfConcentration),
              static_cast<QWidget *>(ui->lineEdit_TimeOfConcentration),
              static_cast<QWidget *>(ui->checkBox_UseHighestContributingTimeOfConcentration)})
            widget->show();
        ui->lineEdit_TimeOfConcentration->setText(
            QString::number(Data_ProjectOptions::requiredSWMStorage_TimeOfConcentration()));
        ui->lineEdit_StormDurationTimeStep->setText(
            QString::number(Data_ProjectOptions::requiredSWMStorage_StormDurationIncrement()));
        // Checking the box runs its own slot, which disables the time of concentration field.
        if (Data_ProjectOptions::requiredSWMStorage_UseHighestContributingTimeOfConcentration())
            ui->checkBox_UseHighestContributingTimeOfConcentration->setChecked(true);
        break;
    case 1:
        ui->label_StormDurationTimeStep->show();
        ui->lineEdit_StormDurationTimeStep->show();
        ui->lineEdit_StormDurationTimeStep->setText(
            QString::number(Data_ProjectOptions::requiredSWMStorage_StormDurationIncrement()));
        break;
    case 2:
        for (QWidget *widget : {static_cast<QWidget *>(ui->label_ChicagoStormDuration),
                                static_cast<QWidget *>(ui->lineEdit_ChicagoStormDuration),
                                static_cast<QWidget *>(ui->label_ChicagoTimeStep),
                                static_cast<QWidget *>(ui->lineEdit_ChicagoTimeStep),
                                static_cast<QWidget *>(ui->label_ChicagoPeakRatio),
                                static_cast<QWidget *>(ui->lineEdit_ChicagoPeakRatio)})
            widget->show();
        ui->lineEdit_ChicagoStormDuration->setText(
            QString::number(storms->chicagoDistribution_DurationHours()));
        ui->lineEdit_ChicagoTimeStep->setText(QString::number(storms->chicagoDistribution_TimestepMinutes()));
        ui->lineEdit_ChicagoPeakRatio->setText(formIdfEditorNumber(storms->chicagoDistribution_PeakRatio()));
        break;
    default:
        break;
    }
}

// The field is only disabled and keeps its text; validateAll and apply skip it while the box is
// checked.
void Form_IDF_Editor::on_checkBox_UseHighestContributingTimeOfConcentration_stateChanged(int state)
{
    CALL_TRACE_GUARD();
    if (state == Qt::Unchecked)
        ui->lineEdit_TimeOfConcentration->setEnabled(true);
    else if (state == Qt::Checked)
        ui->lineEdit_TimeOfConcentration->setEnabled(false);
}

// Checking the box copies the uncontrolled choice at once and locks the controlled selector, which
// from then on follows the other one.
void Form_IDF_Editor::on_checkBox_UseSameMinorFlowEvent_stateChanged(int state)
{
    CALL_TRACE_GUARD();
    if (state == Qt::Checked) {
        ui->comboBox_MinorFlowEvent_Controlled->setCurrentIndex(
            ui->comboBox_MinorFlowEvent_Uncontrolled->currentIndex());
        ui->comboBox_MinorFlowEvent_Controlled->setEnabled(false);
    } else {
        ui->comboBox_MinorFlowEvent_Controlled->setEnabled(true);
    }
}

// Carries over choices made by the user. Positions set in code do not arrive here, which is why
// the row operations look after both selectors.
void Form_IDF_Editor::on_comboBox_MinorFlowEvent_Uncontrolled_activated(int index)
{
    CALL_TRACE_GUARD();
    if (ui->checkBox_UseSameMinorFlowEvent->isChecked())
        ui->comboBox_MinorFlowEvent_Controlled->setCurrentIndex(index);
}

// Replaces the manager's records with one per table row. The number reads are not checked here, so
// a cell that cannot be read would go unnoticed; apply and export therefore call validateAll
// first. The manager takes over the new records.
void Form_IDF_Editor::writeRecordsToStormManager(Data_StormManager *manager)
{
    CALL_TRACE_GUARD();
    manager->removeAllRecords_IDF();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    for (int row = 0; row < table->rowCount(); ++row) {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        FormFields::readFiniteNumber(FormTables::cellText(table, row, ColumnA), &a);
        FormFields::readFiniteNumber(FormTables::cellText(table, row, ColumnC), &c);
        const quint16 equation = quint16(rowEquation(row));
        // Without B in the equation the cell holds a dash, so b stays 0.
        if (equation != 0)
            FormFields::readFiniteNumber(FormTables::cellText(table, row, ColumnB), &b);
        auto *record = new Data_Storm_IDFRecord();
        record->setName(FormTables::cellText(table, row, ColumnEvent));
        record->setIdfEquation(equation);
        record->setIdfEquationTimeUnit(quint16(rowTimeUnit(row)));
        record->setRModifier(FormTables::cellText(table, row, ColumnRModifier));
        // Comes after the equation and time unit are set: the conversion receives only the three
        // numbers and must take the unit from the record. With A = 20 and C = 0.5 in hours, the
        // stored A is 20 × 60^0.5, about 154.9, before any change of intensity units.
        record->setParameters_ConvertUserToInternal(a, b, c);
        manager->addRecord_IDF(record);
    }
}

// Writes the form into the active project. Validation comes before the first write, so a refused
// form leaves the project as it was; true means that everything has been stored.
bool Form_IDF_Editor::apply()
{
    CALL_TRACE_GUARD();
    if (!validateAll()) {
        PopUpMessageManager::popup(QStringLiteral("Input Error"), s_FormIdfEditorFormError, 3, __FILE__,
                                   __LINE__);
        return false;
    }
    Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
    writeRecordsToStormManager(storms);
    storms->m_MinorSystemIDFRecordIndex_UncontrolledFlows =
        ui->comboBox_MinorFlowEvent_Uncontrolled->currentIndex();
    storms->m_MinorSystemIDFRecordIndex_ControlledFlows =
        ui->comboBox_MinorFlowEvent_Controlled->currentIndex();
    storms->m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled =
        ui->checkBox_UseSameMinorFlowEvent->isChecked();

    // Only the chosen method's parameters survive; the others return to their defaults.
    Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 0;
    Data_ProjectOptions::s_RequiredSWMStorage_TimeOfConcentration = 10;
    Data_ProjectOptions::s_RequiredSWMStorage_StormDurationIncrement = 1;
    Data_ProjectOptions::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration = false;
    storms->m_ChicagoDistribution_DurationHours = 3;
    storms->m_ChicagoDistribution_TimestepMinutes = 5;
    storms->m_ChicagoDistribution_PeakRatio = 0.333;
    switch (ui->comboBox_StorageRequiredCalculationMethod->currentIndex()) {
    case 0:
        FormFields::readInt32(ui->lineEdit_StormDurationTimeStep->text(),
                              &Data_ProjectOptions::s_RequiredSWMStorage_StormDurationIncrement);
        Data_ProjectOptions::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration =
            ui->checkBox_UseHighestContributingTimeOfConcentration->isChecked();
        // With the highest contributing time in use, the typed time is ignored and the option
        // stays at the default of 10 set above.
        if (!ui->checkBox_UseHighestContributingTimeOfConcentration->isChecked())
            FormFields::readInt32(ui->lineEdit_TimeOfConcentration->text(),
                                  &Data_ProjectOptions::s_RequiredSWMStorage_TimeOfConcentration);
        break;
    case 1:
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 1;
        FormFields::readInt32(ui->lineEdit_StormDurationTimeStep->text(),
                              &Data_ProjectOptions::s_RequiredSWMStorage_StormDurationIncrement);
        break;
    default:
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 2;
        FormFields::readInt32(ui->lineEdit_ChicagoStormDuration->text(),
                              &storms->m_ChicagoDistribution_DurationHours);
        FormFields::readInt32(ui->lineEdit_ChicagoTimeStep->text(),
                              &storms->m_ChicagoDistribution_TimestepMinutes);
        FormFields::readFiniteNumber(ui->lineEdit_ChicagoPeakRatio->text(),
                                     &storms->m_ChicagoDistribution_PeakRatio);
        break;
    }
    return true;
}

// A refused form keeps the dialog open with its marks, so the user can correct it.
void Form_IDF_Editor::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    if (!apply())
        return;
    // Automatic updating is off only while the project is redesigned with the new storms. The two
    // calls belong together, so an early return must not be added between them.
    CommandManager::disableAutomaticDesignUpdating();
    FormFields::redesignProject();
    CommandManager::enableAutomaticDesignUpdating();
    accept();
}

void Form_IDF_Editor::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}

// For a project that has no file yet, the file dialog starts in the user's home folder.
QString Form_IDF_Editor::sideFileStartPath() const
{
    CALL_TRACE_GUARD();
    const QString projectPath = ProgramManager::activeProjectFilePath();
    return projectPath.isEmpty() ? QDir::homePath() : projectPath;
}

void Form_IDF_Editor::on_pushButton_Export_clicked()
{
    CALL_TRACE_GUARD();
    // This covers the storage method's fields as well as the table, so a wrong time step also
    // stops an export.
    if (!validateAll()) {
        PopUpMessageManager::popup(QStringLiteral("Input Error"), s_FormIdfEditorFormError, 3, __FILE__,
                                   __LINE__);
        return;
    }
    // Proposed beside the project under its name, never as the project file itself.
    const QString path =
        DialogSeam::askForSavePath(this, QStringLiteral("Save IDF Data"), s_FormIdfEditorFilter,
                                   QFileInfo(ProgramManager::activeProjectFilePath()).completeBaseName());
    if (path.isEmpty())
        return;
    // The file is written from the table as it stands, through a temporary manager, so edits can
    // be exported before Ok and the project stays unchanged.
    Data_StormManager storms;
    writeRecordsToStormManager(&storms);
    if (SaveLoadManager::saveFile_IDF(path, storms.listRecords_IDF()))
        PopUpMessageManager::popup(QStringLiteral("Save File"),
                                   QStringLiteral("IDF Data saved successfully."), 1, __FILE__, __LINE__);
    else
        PopUpMessageManager::popup(QStringLiteral("Save File"),
                                   QStringLiteral("ERROR: The IDF Data could not be saved."), 3, __FILE__,
                                   __LINE__);
}

// Adds the file's events below the rows already in the table instead of replacing them. They reach
// the project only through Ok.
void Form_IDF_Editor::on_pushButton_Import_clicked()
{
    CALL_TRACE_GUARD();
    const QString path = DialogSeam::getOpenFileName(this, QStringLiteral("Load IDF Data"),
                                                     sideFileStartPath(), s_FormIdfEditorFilter);
    if (path.isEmpty())
        return;
    Data_StormManager storms; // owns, and frees, what is read
    if (!SaveLoadManager::loadFile_IDF(path, &storms.m_ListRecords_IDF))
        return;
    const QList<Data_Storm_IDFRecord *> records = storms.listRecords_IDF();
    QTableWidget *table = ui->tableWidget_IDFRecords;
    // Both flags go off for the whole loop, since populateNewTableRow asks for a refresh on each
    // row and would otherwise compare rows whose records are not yet filled in.
    m_HeaderSyncEnabled = false;
    m_TableRefreshEnabled = false;
    for (const Data_Storm_IDFRecord *record : std::as_const(records)) {
        const int row = table->rowCount();
        table->insertRow(row);
        populateNewTableRow(table, row);
        // Overwrites the empty cells and default boxes with the record's values; an imported
        // equation or unit may differ from the rows above.
        populateTableRowFromRecord(row, record);
    }
    m_HeaderSyncEnabled = true;
    m_TableRefreshEnabled = true;
    // One refresh for all the new rows greys out the unused B cells and unchecks the shared box if
    // the file brought in a different equation or time unit.
    refreshEquationColumns();
}
