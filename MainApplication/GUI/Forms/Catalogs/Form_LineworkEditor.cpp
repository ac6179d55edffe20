/*
 * Shows a painter path as a table of points and builds a new path from the table on OK. The
 * constructor turns path elements into rows, converting coordinates from internal to user plan
 * units, and formatTable then rewrites each coordinate with two decimals, again whenever the
 * current cell changes. OK works from the cell texts and point type boxes alone, converts back to
 * internal units and stops at the first row that fails. Inserting and deleting go through the
 * FormTables helpers, which keep the number of rows constant.
 */
#include "Form_LineworkEditor.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/FormTables.h"
#include "PopUpMessageManager.h"
#include "UnitsManager.h"
#include "ui_Form_LineworkEditor.h"

#include <QComboBox>
#include <QPainterPath>
#include <QTableWidgetItem>

namespace {

// The values are also the indexes of the two entries that setPointTypeBox puts in each box, so the
// enum and that list must keep the same order.
enum LineworkPointType : int
{
    LineworkPoint_StartNewPolyline = 0,
    LineworkPoint_AddPoint = 1,
};

// A cell text of the column (1: X, 2: Y) read through the one reader of typed numbers: a point
// that is no number or lies beyond the plan is refused, where the path would drop it unseen.
bool lineworkCellNumber(const QString &text, int column, double *value)
{
    CALL_TRACE_GUARD();
    return FormFields::readFieldNumber(text, "Form_LineworkEditor", column == 1 ? "tableWidget:X" : "tableWidget:Y",
                                       value);
}

} // namespace

Form_LineworkEditor::Form_LineworkEditor(QPainterPath *linework, QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(std::make_unique<Ui::Form_LineworkEditor>()), m_Linework(linework)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Edit Linework Table"), false);

    // The note reads as part of the dialog, not as an input field.
    QTextEdit *note = ui->textEdit_Note;
    note->setPlainText(
        QStringLiteral("The x/y coordinates are relative to the node center (0,0). The linework "
                       "is defined based a node rotation of 0° (facing right)."));
    note->setReadOnly(true);
    note->setTextInteractionFlags(Qt::NoTextInteraction);
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setFrameShape(QFrame::NoFrame);
    note->document()->setDocumentMargin(0);
    QPalette palette = note->palette();
    palette.setColor(QPalette::All, QPalette::Base, QColor(240, 240, 240));
    note->setPalette(palette);

    QTableWidget *table = ui->tableWidget;
    table->setColumnCount(3);
    table->setRowCount(k_NumRows);
    table->setColumnWidth(0, 140);
    table->setColumnWidth(1, 60);
    table->setColumnWidth(2, 60);
    // The reset needs the row count set above, because it gives a point type box to each row the
    // table has at that moment.
    resetTable();

    if (m_Linework) {
        // Row i shows element i. A path of moveTo, lineTo, moveTo, lineTo fills rows 0 to 3 with
        // the types start, add, start, add, so the second polyline begins at row 2.
        for (int i = 0; i < m_Linework->elementCount() && i < k_NumRows; ++i) {
            const QPainterPath::Element element = m_Linework->elementAt(i);
            if (!element.isMoveTo() && !element.isLineTo())
                continue;
            setPointTypeBox(i, element.isMoveTo() ? LineworkPoint_StartNewPolyline : LineworkPoint_AddPoint);
            const double x =
                UnitsManager::convertUnitsFromInternalToUser(element.x, UnitRoles::PlanCoordinate);
            const double y =
                UnitsManager::convertUnitsFromInternalToUser(element.y, UnitRoles::PlanCoordinate);
            table->setItem(i, 1, new QTableWidgetItem(QString::number(x, 'g', 6)));
            table->setItem(i, 2, new QTableWidgetItem(QString::number(y, 'g', 6)));
        }
    }

    formatTable();
    // Moving to another cell tidies what was typed: an accepted 1.234 becomes 1.23, and a text the
    // reader refuses is blanked.
    connect(table, &QTableWidget::currentCellChanged, this, &Form_LineworkEditor::formatTable);
}

Form_LineworkEditor::~Form_LineworkEditor()
{
    CALL_TRACE_GUARD();
}

// Selects the point type of a row, creating its box on first use. The table owns the box once it
// is set as a cell widget, so it must not be deleted elsewhere.
void Form_LineworkEditor::setPointTypeBox(int row, int index)
{
    CALL_TRACE_GUARD();
    auto *box = qobject_cast<QComboBox *>(ui->tableWidget->cellWidget(row, 0));
    if (!box) {
        box = new QComboBox();
        box->addItems({QStringLiteral("Start new polyline"), QStringLiteral("Add point")});
        ui->tableWidget->setCellWidget(row, 0, box);
    }
    box->setCurrentIndex(index);
}

// Blanks the coordinates and rebuilds the boxes: row 0 starts a polyline and each later row adds a
// point. The header unit is chosen here too, metres for a metric project and feet for any other.
void Form_LineworkEditor::resetTable()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    table->clearContents();
    for (int row = 0; row < table->rowCount(); ++row)
        table->removeCellWidget(row, 0);
    if (Data_ProjectOptions::projectUnits_System() == UnitSystems::Metric)
        table->setHorizontalHeaderLabels(
            {QStringLiteral("Point Type"), QStringLiteral("X (m)"), QStringLiteral("Y (m)")});
    else
        table->setHorizontalHeaderLabels(
            {QStringLiteral("Point Type"), QStringLiteral("X (ft)"), QStringLiteral("Y (ft)")});
    for (int row = 0; row < table->rowCount(); ++row)
        setPointTypeBox(row, row == 0 ? LineworkPoint_StartNewPolyline : LineworkPoint_AddPoint);
}

// Gives each coordinate cell an item, creating those that are absent, and shows its number centred
// with two decimals. Row 0 is put back to the start type because a path has to begin with a move.
void Form_LineworkEditor::formatTable()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    setPointTypeBox(0, LineworkPoint_StartNewPolyline);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 1; column <= 2; ++column) {
            QTableWidgetItem *item = FormTables::itemAt(table, row, column);
            double value = 0.0;
            FormTables::showCentred(
                item, lineworkCellNumber(item->text(), column, &value) ? QString::number(value, 'f', 2) : QString());
        }
    }
}

// The new row takes the place of the current one and pushes the rest down. Formatting follows only
// when a row really went in; with no current row or a filled last row the table is unchanged.
void Form_LineworkEditor::on_pushButton_InsertRow_clicked()
{
    CALL_TRACE_GUARD();
    const auto newPoint = [this](int row) {
        setPointTypeBox(row, row == 0 ? LineworkPoint_StartNewPolyline : LineworkPoint_AddPoint);
    };
    if (FormTables::insertKeepingRowCount(ui->tableWidget, newPoint,
                                          [this](const QString &message) { reportInputError(message); }))
        formatTable();
}

// The rows below move up and a blank row is added at the bottom; the callback gives that new row
// its point type box.
void Form_LineworkEditor::on_pushButton_DeleteRow_clicked()
{
    CALL_TRACE_GUARD();
    FormTables::removeKeepingRowCount(ui->tableWidget, ui->tableWidget->rowCount(),
                                      [this](int row) { setPointTypeBox(row, LineworkPoint_AddPoint); });
}

// Empties the table only. The caller's path keeps its points until OK, which then replaces it with
// an empty path.
void Form_LineworkEditor::on_pushButton_Clear_clicked()
{
    CALL_TRACE_GUARD();
    resetTable();
}

void Form_LineworkEditor::reportInputError(const QString &message)
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Input error"), message, PopUpMessageManager::Warning, __FILE__,
                               __LINE__);
}

// Builds the path in a local variable, so that a refused row can return without having touched the
// caller's linework. Rows with both coordinates blank are skipped, which makes a wholly blank
// table a valid, empty linework.
void Form_LineworkEditor::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    QTableWidget *table = ui->tableWidget;
    QPainterPath path;
    bool emptyRowSeen = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString rowText = QString::number(row + 1) + QStringLiteral(")");
        const QTableWidgetItem *itemX = table->item(row, 1);
        const QTableWidgetItem *itemY = table->item(row, 2);
        // A cell without an item counts as empty, the same as one with an empty text; after a
        // reset the cells have no items until formatTable creates them.
        const bool filledX = itemX && !itemX->text().isEmpty();
        const bool filledY = itemY && !itemY->text().isEmpty();
        if (!filledX && !filledY) {
            emptyRowSeen = true;
            continue;
        }
        if (filledX != filledY) {
            reportInputError(QStringLiteral("Value missing (Row ") + rowText);
            return;
        }
        // Blank rows may only follow the last point. With rows 1 to 3 filled, row 4 blank and row
        // 5 filled, the message names row 5.
        if (emptyRowSeen) {
            reportInputError(QStringLiteral("Input separated by empty rows (Row ") + rowText);
            return;
        }
        double x = 0.0;
        double y = 0.0;
        if (!lineworkCellNumber(itemX->text(), 1, &x) || !lineworkCellNumber(itemY->text(), 2, &y)) {
            reportInputError(QStringLiteral("Incorrect value (Row ") + rowText);
            return;
        }
        x = UnitsManager::convertUnitsFromUserToInternal(x, UnitRoles::PlanCoordinate);
        y = UnitsManager::convertUnitsFromUserToInternal(y, UnitRoles::PlanCoordinate);
        const auto *box = qobject_cast<const QComboBox *>(table->cellWidget(row, 0));
        // Row 0 starts a polyline whatever its box shows, so the path never begins with a line.
        if (row == 0 || !box || box->currentIndex() == LineworkPoint_StartNewPolyline)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    // QPainterPath merges consecutive moves into one element, so two rows that both start a
    // polyline also give a count of 1 and are refused. A count of 0 passes as an empty linework.
    if (path.elementCount() == 1) {
        reportInputError(QStringLiteral("There must be at least two points on the table"));
        return;
    }
    if (m_Linework)
        *m_Linework = path;
    accept();
}

void Form_LineworkEditor::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}
