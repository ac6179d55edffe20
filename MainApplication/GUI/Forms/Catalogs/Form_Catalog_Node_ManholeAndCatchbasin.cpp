/*
 * Lets the user edit one node catalog: its name, geometry, materials, minimum drops by angle and
 * list of sizes. The constructor copies the catalog into the widgets and into the dialog's own
 * linework paths, and edits stay there until OK. OK runs validate, applyChanges, keepLockedSizes
 * and a redesign in that order, and a failed check stops before the catalog is touched. Table
 * edits drive dependent cells: material names feed the combo boxes of the size rows, and an end
 * angle becomes the next row's start angle. Cells filled from the catalog read back their stored
 * value while unchanged, so an untouched number is not rounded to its shown text.
 */
#include "Form_Catalog_Node_ManholeAndCatchbasin.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Catalogs/Form_LineworkEditor.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/FormTables.h"
#include "ProgramManager.h"
#include "UnitsManager.h"
#include "ui_Form_Catalog_Node_ManholeAndCatchbasin.h"

#include <QComboBox>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

// The values are the table's column numbers. refreshDropsTableFromForm also indexes its array of
// texts with them, so the order start, end, drop must match there.
enum NodeCatalogDropColumn : int
{
    NodeCatalogDropColumn_StartAngle = 0,
    NodeCatalogDropColumn_EndAngle = 1,
    NodeCatalogDropColumn_MinDrop = 2,
};

// Passed to the number readers together with a field name such as tableWidget_Drops:MinDrop, to
// say which field of which window is being read.
constexpr const char *k_NodeCatalogWindow = "Form_Catalog_Node_ManholeAndCatchbasin";

// The text as a number in fixed notation, or empty when it does not read as one.
QString nodeCatalogFormatted(const QString &text, int decimals)
{
    CALL_TRACE_GUARD();
    double value = 0.0;
    // With two decimals "7.5" becomes "7.50". Text such as "N/A" gives an empty string, which the
    // callers write back into the cell or field.
    return FormFields::readFiniteNumber(text, &value) ? QString::number(value, 'f', decimals) : QString();
}

// The table field of a records column, as the domain table names it.
const char *nodeCatalogRecordField(int column)
{
    CALL_TRACE_GUARD();
    switch (column) {
    case Form_Catalog_Node_ManholeAndCatchbasin::RecordColumn_Dimension1:
        return "tableWidget_Records:Dimension1";
    case Form_Catalog_Node_ManholeAndCatchbasin::RecordColumn_Dimension2:
        return "tableWidget_Records:Dimension2";
    case Form_Catalog_Node_ManholeAndCatchbasin::RecordColumn_WallThickness:
        return "tableWidget_Records:WallThickness";
    case Form_Catalog_Node_ManholeAndCatchbasin::RecordColumn_MaxPipeOuterWidth1:
        return "tableWidget_Records:MaxPipeOuterWidth1";
    case Form_Catalog_Node_ManholeAndCatchbasin::RecordColumn_MaxPipeOuterWidth2:
        return "tableWidget_Records:MaxPipeOuterWidth2";
    // Any column without a case of its own is read under the name of the separation column, so
    // callers must pass just the six numeric columns from Dimension1 to MinSeparation.
    default:
        return "tableWidget_Records:MinSeparation";
    }
}

// A records cell in internal units through the one reader; its stored value while unchanged.
bool nodeCatalogRecordValue(const QTableWidget *records, int row, int column, double *value)
{
    CALL_TRACE_GUARD();
    // The number of decimals is the one refreshRecordsTableFromData used to write the cell, so the
    // shown text and the reading agree on the rounding.
    return FormTables::readStoredCell(records, row, column, k_NodeCatalogWindow, nodeCatalogRecordField(column),
                                      int(UnitsManager::unitPrecision(UnitRoles::CatalogDimension)),
                                      UnitRoles::CatalogDimension, value);
}

// Reads the end angle of a row. The angle has no unit role: -1 stands in its place, matching
// refreshDropsTableFromData, which writes the angle without converting it.
bool nodeCatalogEndAngle(const QTableWidget *drops, int row, double *value)
{
    CALL_TRACE_GUARD();
    return FormTables::readStoredCell(drops, row, 1, k_NodeCatalogWindow, "tableWidget_Drops:EndAngle", 2, -1,
                                      value);
}

// Reads the minimum drop of a row, shown in the user's elevation unit and returned in internal
// units. The result tells whether the cell could be read; validate relies on it, while
// applyChanges runs after that check and ignores it.
bool nodeCatalogMinDrop(const QTableWidget *drops, int row, double *value)
{
    CALL_TRACE_GUARD();
    return FormTables::readStoredCell(drops, row, 2, k_NodeCatalogWindow, "tableWidget_Drops:MinDrop", 2,
                                      UnitRoles::Elevation, value);
}

// The derived start-angle cell: shown, never edited or selected.
void nodeCatalogMakeStartAngleCell(QTableWidgetItem *item)
{
    CALL_TRACE_GUARD();
    // setFlags replaces the whole default set, so leaving out the editable and selectable flags is
    // what keeps the user out. Code can still change the text with setText, as
    // refreshDropsTableFromForm does.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(240, 240, 240));
    item->setTextAlignment(Qt::AlignCenter);
}

} // namespace

// Fills the widgets from the catalog. The dialog keeps the pointer without owning it and writes
// through it on OK, so the catalog must outlive the dialog.
Form_Catalog_Node_ManholeAndCatchbasin::Form_Catalog_Node_ManholeAndCatchbasin(
    Data_Catalog_Node_ManholeAndCatchbasin *catalog)
    : QDialog(CALL_TRACE_INIT(nullptr)), ui(std::make_unique<Ui::Form_Catalog_Node_ManholeAndCatchbasin>()),
      m_Catalog(catalog)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Edit Manhole/Catchbasin Design Catalog"), false);
    ui->pushButton_Cancel->setFocus();
    // setupUi has already connected the on_ slots by name, so filling the drops table would call
    // its itemChanged slot. The flag holds that slot back until the table is complete.
    m_DropsTableReady = false;

    ui->lineEdit_Name->setText(m_Catalog->name());

    // The index of an entry is converted to and from CatalogGeometry, so the entries must stay in
    // the order of the enum values.
    ui->comboBox_Geometry->addItems(
        {QStringLiteral("Circular"), QStringLiteral("Rectangular"), QStringLiteral("Custom")});
    ui->comboBox_Geometry->setCurrentIndex(int(m_Catalog->m_Geometry));
    ui->comboBox_DefaultRotation->addItems(
        {QStringLiteral("Face Downstream"), QStringLiteral("Face Upstream"),
         QStringLiteral("Face Away From Pipe"), QStringLiteral("Face Towards Pipe")});
    // The catalog stores the plain index of the chosen entry, and applyChanges writes it back the
    // same way. Reordering the texts above would change the meaning of stored catalogs.
    ui->comboBox_DefaultRotation->setCurrentIndex(m_Catalog->m_DefaultRotationIfSinglePipe);

    // The path for all sizes must be the first entry of the list:
    // on_pushButton_OptLineworkAllSizes_clicked and applyChanges take it with first(), and
    // removeRecordRow starts its search behind it. It is a copy, so the editor does not work on
    // the catalog's own path.
    m_ListLineworkByButton.append(
        {ui->pushButton_OptLineworkAllSizes, new QPainterPath(m_Catalog->m_Linework_AllSizes)});

    QTableWidget *materials = ui->tableWidget_Materials;
    // The tables get their row counts before they are filled, because setItem has no effect on a
    // row that does not exist.
    materials->setRowCount(int(m_Catalog->m_ListMaterials.size()));
    materials->setColumnCount(2);
    materials->setHorizontalHeaderLabels({QStringLiteral("Full Name"), QStringLiteral("Plan Name")});
    materials->setColumnWidth(0, 120);
    materials->setColumnWidth(1, 120);
    ui->checkBox_DisplayMaterialLabel->setChecked(m_Catalog->m_ShowMaterialInLabel);

    const QString elevationUnit = UnitsManager::unitString(UnitRoles::Elevation);
    QTableWidget *drops = ui->tableWidget_Drops;
    drops->setRowCount(int(m_Catalog->m_ListMinDrops.size()));
    drops->setColumnCount(3);
    drops->setHorizontalHeaderLabels({QStringLiteral("Start Angle (\u00BA)"),
                                      QStringLiteral("End Angle (\u00BA)"),
                                      QStringLiteral("Min. Drop (") + elevationUnit + QStringLiteral(")")});
    for (int column = 0; column < 3; ++column)
        drops->setColumnWidth(column, 110);
    ui->checkBox_AllowMinDropExceedance->setChecked(m_Catalog->m_AllowDropToExceedMinDrop);
    ui->label_MaxDrop->setText(QStringLiteral("Max. Drop (") + elevationUnit + QStringLiteral("):"));
    ui->lineEdit_MaxDrop->setText(QString::number(
        UnitsManager::convertUnitsFromInternalToUser(m_Catalog->m_MaxNodeDrop, UnitRoles::Elevation), 'f',
        2));
    // Remembers the rounded text as first shown. readMaxDrop compares with it to tell whether the
    // user changed the field.
    m_MaxDropShownText = ui->lineEdit_MaxDrop->text();

    QTableWidget *records = ui->tableWidget_Records;
    records->setRowCount(int(m_Catalog->m_ListRecords.size()));
    records->setColumnCount(RecordColumn_Count);
    for (int column = 0; column < RecordColumn_Count; ++column)
        records->setColumnWidth(column, 110);
    ui->checkBox_DisplaySizeLabel->setChecked(m_Catalog->m_ShowNominalSizeInLabel);
    // This column carries the catalog index a row had when the dialog opened. It stays with the
    // row through moves and removals and is what keepLockedSizes uses to find a size again.
    records->setColumnHidden(RecordColumn_OldIndex, true);

    // Materials come before records, because the record combo boxes take their entries from the
    // materials table and not from the catalog. The button labels come last, once every row has
    // its button and path.
    refreshMaterialsTableFromData();
    refreshDropsTableFromData();
    refreshRecordsTableFromData();
    refreshRecordsTableHeaders();
    refreshLineworkButtons();

    // formatMaxDrop does not follow the on_ naming pattern, so setupUi does not connect it and it
    // needs this explicit connection.
    connect(ui->lineEdit_MaxDrop, &QLineEdit::editingFinished, this,
            &Form_Catalog_Node_ManholeAndCatchbasin::formatMaxDrop);
}

// Frees the linework paths, which the dialog owns through plain pointers. The buttons are not
// deleted here: they are child widgets and go with the dialog or the table.
Form_Catalog_Node_ManholeAndCatchbasin::~Form_Catalog_Node_ManholeAndCatchbasin()
{
    CALL_TRACE_GUARD();
    for (const QPair<QPushButton *, QPainterPath *> &pair : std::as_const(m_ListLineworkByButton))
        delete pair.second;
}

// Turns a check's code into the text shown to the user. validate uses the same numbers, both
// directly and in its tables of size checks, so a code must keep its meaning in both places. An
// unknown code gives an empty string.
QString Form_Catalog_Node_ManholeAndCatchbasin::errorMessage(int code)
{
    CALL_TRACE_GUARD();
    switch (code) {
    case 1:
        return QStringLiteral("Invalid design catalog name");
    case 2:
        return QStringLiteral("Duplicate design catalog name");
    case 3:
        return QStringLiteral("No materials specified");
    case 4:
        return QStringLiteral("Missing material full name");
    case 5:
        return QStringLiteral("Material full name duplicate");
    case 6:
        return QStringLiteral("Missing material short name");
    case 7:
        return QStringLiteral("Invalid max drop. Max drop must be greater than min drops.");
    case 8:
        return QStringLiteral("No minimum drop specified");
    case 9:
        return QStringLiteral(
            "Invalid end angle for variable drops. End angle must be greater than the start "
            "angle and cannot exceed 180\u00B0.");
    case 10:
        return QStringLiteral("Invalid min drop");
    case 11:
        return QStringLiteral("No manhole/catchbasin sizes specified");
    case 12:
        return QStringLiteral("Missing nominal size");
    case 13:
        return QStringLiteral("Invalid diameter");
    case 14:
        return QStringLiteral("Diameter not increasing");
    case 15:
        return QStringLiteral("Invalid Length1");
    case 16:
        return QStringLiteral("Invalid Length2");
    case 17:
        return QStringLiteral("No custom linework data");
    case 18:
        return QStringLiteral("Invalid wall thickness");
    case 19:
    // The two codes stand for the two pipe width columns of the rectangular geometry and share one
    // text.
    case 20:
        return QStringLiteral("Invalid max. allowable pipe outer diameter");
    case 21:
        return QStringLiteral("Invalid min. allowable inner separation between pipes");
    default:
        return QString();
    }
}

// ---- filling from the catalog

void Form_Catalog_Node_ManholeAndCatchbasin::refreshMaterialsTableFromData()
{
    CALL_TRACE_GUARD();
    QTableWidget *materials = ui->tableWidget_Materials;
    materials->clearContents();
    for (int row = 0; row < m_Catalog->m_ListMaterials.size(); ++row) {
        const Data_Catalog_Node_ManholeAndCatchbasin_Material &material = m_Catalog->m_ListMaterials.at(row);
        // Setting an item in column 0 emits itemChanged, which re-lists the material boxes of the
        // records table. While the constructor runs, that table has no boxes yet.
        materials->setItem(row, 0, FormTables::centredItem(material.m_MaterialNameFull));
        materials->setItem(row, 1, FormTables::centredItem(material.m_MaterialNameShort));
    }
}

// Fills the drops table from the catalog with the change slot held back. Start angles are not
// stored in the catalog, so their cells are created without text and derived afterwards by
// refreshDropsTableFromForm.
void Form_Catalog_Node_ManholeAndCatchbasin::refreshDropsTableFromData()
{
    CALL_TRACE_GUARD();
    m_DropsTableReady = false;
    QTableWidget *drops = ui->tableWidget_Drops;
    drops->clearContents();
    for (int row = 0; row < m_Catalog->m_ListMinDrops.size(); ++row) {
        const Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord &drop = m_Catalog->m_ListMinDrops.at(row);
        auto *start = new QTableWidgetItem();
        nodeCatalogMakeStartAngleCell(start);
        drops->setItem(row, NodeCatalogDropColumn_StartAngle, start);
        // The item keeps the full number beside the shown text: an end angle of 45.678 appears as
        // "45.68" and still reads back as 45.678 while the cell is unchanged.
        drops->setItem(row, NodeCatalogDropColumn_EndAngle,
                       FormTables::storedNumberItem(drop.m_EndAngle, QString::number(drop.m_EndAngle, 'f', 2)));
        const double minDrop =
            UnitsManager::convertUnitsFromInternalToUser(drop.m_MinDrop, UnitRoles::Elevation);
        drops->setItem(row, NodeCatalogDropColumn_MinDrop,
                       FormTables::storedNumberItem(drop.m_MinDrop, QString::number(minDrop, 'f', 2)));
    }
    refreshDropsTableFromForm();
    // From here on the user's edits reach refreshDropsTableFromForm. Setting the flag earlier
    // would run it on half-filled rows.
    m_DropsTableReady = true;
}

// Fills the size rows from the catalog and gives each row a button with its own copy of the
// linework. The buttons and paths are appended to m_ListLineworkByButton, so a second run would
// add further entries; the constructor runs it once.
void Form_Catalog_Node_ManholeAndCatchbasin::refreshRecordsTableFromData()
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    records->clearContents();
    const QStringList names = listMaterialNames();
    const int decimals = int(UnitsManager::unitPrecision(UnitRoles::CatalogDimension));
    for (int row = 0; row < m_Catalog->m_ListRecords.size(); ++row) {
        const Data_Catalog_Node_ManholeAndCatchbasin_Record &record = m_Catalog->m_ListRecords.at(row);
        FormTables::addComboBox(records, row, RecordColumn_Material, names, int(record.m_MaterialIndex));
        records->setItem(row, RecordColumn_NominalSize, FormTables::centredItem(record.m_NominalSize));
        // The order must match the six consecutive columns from Dimension1 to MinSeparation, since
        // entry i goes to column Dimension1 + i. Entry 2, the wall thickness, lands two columns
        // after Dimension1.
        const double dimensions[] = {record.m_Dimension1,
                                     record.m_Dimension2,
                                     record.m_WallThickness,
                                     record.m_MaxAllowablePipeOuterDiameter1,
                                     record.m_MaxAllowablePipeOuterDiameter2,
                                     record.m_MinAllowableInnerSeparationBetweenPipes};
        for (int i = 0; i < 6; ++i) {
            const double shown =
                UnitsManager::convertUnitsFromInternalToUser(dimensions[i], UnitRoles::CatalogDimension);
            records->setItem(row, RecordColumn_Dimension1 + i,
                             FormTables::storedNumberItem(dimensions[i], QString::number(shown, 'f', decimals)));
        }
        addLineworkButton(row, new QPainterPath(record.m_Linework));
        // At this point the row number equals the index in the catalog. Later inserts, moves and
        // removals change the row number but not this text.
        records->setItem(row, RecordColumn_OldIndex, new QTableWidgetItem(QString::number(row)));
    }
}

// Names the columns for the geometry chosen in the combo box and hides the dimensions it does not
// use. Hidden cells keep their contents, so switching from rectangular to circular and back loses
// no Length 2.
void Form_Catalog_Node_ManholeAndCatchbasin::refreshRecordsTableHeaders()
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    const int geometry = ui->comboBox_Geometry->currentIndex();
    const QString unit =
        QStringLiteral("\n(") + UnitsManager::unitString(UnitRoles::CatalogDimension) + QStringLiteral(")");
    const QString maxWidth = QStringLiteral("Max. Allowable\nPipe Outer Width");

    QStringList headers(RecordColumn_Count);
    headers[RecordColumn_Material] = QStringLiteral("Material");
    headers[RecordColumn_NominalSize] = QStringLiteral("Nominal Size");
    headers[RecordColumn_WallThickness] = QStringLiteral("Wall Thickness") + unit;
    headers[RecordColumn_MinSeparation] = QStringLiteral("Min. Allowable\nSeparation\nBetween Pipes") + unit;
    headers[RecordColumn_Linework] = QStringLiteral("Optional\nLinework");
    headers[RecordColumn_OldIndex] = QStringLiteral("Hidden: Old Index");
    // Lists the dimension columns that stay visible. It should cover the columns validate checks
    // for the same geometry, or the user would get an error about a column that is hidden.
    QList<int> shown;
    switch (geometry) {
    case int(CatalogGeometry::Circular):
        headers[RecordColumn_Dimension1] = QStringLiteral("Diameter") + unit;
        headers[RecordColumn_MaxPipeOuterWidth1] = maxWidth + unit;
        shown = {RecordColumn_Dimension1, RecordColumn_WallThickness, RecordColumn_MaxPipeOuterWidth1,
                 RecordColumn_MinSeparation};
        break;
    case int(CatalogGeometry::Rectangular):
        headers[RecordColumn_Dimension1] = QStringLiteral("Length 1") + unit;
        headers[RecordColumn_Dimension2] = QStringLiteral("Length 2") + unit;
        headers[RecordColumn_MaxPipeOuterWidth1] = maxWidth + QStringLiteral("\nAlong Length 1") + unit;
        headers[RecordColumn_MaxPipeOuterWidth2] = maxWidth + QStringLiteral("\nAlong Length 2") + unit;
        shown = {RecordColumn_Dimension1,         RecordColumn_Dimension2,
                 RecordColumn_WallThickness,      RecordColumn_MaxPipeOuterWidth1,
                 RecordColumn_MaxPipeOuterWidth2, RecordColumn_MinSeparation};
        break;
    // Custom geometry takes its shape from the linework, so the pipe width is the one dimension
    // shown and checked.
    default:
        headers[RecordColumn_MaxPipeOuterWidth1] = maxWidth + unit;
        shown = {RecordColumn_MaxPipeOuterWidth1};
        break;
    }
    // The loop covers the six dimension columns. Material, nominal size and linework lie outside
    // it and stay visible, and the old index stays hidden.
    for (int column = RecordColumn_Dimension1; column <= RecordColumn_MinSeparation; ++column)
        records->setColumnHidden(column, !shown.contains(column));
    records->setHorizontalHeaderLabels(headers);
}

// Labels every linework button by whether its path is empty. It must run after anything that may
// fill, empty or copy a path, since the label is not tied to the path in any other way.
void Form_Catalog_Node_ManholeAndCatchbasin::refreshLineworkButtons()
{
    CALL_TRACE_GUARD();
    for (const QPair<QPushButton *, QPainterPath *> &pair : std::as_const(m_ListLineworkByButton))
        pair.first->setText(pair.second->isEmpty() ? QStringLiteral("Add") : QStringLiteral("Edit"));
}

// ---- linework

QPainterPath *Form_Catalog_Node_ManholeAndCatchbasin::lineworkForButton(const QPushButton *button) const
{
    CALL_TRACE_GUARD();
    // The button's address is the key, not a row number: entries stand in the order they were
    // created, which differs from the table order after an insert or a move.
    for (const QPair<QPushButton *, QPainterPath *> &pair : m_ListLineworkByButton)
        if (pair.first == button)
            return pair.second;
    return nullptr;
}

// Creates the button of a size row and takes ownership of the given path, which is later deleted
// by removeRecordRow or the destructor. The label is left empty here, so callers must run
// refreshLineworkButtons afterwards.
QPushButton *Form_Catalog_Node_ManholeAndCatchbasin::addLineworkButton(int row, QPainterPath *linework)
{
    CALL_TRACE_GUARD();
    auto *button = new QPushButton();
    // Return in a cell confirms the entry; it never presses a button of the form.
    button->setAutoDefault(false);
    m_ListLineworkByButton.append({button, linework});
    connect(button, &QPushButton::clicked, this, &Form_Catalog_Node_ManholeAndCatchbasin::editRecordLinework);
    // The table takes ownership of the button and removes it with its row, so the list holds no
    // more than a reference to it.
    ui->tableWidget_Records->setCellWidget(row, RecordColumn_Linework, button);
    return button;
}

// Opens the editor on one of the dialog's paths. A null path, which lineworkForButton returns for
// an unknown button, is ignored.
void Form_Catalog_Node_ManholeAndCatchbasin::runLineworkEditor(QPainterPath *linework)
{
    CALL_TRACE_GUARD();
    if (!linework)
        return;
    DialogSeam::runModal(new Form_LineworkEditor(linework, nullptr));
    // The path may have gained or lost its contents in the editor, so the label may have to switch
    // between "Add" and "Edit".
    refreshLineworkButtons();
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_OptLineworkAllSizes_clicked()
{
    CALL_TRACE_GUARD();
    runLineworkEditor(m_ListLineworkByButton.first().second);
}

void Form_Catalog_Node_ManholeAndCatchbasin::editRecordLinework()
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    // All row buttons share this slot, so the sender tells which was clicked. It is looked up
    // among the current cell widgets, which works whatever row the button stands in now.
    for (int row = 0; row < records->rowCount(); ++row)
        if (records->cellWidget(row, RecordColumn_Linework) == sender()) {
            runLineworkEditor(lineworkForButton(qobject_cast<const QPushButton *>(sender())));
            return;
        }
}

// ---- materials

QStringList Form_Catalog_Node_ManholeAndCatchbasin::listMaterialNames() const
{
    CALL_TRACE_GUARD();
    return FormTables::columnTexts(ui->tableWidget_Materials, 0);
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_tableWidget_Materials_itemChanged(QTableWidgetItem *item)
{
    CALL_TRACE_GUARD();
    // The combo boxes list full names, so a change of the plan name in column 1 needs no refresh.
    if (item && item->column() == 0)
        refreshRecordsTableMaterialsFromForm_NameChanged();
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_MaterialsAddRow_clicked()
{
    CALL_TRACE_GUARD();
    // Setting the full name re-lists the material boxes.
    FormTables::appendNotAvailableRow(ui->tableWidget_Materials,
                                      FormTables::centredItem(QStringLiteral("N/A")));
    refreshRecordsTableMaterialsFromForm_RowAdded();
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_MaterialsRemoveRow_clicked()
{
    CALL_TRACE_GUARD();
    const int row = ui->tableWidget_Materials->currentRow();
    // Without a current cell the row is -1 and there is nothing to remove.
    if (row < 0)
        return;
    // Removing a row emits no itemChanged, so the combo boxes have to be updated by the explicit
    // call that follows.
    ui->tableWidget_Materials->removeRow(row);
    refreshRecordsTableMaterialsFromForm_RowRemoved(row);
}

void Form_Catalog_Node_ManholeAndCatchbasin::refreshRecordsTableMaterialsFromForm_RowAdded()
{
    CALL_TRACE_GUARD();
    // A count of 1 means the table was empty before, so no size row could have a material
    // selected. With more rows the existing choices are left alone.
    if (ui->tableWidget_Materials->rowCount() == 1)
        FormTables::pickFirstEntry(ui->tableWidget_Records, RecordColumn_Material);
}

void Form_Catalog_Node_ManholeAndCatchbasin::refreshRecordsTableMaterialsFromForm_RowRemoved(int removedRow)
{
    CALL_TRACE_GUARD();
    // The material row is already gone, so removedRow counts in the former list. The selections
    // are adjusted to the removal first, and then the boxes are listed again from the shorter
    // table.
    FormTables::followRemovedEntry(ui->tableWidget_Records, RecordColumn_Material, removedRow);
    refreshRecordsTableMaterialsFromForm_NameChanged();
}

void Form_Catalog_Node_ManholeAndCatchbasin::refreshRecordsTableMaterialsFromForm_NameChanged()
{
    CALL_TRACE_GUARD();
    FormTables::relistComboBoxes(ui->tableWidget_Records, RecordColumn_Material, listMaterialNames());
}

// ---- drops

void Form_Catalog_Node_ManholeAndCatchbasin::refreshDropsTableFromForm()
{
    CALL_TRACE_GUARD();
    // The former state is restored at the end instead of being set to true: a caller that is still
    // filling the table keeps the slot held back.
    const bool wasReady = m_DropsTableReady;
    m_DropsTableReady = false; // its own cell changes do not run it again
    QTableWidget *drops = ui->tableWidget_Drops;
    // The first range starts at 0 and each later one at the end angle above it. End angles 90 and
    // 180 give the start cells "0" and "90.00". If an end angle does not read, its cell and the
    // start cell below become empty.
    QString endAngleAbove = QStringLiteral("0");
    for (int row = 0; row < drops->rowCount(); ++row) {
        const QString endAngle =
            nodeCatalogFormatted(FormTables::cellText(drops, row, NodeCatalogDropColumn_EndAngle), 2);
        const QString minDrop =
            nodeCatalogFormatted(FormTables::cellText(drops, row, NodeCatalogDropColumn_MinDrop), 2);
        const QString texts[] = {endAngleAbove, endAngle, minDrop};
        for (int column = 0; column < 3; ++column) {
            QTableWidgetItem *item = drops->item(row, column);
            // A cell may have no item yet. The new one in the start column must get the read-only
            // look and flags again.
            if (!item) {
                item = FormTables::centredItem(QString());
                if (column == NodeCatalogDropColumn_StartAngle)
                    nodeCatalogMakeStartAngleCell(item);
                drops->setItem(row, column, item);
            }
            // Writing just the texts that differ leaves untouched cells alone. The two decimals
            // used here match those in refreshDropsTableFromData, so a freshly filled cell does
            // not count as changed.
            if (item->text() != texts[column])
                item->setText(texts[column]);
        }
        endAngleAbove = endAngle;
    }
    m_DropsTableReady = wasReady;
}

// Inserts a drop row and derives the start angles again, for the new row and for the one below it,
// whose range now begins at the new row's end angle. Since "N/A" is no number, the refresh leaves
// the new end angle and drop empty for the user to fill in.
void Form_Catalog_Node_ManholeAndCatchbasin::addNewDropRecord(int row)
{
    CALL_TRACE_GUARD();
    // insertRow and the setItem calls would otherwise start a refresh while the row has just some
    // of its cells.
    m_DropsTableReady = false;
    QTableWidget *drops = ui->tableWidget_Drops;
    drops->insertRow(row);
    auto *start = new QTableWidgetItem(QStringLiteral("N/A"));
    nodeCatalogMakeStartAngleCell(start);
    drops->setItem(row, NodeCatalogDropColumn_StartAngle, start);
    drops->setItem(row, NodeCatalogDropColumn_EndAngle, FormTables::centredItem(QStringLiteral("N/A")));
    drops->setItem(row, NodeCatalogDropColumn_MinDrop, FormTables::centredItem(QStringLiteral("N/A")));
    refreshDropsTableFromForm();
    m_DropsTableReady = true;
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_tableWidget_Drops_itemChanged(QTableWidgetItem *)
{
    CALL_TRACE_GUARD();
    if (m_DropsTableReady)
        refreshDropsTableFromForm();
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_DropsAddRow_clicked()
{
    CALL_TRACE_GUARD();
    addNewDropRecord(ui->tableWidget_Drops->rowCount());
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_DropsInsertRow_clicked()
{
    CALL_TRACE_GUARD();
    FormTables::insertAtCurrentRow(ui->tableWidget_Drops, [this](int row) { addNewDropRecord(row); });
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_DropsRemoveRow_clicked()
{
    CALL_TRACE_GUARD();
    const int row = ui->tableWidget_Drops->currentRow();
    if (row < 0)
        return;
    ui->tableWidget_Drops->removeRow(row);
    // The row that moved up needs a new start angle, and removeRow emits no itemChanged that would
    // bring it about. With end angles 45, 90 and 180, removing the second changes the last start
    // from "90.00" to "45.00".
    refreshDropsTableFromForm();
}

bool Form_Catalog_Node_ManholeAndCatchbasin::readMaxDrop(double *value) const
{
    CALL_TRACE_GUARD();
    const QString text = ui->lineEdit_MaxDrop->text();
    // An unchanged text yields the catalog's exact value. Converting the two shown decimals back
    // would change the stored drop each time the user pressed OK without touching it.
    if (text == m_MaxDropShownText) {
        *value = m_Catalog->m_MaxNodeDrop;
        return true;
    }
    return FormFields::readStoredNumber(text, k_NodeCatalogWindow, "lineEdit_MaxDrop", 2, UnitRoles::Elevation,
                                        value);
}

void Form_Catalog_Node_ManholeAndCatchbasin::formatMaxDrop()
{
    CALL_TRACE_GUARD();
    // Rounding to the same two decimals as the constructor keeps an untouched text equal to
    // m_MaxDropShownText. A text that is no number is cleared.
    ui->lineEdit_MaxDrop->setText(nodeCatalogFormatted(ui->lineEdit_MaxDrop->text(), 2));
}

// ---- sizes

void Form_Catalog_Node_ManholeAndCatchbasin::addNewRecord(int row)
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    // Taken before the insert so that the current cell can be set to the same column in the new
    // row.
    const int column = records->currentColumn();
    records->insertRow(row);
    // The new row starts with the material of the row above, as its nearest likely choice.
    FormTables::addComboBox(records, row, RecordColumn_Material, listMaterialNames(),
                            FormTables::comboIndexAbove(records, row, RecordColumn_Material));
    for (int c = RecordColumn_NominalSize; c <= RecordColumn_MinSeparation; ++c)
        records->setItem(row, c, FormTables::centredItem(QStringLiteral("N/A")));
    // An empty old index marks a size that was not in the catalog when the dialog opened, so no
    // node can be following it.
    records->setItem(row, RecordColumn_OldIndex, new QTableWidgetItem());
    addLineworkButton(row, new QPainterPath());

    records->setCurrentCell(row, column);
    refreshLineworkButtons();
}

// Removes a size row together with its path. Rows must be removed through this method, since
// taking the row out of the table alone would leave the path in the list without its button.
void Form_Catalog_Node_ManholeAndCatchbasin::removeRecordRow(int row)
{
    CALL_TRACE_GUARD();
    // The button is the key to the path, so it has to be fetched before removeRow takes it away.
    const QWidget *button = ui->tableWidget_Records->cellWidget(row, RecordColumn_Linework);
    // Entry 0 is the path for all sizes and belongs to no row, so the search starts at 1.
    for (int i = 1; i < m_ListLineworkByButton.size(); ++i)
        if (m_ListLineworkByButton.at(i).first == button) {
            delete m_ListLineworkByButton.at(i).second;
            m_ListLineworkByButton.removeAt(i);
            break;
        }
    ui->tableWidget_Records->removeRow(row);
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_RecordsAddRow_clicked()
{
    CALL_TRACE_GUARD();
    addNewRecord(ui->tableWidget_Records->rowCount());
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_RecordsInsertRow_clicked()
{
    CALL_TRACE_GUARD();
    FormTables::insertAtCurrentRow(ui->tableWidget_Records, [this](int row) { addNewRecord(row); });
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_RecordsRemoveRow_clicked()
{
    CALL_TRACE_GUARD();
    FormTables::removeCurrentRow(ui->tableWidget_Records, [this](int row) { removeRecordRow(row); });
}

// The row travels with its material, values, old index and linework.
void Form_Catalog_Node_ManholeAndCatchbasin::moveRecord(int step)
{
    CALL_TRACE_GUARD();
    QTableWidget *records = ui->tableWidget_Records;
    // The target row comes from addNewRecord and has its own button and path, so the contents of
    // the path are copied and not the pointer. A shared pointer would be left dangling once
    // removeRecordRow deletes the path of the old row.
    const auto copyRecord = [this, records](int from, int to) {
        FormTables::copyRow(records, from, to);
        const QPainterPath *moved = lineworkForButton(
            qobject_cast<const QPushButton *>(records->cellWidget(from, RecordColumn_Linework)));
        QPainterPath *copy = lineworkForButton(
            qobject_cast<const QPushButton *>(records->cellWidget(to, RecordColumn_Linework)));
        if (moved && copy)
            *copy = *moved;
    };
    // Moving is done by adding, copying and removing rows through the same methods the buttons
    // use, so the list of linework paths stays in step with the table. A step of -1 goes up and 1
    // goes down.
    FormTables::moveCurrentRow(
        records, step, [this](int row) { addNewRecord(row); }, copyRecord,
        [this](int row) { removeRecordRow(row); });
    // addNewRecord labelled the new button while its path was still empty, so it must be labelled
    // again after the copy.
    refreshLineworkButtons();
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_RecordsMoveUp_clicked()
{
    CALL_TRACE_GUARD();
    moveRecord(-1);
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_RecordsMoveDown_clicked()
{
    CALL_TRACE_GUARD();
    moveRecord(1);
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_comboBox_Geometry_activated(int)
{
    CALL_TRACE_GUARD();
    // The activated signal comes from the user's choice and not from setCurrentIndex, which is why
    // the constructor refreshes the headers itself.
    refreshRecordsTableHeaders();
}

// ---- checks and commit

void Form_Catalog_Node_ManholeAndCatchbasin::reportError(int code, int row)
{
    CALL_TRACE_GUARD();
    FormFields::reportInputError(errorMessage(code), row);
}

// Checks the form in a fixed order and stops at the first failure, reporting its code and, for
// table errors, the row. It changes neither the catalog nor the widgets, and applyChanges relies
// on its having returned true.
bool Form_Catalog_Node_ManholeAndCatchbasin::validate()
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
    QStringList fullNames;
    for (int row = 0; row < materials->rowCount(); ++row) {
        // simplified() trims and joins white space, so "Brick " and "Brick" count as the same
        // name, while "brick" differs. applyChanges simplifies in the same way, so the names
        // stored are the ones checked here.
        const QString fullName = FormTables::cellText(materials, row, 0).simplified();
        const QString shortName = FormTables::cellText(materials, row, 1).simplified();
        if (!fullName.isEmpty() && shortName.isEmpty()) {
            reportError(6, row);
            return false;
        }
        if (fullName.isEmpty() && !shortName.isEmpty()) {
            reportError(4, row);
            return false;
        }
        if (fullNames.contains(fullName)) {
            reportError(5, row);
            return false;
        }
        fullNames << fullName;
    }

    const QTableWidget *drops = ui->tableWidget_Drops;
    if (drops->rowCount() == 0) {
        reportError(8);
        return false;
    }
    double previousEndAngle = 0.0;
    double largestMinDrop = 0.0;
    // Compared in internal units: the conversion keeps every order and sign.
    for (int row = 0; row < drops->rowCount(); ++row) {
        double endAngle = 0.0;
        // End angles must rise strictly from 0 and may reach 180. The rows 90, 180 pass; the rows
        // 90, 90 fail at the second, because its range would be empty.
        if (!nodeCatalogEndAngle(drops, row, &endAngle) || endAngle <= previousEndAngle || endAngle > 180.0) {
            reportError(9, row);
            return false;
        }
        double minDrop = 0.0;
        if (!nodeCatalogMinDrop(drops, row, &minDrop) || minDrop < 0.0) {
            reportError(10, row);
            return false;
        }
        largestMinDrop = std::max(largestMinDrop, minDrop);
        previousEndAngle = endAngle;
    }
    double maxDrop = 0.0;
    // The maximum must be strictly above the largest minimum. If all minimum drops are 0, a
    // maximum of 0 still fails.
    if (!readMaxDrop(&maxDrop) || maxDrop <= largestMinDrop) {
        reportError(7);
        return false;
    }

    const QTableWidget *records = ui->tableWidget_Records;
    if (records->rowCount() == 0) {
        reportError(11);
        return false;
    }
    // Each geometry's checks of a row in order: a value that does not read or is too small
    // fails with the code; the two checks without a column compare the diameter with the row
    // above (14) and look for the row's own linework (17).
    struct SizeCheck
    {
        int code;
        int column;
        bool zeroAllowed;
    };
    // The diameter is first checked by itself and then against the row above. The diameters 48,
    // 60, 60 fail at the third row with code 14, since equal sizes do not count as increasing. The
    // other geometries have no such check, so their rows may stand in any order.
    static const QList<SizeCheck> s_CircularChecks = {{13, RecordColumn_Dimension1, false},
                                                      {14, -1, false},
                                                      {18, RecordColumn_WallThickness, true},
                                                      {19, RecordColumn_MaxPipeOuterWidth1, false},
                                                      {21, RecordColumn_MinSeparation, true}};
    static const QList<SizeCheck> s_RectangularChecks = {
        {15, RecordColumn_Dimension1, false},         {16, RecordColumn_Dimension2, false},
        {18, RecordColumn_WallThickness, true},       {19, RecordColumn_MaxPipeOuterWidth1, false},
        {20, RecordColumn_MaxPipeOuterWidth2, false}, {21, RecordColumn_MinSeparation, true}};
    static const QList<SizeCheck> s_CustomChecks = {{19, RecordColumn_MaxPipeOuterWidth1, false},
                                                    {17, -1, false}};
    const int geometry = ui->comboBox_Geometry->currentIndex();
    // Must choose by the same geometry values as refreshRecordsTableHeaders, so that the checks
    // concern visible columns.
    const QList<SizeCheck> &checks = geometry == int(CatalogGeometry::Circular)      ? s_CircularChecks
                                     : geometry == int(CatalogGeometry::Rectangular) ? s_RectangularChecks
                                                                                     : s_CustomChecks;
    double previousDiameter = 0.0;
    for (int row = 0; row < records->rowCount(); ++row) {
        if (FormTables::cellText(records, row, RecordColumn_NominalSize).isEmpty()) {
            reportError(12, row);
            return false;
        }
        double diameter = 0.0;
        // Read for every geometry, but a failed reading matters just for check 14. Rectangular and
        // custom rows do not use the comparison with the row above.
        const bool diameterOk = nodeCatalogRecordValue(records, row, RecordColumn_Dimension1, &diameter);
        for (const SizeCheck &check : checks) {
            bool failed = false;
            if (check.code == 14) {
                failed = !diameterOk || diameter <= previousDiameter;
            } else if (check.code == 17) {
                const QPainterPath *linework = lineworkForButton(
                    qobject_cast<const QPushButton *>(records->cellWidget(row, RecordColumn_Linework)));
                failed = !linework || linework->isEmpty();
            } else {
                double value = 0.0;
                const bool ok = nodeCatalogRecordValue(records, row, check.column, &value);
                // Wall thickness and separation may be 0, while diameters, lengths and pipe widths
                // must be above it.
                failed = !ok || (check.zeroAllowed ? value < 0.0 : value <= 0.0);
            }
            if (failed) {
                reportError(check.code, row);
                return false;
            }
        }
        previousDiameter = diameter;
    }
    return true;
}

// Writes the form into the catalog. The lists are emptied and rebuilt from the tables, so validate
// must have succeeded first: the results of the readers are not checked again here.
void Form_Catalog_Node_ManholeAndCatchbasin::applyChanges()
{
    CALL_TRACE_GUARD();
    Data_Catalog_Node_ManholeAndCatchbasin *catalog = m_Catalog;
    catalog->m_Name = ui->lineEdit_Name->text();
    catalog->m_Geometry = CatalogGeometry(ui->comboBox_Geometry->currentIndex());
    // Stored before the loop below, which turns nodes by the new rule. Nodes with a locked
    // rotation, with more or fewer than one conduit, or that are laterals keep their rotation.
    catalog->m_DefaultRotationIfSinglePipe = quint16(ui->comboBox_DefaultRotation->currentIndex());

    // Single-pipe nodes of every catalog face as their catalog's rule now says.
    if (Data_Project *project = ProgramManager::activeProject())
        for (Data_Scenario *scenario : project->scenarioManager()->listScenarios())
            for (Data_Component_Node *node : scenario->listNodes())
                if (!node->flag_RotationLocked() && node->numConduits() == 1 && !node->isLateral())
                    node->setRotation(node->automaticRotation());

    catalog->m_Linework_AllSizes = *m_ListLineworkByButton.first().second;

    const QTableWidget *materials = ui->tableWidget_Materials;
    // The list is rebuilt in table order, the same order in which the combo boxes of the size rows
    // list the names.
    catalog->m_ListMaterials.clear();
    for (int row = 0; row < materials->rowCount(); ++row) {
        Data_Catalog_Node_ManholeAndCatchbasin_Material material;
        material.m_MaterialNameFull = FormTables::cellText(materials, row, 0).simplified();
        material.m_MaterialNameShort = FormTables::cellText(materials, row, 1).simplified();
        catalog->m_ListMaterials.append(material);
    }
    catalog->m_ShowMaterialInLabel = ui->checkBox_DisplayMaterialLabel->isChecked();

    const QTableWidget *drops = ui->tableWidget_Drops;
    catalog->m_ListMinDrops.clear();
    for (int row = 0; row < drops->rowCount(); ++row) {
        Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord drop;
        nodeCatalogEndAngle(drops, row, &drop.m_EndAngle);
        nodeCatalogMinDrop(drops, row, &drop.m_MinDrop);
        catalog->m_ListMinDrops.append(drop);
    }
    catalog->m_AllowDropToExceedMinDrop = ui->checkBox_AllowMinDropExceedance->isChecked();
    // With an unchanged text readMaxDrop returns the catalog's own m_MaxNodeDrop, so this assigns
    // the field to itself. The field must not be overwritten before this call.
    readMaxDrop(&catalog->m_MaxNodeDrop);

    const QTableWidget *records = ui->tableWidget_Records;
    // Validated: every shown column reads; a hidden one keeps what it holds, 0 when it reads not.
    const auto dimension = [records](int row, int column) {
        double value = 0.0;
        nodeCatalogRecordValue(records, row, column, &value);
        return value;
    };
    // Clearing the list first loses nothing, because the unchanged values are held by the table
    // items and not looked up in the catalog.
    catalog->m_ListRecords.clear();
    for (int row = 0; row < records->rowCount(); ++row) {
        Data_Catalog_Node_ManholeAndCatchbasin_Record record;
        const QComboBox *box = FormTables::comboBoxAt(records, row, RecordColumn_Material);
        // The index of the box is also the index in the m_ListMaterials rebuilt above, since both
        // follow the rows of the materials table.
        record.m_MaterialIndex = box ? box->currentIndex() : 0;
        record.m_NominalSize = FormTables::cellText(records, row, RecordColumn_NominalSize);
        record.m_Dimension1 = dimension(row, RecordColumn_Dimension1);
        record.m_Dimension2 = dimension(row, RecordColumn_Dimension2);
        record.m_WallThickness = dimension(row, RecordColumn_WallThickness);
        record.m_MaxAllowablePipeOuterDiameter1 = dimension(row, RecordColumn_MaxPipeOuterWidth1);
        record.m_MaxAllowablePipeOuterDiameter2 = dimension(row, RecordColumn_MaxPipeOuterWidth2);
        record.m_MinAllowableInnerSeparationBetweenPipes = dimension(row, RecordColumn_MinSeparation);
        if (const QPainterPath *linework = lineworkForButton(
                qobject_cast<const QPushButton *>(records->cellWidget(row, RecordColumn_Linework))))
            record.m_Linework = *linework;
        // The record goes to the position of its row, so the table order becomes the catalog order
        // that size indices refer to.
        catalog->m_ListRecords.append(record);
    }
    catalog->m_ShowNominalSizeInLabel = ui->checkBox_DisplaySizeLabel->isChecked();
}

// Nodes locked to a size follow it to its new row; a removed size frees them. Unlocked nodes keep
// their index: the design sizes them again, and the catalog reads are bounds-checked meanwhile.
void Form_Catalog_Node_ManholeAndCatchbasin::keepLockedSizes()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    // Without an active project there are no nodes whose size index could need updating.
    if (!project)
        return;
    // The hidden column links old and new positions. If the first of three sizes was removed, the
    // cells read 1 and 2, so a node locked to old size 2 finds it at row 1.
    for (Data_Scenario *scenario : project->scenarioManager()->listScenarios())
        FormTables::followLockedSizes(scenario->listNodes(), m_Catalog, ui->tableWidget_Records,
                                      RecordColumn_OldIndex);
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    // On a failed check the dialog stays open with the user's entries, and the catalog is as it
    // was.
    if (!validate())
        return;
    applyChanges();
    // The nodes must get their new size indices before the redesign, which would otherwise work
    // with old indices on the new list of sizes.
    keepLockedSizes();
    FormFields::redesignProject();
    accept();
}

void Form_Catalog_Node_ManholeAndCatchbasin::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    // Nothing has to be undone: the catalog is written in applyChanges alone, and the edited
    // linework paths are the dialog's copies, freed by the destructor.
    reject();
}
