/*
 * Shows one catchment's area per land use in a table and turns the edited areas into a total area
 * and an area-weighted runoff coefficient. The table text is the working copy: refresh() fills it
 * from the catchment and the project's land uses, and each edit leads to updateTotalsRow(), which
 * tidies the text and rewrites the last row. calculateTotal() reads and checks that text both for
 * the totals row and for OK. The catchment itself changes only through the commands issued by OK.
 * Cells show user units, while sums and stored areas are in internal units.
 */
#include "Form_CatchmentLandUseEditor.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/GuiManager.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "UnitsManager.h"
#include "ui_Form_CatchmentLandUseEditor.h"

#include <QSignalBlocker>

#include <cmath>

namespace {

// The values double as positions in the header labels and in the list of totals texts, so a
// reordering here must be matched in refresh().
enum FormCatchmentLandUseEditorColumn : int
{
    CatchmentLandUseColumnName = 0,
    CatchmentLandUseColumnRunoffCoef = 1,
    CatchmentLandUseColumnArea = 2,
    CatchmentLandUseColumnCount = 3,
};

int catchmentLandUseAreaDecimals()
{
    CALL_TRACE_GUARD();
    return int(UnitsManager::unitPrecision(UnitRoles::LandArea));
}

QString catchmentLandUseCoefText(double runoffCoef)
{
    CALL_TRACE_GUARD();
    return QString::number(runoffCoef, 'f',
                           int(UnitsManager::unitPrecision(UnitRoles::Coefficient2Decimals)));
}

// The caller owns the returned item until it hands it to the table with setItem().
QTableWidgetItem *catchmentLandUseItem(const QString &text, bool centred, bool editable)
{
    CALL_TRACE_GUARD();
    auto *item = new QTableWidgetItem(text);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// The first refresh() runs before itemChanged is connected, so filling the table does not count as
// an edit. The catchment is kept as a plain pointer and must outlive the dialog.
Form_CatchmentLandUseEditor::Form_CatchmentLandUseEditor(Data_Component_Catchment *catchment, QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(std::make_unique<Ui::Form_CatchmentLandUseEditor>()),
      m_Catchment(catchment)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Edit Catchment Land Use Areas"), false);
    ui->pushButton_Ok->setFocus();
    refresh();
    connect(ui->tableWidget, &QTableWidget::itemChanged, this, &Form_CatchmentLandUseEditor::updateTotalsRow);
}

// Defined here, where the generated ui header is included, because destroying the Ui object needs
// its complete type.
Form_CatchmentLandUseEditor::~Form_CatchmentLandUseEditor()
{
    CALL_TRACE_GUARD();
}

// Opens nothing when there is no active project or the id finds no catchment in the current
// scenario. The other methods use the active project without testing it, so they rely on this
// check.
void Form_CatchmentLandUseEditor::editCatchment(ComponentID id, QWidget *parent)
{
    CALL_TRACE_GUARD();
    const Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return;
    Maybe<Data_Component_Catchment *> catchment =
        DataGetter::Component::catchment(id, project->currentScenario());
    if (!catchment.hasValue())
        return;
    DialogSeam::runModal(new Form_CatchmentLandUseEditor(catchment.value(), parent));
}

void Form_CatchmentLandUseEditor::refresh()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    const QSignalBlocker blocker(table);
    table->clear();

    const Data_LandUseManager *landUses = ProgramManager::activeProject()->landUseManager();
    const int numLandUses = int(landUses->numRecords());
    table->setColumnCount(CatchmentLandUseColumnCount);
    // One row per land use, in the manager's order, plus a last row for the totals.
    table->setRowCount(numLandUses + 1);
    table->setColumnWidth(CatchmentLandUseColumnName, 150);
    table->setColumnWidth(CatchmentLandUseColumnRunoffCoef, 75);
    table->setColumnWidth(CatchmentLandUseColumnArea, 75);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Land Use"), QStringLiteral("Runoff Coef."),
         QStringLiteral("Area (") + UnitsManager::unitString(UnitRoles::LandArea) + QStringLiteral(")")});

    // A list shorter than the land uses (kept from manual mode) reads as 0 where it ends.
    const QList<double> areas = m_Catchment->listLandUseAreas();
    const QBrush readOnlyText(Qt::darkGray, Qt::SolidPattern);
    for (int i = 0; i < numLandUses; ++i) {
        QTableWidgetItem *name = catchmentLandUseItem(landUses->landUseName(i), false, false);
        QTableWidgetItem *coef =
            catchmentLandUseItem(catchmentLandUseCoefText(landUses->runoffCoef(i)), true, false);
        name->setForeground(readOnlyText);
        coef->setForeground(readOnlyText);
        const double area = UnitsManager::convertUnitsFromInternalToUser(i < areas.size() ? areas.at(i) : 0.0,
                                                                         UnitRoles::LandArea);
        table->setItem(i, CatchmentLandUseColumnName, name);
        table->setItem(i, CatchmentLandUseColumnRunoffCoef, coef);
        table->setItem(
            i, CatchmentLandUseColumnArea,
            catchmentLandUseItem(QString::number(area, 'f', catchmentLandUseAreaDecimals()), true, true));
    }

    QFont bold = table->font();
    bold.setWeight(QFont::Bold);
    // The two "x" texts are placeholders that updateTotalsRow() replaces; the items must exist
    // before it is called, as it writes to them without a null test.
    const QStringList totals = {QStringLiteral("Total:"), QStringLiteral("x"), QStringLiteral("x")};
    for (int column = 0; column < CatchmentLandUseColumnCount; ++column) {
        QTableWidgetItem *item = catchmentLandUseItem(totals.at(column), column != 0, false);
        item->setFont(bold);
        table->setItem(numLandUses, column, item);
    }
    updateTotalsRow();
}

// Runs after each cell edit and at the end of refresh(). Invalid input turns both totals into
// "N/A", after calculateTotal() has reported the row.
void Form_CatchmentLandUseEditor::updateTotalsRow()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    // Without the blocker, each setText() below would emit itemChanged and call this method again.
    // When called from refresh(), signals stay blocked afterwards, because the blocker restores
    // the earlier state.
    const QSignalBlocker blocker(table);
    const int totalsRow = table->rowCount() - 1;
    for (int row = 0; row < totalsRow; ++row) {
        QTableWidgetItem *item = table->item(row, CatchmentLandUseColumnArea);
        if (!item)
            continue;
        // Read at single precision, as shown: 123.4565 ha re-shows as 123.456.
        bool ok = false;
        const float value = item->text().toFloat(&ok);
        // Text that is not a finite number stays as typed, so the user can still see and correct
        // it.
        if (!ok || !std::isfinite(value))
            continue;
        const QString text = QString::number(double(value), 'f', catchmentLandUseAreaDecimals());
        if (item->text() != text)
            item->setText(text);
    }

    double totalArea = 0.0;
    double runoffCoef = 0.0;
    QTableWidgetItem *coefTotal = table->item(totalsRow, CatchmentLandUseColumnRunoffCoef);
    QTableWidgetItem *areaTotal = table->item(totalsRow, CatchmentLandUseColumnArea);
    if (!calculateTotal(&totalArea, &runoffCoef, nullptr)) {
        coefTotal->setText(QStringLiteral("N/A"));
        areaTotal->setText(QStringLiteral("N/A"));
        return;
    }
    coefTotal->setText(catchmentLandUseCoefText(runoffCoef));
    areaTotal->setText(
        QString::number(UnitsManager::convertUnitsFromInternalToUser(totalArea, UnitRoles::LandArea), 'f',
                        catchmentLandUseAreaDecimals()));
}

// Sums the area column in internal units, stopping at the first bad row with a message that counts
// rows from 1. The two totals are written only on success, but areas may already hold the rows
// before the bad one, so callers must discard it on false. Pass null for areas when only the
// totals are needed.
bool Form_CatchmentLandUseEditor::calculateTotal(double *totalArea, double *runoffCoef, QList<double> *areas)
{
    CALL_TRACE_GUARD();
    const Data_LandUseManager *landUses = ProgramManager::activeProject()->landUseManager();
    QTableWidget *table = ui->tableWidget;
    double total = 0.0;
    double weighted = 0.0;
    // Table row i stands for land use i, which holds only if refresh() has run since the land uses
    // last changed.
    for (int i = 0; i < int(landUses->numRecords()); ++i) {
        const QTableWidgetItem *item = table->item(i, CatchmentLandUseColumnArea);
        // "nan" and "inf" read as numbers to QString; stored, they would make the project unreadable.
        double value = 0.0;
        if (!item || !FormFields::readFiniteNumber(item->text(), &value) || value < 0.0) {
            PopUpMessageManager::popup(QStringLiteral("Error"),
                                       QStringLiteral("Invalid area entered on row ") +
                                           QString::number(i + 1),
                                       PopUpMessageManager::Critical, __FILE__, __LINE__);
            return false;
        }
        value = UnitsManager::convertUnitsFromUserToInternal(value, UnitRoles::LandArea);
        total += value;
        // Areas of 2 and 6 with coefficients 0.5 and 0.9 add up to 6.4; divided by the total of 8
        // this gives 0.8. A total of zero yields 0 instead of a division by zero.
        weighted += value * landUses->runoffCoef(i);
        if (areas)
            areas->append(value);
    }
    *totalArea = total;
    *runoffCoef = total == 0.0 ? 0.0 : weighted / total;
    return true;
}

// Stores the areas as the cells show them, so at display precision. Bad input returns before the
// command series starts, leaving the dialog open and the catchment unchanged.
void Form_CatchmentLandUseEditor::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    double totalArea = 0.0;
    double runoffCoef = 0.0;
    QList<double> areas;
    if (!calculateTotal(&totalArea, &runoffCoef, &areas))
        return;
    const ComponentID id = m_Catchment->id();
    // The total, the coefficient and the list come from the same pass over the table and are
    // issued as one series, so that they stay in step.
    CommandManager::startCommandSeries(QStringLiteral("Catchment areas"));
    CommandManager::Data::Catchment::area(id, totalArea);
    CommandManager::Data::Catchment::runoffCoef(id, runoffCoef);
    CommandManager::Data::Catchment::listLandUseAreas(id, areas);
    CommandManager::endCommandSeries();
    accept();
}

// Typed areas are simply dropped, since no command has been issued for them.
void Form_CatchmentLandUseEditor::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}

void Form_CatchmentLandUseEditor::on_pushButton_LandUseManager_clicked()
{
    CALL_TRACE_GUARD();
    GuiManager::openForm_LandUseManager();
    // Areas typed here and not confirmed give way to the stored ones, carried over to the new list.
    refresh();
}
