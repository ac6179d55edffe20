/*
 * Shows a pipe catalog in a table of materials and a table of sizes and writes it back only when
 * OK passes every check. The constructor fills the tables from the catalog; from then on the
 * tables hold the working state, and the material boxes of the sizes follow the materials table
 * row by row. Number cells carry the exact stored value beside the shown text, and both the checks
 * and the write read them through the same helpers, so what is checked is what is written. A
 * hidden column remembers the row each size came from, which lets locked conduits follow sizes
 * that moved. OK has to check, write, follow the locked sizes and redesign in that order.
 */
#include "Form_Catalog_Conduit_Pipe.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/FormTables.h"
#include "Plan/PlanManager.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "UnitsManager.h"
#include "ui_Form_Catalog_Conduit_Pipe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

// The wide side margins centre the box, which sits in its cell directly and not inside a layout.
const char *const k_PipeCatalogCheckBoxStyle = "text-align: center; margin-left:45%; margin-right:45%;";

// A value of the catalog as the user reads it: converted by its role, fixed with the decimals.
QString pipeCatalogShown(double internal, UnitRole role, int decimals)
{
    CALL_TRACE_GUARD();
    return QString::number(UnitsManager::convertUnitsFromInternalToUser(internal, role), 'f', decimals);
}

// Goes with a field name into readStoredNumber, so the pair tells which field of which window a
// typed number belongs to.
constexpr const char *k_PipeCatalogWindow = "Form_Catalog_Conduit_Pipe";

// The table field of a records column, as the domain table names it.
const char *pipeCatalogField(int column)
{
    CALL_TRACE_GUARD();
    // A column without a case of its own falls to the minimum cover, so a new number column needs
    // a case here and in pipeCatalogRecordStored.
    switch (column) {
    case Form_Catalog_Conduit_Pipe::RecordColumn_Dimension1:
        return "tableWidget_Records:Dimension1";
    case Form_Catalog_Conduit_Pipe::RecordColumn_Dimension2:
        return "tableWidget_Records:Dimension2";
    case Form_Catalog_Conduit_Pipe::RecordColumn_WallThickness:
        return "tableWidget_Records:WallThickness";
    case Form_Catalog_Conduit_Pipe::RecordColumn_MaxLength:
        return "tableWidget_Records:MaxLength";
    case Form_Catalog_Conduit_Pipe::RecordColumn_MinSlope:
        return "tableWidget_Records:MinSlope";
    case Form_Catalog_Conduit_Pipe::RecordColumn_MaxSlope:
        return "tableWidget_Records:MaxSlope";
    default:
        return "tableWidget_Records:MinCover";
    }
}

// A cell as it is stored: its stored value while unchanged, else the typed value rounded as it is
// shown, converted by the role (none when role < 0) and scaled (a slope typed in percent is stored
// as a fraction). False when the text is refused.
bool pipeCatalogStored(const QTableWidget *table, int row, int column, const char *field, int role,
                       int decimals, double scale, double *value)
{
    CALL_TRACE_GUARD();
    // Reading the shown text of an untouched cell would lose digits: with two decimals a slope of
    // 0.001234 is shown as 0.12 and would come back as 0.0012. The stored value is already in
    // internal units, so neither the role nor the scale is applied to it.
    if (FormTables::storedValue(table, row, column, value))
        return true;
    double typed = 0.0;
    // Refused text returns before the value is assigned here, which is why the callers start
    // theirs at 0. With a scale of 0.01, a typed 0.5 is stored as 0.005.
    if (!FormFields::readStoredNumber(FormTables::cellText(table, row, column), k_PipeCatalogWindow, field,
                                      decimals, role, &typed))
        return false;
    *value = typed * scale;
    return true;
}

// A records cell as it is stored, by its column's role and decimals; the checks read what OK
// writes, so a typed 0.04 mm diameter that is stored as 0 is refused.
bool pipeCatalogRecordStored(const QTableWidget *records, int row, int column, double *value)
{
    CALL_TRACE_GUARD();
    // Slopes have no unit role, hence the -1, and are scaled from percent to a fraction. The
    // default covers both dimensions and the wall thickness, which share one role.
    switch (column) {
    case Form_Catalog_Conduit_Pipe::RecordColumn_MinSlope:
    case Form_Catalog_Conduit_Pipe::RecordColumn_MaxSlope:
        return pipeCatalogStored(records, row, column, pipeCatalogField(column), -1,
                                 int(UnitsManager::unitPrecision(UnitRoles::Slope)), 0.01, value);
    case Form_Catalog_Conduit_Pipe::RecordColumn_MaxLength:
        return pipeCatalogStored(records, row, column, pipeCatalogField(column), UnitRoles::Length,
                                 int(UnitsManager::unitPrecision(UnitRoles::Length)), 1.0, value);
    case Form_Catalog_Conduit_Pipe::RecordColumn_MinCover:
        return pipeCatalogStored(records, row, column, pipeCatalogField(column), UnitRoles::Elevation,
                                 int(UnitsManager::unitPrecision(UnitRoles::Elevation)), 1.0, value);
    default:
        return pipeCatalogStored(records, row, column, pipeCatalogField(column), UnitRoles::CatalogDimension,
                                 int(UnitsManager::unitPrecision(UnitRoles::CatalogDimension)), 1.0, value);
    }
}

// Roughness has no unit, so the typed number is only rounded. Both validate and applyChanges read
// it here, from the third column of the materials table.
bool pipeCatalogRoughness(const QTableWidget *materials, int row, double *value)
{
    CALL_TRACE_GUARD();
    return pipeCatalogStored(materials, row, 2, "tableWidget_Materials:Roughness", -1,
                             int(UnitsManager::unitPrecision(UnitRoles::Coefficient3Decimals)), 1.0, value);
}

// The least minimum slope of a size, 0.1 %, as the catalog stores slopes.
constexpr double k_PipeCatalogLeastSlope = 0.001;

} // namespace

// The catalog is neither copied nor owned: the form keeps the pointer and writes through it on OK,
// so the catalog must outlive the form.
Form_Catalog_Conduit_Pipe::Form_Catalog_Conduit_Pipe(Data_Catalog_Conduit_Pipe *catalog)
    : QDialog(CALL_TRACE_INIT(nullptr)), ui(std::make_unique<Ui::Form_Catalog_Conduit_Pipe>()),
      m_Catalog(catalog)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Edit Pipe Design Catalog"), false);
    ui->pushButton_Cancel->setFocus();

    ui->lineEdit_Name->setText(m_Catalog->name());
    ui->comboBox_Geometry->addItems({QStringLiteral("Circular"), QStringLiteral("Rectangular")});
    // Entry 0 is circular and entry 1 rectangular. applyChanges casts the index straight back to
    // CatalogGeometry, so the entries must stay in the order of that enum's values.
    ui->comboBox_Geometry->setCurrentIndex(m_Catalog->m_Geometry == CatalogGeometry::Rectangular ? 1 : 0);

    QTableWidget *materials = ui->tableWidget_Materials;
    // The rows must exist before the refresh methods run, because setItem places nothing outside
    // the table's current size. The same holds for the sizes table below.
    materials->setRowCount(int(m_Catalog->m_ListMaterials.size()));
    materials->setColumnCount(3);
    materials->setHorizontalHeaderLabels(
        {QStringLiteral("Full Name"), QStringLiteral("Plan Name"), QStringLiteral("Manning's Roughness")});
    for (int column = 0; column < 3; ++column)
        materials->setColumnWidth(column, 140);

    QTableWidget *records = ui->tableWidget_Records;
    records->setRowCount(int(m_Catalog->m_Records.size()));
    records->setColumnCount(RecordColumn_Count);
    for (int column = 0; column < RecordColumn_Count; ++column)
        records->setColumnWidth(column, 95);
    // The user never sees this column, but keepLockedSizes depends on it.
    records->setColumnHidden(RecordColumn_OldIndex, true);

    // The materials come first, since the sizes take the entries of their material boxes from the
    // materials table and not from the catalog.
    refreshMaterialsTableFromData();
    refreshRecordsTableFromData();
    // Called directly because the geometry box's activated signal fires only on a user's choice,
    // not on setCurrentIndex.
    refreshRecordsTableHeaders();
}

// Defined where the Ui class is complete, as the unique_ptr to it requires.
Form_Catalog_Conduit_Pipe::~Form_Catalog_Conduit_Pipe() = default;

// The codes are those validate reports. A code without a text, such as 2, gives a null string.
QString Form_Catalog_Conduit_Pipe::errorMessage(int code)
{
    CALL_TRACE_GUARD();
    switch (code) {
    case 1:
        return QStringLiteral("Invalid design catalog name");
    case 3:
        return QStringLiteral("No materials specified");
    case 4:
        return QStringLiteral("Missing material full name");
    case 5:
        return QStringLiteral("Material full name duplicate");
    case 6:
        return QStringLiteral("Missing material short name");
    case 7:
        return QStringLiteral("Invalid material roughness");
    case 8:
        return QStringLiteral("No pipe sizes specified");
    case 9:
        return QStringLiteral("Missing nominal size (plan view)");
    case 10:
        return QStringLiteral("Duplicate nominal size (plan view)");
    case 11:
        return QStringLiteral("Missing nominal size (design sheet)");
    case 12:
        return QStringLiteral("Duplicate nominal size (design sheet)");
    case 13:
        return QStringLiteral("Invalid diameter");
    case 14:
        return QStringLiteral("Diameter not increasing");
    case 15:
        return QStringLiteral("Invalid width");
    case 16:
        return QStringLiteral("Invalid height");
    case 17:
        return QStringLiteral("Invalid wall thickness");
    case 18:
        return QStringLiteral("Invalid max length");
    case 19:
        return QStringLiteral("Invalid min. cover");
    case 20:
        return QStringLiteral("Invalid min. slope");
    case 21:
        // The 0.1% here repeats k_PipeCatalogLeastSlope, which is the fraction 0.001, so the two
        // have to change together.
        return QStringLiteral("Min. slope can't be less that 0.1%");
    case 22:
        return QStringLiteral("Invalid max. slope");
    case 23:
        return QStringLiteral("Min. slope greater than max. slope");
    default:
        return QString();
    }
}

// ---- filling from the catalog

void Form_Catalog_Conduit_Pipe::refreshMaterialsTableFromData()
{
    CALL_TRACE_GUARD();
    QTableWidget *materials = ui->tableWidget_Materials;
    // Removes the cells but keeps the rows and the headers, so the loop below can set items at
    // once.
    materials->clearContents();
    const int decimals = int(UnitsManager::unitPrecision(UnitRoles::Coefficient3Decimals));
    for (int row = 0; row < m_Catalog->m_ListMaterials.size(); ++row) {
        const Data_Catalog_Conduit_Pipe_Material &material = m_Catalog->m_ListMaterials.at(row);
        // Setting a full name fires itemChanged, which re-lists the material boxes of the sizes.
        materials->setItem(row, 0, FormTables::centredItem(material.m_MaterialNameFull));
        materials->setItem(row, 1, FormTables::centredItem(material.m_MaterialNameShort));
        // The item keeps the full roughness beside the rounded text, so a cell left alone is
        // written back unrounded.
        materials->setItem(row, 2,
                           FormTables::storedNumberItem(material.m_Roughness,
                                                        QString::number(material.m_Roughness, 'f', decimals)));
    }
}

void Form_Catalog_Conduit_Pipe::refreshRecordsTableFromData()
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    records->clearContents();
    // Taken from the materials table, which therefore has to be filled before this method runs.
    const QStringList names = listMaterialNames();
    const int dimensionDecimals = int(UnitsManager::unitPrecision(UnitRoles::CatalogDimension));
    const int slopeDecimals = int(UnitsManager::unitPrecision(UnitRoles::Slope));
    const int coverDecimals = int(UnitsManager::unitPrecision(UnitRoles::Elevation));
    for (int row = 0; row < m_Catalog->m_Records.size(); ++row) {
        const Data_Catalog_Conduit_Pipe_Record &record = m_Catalog->m_Records.at(row);
        // A size refers to its material by position. The box lists the materials in table order,
        // so its current index is the material index in both directions.
        FormTables::addComboBox(records, row, RecordColumn_Material, names, int(record.m_MaterialIndex));
        records->setItem(row, RecordColumn_NominalSizePlanView,
                         FormTables::centredItem(record.m_NominalSize_PlanView));
        records->setItem(row, RecordColumn_NominalSizeDesignSheet,
                         FormTables::centredItem(record.m_NominalSize_DesignSheet));
        // The loop counts on these three columns being neighbours in this order: i = 0, 1 and 2
        // fill columns 3, 4 and 5.
        const double dimensions[] = {record.m_Dimension1, record.m_Dimension2, record.m_WallThickness};
        for (int i = 0; i < 3; ++i)
            records->setItem(row, RecordColumn_Dimension1 + i,
                             FormTables::storedNumberItem(dimensions[i],
                                                          pipeCatalogShown(dimensions[i], UnitRoles::CatalogDimension,
                                                                           dimensionDecimals)));
        addSchematicBox(row, record.m_DrawSchematically);
        records->setItem(row, RecordColumn_MaxLength,
                         FormTables::storedNumberItem(record.m_LengthMax,
                                                      pipeCatalogShown(record.m_LengthMax, UnitRoles::Length, 0)));
        // The item holds the fraction while the text shows percent: a stored 0.005 is shown as
        // 0.5. Multiplying the held value as well would store a slope a hundred times too steep.
        records->setItem(row, RecordColumn_MinSlope,
                         FormTables::storedNumberItem(
                             record.m_SlopeMin, QString::number(record.m_SlopeMin * 100.0, 'f', slopeDecimals)));
        records->setItem(row, RecordColumn_MaxSlope,
                         FormTables::storedNumberItem(
                             record.m_SlopeMax, QString::number(record.m_SlopeMax * 100.0, 'f', slopeDecimals)));
        records->setItem(row, RecordColumn_MinCover,
                         FormTables::storedNumberItem(
                             record.m_CoverMin, pipeCatalogShown(record.m_CoverMin, UnitRoles::Elevation, coverDecimals)));
        // The size's place in the catalog as the form opened. It travels with the row through
        // moves and is what ties the row to the conduits that use the size.
        records->setItem(row, RecordColumn_OldIndex, new QTableWidgetItem(QString::number(row)));
    }
}

void Form_Catalog_Conduit_Pipe::refreshRecordsTableHeaders()
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    const auto withUnit = [](const QString &text, UnitRole role) {
        return text + QStringLiteral("\n(") + UnitsManager::unitString(role) + QStringLiteral(")");
    };
    const bool rectangular = ui->comboBox_Geometry->currentIndex() == 1;
    // Hiding the height keeps its cells, so a user who switches to circular and back finds the
    // heights again.
    records->setColumnHidden(RecordColumn_Dimension2, !rectangular);
    // The labels go by position, so they must follow the RecordColumn order. A circular catalog
    // still passes an empty label for the hidden height; without it each later label would move
    // one column to the left.
    records->setHorizontalHeaderLabels(
        {QStringLiteral("Material"), QStringLiteral("Nominal Size\n(Plan View)"),
         QStringLiteral("Nominal Size\n(Design Sheet)"),
         withUnit(rectangular ? QStringLiteral("Width") : QStringLiteral("Diameter"),
                  UnitRoles::CatalogDimension),
         rectangular ? withUnit(QStringLiteral("Height"), UnitRoles::CatalogDimension) : QString(),
         withUnit(QStringLiteral("Wall Thickness"), UnitRoles::CatalogDimension),
         QStringLiteral("Draw\nSchematically?"), withUnit(QStringLiteral("Max. Length"), UnitRoles::Length),
         QStringLiteral("Min. Slope\n(%)"), QStringLiteral("Max. Slope\n(%)"),
         withUnit(QStringLiteral("Min. Cover"), UnitRoles::Elevation), QStringLiteral("Hidden: Old Index")});
}

void Form_Catalog_Conduit_Pipe::on_comboBox_Geometry_activated(int)
{
    CALL_TRACE_GUARD();
    // Only the headers and the height column change with the geometry. The numbers stay as they
    // are, so a diameter becomes a width and the reverse.
    refreshRecordsTableHeaders();
}

// ---- materials

QStringList Form_Catalog_Conduit_Pipe::listMaterialNames() const
{
    CALL_TRACE_GUARD();
    // Read from the table, so the list includes names the user has typed but not yet confirmed
    // with OK.
    return FormTables::columnTexts(ui->tableWidget_Materials, 0);
}

QCheckBox *Form_Catalog_Conduit_Pipe::addSchematicBox(int row, bool checked)
{
    CALL_TRACE_GUARD();
    auto *box = new QCheckBox();
    box->setStyleSheet(QLatin1String(k_PipeCatalogCheckBoxStyle));
    box->setChecked(checked);
    // The table takes ownership of the box. applyChanges expects the check box itself as the cell
    // widget; if it were wrapped in another widget, the cast there would fail and the size would
    // be stored as not drawn schematically.
    ui->tableWidget_Records->setCellWidget(row, RecordColumn_DrawSchematically, box);
    return box;
}

void Form_Catalog_Conduit_Pipe::on_tableWidget_Materials_itemChanged(QTableWidgetItem *item)
{
    CALL_TRACE_GUARD();
    // Only the full name appears in the material boxes, so edits to the plan name or the roughness
    // need no re-listing.
    if (item && item->column() == 0)
        refreshRecordsTableMaterialsFromForm_NameChanged();
}

void Form_Catalog_Conduit_Pipe::on_pushButton_MaterialsAddRow_clicked()
{
    CALL_TRACE_GUARD();
    // The full name cell keeps the table's own alignment; setting it re-lists the material boxes.
    FormTables::appendNotAvailableRow(ui->tableWidget_Materials, new QTableWidgetItem(QStringLiteral("N/A")));
    refreshRecordsTableMaterialsFromForm_RowAdded();
}

void Form_Catalog_Conduit_Pipe::on_pushButton_MaterialsRemoveRow_clicked()
{
    CALL_TRACE_GUARD();
    const int row = ui->tableWidget_Materials->currentRow();
    // No cell is current, so there is no row to remove.
    if (row < 0)
        return;
    ui->tableWidget_Materials->removeRow(row);
    // Removing a row fires no itemChanged, so the boxes have to be brought up to date by this
    // call.
    refreshRecordsTableMaterialsFromForm_RowRemoved(row);
}

void Form_Catalog_Conduit_Pipe::refreshRecordsTableMaterialsFromForm_NameChanged()
{
    CALL_TRACE_GUARD();
    FormTables::relistComboBoxes(ui->tableWidget_Records, RecordColumn_Material, listMaterialNames());
}

void Form_Catalog_Conduit_Pipe::refreshRecordsTableMaterialsFromForm_RowAdded()
{
    CALL_TRACE_GUARD();
    // Counted after the row was added, so 1 means the table was empty before. With more materials
    // the sizes keep their choice, and the new name has already been listed through itemChanged.
    if (ui->tableWidget_Materials->rowCount() != 1)
        return;
    // The first material: every size takes it.
    FormTables::pickFirstEntry(ui->tableWidget_Records, RecordColumn_Material);
    refreshRecordsTableMaterialsFromForm_NameChanged();
}

void Form_Catalog_Conduit_Pipe::refreshRecordsTableMaterialsFromForm_RowRemoved(int removedRow)
{
    CALL_TRACE_GUARD();
    // The boxes still list the old names here.
    FormTables::followRemovedEntry(ui->tableWidget_Records, RecordColumn_Material, removedRow);
    // Has to come after the step above, which works with positions in the old list. Once the names
    // are re-listed, the removed row's number would point at a different material.
    refreshRecordsTableMaterialsFromForm_NameChanged();
}

// ---- sizes

void Form_Catalog_Conduit_Pipe::addNewRecord(int row)
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    // Read before the insertion so that the cursor can return to the same column in the new row.
    const int column = records->currentColumn();
    records->insertRow(row);
    // A new size starts with the material of the row above it, which spares choosing it again in a
    // run of sizes of one material.
    FormTables::addComboBox(records, row, RecordColumn_Material, listMaterialNames(),
                            FormTables::comboIndexAbove(records, row, RecordColumn_Material));
    // The check box column is skipped because it holds a widget. The hidden height also gets the
    // placeholder text, even in a circular catalog, and so do the number cells, which have no
    // stored value behind them yet.
    for (int c = RecordColumn_NominalSizePlanView; c <= RecordColumn_MinCover; ++c)
        if (c != RecordColumn_DrawSchematically)
            records->setItem(row, c, FormTables::centredItem(QStringLiteral("N/A")));
    // An empty old index marks a size that was not in the catalog when the form opened, so no
    // locked conduit can refer to it.
    records->setItem(row, RecordColumn_OldIndex, new QTableWidgetItem());
    addSchematicBox(row, false);
    records->setCurrentCell(row, column);
}

void Form_Catalog_Conduit_Pipe::on_pushButton_RecordsAddRow_clicked()
{
    CALL_TRACE_GUARD();
    // The row count is one past the last row, so the new size goes to the end.
    addNewRecord(ui->tableWidget_Records->rowCount());
}

void Form_Catalog_Conduit_Pipe::on_pushButton_RecordsInsertRow_clicked()
{
    CALL_TRACE_GUARD();
    FormTables::insertAtCurrentRow(ui->tableWidget_Records, [this](int row) { addNewRecord(row); });
}

void Form_Catalog_Conduit_Pipe::on_pushButton_RecordsRemoveRow_clicked()
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    FormTables::removeCurrentRow(records, [records](int row) { records->removeRow(row); });
}

// A size travels with its material, texts, check box and old index.
void Form_Catalog_Conduit_Pipe::moveRecord(int step)
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    // A move is made of the three steps passed here: adding a row, copying the size into it and
    // removing the row it came from. The old index has to be copied too, or a locked conduit would
    // lose its size through a mere change of order.
    FormTables::moveCurrentRow(
        records, step, [this](int row) { addNewRecord(row); },
        [records](int from, int to) { FormTables::copyRow(records, from, to); },
        [records](int row) { records->removeRow(row); });
}

void Form_Catalog_Conduit_Pipe::on_pushButton_RecordsMoveUp_clicked()
{
    CALL_TRACE_GUARD();
    // A step of -1 is one row towards the top and 1 is one row towards the bottom.
    moveRecord(-1);
}

void Form_Catalog_Conduit_Pipe::on_pushButton_RecordsMoveDown_clicked()
{
    CALL_TRACE_GUARD();
    moveRecord(1);
}

// ---- checks and commit

void Form_Catalog_Conduit_Pipe::reportError(int code, int row)
{
    CALL_TRACE_GUARD();
    // The row counts from 0. Faults of the whole form leave it at the default of -1.
    FormFields::reportInputError(errorMessage(code), row);
}

// Stops at the first fault, reports it and returns false. It only reads the widgets, so the
// catalog is untouched and the user can correct the entry and press OK again.
bool Form_Catalog_Conduit_Pipe::validate()
{
    CALL_TRACE_GUARD();
    if (ui->lineEdit_Name->text().isEmpty()) {
        reportError(1);
        return false;
    }

    const QTableWidget *materials = ui->tableWidget_Materials;
    if (materials->rowCount() == 0) {
        reportError(3);
        return false;
    }
    // Holds the names of the rows already passed, so a duplicate is reported on the later of the
    // two rows. The comparison is case sensitive.
    QStringList fullNames;
    for (int row = 0; row < materials->rowCount(); ++row) {
        const QString fullName = FormTables::cellText(materials, row, 0);
        int code = 0;
        double roughness = 0.0;
        // Read before the tests, but its result counts only after the names have passed. Both ends
        // of the range, 0 and 1, are accepted.
        const bool ok = pipeCatalogRoughness(materials, row, &roughness);
        if (fullName.isEmpty())
            code = 4;
        else if (fullNames.contains(fullName))
            code = 5;
        else if (FormTables::cellText(materials, row, 1).isEmpty())
            code = 6;
        else if (!ok || roughness < 0.0 || roughness > 1.0)
            code = 7;
        if (code != 0) {
            reportError(code, row);
            return false;
        }
        fullNames << fullName;
    }

    const QTableWidget *records = ui->tableWidget_Records;
    // A catalog needs at least one size as well as one material.
    if (records->rowCount() == 0) {
        reportError(8);
        return false;
    }
    const bool circular = ui->comboBox_Geometry->currentIndex() == 0;
    QStringList planViewSizes;
    QStringList designSheetSizes;
    // Diameters must grow strictly from row to row. Starting from 0 lets any positive first
    // diameter pass; with 300, 375 and 375 the third row fails, as 375 is not above the previous
    // 375.
    double previousDiameter = 0.0;
    // The values as they will be stored, in internal units and slopes as fractions: the conversion
    // keeps every order and sign.
    for (int row = 0; row < records->rowCount(); ++row) {
        // Gives 0 together with a false ok when the text is refused, so ok must be looked at
        // before the number is trusted.
        const auto number = [records, row](int column, bool *ok) {
            double value = 0.0;
            *ok = pipeCatalogRecordStored(records, row, column, &value);
            return value;
        };
        const QString planView = FormTables::cellText(records, row, RecordColumn_NominalSizePlanView);
        const QString designSheet = FormTables::cellText(records, row, RecordColumn_NominalSizeDesignSheet);
        bool dimension1Ok = false, dimension2Ok = false, wallOk = false, lengthOk = false;
        bool minSlopeOk = false, maxSlopeOk = false, coverOk = false;
        const double dimension1 = number(RecordColumn_Dimension1, &dimension1Ok);
        // Read for circular sizes too, but no check uses it then, since the user cannot see or
        // correct a hidden height.
        const double dimension2 = number(RecordColumn_Dimension2, &dimension2Ok);
        const double wall = number(RecordColumn_WallThickness, &wallOk);
        const double length = number(RecordColumn_MaxLength, &lengthOk);
        const double minSlope = number(RecordColumn_MinSlope, &minSlopeOk);
        const double maxSlope = number(RecordColumn_MaxSlope, &maxSlopeOk);
        const double cover = number(RecordColumn_MinCover, &coverOk);
        // The row's checks in their order; the first that holds is the row's fault.
        const QList<QPair<bool, int>> checks = {
            {planView.isEmpty(), 9},
            {planViewSizes.contains(planView), 10},
            {designSheet.isEmpty(), 11},
            {designSheetSizes.contains(designSheet), 12},
            {circular && (!dimension1Ok || dimension1 <= 0.0), 13},
            {circular && dimension1 <= previousDiameter, 14},
            {!circular && (!dimension1Ok || dimension1 <= 0.0), 15},
            {!circular && (!dimension2Ok || dimension2 <= 0.0), 16},
            {!wallOk || wall < 0.0, 17},
            {!lengthOk || length <= 0.0, 18},
            {!minSlopeOk, 20},
            {minSlope < k_PipeCatalogLeastSlope, 21},
            {!maxSlopeOk, 22},
            {maxSlope < minSlope, 23},
            {!coverOk || cover <= 0.0, 19},
        };
        // All conditions were worked out when the list was built, so only their order decides the
        // message. A refused minimum slope reads as 0 and also meets the limit test, yet it is
        // reported as invalid because that entry comes first. A readable 0.05 % gives 0.0005,
        // below 0.001, and is reported as too small. Equal minimum and maximum slopes pass. The
        // cover, code 19, comes last because its column does.
        for (const QPair<bool, int> &check : checks)
            if (check.first) {
                reportError(check.second, row);
                return false;
            }
        planViewSizes << planView;
        designSheetSizes << designSheet;
        // Set for rectangular sizes as well, where the check on increasing diameters is switched
        // off and widths may come in any order.
        previousDiameter = dimension1;
    }
    return true;
}

// Must run only after validate has returned true, because it ignores whether the numbers could be
// read.
void Form_Catalog_Conduit_Pipe::applyChanges()
{
    CALL_TRACE_GUARD();
    m_Catalog->m_Name = ui->lineEdit_Name->text();
    m_Catalog->m_Geometry = CatalogGeometry(ui->comboBox_Geometry->currentIndex());

    const QTableWidget *materials = ui->tableWidget_Materials;
    // The list is rebuilt from the table, so the table's row order becomes the order that the
    // material indexes refer to. Nothing is lost by clearing it first, since the cells hold their
    // own values.
    m_Catalog->m_ListMaterials.clear();
    for (int row = 0; row < materials->rowCount(); ++row) {
        Data_Catalog_Conduit_Pipe_Material material;
        material.m_MaterialNameFull = FormTables::cellText(materials, row, 0);
        material.m_MaterialNameShort = FormTables::cellText(materials, row, 1);
        pipeCatalogRoughness(materials, row, &material.m_Roughness);
        m_Catalog->m_ListMaterials.append(material);
    }

    const QTableWidget *records = ui->tableWidget_Records;
    // From here on a size's index in the catalog is its present row, which may differ from the
    // index that conduits still hold until keepLockedSizes has run.
    m_Catalog->m_Records.clear();
    for (int row = 0; row < records->rowCount(); ++row) {
        const auto text = [records, row](int column) { return FormTables::cellText(records, row, column); };
        // Validated: every shown column reads; the hidden height of a circular size gives 0 when it
        // reads not.
        const auto stored = [records, row](int column) {
            double value = 0.0;
            pipeCatalogRecordStored(records, row, column, &value);
            return value;
        };
        Data_Catalog_Conduit_Pipe_Record record;
        const QComboBox *box = FormTables::comboBoxAt(records, row, RecordColumn_Material);
        // A row without a box falls back to the first material, which exists because validate
        // refuses an empty materials table.
        record.m_MaterialIndex = box ? box->currentIndex() : 0;
        record.m_NominalSize_PlanView = text(RecordColumn_NominalSizePlanView);
        record.m_NominalSize_DesignSheet = text(RecordColumn_NominalSizeDesignSheet);
        record.m_Dimension1 = stored(RecordColumn_Dimension1);
        record.m_Dimension2 = stored(RecordColumn_Dimension2);
        record.m_WallThickness = stored(RecordColumn_WallThickness);
        const auto *schematic =
            qobject_cast<const QCheckBox *>(records->cellWidget(row, RecordColumn_DrawSchematically));
        // A cell without a check box counts as unchecked.
        record.m_DrawSchematically = schematic && schematic->isChecked();
        record.m_LengthMax = stored(RecordColumn_MaxLength);
        record.m_SlopeMin = stored(RecordColumn_MinSlope);
        record.m_SlopeMax = stored(RecordColumn_MaxSlope);
        record.m_CoverMin = stored(RecordColumn_MinCover);
        m_Catalog->m_Records.append(record);
    }
}

// Conduits locked to a size follow it to its new row; a removed size frees them. Unlocked conduits
// keep their index: the design sizes them again, and the catalog reads are bounds-checked meanwhile.
void Form_Catalog_Conduit_Pipe::keepLockedSizes()
{
    // Reads the old index column against the present rows: a 2 found in row 1 means that the size
    // once at index 2 is now at index 1. Every scenario is visited, because each has its own
    // conduits.
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return;
    for (Data_Scenario *scenario : project->scenarioManager()->listScenarios())
        FormTables::followLockedSizes(scenario->listConduits(), m_Catalog, ui->tableWidget_Records,
                                      RecordColumn_OldIndex);
}

void Form_Catalog_Conduit_Pipe::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    // The form stays open with all entries when a check fails.
    if (!validate())
        return;
    applyChanges();
    // The conduits must hold the new indexes before the redesign below, or it would work with
    // locked sizes that point at the wrong rows.
    keepLockedSizes();
    FormFields::redesignProject();
    accept();
}

void Form_Catalog_Conduit_Pipe::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    // Nothing has to be undone, since the edits lived only in the form's widgets.
    reject();
}
