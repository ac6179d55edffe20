/*
 * Edits one rating curve as a table of elevation and discharge pairs. The constructor converts the
 * curve's records from internal to user units and fills the cells; from then on the table holds
 * the working copy as text. Leaving a cell tidies the numbers through formatColumns(). Ok reads
 * the rows from top to bottom, converts them back to internal units and checks them, and writes to
 * the curve only when the whole input has passed, so a refusal or Cancel leaves the curve as it
 * was.
 */
#include "Form_RatingCurveEditor.h"

#include "CallTraceGuard.h"
#include "Data/Data_RatingCurve.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/FormTables.h"
#include "PopUpMessageManager.h"
#include "UnitsManager.h"
#include "ui_Form_RatingCurveEditor.h"

#include <QTableWidgetItem>

namespace {

enum FormRatingCurveEditorColumn : int
{
    RatingCurveColumn_Elevation = 0,
    RatingCurveColumn_Discharge = 1,
    RatingCurveColumn_Count = 2,
};

// Every column other than elevation counts as flow, so a further column would need its own case
// here.
UnitRole formRatingCurveEditorRole(int column)
{
    CALL_TRACE_GUARD();
    return column == RatingCurveColumn_Elevation ? UnitRoles::Elevation : UnitRoles::Flow;
}

// A cell's number as the table shows it (rounded to the display decimals), in internal units.
bool formRatingCurveEditorReadCell(const QString &text, int column, double *internal)
{
    CALL_TRACE_GUARD();
    const UnitRole role = formRatingCurveEditorRole(column);
    return FormFields::readStoredNumber(text, "Form_RatingCurveEditor",
                                        column == RatingCurveColumn_Elevation ? "tableWidget:Elevation"
                                                                              : "tableWidget:Discharge",
                                        int(UnitsManager::unitPrecision(role)), role, internal);
}

} // namespace

// The curve is borrowed: the destructor frees only the ui, so the curve must outlive the dialog.
Form_RatingCurveEditor::Form_RatingCurveEditor(Data_RatingCurve *ratingCurve, QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_RatingCurveEditor), m_RatingCurve(ratingCurve)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Edit Rating Curve"), false);

    const QList<Data_RatingCurveRecord> records = m_RatingCurve->listRatingCurveRecords();
    // The table gets at least k_MinimumRows rows, or more if the curve has more records. The
    // number is kept because deleting a row needs it later.
    m_RowCount = qMax(int(k_MinimumRows), int(records.size()));
    QTableWidget *table = ui->tableWidget_RatingCurve;
    table->setColumnCount(RatingCurveColumn_Count);
    table->setRowCount(m_RowCount);

    ui->lineEdit_Name->setText(m_RatingCurve->name());
    ui->comboBox_ElevationsRelativeTo->addItems({QStringLiteral("Relative to Invert"), QStringLiteral("Absolute")});
    // An unknown code shows the first choice; the file reader lets none through.
    const int relativeTo = m_RatingCurve->relativeTo() == RatingCurveRelativeToCodes::AbsoluteElevation ? 1 : 0;
    ui->comboBox_ElevationsRelativeTo->setCurrentIndex(relativeTo);
    // Setting the index in code does not emit activated(), so the slot is called directly to give
    // the table its first headings.
    on_comboBox_ElevationsRelativeTo_activated(relativeTo);

    for (int row = 0; row < records.size(); ++row) {
        const double elevation =
            UnitsManager::convertUnitsFromInternalToUser(records.at(row).m_Elevation, UnitRoles::Elevation);
        const double discharge =
            UnitsManager::convertUnitsFromInternalToUser(records.at(row).m_Discharge, UnitRoles::Flow);
        table->setItem(row, RatingCurveColumn_Elevation, new QTableWidgetItem(QString::number(elevation, 'g', 6)));
        table->setItem(row, RatingCurveColumn_Discharge, new QTableWidgetItem(QString::number(discharge, 'g', 6)));
    }
    // The cells were filled with six significant digits; this brings them to the decimals of their
    // units.
    formatColumns();
    // Connected after the cells are filled, so the slot does not run during setup. Later each move
    // of the current cell reformats the whole table, including the cell just left.
    connect(table, &QTableWidget::currentCellChanged, this, &Form_RatingCurveEditor::formatColumns);
}

Form_RatingCurveEditor::~Form_RatingCurveEditor()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_RatingCurveEditor::formatColumns()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget_RatingCurve;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < RatingCurveColumn_Count; ++column) {
            // Receives the parsed number, which is not needed here; only the effect on the cell's
            // text counts.
            double value = 0.0;
            FormTables::tidyNumberCell(FormTables::itemAt(table, row, column),
                                       int(UnitsManager::unitPrecision(formRatingCurveEditorRole(column))),
                                       &value);
        }
}

void Form_RatingCurveEditor::on_comboBox_ElevationsRelativeTo_activated(int index)
{
    CALL_TRACE_GUARD();
    // Index 0 is "Relative to Invert", where the first column is a head; any other index labels it
    // as an elevation. Only the headings change, the numbers in the cells stay.
    const QString elevation = (index == 0 ? QStringLiteral("Head (") : QStringLiteral("Elevation (")) +
                              UnitsManager::unitString(UnitRoles::Elevation) + QLatin1Char(')');
    const QString discharge =
        QStringLiteral("Discharge (") + UnitsManager::unitString(UnitRoles::Flow) + QLatin1Char(')');
    ui->tableWidget_RatingCurve->setHorizontalHeaderLabels({elevation, discharge});
}

void Form_RatingCurveEditor::on_pushButton_InsertRow_clicked()
{
    CALL_TRACE_GUARD();
    FormTables::insertKeepingRowCount(
        ui->tableWidget_RatingCurve, [this](int) { formatColumns(); },
        [this](const QString &message) { reportInputError(message); });
}

void Form_RatingCurveEditor::on_pushButton_DeleteRow_clicked()
{
    CALL_TRACE_GUARD();
    FormTables::removeKeepingRowCount(ui->tableWidget_RatingCurve, m_RowCount, {});
}

void Form_RatingCurveEditor::on_pushButton_Clear_clicked()
{
    CALL_TRACE_GUARD();
    FormTables::clearTexts(ui->tableWidget_RatingCurve);
}

void Form_RatingCurveEditor::reportInputError(const QString &message)
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Input error"), message, PopUpMessageManager::Warning, __FILE__,
                               __LINE__);
}

void Form_RatingCurveEditor::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    const QString name = ui->lineEdit_Name->text();
    const QTableWidget *table = ui->tableWidget_RatingCurve;
    QList<Data_RatingCurveRecord> records;
    bool emptyRowSeen = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Rows are counted from 1 for the user, and the closing bracket matches the one opened in
        // each message below.
        const QString rowText = QString::number(row + 1) + QLatin1Char(')');
        const QString elevationText = FormTables::cellText(table, row, RatingCurveColumn_Elevation);
        const QString dischargeText = FormTables::cellText(table, row, RatingCurveColumn_Discharge);
        // An empty row is not an error in itself, so unused rows at the end of the table are
        // ignored.
        if (elevationText.isEmpty() && dischargeText.isEmpty()) {
            emptyRowSeen = true;
            continue;
        }
        if (elevationText.isEmpty() || dischargeText.isEmpty()) {
            reportInputError(QStringLiteral("Value missing (Row ") + rowText);
            return;
        }
        // Catches data below a gap: with rows 1 and 2 filled, row 3 empty and row 4 filled, row 4
        // is reported.
        if (emptyRowSeen) {
            reportInputError(QStringLiteral("Input separated by empty rows (Row ") + rowText);
            return;
        }
        Data_RatingCurveRecord record;
        if (!formRatingCurveEditorReadCell(elevationText, RatingCurveColumn_Elevation, &record.m_Elevation) ||
            !formRatingCurveEditorReadCell(dischargeText, RatingCurveColumn_Discharge, &record.m_Discharge)) {
            reportInputError(QStringLiteral("Incorrect value (Row ") + rowText);
            return;
        }
        if (record.m_Discharge < 0.0) {
            reportInputError(QStringLiteral("Discharge cannot be less than zero (Row ") + rowText);
            return;
        }
        // Elevations must rise strictly, and the comparison uses the rounded numbers: with two
        // display decimals, 1.001 and 1.004 both read as 1.00, so the second row is refused.
        if (!records.isEmpty() && record.m_Elevation <= records.last().m_Elevation) {
            reportInputError(QStringLiteral("Elevation must increase (Row ") + rowText);
            return;
        }
        records.append(record);
    }
    // The name is tested after the rows, so a faulty row is reported before a missing name.
    if (name.isEmpty()) {
        reportInputError(QStringLiteral("Invalid name"));
        return;
    }
    // Counts only accepted rows, so a completely empty table also ends here.
    if (records.size() < 2) {
        reportInputError(QStringLiteral("There must be at least two points on the table"));
        return;
    }
    // Everything has passed by now; the curve is changed from this point on and no later step can
    // refuse.
    m_RatingCurve->m_Name = name;
    // The combo box index is cast straight to the code, so the order of its items must follow the
    // code values.
    m_RatingCurve->setRelativeTo(RatingCurveRelativeTo(ui->comboBox_ElevationsRelativeTo->currentIndex()));
    m_RatingCurve->setRatingCurve(records);
    accept();
}

void Form_RatingCurveEditor::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}
