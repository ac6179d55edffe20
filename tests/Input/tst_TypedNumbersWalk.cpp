// No number a user types can break a project. Every editable field of every window and properties
// sub-panel is found through the object tree in the order the keyboard's focus reaches it (a
// table's cells in its first row, its last filled row and a row added with its button, the rest
// of the row filled in as a user would), each window opened as the user opens it. Each of the
// typed texts goes into the field with Return (and the form's OK); then the project is written
// and read back as a save and an open do, and after each field saved to disk and opened again
// through ProgramManager: every write succeeds and every read holds the project (the reader takes
// only finite numbers and plan positions within the plan's range). Windows and sub-panels of
// choices and shown values only are reached too, and must hold nothing to type into.
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "Data/NetworkFixture.h"
#include "GUI/DialogSeam.h"
#include "Forms/FormsFixture.h"
#include "GUI/Forms/FormTables.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel_SubPanel.h"
#include "PopUpMessageManager.h"
#include "SaveLoad/ProjectFile.h"
#include "Support/TestRegistry.h"

#include <QAbstractSpinBox>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainterPath>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

const QStringList k_WalkTyped = {QStringLiteral("nan"),
                                 QStringLiteral("inf"),
                                 QStringLiteral("-inf"),
                                 QStringLiteral("1e308"),
                                 QStringLiteral("1e400"),
                                 QStringLiteral("99999999999999999999"),
                                 QStringLiteral("-1"),
                                 QStringLiteral("0"),
                                 QString(),
                                 QStringLiteral("abc"),
                                 QStringLiteral("1,5")};

// A field as the keyboard reaches it: a line edit by its object name, or a cell of a table in
// its first row, its last row or a row the user adds with the table's own button.
enum class WalkRow
{
    None,
    First,
    Last,
    Added
};

struct WalkField
{
    QString object;
    WalkRow row = WalkRow::None;
    int column = -1;

    QString name() const
    {
        static const char *const rows[] = {"", "first", "last", "new"};
        return row == WalkRow::None ? object
                                    : object + QLatin1Char(':') + QLatin1String(rows[int(row)]) +
                                          QLatin1Char(':') + QString::number(column);
    }
};

bool walkIsLineEdit(QWidget *widget)
{
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (!edit || edit->objectName().isEmpty() || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly())
        return false;
    // The editors of combo boxes, spin boxes and table cells are not fields of their own.
    for (QObject *up = edit->parent(); up; up = up->parent())
        if (qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractSpinBox *>(up) ||
            qobject_cast<QAbstractItemView *>(up))
            return false;
    return true;
}

// Whether the user can type into the cell: it takes edits and holds no widget of its own.
bool walkIsEditableCell(const QTableWidget *table, int row, int column)
{
    return row >= 0 && row < table->rowCount() && !table->isColumnHidden(column) &&
           !table->cellWidget(row, column) &&
           (table->model()->flags(table->model()->index(row, column)) & Qt::ItemIsEditable);
}

// The last row that holds something the user typed; -1 for an empty table. Tables of a fixed
// number of rows end in empty ones.
int walkLastFilledRow(const QTableWidget *table)
{
    for (int row = table->rowCount() - 1; row >= 0; --row)
        for (int column = 0; column < table->columnCount(); ++column)
            if (walkIsEditableCell(table, row, column) &&
                !FormTables::cellText(table, row, column).trimmed().isEmpty())
                return row;
    return -1;
}

// The button that adds a row to the table: "pushButton_RecordsAddRow" for "tableWidget_Records",
// "pushButton_NodeType_Add" for "tableWidget_NodeTypes", "pushButton_AddRow" for a form's one
// table; an add button before an insert button.
QPushButton *walkAddButton(QWidget *window, const QTableWidget *table)
{
    QString part = table->objectName().section(QLatin1Char('_'), 1);
    QStringList names;
    for (const QString &stem : {part, part.endsWith(QLatin1Char('s')) ? part.chopped(1) : QString()})
        if (!stem.isEmpty())
            names << QStringLiteral("pushButton_") + stem + QStringLiteral("AddRow")
                  << QStringLiteral("pushButton_") + stem + QStringLiteral("_Add")
                  << QStringLiteral("pushButton_") + stem + QStringLiteral("InsertRow")
                  << QStringLiteral("pushButton_") + stem + QStringLiteral("_Insert");
    names << QStringLiteral("pushButton_AddRow") << QStringLiteral("pushButton_InsertRow");
    for (const QString &name : std::as_const(names)) {
        auto *button = window->findChild<QPushButton *>(name);
        if (button && button->isVisible() && button->isEnabled())
            return button;
    }
    return nullptr;
}

// The editable fields of the window in the order of its focus chain.
QList<WalkField> walkFields(QWidget *window)
{
    QList<WalkField> fields;
    QStringList seen;
    QWidget *widget = window;
    do {
        widget = widget->nextInFocusChain();
        if (!widget || !window->isAncestorOf(widget))
            continue;
        if (walkIsLineEdit(widget)) {
            if (!seen.contains(widget->objectName())) {
                seen.append(widget->objectName());
                fields.append({widget->objectName(), WalkRow::None, -1});
            }
            continue;
        }
        auto *table = qobject_cast<QTableWidget *>(widget);
        if (!table || table->objectName().isEmpty() || !table->isVisible() || !table->isEnabled() ||
            table->editTriggers() == QAbstractItemView::NoEditTriggers || seen.contains(table->objectName()) ||
            table->rowCount() == 0)
            continue;
        seen.append(table->objectName());
        const int last = walkLastFilledRow(table);
        const bool adds = walkAddButton(window, table) != nullptr;
        for (int column = 0; column < table->columnCount(); ++column) {
            if (!walkIsEditableCell(table, 0, column))
                continue;
            fields.append({table->objectName(), WalkRow::First, column});
            if (last > 0 && walkIsEditableCell(table, last, column))
                fields.append({table->objectName(), WalkRow::Last, column});
            if (adds)
                fields.append({table->objectName(), WalkRow::Added, column});
        }
    } while (widget && widget != window);
    return fields;
}

// Opens the cell's editor as a double click on it does.
void walkOpenCellEditor(QTableWidget *table, int row, int column)
{
    // What an earlier cell's edit queued (a table filled again) happens first, as before a user's
    // next click.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    table->setFocus();
    table->setCurrentCell(row, column);
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    table->edit(index);
    QCoreApplication::processEvents();
    // A table just filled again after an edit may not open the editor at once: a double click does.
    if (!qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        QCoreApplication::processEvents();
    }
}

// Types the text into the cell through its editor, as a double click and typing do.
void walkTypeCell(QTableWidget *table, int row, int column, const QString &text)
{
    walkOpenCellEditor(table, row, column);
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!edit)
        return;
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// A row of a table is read whole: the other empty cells of the row get what a user would fill in
// (a number above every one of the column, or the first row's text where the column holds no
// number), so that the typed cell is what decides.
void walkFillRow(QTableWidget *table, int row, int typedColumn)
{
    for (int column = 0; column < table->columnCount(); ++column) {
        if (column == typedColumn || !walkIsEditableCell(table, row, column) ||
            !FormTables::cellText(table, row, column).trimmed().isEmpty())
            continue;
        double highest = 0.0;
        bool numbers = false;
        for (int other = 0; other < table->rowCount(); ++other) {
            bool ok = false;
            const double value = FormTables::cellText(table, other, column).toDouble(&ok);
            if (ok && std::isfinite(value)) {
                highest = numbers ? std::max(highest, value) : value;
                numbers = true;
            }
        }
        const QString first = FormTables::cellText(table, 0, column);
        const QString text = numbers           ? QString::number(highest + 1.0)
                             : first.isEmpty() ? QStringLiteral("1")
                                               : first + QStringLiteral(" 2");
        walkTypeCell(table, row, column, text);
    }
}

// The line edit that takes the typing: the field itself, or the editor of the table's cell, with a
// new row added first where the field asks for one. Null where the field is gone.
QLineEdit *walkEditor(QWidget *window, const WalkField &field)
{
    if (field.row == WalkRow::None) {
        auto *edit = window->findChild<QLineEdit *>(field.object);
        if (!edit || !edit->isVisible() || edit->isReadOnly())
            return nullptr;
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
        QCoreApplication::processEvents();
        return edit;
    }
    auto *table = window->findChild<QTableWidget *>(field.object);
    if (!table || table->rowCount() == 0)
        return nullptr;
    int row = field.row == WalkRow::First ? 0 : walkLastFilledRow(table);
    if (field.row == WalkRow::Added) {
        QPushButton *add = walkAddButton(window, table);
        if (!add)
            return nullptr;
        // An add button appends; an insert button puts the new row above the current one, which
        // the user picks just after the rows filled in.
        row = std::min(row + 1, table->rowCount() - 1);
        table->setCurrentCell(row, field.column);
        QTest::mouseClick(add, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (add->objectName().contains(QStringLiteral("Add")))
            row = table->rowCount() - 1;
    }
    if (row < 0)
        return nullptr;
    if (!walkIsEditableCell(table, row, field.column))
        return nullptr;
    walkFillRow(table, row, field.column);
    walkOpenCellEditor(table, row, field.column);
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// Types over what the field holds, and Return. False where the field could not be reached.
bool walkType(QWidget *window, const WalkField &field, const QString &text)
{
    QLineEdit *edit = walkEditor(window, field);
    if (!edit)
        return false;
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

// The form's OK, where it has one and still shows.
void walkConfirm(QDialog *form)
{
    for (QPushButton *button : form->findChildren<QPushButton *>()) {
        const QString name = button->objectName().toLower();
        if ((name == QStringLiteral("pushbutton_ok") || name == QStringLiteral("okbutton")) && button->isVisible() &&
            button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
}

// The component of the kind at the index among those of its kind: names may be typed over, and
// a reopened project holds its components in the file's order.
Data_Component *walkComponent(quint16 type, int index)
{
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return nullptr;
    int seen = 0;
    for (Data_Component *component : project->currentScenario()->listComponents())
        if (component->componentType() == type && seen++ == index)
            return component;
    return nullptr;
}

// How many components of each kind the current scenario holds: no typed value may delete one.
// Left out: images (a replot makes new tiles), flow gauges (no file keeps them), labels (they come
// and go with their components) and lateral connection points, which a lateral pipe leaves when
// its upstream node moves past the end of the main pipe and the pipe joins that end's manhole.
QMap<quint16, int> walkCensus()
{
    QMap<quint16, int> census;
    if (Data_Project *project = ProgramManager::activeProject())
        for (const Data_Component *component : project->currentScenario()->listComponents()) {
            const quint16 type = component->componentType();
            if (type == ComponentType::Image || type == ComponentType::FlowGage ||
                type == ComponentType::NodeLabel || type == ComponentType::ConduitLabel ||
                (component->isNode() && static_cast<const Data_Component_Node *>(component)->isLateral()))
                continue;
            ++census[type];
        }
    return census;
}

int walkIndexOf(quint16 type, const QString &name)
{
    Data_Project *project = ProgramManager::activeProject();
    int seen = 0;
    for (Data_Component *component : project->currentScenario()->listComponents()) {
        if (component->componentType() != type)
            continue;
        if (component->name() == name)
            return seen;
        ++seen;
    }
    return -1;
}

// How to reach a window: what opens it, given the script of the window itself (a menu entry, a
// manager's button, a properties sub-panel's button).
using WalkOpener = std::function<bool(const DialogScript::FormScript &script)>;

// Clicks the list's item as a user does; false where the list has no such item.
bool walkClickItem(QListWidget *list, int row)
{
    QListWidgetItem *item = list ? list->item(row) : nullptr;
    if (!item)
        return false;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return true;
}

int walkRowEndingWith(const QListWidget *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().endsWith(text))
            return row;
    return -1;
}

void walkClickButton(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class tst_TypedNumbersWalk : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiFixture> f;
    QTemporaryDir m_ConsoleRoot;
    int m_Fields = 0;
    int m_Cases = 0;
    int m_Reopens = 0;
    QStringList m_Reached;
    QMap<quint16, int> m_Census;

    QString walkPath() const
    {
        return f->folder.filePath(QStringLiteral("walk.mv"));
    }

    // What a save followed by an open reads: the project file written into memory and read back
    // into a project of its own. Both must succeed.
    void writeAndRead(const QString &what)
    {
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY2(ProjectFile::write(&buffer, ProgramManager::activeProject()),
                     qPrintable(what + QStringLiteral(": not written")));
        }
        Data_Project read;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY2(ProjectFile::read(&buffer, &read), qPrintable(what + QStringLiteral(": not read back")));
        QVERIFY2(walkCensus() == m_Census, qPrintable(what + QStringLiteral(": a component is gone")));
        ++m_Cases;
    }

    // Saves the project and opens the file again as the user does; both must succeed.
    void saveAndReopen(const QString &what)
    {
        const int before = int(f->popUps.messages.size());
        QVERIFY2(SaveLoadManager::saveFile_mv(walkPath()), qPrintable(what + QStringLiteral(": not saved")));
        ProgramManager::openProject(walkPath(), false);
        QVERIFY2(ProgramManager::programState() == ProgramState::ProjectOpen,
                 qPrintable(what + QStringLiteral(": not reopened")));
        for (qsizetype i = before; i < f->popUps.messages.size(); ++i)
            QVERIFY2(f->popUps.messages.at(i).level != PopUpMessageManager::Critical,
                     qPrintable(what + QStringLiteral(": ") + f->popUps.messages.at(i).text));
        QVERIFY2(m_Census.isEmpty() || walkCensus() == m_Census,
                 qPrintable(what + QStringLiteral(": a component is gone after the reopen")));
        ++m_Reopens;
    }

    static void writePicture(const QString &path)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(image.save(path, "PNG"));
    }

    // A new project with one component of every kind that has a sub-panel, labels, a background
    // picture, a plotted drawing and a rating curve, saved and reopened so that everything is as
    // the program reads it.
    void openEveryKindProject()
    {
        QVERIFY(f->clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window));
        Data_Project *project = ProgramManager::activeProject();
        Data_Scenario *scenario = project->currentScenario();
        NetworkFixture net(scenario);
        Data_Component_Node *a = net.node(QStringLiteral("A"), QPointF(0, 0));
        a->setTop(102.0);
        Data_Component_Node *b = net.node(QStringLiteral("B"), QPointF(50, 0));
        b->setTop(101.0);
        Data_Component_Conduit *pipe = net.conduit(QStringLiteral("C1"), a, b);
        pipe->setInvertUS(100.0);
        pipe->setInvertDS(99.5);
        // A lateral pipe onto C1, whose upstream node is walked too.
        Data_Component_Node *upstream = net.node(QStringLiteral("U"), QPointF(25, 30));
        upstream->setTop(103.0);
        Data_Component_Node *lateral = net.lateralNode(QStringLiteral("LN"), pipe, QPointF(25, 0));
        Data_Component_Conduit *lateralPipe = net.conduit(QStringLiteral("C2"), upstream, lateral);
        lateralPipe->setInvertUS(101.0);
        lateralPipe->setInvertDS(100.5);
        auto *nodeLabel = net.component<Data_Component_NodeLabel>();
        nodeLabel->m_NodeComponent = a;
        a->m_NodeLabel = nodeLabel;
        auto *pipeLabel = net.component<Data_Component_ConduitLabel>();
        pipeLabel->m_ConduitComponent = pipe;
        pipe->m_ConduitLabel = pipeLabel;
        Data_Component_Catchment *catchment = net.catchment(QStringLiteral("K"));
        catchment->setPosition(QPointF(-20, 10));
        catchment->setFlag_AreaAndRunoffCoefSetManually(true);
        catchment->setArea(1.0);
        catchment->setRunoffCoef(0.5);
        catchment->setTimeOfConcentration(10.0);
        net.link(catchment, a);
        // A catchment of land uses, for its land-use table.
        Data_Component_Catchment *landUses = net.catchment(QStringLiteral("L"));
        landUses->setPosition(QPointF(60, 20));
        landUses->setTimeOfConcentration(10.0);
        Data_Component_StorageArea *storage = net.storageArea(QStringLiteral("S"));
        storage->setPosition(QPointF(20, 30));
        storage->m_ListRelativeElevations = {0.0, 1.0, 2.0};
        storage->m_ListAreas = {100.0, 200.0, 300.0};
        Data_Component_ControlDevice *device = net.controlDevice(QStringLiteral("D"));
        device->setPosition(QPointF(30, 30));
        net.link(storage, device);
        Data_Component_Link *link = net.link(device, b);
        link->setName(QStringLiteral("LK"));
        Data_Component_FlowInput *input = net.flowInput(QStringLiteral("F"));
        input->setPosition(QPointF(-20, -10));
        net.link(input, a);

        // Tables hold rows to type over: the first node type's linework, a square.
        QPainterPath square;
        square.addRect(-1.0, -1.0, 2.0, 2.0);
        QVERIFY(!project->catalogManager()->m_ListCustomNodeTypes.isEmpty());
        project->catalogManager()->m_ListCustomNodeTypes[0].m_Linework = square;
        auto *curve = new Data_RatingCurve;
        curve->m_Name = QStringLiteral("RC");
        curve->m_ListRatingCurveRecords = {{0.0, 0.0}, {1.0, 0.2}, {2.0, 0.5}};
        project->ratingCurveManager()->m_ListRatingCurves.append(curve);

        // A picture placed by hand and a drawing plotted into two tiles, their files beside the
        // project.
        const QString picture = f->folder.filePath(QStringLiteral("scan.png"));
        writePicture(picture);
        Data_Component_Image *image =
            project->imageManager()->addImageToProject(picture, ImageAddedMethodCodes::AddedManually);
        image->setPosition(QPointF(5.0, 5.0));
        image->setScale(0.5);
        auto *plot = new Data_AutoCadImageExportObject;
        plot->m_ImageID = QStringLiteral("202612150001");
        plot->m_AutoCadDrawingFilepath = f->folder.filePath(QStringLiteral("Site plan.dwg"));
        QFile drawing(plot->m_AutoCadDrawingFilepath);
        QVERIFY(drawing.open(QIODevice::WriteOnly) && drawing.write("drawing") == 7);
        drawing.close();
        plot->m_DrawingUnits = 3;
        plot->m_Resolution = 6.0;
        plot->m_TopLeftCoordinateX = 100.0;
        plot->m_TopLeftCoordinateY = 400.0;
        plot->m_MinWidth = 500.0;
        plot->m_MinHeight = 150.0;
        plot->m_Opacity = 0.7;
        project->imageManager()->m_ListAutoCadImageExportObjects.append(plot);
        QDir(f->folder.path()).mkpath(QStringLiteral("Mornvale Images"));
        for (int tile = 1; tile <= 2; ++tile) {
            const QString path = f->folder.filePath(
                QStringLiteral("Mornvale Images/MornvaleImage_202612150001_Tile%1.png").arg(tile));
            writePicture(path);
            plot->m_ListImageFilepaths.append(path);
            project->imageManager()->addImageToProject(path, ImageAddedMethodCodes::PlottedFromAutoCad);
        }
        saveAndReopen(QStringLiteral("the project of every kind"));
        m_Census = walkCensus();
    }

    // Selects the component of the kind by name, as a click on it does; its sub-panel shows.
    PropertiesPanel_SubPanel *showSubPanel(quint16 type, int index)
    {
        // The project file keeps no flow gauge: one is placed again after each open.
        if (type == ComponentType::FlowGage && !walkComponent(type, 0)) {
            NetworkFixture net(ProgramManager::activeProject()->currentScenario());
            Data_Component_FlowGage *gauge = net.flowGage(QStringLiteral("G"));
            gauge->setPosition(QPointF(60, 10));
            ComponentUpdateTracker::componentAdded(gauge->id());
        }
        Data_Component *component = walkComponent(type, index);
        if (!component)
            return nullptr;
        SelectionManager::selectComponent_Single_Reset(component->id());
        GuiManager::refresh();
        return GuiManager::propertiesPanel()->subPanel(type);
    }

    void walkSubPanel(quint16 type, const QString &name, bool typed)
    {
        // Labels have no names of their own: the first of the kind.
        const int index = name.isEmpty() || type == ComponentType::FlowGage ? 0 : walkIndexOf(type, name);
        PropertiesPanel_SubPanel *panel = showSubPanel(type, index);
        QVERIFY2(panel && panel->isVisible(), qPrintable(name));
        const QList<WalkField> fields = walkFields(panel);
        if (!m_Reached.contains(panel->objectName()))
            m_Reached.append(panel->objectName());
        // A sub-panel of choices and shown values only has nothing to type into.
        QVERIFY2(fields.isEmpty() != typed, qPrintable(panel->objectName()));
        m_Fields += int(fields.size());
        for (const WalkField &field : fields) {
            for (const QString &text : k_WalkTyped) {
                panel = showSubPanel(type, index);
                QVERIFY2(panel, qPrintable(name + QStringLiteral(" gone after ") + field.name()));
                QVERIFY2(walkType(panel, field, text), qPrintable(field.name()));
                writeAndRead(panel->objectName() + QLatin1Char(' ') + field.name() + QStringLiteral(" \"") +
                             text + QLatin1Char('"'));
                if (QTest::currentTestFailed())
                    return;
            }
            // Each field's last state through the disk and the program's own open.
            saveAndReopen(panel->objectName() + QLatin1Char(' ') + field.name());
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Runs the window once to find its fields, then each field with each text.
    void walkWindow(const WalkOpener &opener, bool typed, const QRegularExpression &part)
    {
        QList<WalkField> fields;
        QString formName;
        QVERIFY(opener([&](QDialog *form) {
            formName = form->objectName();
            fields = walkFields(form);
            form->reject();
        }));
        QVERIFY(!formName.isEmpty());
        if (!m_Reached.contains(formName))
            m_Reached.append(formName);
        // A window of choices, names and shown values only has no number to type.
        QVERIFY2(fields.isEmpty() != typed, qPrintable(formName));
        // A large window is walked in parts, each a test of its own.
        fields.removeIf([&part](const WalkField &field) { return !part.match(field.name()).hasMatch(); });
        QVERIFY2(fields.isEmpty() != typed, qPrintable(formName + QLatin1Char(' ') + part.pattern()));
        m_Fields += int(fields.size());
        for (const WalkField &field : fields) {
            for (const QString &text : k_WalkTyped) {
                bool reached = false;
                QVERIFY(opener([&](QDialog *form) {
                    reached = walkType(form, field, text);
                    walkConfirm(form);
                }));
                QVERIFY2(reached, qPrintable(formName + QLatin1Char(' ') + field.name() + QStringLiteral(" \"") +
                                             text + QLatin1Char('"')));
                writeAndRead(formName + QLatin1Char(' ') + field.name() + QStringLiteral(" \"") + text +
                             QLatin1Char('"'));
                if (QTest::currentTestFailed())
                    return;
            }
            saveAndReopen(formName + QLatin1Char(' ') + field.name());
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The ways to each window.
    WalkOpener fromMenu(const QString &menu, const QString &entry)
    {
        return [this, menu, entry](const DialogScript::FormScript &script) {
            f->dialogs.forms.append(script);
            return f->clickMenuEntry(menu, entry);
        };
    }

    // A window of the program that no menu offers, opened as the program opens it.
    WalkOpener fromCall(const std::function<void()> &call)
    {
        return [this, call](const DialogScript::FormScript &script) {
            f->dialogs.forms.append(script);
            call();
            return true;
        };
    }

    // A window opened from another: the step clicks the other's button, which runs the window
    // with its script; the other then closes as its script ends.
    WalkOpener through(const WalkOpener &outer, const DialogScript::FormScript &step)
    {
        return [this, outer, step](const DialogScript::FormScript &script) {
            return outer([this, step, script](QDialog *form) {
                f->dialogs.forms.prepend(script);
                step(form);
            });
        };
    }

    // The window set up first as the user sets it up (a choice that shows the fields).
    static WalkOpener prepared(const WalkOpener &opener, const DialogScript::FormScript &prepare)
    {
        return [opener, prepare](const DialogScript::FormScript &script) {
            return opener([prepare, script](QDialog *form) {
                prepare(form);
                script(form);
            });
        };
    }

    // A window opened by a button of a properties sub-panel, with the component selected.
    WalkOpener fromSubPanel(quint16 type, const QString &name, const char *button)
    {
        return [this, type, name, button](const DialogScript::FormScript &script) {
            PropertiesPanel_SubPanel *panel = showSubPanel(type, walkIndexOf(type, name));
            auto *push = panel ? panel->findChild<QPushButton *>(QLatin1String(button)) : nullptr;
            if (!push || !push->isVisible() || !push->isEnabled())
                return false;
            f->dialogs.forms.append(script);
            QTest::mouseClick(push, Qt::LeftButton);
            return true;
        };
    }

    // The catalogs manager's Edit on the project's first catalog of the kind.
    static DialogScript::FormScript editCatalog(bool node)
    {
        return [node](QDialog *manager) {
            Data_CatalogManager *catalogs = ProgramManager::activeProject()->catalogManager();
            const QString name = node ? catalogs->listCatalogs_Node_ManholeAndCatchbasin().first()->name()
                                      : catalogs->listCatalogs_Conduit_Pipe().first()->name();
            auto *list = manager->findChild<QListWidget *>(QStringLiteral("listWidget_CatalogNames"));
            QVERIFY(walkClickItem(list, walkRowEndingWith(list, QStringLiteral("- ") + name)));
            walkClickButton(manager, "pushButton_Catalog_Edit");
        };
    }

    // The image manager's Edit on its first picture placed by hand or its first plotted drawing.
    static DialogScript::FormScript editImage(bool manual)
    {
        return [manual](QDialog *manager) {
            QVERIFY(walkClickItem(manager->findChild<QListWidget *>(
                                      manual ? QStringLiteral("listWidget_ImageNames_LoadedManually")
                                             : QStringLiteral("listWidget_ImageNames_LoadedFromAutoCAD")),
                                  0));
            walkClickButton(manager, "pushButton_Edit");
        };
    }

    WalkOpener route(const QString &key)
    {
        const QString project = QStringLiteral("Project");
        if (key == QStringLiteral("project info"))
            return fromMenu(project, QStringLiteral("Project Info"));
        if (key == QStringLiteral("rainfall data"))
            return fromMenu(project, QStringLiteral("IDF Data"));
        if (key == QStringLiteral("design options"))
            return fromMenu(project, QStringLiteral("Automated Design Options"));
        if (key == QStringLiteral("land uses"))
            return fromMenu(project, QStringLiteral("Land Uses"));
        if (key == QStringLiteral("display options"))
            return fromMenu(QStringLiteral("Plan"), QStringLiteral("Display Options"));
        if (key == QStringLiteral("units"))
            return fromMenu(project, QStringLiteral("Units"));
        if (key == QStringLiteral("scenarios"))
            return fromMenu(project, QStringLiteral("Scenarios"));
        if (key == QStringLiteral("images"))
            return fromMenu(project, QStringLiteral("Images"));
        if (key == QStringLiteral("manual image editor"))
            return through(fromMenu(project, QStringLiteral("Images")), editImage(true));
        if (key == QStringLiteral("AutoCAD image editor"))
            return through(fromMenu(project, QStringLiteral("Images")), editImage(false));
        if (key == QStringLiteral("image sync"))
            // Both corners filled in first, so that each typed value is what decides.
            return prepared(through(through(fromMenu(project, QStringLiteral("Images")), editImage(true)),
                                    [](QDialog *editor) { walkClickButton(editor, "pushButton_SyncImage"); }),
                            [](QDialog *sync) {
                                typeInto(sync, "lineEdit_BotLeftX", QStringLiteral("10"));
                                typeInto(sync, "lineEdit_BotLeftY", QStringLiteral("20"));
                                typeInto(sync, "lineEdit_TopRightX", QStringLiteral("50"));
                                typeInto(sync, "lineEdit_TopRightY", QStringLiteral("40"));
                            });
        if (key == QStringLiteral("catalogs"))
            return fromMenu(project, QStringLiteral("Catalogs"));
        if (key == QStringLiteral("add catalog"))
            return through(fromMenu(project, QStringLiteral("Catalogs")),
                           [](QDialog *manager) { walkClickButton(manager, "pushButton_Catalog_Add"); });
        if (key == QStringLiteral("manhole catalog editor"))
            return through(fromMenu(project, QStringLiteral("Catalogs")), editCatalog(true));
        if (key == QStringLiteral("pipe catalog editor"))
            return through(fromMenu(project, QStringLiteral("Catalogs")), editCatalog(false));
        if (key == QStringLiteral("linework editor"))
            return through(fromMenu(project, QStringLiteral("Catalogs")), [](QDialog *manager) {
                auto *table = manager->findChild<QTableWidget *>(QStringLiteral("tableWidget_NodeTypes"));
                QVERIFY(table && table->rowCount() > 0);
                QPushButton *linework = nullptr;
                for (int column = 0; column < table->columnCount() && !linework; ++column)
                    linework = qobject_cast<QPushButton *>(table->cellWidget(0, column));
                QVERIFY(linework);
                QTest::mouseClick(linework, Qt::LeftButton);
            });
        if (key == QStringLiteral("rating curves"))
            return fromMenu(project, QStringLiteral("Rating Curves"));
        if (key == QStringLiteral("rating curve editor"))
            return through(fromMenu(project, QStringLiteral("Rating Curves")), [](QDialog *manager) {
                QVERIFY(walkClickItem(
                    manager->findChild<QListWidget *>(QStringLiteral("listWidget_RatingCurveNames")), 0));
                walkClickButton(manager, "pushButton_Edit");
            });
        if (key == QStringLiteral("layers"))
            return fromCall(&GuiManager::openForm_LayerManager);
        if (key == QStringLiteral("flow gauges"))
            return fromCall(&GuiManager::openForm_FlowGages);
        if (key == QStringLiteral("flow targets, one value for all"))
            return prepared(fromCall(&GuiManager::openForm_FlowTargets), [](QDialog *form) {
                chooseItem(form->findChild<QComboBox *>(QStringLiteral("comboBox_ApplyAll_FlowTargetType")), 1);
            });
        if (key == QStringLiteral("flow targets, each event"))
            return prepared(fromCall(&GuiManager::openForm_FlowTargets), [](QDialog *form) {
                clickToggle(form->findChild<QRadioButton *>(QStringLiteral("radioButton_ApplyIndividually")));
            });
        if (key == QStringLiteral("console"))
            return fromCall(&GuiManager::openForm_Console);
        if (key == QStringLiteral("stage-storage table"))
            return fromSubPanel(ComponentType::StorageArea, QStringLiteral("S"), "pushButton_Curve");
        if (key == QStringLiteral("catchment land uses"))
            return fromSubPanel(ComponentType::Catchment, QStringLiteral("L"), "pushButton_Table");
        return {};
    }

    void report()
    {
        qInfo().noquote() << m_Reached.join(QStringLiteral(", ")) << ":" << m_Fields << "fields," << m_Cases
                          << "cases," << m_Reopens << "saves and reopens";
    }

private Q_SLOTS:
    void init()
    {
        m_Census.clear();
        f = std::make_unique<GuiFixture>();
        // No drawing console: a plot reports that it cannot run.
        f->sandbox.writeConfig("DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n"
                               "AutoCadConsoleRootFolder: " +
                               m_ConsoleRoot.path().toUtf8() + '\n');
        // Every question (closing the project, say) takes its default answer.
        openEveryKindProject();
    }

    void cleanup()
    {
        f.reset();
    }

    void everyPropertiesSubPanel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typed");
        QTest::newRow("node") << int(ComponentType::Node) << "A" << true;
        QTest::newRow("node upstream of a lateral") << int(ComponentType::Node) << "U" << true;
        QTest::newRow("node label") << int(ComponentType::NodeLabel) << "" << false;
        QTest::newRow("conduit") << int(ComponentType::Conduit) << "C1" << true;
        QTest::newRow("conduit label") << int(ComponentType::ConduitLabel) << "" << false;
        QTest::newRow("catchment") << int(ComponentType::Catchment) << "K" << true;
        QTest::newRow("catchment of land uses") << int(ComponentType::Catchment) << "L" << true;
        QTest::newRow("storage area") << int(ComponentType::StorageArea) << "S" << true;
        QTest::newRow("control device") << int(ComponentType::ControlDevice) << "D" << true;
        QTest::newRow("link") << int(ComponentType::Link) << "LK" << false;
        QTest::newRow("flow input") << int(ComponentType::FlowInput) << "F" << true;
        QTest::newRow("flow gauge") << int(ComponentType::FlowGage) << "G" << true;
    }

    void everyPropertiesSubPanel()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(bool, typed);
        walkSubPanel(quint16(type), name, typed);
        report();
    }

    void everyWindow_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("part");
        // The catalog editors' fields, in parts: names and materials (and drops), then each size
        // table's first and added rows, then its last row.
        const QStringList catalogParts = {QStringLiteral("^(lineEdit|tableWidget_Materials|tableWidget_Drops)"),
                                          QStringLiteral("^tableWidget_Records:(first|new):"),
                                          QStringLiteral("^tableWidget_Records:last:")};
        const QStringList partNames = {QStringLiteral("names and materials"), QStringLiteral("new sizes"),
                                       QStringLiteral("last size")};
        for (const char *route : {"manhole catalog editor", "pipe catalog editor"})
            for (qsizetype i = 0; i < catalogParts.size(); ++i)
                QTest::addRow("%s, %s", route, qPrintable(partNames.at(i)))
                    << QString::fromLatin1(route) << true << catalogParts.at(i);
        for (const char *route : {"project info", "rainfall data", "design options", "land uses", "display options",
                                  "manual image editor", "AutoCAD image editor", "image sync", "catalogs",
                                  "linework editor",
                                  "rating curve editor", "flow targets, one value for all",
                                  "flow targets, each event", "stage-storage table",
                                  "catchment land uses", "console"})
            QTest::newRow(route) << QString::fromLatin1(route) << true << QString();
        // Choices, names asked for by a question of their own, and shown values only.
        for (const char *route : {"units", "scenarios", "images", "add catalog", "rating curves", "layers",
                                  "flow gauges"})
            QTest::newRow(route) << QString::fromLatin1(route) << false << QString();
    }

    void everyWindow()
    {
        QFETCH(QString, route);
        QFETCH(bool, typed);
        QFETCH(QString, part);
        const WalkOpener opener = this->route(route);
        QVERIFY(opener);
        walkWindow(opener, typed, QRegularExpression(part));
        report();
    }
};

MORNVALE_TEST(tst_TypedNumbersWalk);

#include "tst_TypedNumbersWalk.moc"
