// The catalogs manager and the add-catalog dialog as the user works them, on the real main window:
// the catalog list, deleting with its refusals and question, duplicating through the catalog
// file's bytes, export and import, the custom node types that keep every node on its type, and
// the commit that every way of closing runs once.
#include "CatalogFormInput.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/NetworkFixture.h"
#include "DefaultCatalogs.h"
#include "FileLocationManager.h"
#include "FormsFixture.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Catalogs/Form_AddCatalog.h"
#include "GUI/Forms/Form_CatalogsManager.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "SaveLoad/CatalogDump.h"
#include "Support/TestRegistry.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QListWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

using namespace CatalogFormInput;

using ManagerScript = std::function<void(QDialog *form)>;

namespace {

// The lookup goes by object name and gives null when the form has no such list.
QListWidget *catalogList(QDialog *form)
{
    return form->findChild<QListWidget *>(QStringLiteral("listWidget_CatalogNames"));
}

QTableWidget *typeTable(QDialog *form)
{
    return form->findChild<QTableWidget *>(QStringLiteral("tableWidget_NodeTypes"));
}

// Takes a plain literal so that tests can loop over button names. Unlike formWidget it prints no
// warning when the form has no such button.
QPushButton *managerButton(QDialog *form, const char *name)
{
    return form->findChild<QPushButton *>(QLatin1String(name));
}

// The texts keep their indentation, which tells the row kinds apart: no blanks for a kind header,
// three for a geometry header, six and a dash for a catalog. Comparing them checks grouping and
// order together.
QStringList listRows(QDialog *form)
{
    QStringList rows;
    for (int row = 0; row < catalogList(form)->count(); ++row)
        rows << catalogList(form)->item(row)->text();
    return rows;
}

// Clicks the list row whose text is the catalog's row text.
void selectCatalog(QDialog *form, const QString &name)
{
    // The whole row text must match, so "MH A" finds "      - MH A" but not "      - MH A (Copy)".
    // When two catalogs share a name the upper row is taken.
    QListWidget *list = catalogList(form);
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == QStringLiteral("      - ") + name) {
            list->scrollToItem(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(row)).center());
            // Proves that the click landed on the row, since the buttons pressed next work on the
            // current row.
            QCOMPARE(list->currentRow(), row);
            return;
        }
    // This ends the helper alone: the test is marked as failed, but the calling script goes on
    // with its next line.
    QFAIL(qPrintable(name + " is not listed"));
}

// Columns 2 and 3 hold the boxes for the node and the pipe catalog. Another column gives null,
// such as column 4 with its push button.
QComboBox *rowBox(QDialog *form, int row, int column)
{
    return qobject_cast<QComboBox *>(typeTable(form)->cellWidget(row, column));
}

// Opens the box's list and clicks the entry, as a user does; the entry shown can be chosen again.
void pickInPopup(QComboBox *box, int index)
{
    // Going through the opened list matters when the wanted entry is already shown:
    // setCurrentIndex with the same index emits no signal, while a click in the list still counts
    // as a choice.
    box->showPopup();
    QAbstractItemView *view = box->view();
    // The list may appear with a delay, and its entries have no usable place to click before that,
    // so this polls until it is visible.
    QTRY_VERIFY(view->isVisible());
    const QModelIndex entry = view->model()->index(index, 0);
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    // The choice is complete once the list has closed; checking the index earlier could read the
    // old entry.
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box->currentIndex(), index);
}

} // namespace

// Drives the catalogs manager with scripts. A test builds its project, hands runManager a script
// that acts on the open form, and checks the project's data after the form has closed. Checks that
// concern the open form, or the state between two clicks, stand inside the script. The window and
// project are made anew for each test function and each data row, so nothing carries over between
// them.
class tst_CatalogsManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiFixture> f;
    // This and the catalog pointers below point into the active project and are set by
    // newProjectWithTestCatalogs alone. Tests that start with openProjectWithUndoStep must fetch
    // the manager from the project instead.
    Data_CatalogManager *catalogs = nullptr;
    // The test catalogs: circular manholes "MH A" and "MH B", a rectangular "Box", a custom "Stub";
    // circular pipes "Storm", rectangular "Culvert".
    Data_Catalog_Node_ManholeAndCatchbasin *mhA = nullptr, *mhB = nullptr, *box = nullptr, *stub = nullptr;
    Data_Catalog_Conduit_Pipe *storm = nullptr, *culvert = nullptr;

    // A new metric project holding the test catalogs and three types: MH (MH A, Storm), CB (Box,
    // Storm) and HW (Stub, Culvert).
    void newProjectWithTestCatalogs()
    {
        QVERIFY(f->clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        catalogs = ProgramManager::activeProject()->catalogManager();
        // From here until the lists are assigned again below, they and the default node types hold
        // pointers to deleted catalogs. Nothing may read them in between, and all three lists have
        // to be replaced.
        qDeleteAll(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin);
        qDeleteAll(catalogs->m_ListCatalogs_Conduit_Pipe);
        // Node catalogs differ in name and geometry alone and have a single size, so index 0 is
        // the one valid size until a test adds records.
        const auto node = [](const QString &name, CatalogGeometry geometry) {
            auto *catalog = new Data_Catalog_Node_ManholeAndCatchbasin;
            catalog->m_Name = name;
            catalog->m_Geometry = geometry;
            catalog->m_ListMaterials.append({QStringLiteral("Precast"), QStringLiteral("PC")});
            catalog->m_ListMinDrops.append({180.0, 0.03});
            catalog->m_MaxNodeDrop = 1.0;
            catalog->addRecord(0, QStringLiteral("1200"), 1.2, 1.2, 0.1, 0.9, 0.9, 0.15);
            return catalog;
        };
        // Built like the node catalogs: one material and one size, 300mm, at index 0.
        const auto pipe = [](const QString &name, CatalogGeometry geometry) {
            auto *catalog = new Data_Catalog_Conduit_Pipe;
            catalog->m_Name = name;
            catalog->m_Geometry = geometry;
            catalog->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
            catalog->addRecord(0, QStringLiteral("300"), QStringLiteral("300mm"), 0.3, 0.3, 0.04, false,
                               120.0, 0.005, 0.1, 1.2);
            return catalog;
        };
        mhA = node(QStringLiteral("MH A"), CatalogGeometry::Circular);
        stub = node(QStringLiteral("Stub"), CatalogGeometry::Custom);
        box = node(QStringLiteral("Box"), CatalogGeometry::Rectangular);
        mhB = node(QStringLiteral("MH B"), CatalogGeometry::Circular);
        // The order mixes the geometries on purpose. The boxes follow it (0 MH A, 1 Stub, 2 Box, 3
        // MH B), while the list groups by geometry and shows MH A, MH B, Box, Stub.
        catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin = {mhA, stub, box, mhB};
        culvert = pipe(QStringLiteral("Culvert"), CatalogGeometry::Rectangular);
        storm = pipe(QStringLiteral("Storm"), CatalogGeometry::Circular);
        // In the boxes Culvert is entry 0 and Storm entry 1, although the list shows the circular
        // Storm first.
        catalogs->m_ListCatalogs_Conduit_Pipe = {culvert, storm};
        // Nodes refer to their type by its position in this list: 0 is MH, 1 is CB and 2 is HW.
        // The list is filled last because the types point at the catalogs made above.
        catalogs->m_ListCustomNodeTypes = {
            Data_CustomNodeType(QStringLiteral("MH"), QStringLiteral("M"), mhA, storm),
            Data_CustomNodeType(QStringLiteral("CB"), QStringLiteral("C"), box, storm),
            Data_CustomNodeType(QStringLiteral("HW"), QStringLiteral("W"), stub, culvert)};
    }

    // The project's first scenario, which messages name "Scenario #1". It is also the current one,
    // since the scenario that tests add is never made current.
    Data_Scenario *firstScenario() const
    {
        return ProgramManager::activeProject()->scenarioManager()->listScenarios().first();
    }

    // A second scenario "Other", not the current one.
    Data_Scenario *addOtherScenario()
    {
        auto *other = new Data_Scenario;
        other->m_Name = QStringLiteral("Other");
        // Appending is enough for the manager to find it. Tests use it to show that an edit
        // reaches nodes outside the current scenario.
        ProgramManager::activeProject()->scenarioManager()->m_ListScenarios.append(other);
        return other;
    }

    // The type and the catalog are set independently, so a test can give a node a catalog that is
    // not its type's default, such as type 0 (MH) with mhB.
    Data_Component_Node *addNode(Data_Scenario *scenario, const QString &name, int type,
                                 Data_Catalog *catalog)
    {
        NetworkFixture net(scenario);
        // Nodes are set 10 apart by the number already present, so the first lies at x = 0 and the
        // third at x = 20, and no two share a place.
        Data_Component_Node *node = net.node(name, QPointF(scenario->listNodes().size() * 10.0, 0.0));
        node->setCustomNodeTypeIndex(type);
        node->setCatalog(catalog);
        return node;
    }

    // Runs the manager with the script, which ends it as it likes (else the runner rejects it).
    void runManager(const ManagerScript &script)
    {
        // The script must be queued before the click: the menu entry runs the dialog modally, so
        // the click returns only after the script has run and the form has closed.
        f->dialogs.forms.append(script);
        QVERIFY(f->clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Catalogs")));
        // Without this check a manager that did not open would leave the script unrun, and the
        // checks inside it would count for nothing.
        QVERIFY(f->dialogs.formsRun.contains(QStringLiteral("Form_CatalogsManager")));
    }

    // Every node of every scenario with the short name of its type ("?" for none).
    static QStringList nodeTypes(Data_Project *project)
    {
        const QList<Data_CustomNodeType> &types = project->catalogManager()->m_ListCustomNodeTypes;
        QStringList d;
        for (const Data_Scenario *scenario : project->scenarioManager()->listScenarios())
            for (const Data_Component_Node *node : scenario->listNodes()) {
                // An index below 0 or past the end of the list becomes "?", so a node left behind
                // by a deleted type shows up as a difference instead of reading outside the list.
                const qint32 index = node->customNodeTypeIndex();
                d << scenario->name() + "/" + node->name() + ":" +
                         (index >= 0 && index < types.size() ? types.at(index).m_ShortName
                                                             : QStringLiteral("?"));
            }
        return d;
    }

private slots:
    // Qt Test runs this before every test function and again for every data row.
    void init()
    {
        f = std::make_unique<GuiFixture>();
    }

    void cleanup()
    {
        // The window and its project go before the next row builds its own. The catalog pointers
        // keep their old values until newProjectWithTestCatalogs sets them again.
        f.reset();
    }

    // Nodes by geometry group, the separator, pipes by geometry; headers bold, the kind headers on
    // a grey ground; Edit, Duplicate, Delete and Export do nothing on a header or the separator.
    void listAndTableShowTheProject()
    {
        newProjectWithTestCatalogs();
        // A single line gives HW a drawing, so its button reads "Edit", while the two types with
        // an empty path read "Add".
        catalogs->m_ListCustomNodeTypes[2].m_Linework.moveTo(0, 0);
        catalogs->m_ListCustomNodeTypes[2].m_Linework.lineTo(1, 0);
        // The dump covers the manager's content and is compared at the end, which catches a change
        // that the form's own widgets would not show.
        const QStringList before = CatalogDump::manager(catalogs);
        runManager([&](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Catalog Manager"));
            QCOMPARE(form->size(), QSize(676, 639));
            // Equal limits mean that the user cannot resize the form.
            QCOMPARE(form->minimumSize(), form->maximumSize());
            QVERIFY(form->isModal());
            QCOMPARE(listRows(form), (QStringList{"Nodes:", "   Circular:", "      - MH A", "      - MH B",
                                                  "   Rectangular:", "      - Box",
                                                  "   Custom:", "      - Stub", "", "Pipes:", "   Circular:",
                                                  "      - Storm", "   Rectangular:", "      - Culvert"}));
            QListWidget *list = catalogList(form);
            for (int row : {0, 1, 4, 9, 12})
                QCOMPARE(list->item(row)->font().weight(), int(QFont::Bold));
            // A catalog row keeps the list's own weight, which shows that the bold type belongs to
            // the headers and not to the whole list.
            QCOMPARE(list->item(2)->font().weight(), list->font().weight());
            QCOMPARE(list->item(0)->background().color(), QColor(245, 245, 245));
            QCOMPARE(list->item(9)->background().color(), QColor(245, 245, 245));
            // A geometry header is bold like a kind header but has no ground of its own.
            QCOMPARE(list->item(1)->background().style(), Qt::NoBrush);

            QTableWidget *table = typeTable(form);
            // Title and width are joined in one text per column, so a wrong title, width or order
            // fails in the same comparison.
            QStringList headers;
            for (int column = 0; column < table->columnCount(); ++column)
                headers << table->horizontalHeaderItem(column)->text() + " " +
                               QString::number(table->columnWidth(column));
            QCOMPARE(headers, (QStringList{"Name 100", "Hotkey 60", "Default Node Catalog 150",
                                           "Default DS Pipe Catalog 150", "Opt. Linework 90"}));
            // One text per type joins its five cells, for example "HW|W|Stub|Culvert|Edit". It
            // reads cells, boxes and buttons alike, so each row is checked against its type in one
            // go.
            QStringList rows;
            for (int row = 0; row < table->rowCount(); ++row)
                rows << cellText(table, row, 0) + "|" + cellText(table, row, 1) + "|" +
                            rowBox(form, row, 2)->currentText() + "|" + rowBox(form, row, 3)->currentText() +
                            "|" + qobject_cast<QPushButton *>(table->cellWidget(row, 4))->text();
            QCOMPARE(rows,
                     (QStringList{"MH|M|MH A|Storm|Add", "CB|C|Box|Storm|Add", "HW|W|Stub|Culvert|Edit"}));
            // The boxes list the catalogs in the manager's order.
            QCOMPARE(rowBox(form, 0, 2)->itemText(1), QStringLiteral("Stub"));
            QCOMPARE(rowBox(form, 0, 3)->itemText(0), QStringLiteral("Culvert"));

            // Nothing happens on a header or the separator: no dialog, no question, no file.
            for (int row : {0, 8}) {
                // Row 0 is the "Nodes:" header and row 8 the empty separator between the two
                // kinds.
                list->setCurrentRow(row);
                for (const char *button : {"pushButton_Catalog_Edit", "pushButton_Catalog_Duplicate",
                                           "pushButton_Catalog_Delete", "pushButton_Catalog_Export"})
                    click(managerButton(form, button));
                // A double click on a row is the second way into a catalog's editor, so it has to
                // ignore these rows too.
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                                   list->visualItemRect(list->item(row)).center());
            }
            // The 14 rows are the two kind headers, five geometry headers, six catalogs and the
            // separator. A duplicate or a deletion would change the number.
            QCOMPARE(listRows(form).size(), 14);
            click(managerButton(form, "pushButton_Close"));
        });
        QVERIFY(f->popUps.messages.isEmpty());
        QVERIFY(f->popUps.questions.isEmpty());
        QCOMPARE(CatalogDump::manager(catalogs), before);
    }

    void withoutNodeCatalogsOnlyTheSeparatorLeads()
    {
        newProjectWithTestCatalogs();
        // The types go first because they point at the node catalogs deleted next.
        catalogs->m_ListCustomNodeTypes.clear();
        qDeleteAll(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin);
        catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.clear();
        runManager([](QDialog *form) {
            // The "Nodes:" header goes with its catalogs but the separator stays, so the first row
            // is empty.
            QCOMPARE(listRows(form), (QStringList{"", "Pipes:", "   Circular:", "      - Storm",
                                                  "   Rectangular:", "      - Culvert"}));
            // A new type without node catalogs has none and shows no entry.
            click(managerButton(form, "pushButton_NodeType_Add"));
            // An empty combo box has no current entry, which Qt reports as index -1.
            QCOMPARE(rowBox(form, 0, 2)->currentIndex(), -1);
            // The new type takes the first pipe catalog in the manager's order, which is Culvert
            // and not the Storm shown first in the list.
            QCOMPARE(rowBox(form, 0, 3)->currentText(), QStringLiteral("Culvert"));
        });
        // The script ends without pressing Close, so the type was stored by the Add button and
        // does not depend on how the form is left.
        QCOMPARE(catalogs->m_ListCustomNodeTypes.size(), 1);
        const Data_CustomNodeType &added = catalogs->m_ListCustomNodeTypes.first();
        QCOMPARE(added.m_ShortName, QStringLiteral("N/A"));
        QVERIFY(added.m_Hotkey.isEmpty());
        QVERIFY(!added.m_DefaultNodeCatalog);
        QCOMPARE(added.m_DefaultDownstreamPipeCatalog, static_cast<Data_Catalog *>(culvert));
        QVERIFY(added.m_Linework.isEmpty());
    }

    // A default catalog of a type is refused with the type's name and commits nothing; a used one
    // is refused with its users by scenario and commits; the question's Cancel keeps the catalog
    // and commits; Delete removes it.
    void deletingACatalog()
    {
        newProjectWithTestCatalogs();
        Data_Scenario *other = addOtherScenario();
        // MH B is no type's default, so deleting it gets past the first refusal and reaches the
        // check for nodes that use it. The users lie in both scenarios to show that the check
        // covers more than the current one.
        addNode(firstScenario(), QStringLiteral("MH.1"), 0, mhB);
        addNode(other, QStringLiteral("MH.2"), 0, mhB);
        Data_Component_Node *lateral = addNode(other, QStringLiteral("LAT.1"), 0, mhB);
        // Lateral points use the catalog as well, so LAT.1 has to appear among the users.
        lateral->setNodeCategory(NodeCategories::Lateral);
        // A bare command with a known text is enough: the test asks whether this step is still in
        // the history, not what undoing it does.
        const auto undoStep = [] {
            ProgramManager::activeProject()->currentScenario()->m_UndoStack->push(
                new QUndoCommand(QStringLiteral("before")));
        };
        // The step made before; the design's own step after the clearing may follow it.
        const auto canUndo = [] {
            // The stack is searched by text because its being empty or not would prove nothing
            // when other steps can lie on it.
            const QUndoStack *stack = ProgramManager::activeProject()->currentScenario()->m_UndoStack;
            for (int i = 0; i < stack->count(); ++i)
                if (stack->command(i)->text() == QStringLiteral("before"))
                    return true;
            return false;
        };

        undoStep();
        // The answers are used up in order, one per question: 1 keeps Culvert the first time and 0
        // deletes it the second time. The two refusals before them ask nothing and so take no
        // answer.
        f->popUps.answers = {1, 0};
        runManager([&](QDialog *form) {
            // Box is the default of CB, and the refusal leaves the undo step in place, so nothing
            // was committed.
            selectCatalog(form, QStringLiteral("Box"));
            click(managerButton(form, "pushButton_Catalog_Delete"));
            QCOMPARE(f->popUps.messages.size(), 1);
            QCOMPARE(f->popUps.messages.last().title, QStringLiteral("Error"));
            QCOMPARE(f->popUps.messages.last().level, 2);
            QCOMPARE(f->popUps.messages.last().text,
                     QStringLiteral("Unable to delete this catalog because it is a default catalog for the "
                                    "following node type:\n\nCB"));
            QVERIFY(canUndo());

            selectCatalog(form, QStringLiteral("MH B"));
            click(managerButton(form, "pushButton_Catalog_Delete"));
            // Users are grouped under their scenario's name with an empty line between the groups,
            // in the order of the scenarios and of their nodes.
            QCOMPARE(f->popUps.messages.last().text,
                     QStringLiteral("Unable to delete this catalog because it is being used by the following "
                                    "components:\n\nScenario #1:\nMH.1\n\nOther:\nMH.2\nLAT.1"));
            // Unlike the refusal for Box, this one clears the history even though the catalog
            // stays.
            QVERIFY(!canUndo());
            QVERIFY(f->popUps.questions.isEmpty());

            // Cancel keeps it and still clears the histories.
            undoStep();
            selectCatalog(form, QStringLiteral("Culvert"));
            // Culvert is still the default pipe of HW and would be refused without a question.
            // Pointing HW at Storm in the data clears the way, and the deletion must look at that
            // data and not at the row's box, which still shows Culvert.
            catalogs->m_ListCustomNodeTypes[2].m_DefaultDownstreamPipeCatalog = storm;
            click(managerButton(form, "pushButton_Catalog_Delete"));
            QCOMPARE(f->popUps.questions.size(), 1);
            QCOMPARE(f->popUps.questions.last(),
                     QStringLiteral("Are you sure you want to delete the following catalog?\n\nCulvert"));
            QVERIFY(listRows(form).contains(QStringLiteral("      - Culvert")));
            QVERIFY(!canUndo());

            selectCatalog(form, QStringLiteral("Culvert"));
            click(managerButton(form, "pushButton_Catalog_Delete"));
            QVERIFY(!listRows(form).contains(QStringLiteral("      - Culvert")));
            // Rows 0 to 8 are the node part and the separator. Culvert was the one rectangular
            // pipe, so its geometry header disappears with it.
            QCOMPARE(listRows(form).mid(9), (QStringList{"Pipes:", "   Circular:", "      - Storm"}));
            click(managerButton(form, "pushButton_Close"));
        });
        // The remaining pointer is Storm itself, so the deletion took out one entry and left the
        // other object alone.
        QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe, (QList<Data_Catalog_Conduit_Pipe *>{storm}));
        QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), 4);
    }

    // Insert, delete and move keep every regular node on its type in every scenario; a type with
    // nodes (lateral ones too) is not deleted; a lateral connection point keeps its index.
    void nodeTypeEditsKeepEveryNodesType()
    {
        newProjectWithTestCatalogs();
        Data_Scenario *other = addOtherScenario();
        addNode(firstScenario(), QStringLiteral("MH.1"), 0, mhA);
        addNode(firstScenario(), QStringLiteral("HW.1"), 2, stub);
        addNode(other, QStringLiteral("CB.1"), 1, box);
        addNode(other, QStringLiteral("HW.2"), 2, stub);
        Data_Component_Node *lateral = addNode(other, QStringLiteral("LAT.1"), 1, mhA);
        // The lateral point starts on CB, index 1. It marks the difference from regular nodes,
        // whose indices are shifted when types are inserted or moved.
        lateral->setNodeCategory(NodeCategories::Lateral);
        const QStringList before = nodeTypes(ProgramManager::activeProject());
        // Entry 4 is LAT.1: the two nodes of the first scenario come first, then CB.1, HW.2 and
        // LAT.1. It is left out on both sides because its index stays while the types move beneath
        // it.
        const auto regularTypesUnchanged = [&] {
            QStringList now = nodeTypes(ProgramManager::activeProject());
            now.removeAt(4);
            QStringList expected = before;
            expected.removeAt(4);
            QCOMPARE(now, expected);
        };
        const auto typeNames = [this] {
            QStringList names;
            for (const Data_CustomNodeType &type : catalogs->m_ListCustomNodeTypes)
                names << type.m_ShortName;
            return names;
        };

        runManager([&](QDialog *form) {
            QTableWidget *table = typeTable(form);
            // Insert works at the current cell, so the row has to be clicked first. The new type
            // takes row 1 and pushes CB to 2 and HW to 3.
            clickCell(table, 1, 0);
            click(managerButton(form, "pushButton_NodeType_Insert"));
            QCOMPARE(typeNames(), (QStringList{"MH", "N/A", "CB", "HW"}));
            // A new type starts on the first catalog of each kind in the manager's order, MH A and
            // Culvert, whatever the row below it uses.
            QCOMPARE(rowBox(form, 1, 2)->currentText(), QStringLiteral("MH A"));
            QCOMPARE(rowBox(form, 1, 3)->currentText(), QStringLiteral("Culvert"));
            // The types have moved, so this passes only if CB.1 went from index 1 to 2 and both HW
            // nodes from 2 to 3, in both scenarios.
            regularTypesUnchanged();
            // The lateral point kept its index, which now names the new type.
            QCOMPARE(lateral->customNodeTypeIndex(), 1);

            click(managerButton(form, "pushButton_NodeType_Add"));
            QCOMPARE(typeNames(), (QStringList{"MH", "N/A", "CB", "HW", "N/A"}));

            // Column 1 is chosen so that the checks below can tell a kept column from one reset to
            // 0.
            clickCell(table, 3, 1);
            click(managerButton(form, "pushButton_NodeType_MoveUp"));
            // The current cell travels with the moved type, which lets the Down click that follows
            // act on HW again without a new selection and restore the order.
            QCOMPARE(table->currentRow(), 2);
            QCOMPARE(table->currentColumn(), 1);
            QCOMPARE(typeNames(), (QStringList{"MH", "N/A", "HW", "CB", "N/A"}));
            regularTypesUnchanged();
            click(managerButton(form, "pushButton_NodeType_MoveDown"));
            QCOMPARE(typeNames(), (QStringList{"MH", "N/A", "CB", "HW", "N/A"}));
            regularTypesUnchanged();
            clickCell(table, 0, 0);
            click(managerButton(form, "pushButton_NodeType_MoveUp")); // the first stays
            clickCell(table, 4, 0);
            click(managerButton(form, "pushButton_NodeType_MoveDown")); // the last stays
            QCOMPARE(typeNames(), (QStringList{"MH", "N/A", "CB", "HW", "N/A"}));

            // The new type holding only the lateral point is refused with it; an unused one goes.
            clickCell(table, 1, 0);
            click(managerButton(form, "pushButton_NodeType_Delete"));
            QCOMPARE(
                f->popUps.messages.last().text,
                QStringLiteral("Unable to delete this Node Type because it is being used by the following "
                               "Nodes:\n\nOther:\nLAT.1"));
            QCOMPARE(typeNames(), (QStringList{"MH", "N/A", "CB", "HW", "N/A"}));
            // HW at row 3 has nodes in two scenarios, so the refusal has to list both.
            clickCell(table, 3, 1);
            click(managerButton(form, "pushButton_NodeType_Delete"));
            QCOMPARE(
                f->popUps.messages.last().text,
                QStringLiteral("Unable to delete this Node Type because it is being used by the following "
                               "Nodes:\n\nScenario #1:\nHW.1\n\nOther:\nHW.2"));
            // The type added at the end has no nodes and is removed without a message, which is
            // why the count at the end of the test is still two.
            clickCell(table, 4, 1);
            click(managerButton(form, "pushButton_NodeType_Delete"));
            QCOMPARE(typeNames(), (QStringList{"MH", "N/A", "CB", "HW"}));
            click(managerButton(form, "pushButton_Close"));
        });
        regularTypesUnchanged();
        QCOMPARE(f->popUps.messages.size(), 2);
    }

    // The name cell renames the type and the nodes named after it; the hotkey cell keeps one
    // character in upper case.
    void nameAndHotkeyCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("names");

        // These are the names of the test's nodes in the order they are made. The rename takes
        // MH.007 alone, keeping its zeros: the others have a second dot, a letter, another prefix
        // or a number beyond a 32-bit integer.
        const QStringList unchanged{"MH.007", "MH.1.2", "MH.A", "CB.3", "MHX.4", "MH.99999999999"};
        QTest::newRow("rename") << 0 << "STMH"
                                << "STMH" << QStringList{"STMH.007", "MH.1.2", "MH.A",
                                                         "CB.3",     "MHX.4",  "MH.99999999999"};
        // Blanks at the ends are dropped and inner runs shrink to one, so "  ST   MH " is stored
        // as "ST MH" and the node follows with the cleaned name.
        QTest::newRow("inner blanks")
            << 0 << "  ST   MH "
            << "ST MH" << QStringList{"ST MH.007", "MH.1.2", "MH.A", "CB.3", "MHX.4", "MH.99999999999"};
        // An empty name is accepted, and the node keeps the dot and number: MH.007 becomes ".007".
        QTest::newRow("empty") << 0 << ""
                               << ""
                               << QStringList{".007", "MH.1.2", "MH.A", "CB.3", "MHX.4", "MH.99999999999"};
        // The first character is kept and put in upper case: "ab" gives "A". Node names do not
        // depend on the hotkey.
        QTest::newRow("hotkey ab") << 1 << "ab"
                                   << "A" << unchanged;
        // The leading blank is dropped before the first character is taken, so " b" gives "B" and
        // not an empty hotkey.
        QTest::newRow("hotkey blank b") << 1 << " b"
                                        << "B" << unchanged;
        QTest::newRow("hotkey cleared") << 1 << ""
                                        << "" << unchanged;
        QTest::newRow("hotkey digit") << 1 << "7"
                                      << "7" << unchanged;
    }

    void nameAndHotkeyCells()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, names);
        newProjectWithTestCatalogs();
        QList<Data_Component_Node *> nodes;
        for (const char *name : {"MH.007", "MH.1.2", "MH.A"})
            nodes << addNode(firstScenario(), name, 0, mhA);
        // CB.3 is of type 0 too, so its name stays because of its prefix and not because of its
        // type. The same holds for MHX.4, which also puts a node into the second scenario.
        nodes << addNode(firstScenario(), QStringLiteral("CB.3"), 0, mhA);
        nodes << addNode(addOtherScenario(), QStringLiteral("MHX.4"), 0, mhA);
        nodes << addNode(firstScenario(), QStringLiteral("MH.99999999999"), 0, mhA);
        // A node of another type keeps a name made like the type's.
        addNode(firstScenario(), QStringLiteral("MH.8"), 1, box);

        runManager([&](QDialog *form) {
            // An edit of row 0 concerns the type MH, and the data row picks the column: 0 is the
            // name and 1 the hotkey.
            typeIntoCell(typeTable(form), 0, column, typed);
            // The table is rebuilt once the cell's editor has closed.
            QCoreApplication::processEvents();
            QCOMPARE(cellText(typeTable(form), 0, column), stored);
        });
        const Data_CustomNodeType &type = catalogs->m_ListCustomNodeTypes.first();
        // The script does not press Close, so the stored value comes from the edit itself and the
        // reject that ends the form takes nothing back.
        QCOMPARE(column == 0 ? type.m_ShortName : type.m_Hotkey, stored);
        QStringList now;
        for (const Data_Component_Node *node : nodes)
            now << node->name();
        // The names are read through the node pointers, so the order is that of creation, as in
        // the data rows, and not that of the scenarios.
        QCOMPARE(now, names);
        // MH.8 was added last to the first scenario. Its name fits the pattern but its type is CB,
        // so renaming MH must pass it by.
        QCOMPARE(firstScenario()->listNodes().last()->name(), QStringLiteral("MH.8"));
        // The panel's button carries the type's name, so it follows a rename and stays "MH" after
        // an edit of the hotkey.
        QCOMPARE(GuiManager::componentsPanel()->customNodeTypeButtons().first()->text(),
                 column == 0 ? stored : QStringLiteral("MH"));
    }

    // A default catalog chosen in a row re-catalogs the type's unlocked regular nodes (and the
    // unlocked pipes leaving them) at once, with size 0; locked ones and lateral points keep theirs.
    void defaultCatalogsChosen()
    {
        newProjectWithTestCatalogs();
        Data_Scenario *other = addOtherScenario();
        // With 375mm and 450mm added, Storm has three sizes, so the index 2 given to the pipes
        // below is the 450mm one and differs from the reset value 0.
        storm->addRecord(0, QStringLiteral("375"), QStringLiteral("375mm"), 0.375, 0.0, 0.04, false, 120.0,
                         0.005, 0.1, 1.2);
        storm->addRecord(0, QStringLiteral("450"), QStringLiteral("450mm"), 0.45, 0.0, 0.04, false, 120.0,
                         0.005, 0.1, 1.2);
        Data_Component_Node *free = addNode(firstScenario(), QStringLiteral("MH.1"), 0, mhA);
        // A value other than 0, so that the reset to 0 can be seen.
        free->setCatalogIndex(3);
        Data_Component_Node *locked = addNode(other, QStringLiteral("MH.2"), 0, mhA);
        locked->setFlag_CatalogLocked(true);
        Data_Component_Node *lateral = addNode(other, QStringLiteral("LAT.1"), 0, mhA);
        lateral->setNodeCategory(NodeCategories::Lateral);
        Data_Component_Node *otherType = addNode(other, QStringLiteral("CB.1"), 1, box);
        // MH.3 is an unlocked node of type 0 in the scenario that is not current, so the change
        // has to reach beyond the current one.
        Data_Component_Node *inOther = addNode(other, QStringLiteral("MH.3"), 0, mhA);
        NetworkFixture net(other);
        // The three pipes separate the conditions: one leaves an unlocked MH node, one is locked
        // itself, and one leaves a CB node and merely ends at an MH node.
        Data_Component_Conduit *fromMH = net.conduit(inOther, otherType, storm, 2);
        Data_Component_Conduit *lockedFromMH = net.conduit(locked, otherType, storm, 2);
        lockedFromMH->setFlag_CatalogLocked(true);
        Data_Component_Conduit *fromCB = net.conduit(otherType, inOther, storm, 2);

        runManager([&](QDialog *form) {
            // Entry 3 is MH B and entry 0 of the pipe box is Culvert, both different from the
            // type's present defaults.
            chooseInBox(rowBox(form, 0, 2), 3);
            chooseInBox(rowBox(form, 0, 3), 0);
        });
        QCOMPARE(catalogs->m_ListCustomNodeTypes.first().m_DefaultNodeCatalog,
                 static_cast<Data_Catalog *>(mhB));
        QCOMPARE(catalogs->m_ListCustomNodeTypes.first().m_DefaultDownstreamPipeCatalog,
                 static_cast<Data_Catalog *>(culvert));
        // Both unlocked regular MH nodes switch, one in each scenario, while the locked node, the
        // lateral point and the CB node stay where they were.
        QCOMPARE(free->catalog(), static_cast<Data_Catalog *>(mhB));
        QCOMPARE(free->catalogIndex(), 0);
        QCOMPARE(inOther->catalog(), static_cast<Data_Catalog *>(mhB));
        QCOMPARE(locked->catalog(), static_cast<Data_Catalog *>(mhA));
        QCOMPARE(lateral->catalog(), static_cast<Data_Catalog *>(mhA));
        QCOMPARE(otherType->catalog(), static_cast<Data_Catalog *>(box));
        // A pipe goes by the type of the node it leaves. This one leaves MH.3 and switches.
        QCOMPARE(fromMH->catalog(), static_cast<Data_Catalog *>(culvert));
        QCOMPARE(fromMH->catalogIndex(), 0);
        QCOMPARE(lockedFromMH->catalog(), static_cast<Data_Catalog *>(storm));
        // This pipe runs into an MH node but leaves a CB node, so it keeps both Storm and its size
        // 2.
        QCOMPARE(fromCB->catalog(), static_cast<Data_Catalog *>(storm));
        QCOMPARE(fromCB->catalogIndex(), 2);
    }

    // Choosing a node type's default catalog again changes nothing for the components already on
    // it: their sizes stay and the close commits nothing. Another catalog and then the first again
    // leaves them on the first one's smallest size, and the close commits (the design, cleared
    // histories, autosave) although the catalogs are as they were. The design is off, so the sizes
    // are the dialog's alone.
    void reChoosingADefaultCatalog_data()
    {
        QTest::addColumn<bool>("viaOther");
        QTest::addColumn<QList<qint64>>("sizes");
        // The sizes are those of the upstream node, the downstream node and the pipe, in this
        // order and as the test sets them.
        QTest::newRow("the entry shown") << false << QList<qint64>({2, 3, 9});
        // Going to another catalog sets the sizes to 0, and coming back does not bring the earlier
        // ones back.
        QTest::newRow("another, then the first") << true << QList<qint64>({0, 0, 0});
    }

    void reChoosingADefaultCatalog()
    {
        QFETCH(bool, viaOther);
        QFETCH(QList<qint64>, sizes);
        newProjectWithTestCatalogs();
        // The automated design would otherwise choose sizes of its own at the commit and hide what
        // the dialog did to them.
        ProgramManager::activeProject()->currentLayer()->rules()->m_Option_AutomateDesign = false;
        // Adds 375mm to 975mm in steps of 75 to the 300mm already there. Storm then has ten sizes
        // and index 9 is the largest, 975mm.
        for (int i = 1; i <= 9; ++i) {
            const QString size = QString::number(300 + 75 * i);
            storm->addRecord(0, size, size + QStringLiteral("mm"), 0.3 + 0.075 * i, 0.0, 0.04, false, 120.0,
                             0.005, 0.1, 1.2);
        }
        // Adds 1500, 1800 and 2100 to the 1200 already there, so the indices 2 and 3 used for the
        // two nodes exist.
        for (int i = 1; i <= 3; ++i)
            mhA->addRecord(0, QString::number(1200 + 300 * i), 1.2 + 0.3 * i, 1.2 + 0.3 * i, 0.1, 0.9, 0.9,
                           0.15);
        Data_Component_Node *upstream = addNode(firstScenario(), QStringLiteral("MH.1"), 0, mhA);
        upstream->setCatalogIndex(2);
        Data_Component_Node *downstream = addNode(firstScenario(), QStringLiteral("MH.2"), 0, mhA);
        downstream->setCatalogIndex(3);
        NetworkFixture net(firstScenario());
        Data_Component_Conduit *pipe = net.conduit(upstream, downstream, storm, 9);

        // It has to exist before the form opens, because it notes the design runs and refreshes
        // that happen while the form is up.
        CommitRecorder recorder;
        runManager([&](QDialog *form) {
            if (viaOther) {
                // Entries 3 and 0 are MH B and Culvert. Each choice is applied at once, so the
                // nodes and the pipe lose their sizes here, before the first catalogs return.
                pickInPopup(rowBox(form, 0, 2), 3);
                pickInPopup(rowBox(form, 0, 3), 0);
            }
            // These are MH A and Storm, the defaults from the start. In the first data row they
            // are already shown, so the choice arrives without any change of entry.
            pickInPopup(rowBox(form, 0, 2), 0);
            pickInPopup(rowBox(form, 0, 3), 1);
            click(managerButton(form, "pushButton_Close"));
        });
        QCOMPARE(upstream->catalog(), static_cast<Data_Catalog *>(mhA));
        QCOMPARE(downstream->catalog(), static_cast<Data_Catalog *>(mhA));
        QCOMPARE(pipe->catalog(), static_cast<Data_Catalog *>(storm));
        QCOMPARE(QList<qint64>({upstream->catalogIndex(), downstream->catalogIndex(), pipe->catalogIndex()}),
                 sizes);
        // Both rows end with the same catalogs, so the commit cannot be decided by comparing the
        // types before and after: the lost sizes alone make the second row a change.
        QCOMPARE(recorder.steps.filter(QStringLiteral("design")).size(), viaOther ? 1 : 0);
        QCOMPARE(SaveLoadManager::wasLastSaveAnAutosave(), viaOther);
    }

    // The copy is the catalog file's bytes read back: named " (Copy)", right after its original in
    // the list and the boxes; the original keeps its name. Exporting proposes a file beside the
    // project, which stays as it was, and the file imports as the same catalog.
    void duplicateExportAndImport()
    {
        newProjectWithTestCatalogs();
        f->dialogs.fileAnswers = {f->folder.filePath(QStringLiteral("project.mv"))};
        QVERIFY(f->clickMenuEntry(QStringLiteral("File"), QStringLiteral("Save As")));
        const QString projectPath = ProgramManager::activeProjectFilePath();
        // Saving the project may have left messages of its own. They are dropped so that the list
        // compared below holds what the manager reported.
        f->popUps.messages.clear();
        QFile projectFile(projectPath);
        QVERIFY(projectFile.open(QIODevice::ReadOnly));
        const QByteArray projectBytes = projectFile.readAll();
        projectFile.close();
        // Taken before anything is copied, so it serves as the reference for the original and for
        // the copy.
        const QStringList mhADump = CatalogDump::node(mhA);

        const auto fileBytes = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // One answer per file dialog, in the order they open: the first export accepts the
        // proposed path, the second goes to "MH A.mv_catalog", and the import reads the file that
        // the first export wrote.
        f->dialogs.fileAnswers = {DialogScript::proposal(),
                                  f->folder.filePath(QStringLiteral("MH A.mv_catalog")),
                                  f->folder.filePath(QStringLiteral("MH A (Copy).mv_catalog"))};
        runManager([&](QDialog *form) {
            selectCatalog(form, QStringLiteral("MH A"));
            click(managerButton(form, "pushButton_Catalog_Duplicate"));
            QCOMPARE(listRows(form).mid(1, 4),
                     (QStringList{"   Circular:", "      - MH A", "      - MH A (Copy)", "      - MH B"}));
            // The copy takes index 1 in the manager's order as well, which moves Stub to 2. The
            // boxes are refilled while the form is open.
            QCOMPARE(rowBox(form, 0, 2)->itemText(1), QStringLiteral("MH A (Copy)"));

            // The copy exported, then the original: the files differ only by the name.
            selectCatalog(form, QStringLiteral("MH A (Copy)"));
            click(managerButton(form, "pushButton_Catalog_Export"));
            selectCatalog(form, QStringLiteral("MH A"));
            click(managerButton(form, "pushButton_Catalog_Export"));
            // Duplicating Storm twice shows that a name already in use is no obstacle: both copies
            // are called "Storm (Copy)".
            selectCatalog(form, QStringLiteral("Storm"));
            click(managerButton(form, "pushButton_Catalog_Duplicate"));
            selectCatalog(form, QStringLiteral("Storm"));
            click(managerButton(form, "pushButton_Catalog_Duplicate"));
            // The copied node catalog has pushed the pipe part down by one row, from 9 to 10.
            QCOMPARE(listRows(form).mid(10),
                     (QStringList{"Pipes:", "   Circular:", "      - Storm", "      - Storm (Copy)",
                                  "      - Storm (Copy)", "   Rectangular:", "      - Culvert"}));
            // Uses the third answer, the file of the copy, so the imported catalog brings the name
            // "MH A (Copy)" with it.
            click(managerButton(form, "pushButton_Catalog_Import"));
        });
        QCOMPARE(mhA->m_Name, QStringLiteral("MH A"));
        QCOMPARE(CatalogDump::node(mhA), mhADump);
        Data_Catalog_Node_ManholeAndCatchbasin *copy =
            catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(1);
        QStringList copyDump = CatalogDump::node(copy);
        // The first line of the dump carries the name. With that put back, each remaining line
        // must equal the original's, so the copy differs in its name alone.
        copyDump.first().replace(QStringLiteral("MH A (Copy)"), QStringLiteral("MH A"));
        QCOMPARE(copyDump, mhADump);
        QVERIFY(copy != mhA);
        // Culvert, Storm and the two copies. Storm keeps index 1 and the copies stand behind it.
        QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe.size(), 4);
        QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe.at(1), storm);
        QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe.at(2)->m_Name, QStringLiteral("Storm (Copy)"));
        QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe.at(3)->m_Name, QStringLiteral("Storm (Copy)"));

        // The first proposal: the project's folder and the catalog's name; the project untouched.
        // (The first file dialog was the project's Save As.)
        QCOMPARE(f->dialogs.fileDialogs.at(1).caption, QStringLiteral("Save Catalog"));
        // Dialog 0 was the project's Save As, 1 and 2 are the exports and 3 is the import.
        QCOMPARE(f->dialogs.fileDialogs.at(1).filter, QStringLiteral("Catalog (*.mv_catalog)"));
        const QString exported = f->folder.filePath(QStringLiteral("MH A (Copy).mv_catalog"));
        // Both paths are made absolute first, so the comparison does not depend on how the
        // proposal was written.
        QCOMPARE(QFileInfo(f->dialogs.fileDialogs.at(1).startPath).absoluteFilePath(),
                 QFileInfo(exported).absoluteFilePath());
        // Exporting goes through the same save code family as the project, so this makes sure that
        // the project's own file was left byte for byte as it was.
        QCOMPARE(fileBytes(projectPath), projectBytes);
        QVERIFY(QFileInfo(projectPath).isFile());
        QStringList saved;
        for (const PopUpRecorder::Message &message : f->popUps.messages)
            saved << message.title + "|" + message.text + "|" + QString::number(message.level);
        // There is one message per export. Duplicating and importing report nothing when they
        // succeed.
        QCOMPARE(saved, (QStringList{"Save File|Catalog saved successfully.|1",
                                     "Save File|Catalog saved successfully.|1"}));

        // The duplicate's bytes are the file route's: the copy's file is the original's file with
        // the name " (Copy)" longer, and the in-memory route writes the same bytes.
        QByteArray copied;
        // Writes the copy to memory through the device route, which gives the bytes to hold
        // against the exported file.
        QBuffer buffer(&copied);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(SaveLoadManager::saveDevice_Catalog(&buffer, copy));
        QCOMPARE(copied, fileBytes(exported));

        // The import started at the project file and appended the copy's file as it was written.
        QCOMPARE(f->dialogs.fileDialogs.at(3).caption, QStringLiteral("Load Catalog"));
        QCOMPARE(f->dialogs.fileDialogs.at(3).startPath, projectPath);
        // Four test catalogs, the duplicate and the import make six. The import goes to the end,
        // not next to a catalog of the same name.
        QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), 6);
        QCOMPARE(CatalogDump::node(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.last()),
                 CatalogDump::node(copy));
    }

    // A copy that cannot come back (its record names a material the catalog lacks, which the reader
    // refuses) is never written: it adds nothing, moves nothing, leaves the original's name and says
    // why.
    void aFailedDuplicateChangesNothing()
    {
        newProjectWithTestCatalogs();
        // Storm has a single material at index 0, so index 5 points past its list. The record can
        // be held in memory but not written to a file.
        storm->m_Records.first().m_MaterialIndex = 5;
        runManager([&](QDialog *form) {
            selectCatalog(form, QStringLiteral("Storm"));
            click(managerButton(form, "pushButton_Catalog_Duplicate"));
        });
        // The same two pointers in the same order: no half-made copy was inserted and the original
        // was not replaced.
        QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe, (QList<Data_Catalog_Conduit_Pipe *>{culvert, storm}));
        QCOMPARE(storm->m_Name, QStringLiteral("Storm"));
        QCOMPARE(f->popUps.messages.size(), 1);
        QCOMPARE(f->popUps.messages.first().text,
                 QStringLiteral("The file cannot be saved: CATALOG: CONDUIT PIPE values lie outside their ranges."));
    }

    // Types deleted and moved in a project with nodes of them in two scenarios: every regular node
    // keeps its type and a valid index, and the autosave opens again with the same types.
    void typeChangesSurviveTheAutosave()
    {
        newProjectWithTestCatalogs();
        // DCB becomes type 3 and STUB type 4. STUB has nodes in both scenarios and lies behind the
        // types that get deleted, so its index has to change with every step.
        catalogs->m_ListCustomNodeTypes.append(
            {Data_CustomNodeType(QStringLiteral("DCB"), QStringLiteral("D"), box, storm),
             Data_CustomNodeType(QStringLiteral("STUB"), QStringLiteral("T"), stub, storm)});
        Data_Scenario *other = addOtherScenario();
        addNode(firstScenario(), QStringLiteral("MH.1"), 0, mhA);
        addNode(firstScenario(), QStringLiteral("STUB.1"), 4, stub);
        addNode(other, QStringLiteral("STUB.2"), 4, stub);
        addNode(other, QStringLiteral("HW.1"), 2, stub);
        addNode(other, QStringLiteral("MH.2"), 0, mhA);
        const QStringList before = nodeTypes(ProgramManager::activeProject());

        runManager([&](QDialog *form) {
            QTableWidget *table = typeTable(form);
            // The order goes from MH, CB, HW, DCB, STUB to MH, HW, DCB, STUB, which puts DCB at
            // row 2 for the next click. With DCB gone, STUB is the one at row 2.
            clickCell(table, 1, 0); // CB, unused
            click(managerButton(form, "pushButton_NodeType_Delete"));
            clickCell(table, 2, 0); // DCB, unused, before STUB
            click(managerButton(form, "pushButton_NodeType_Delete"));
            clickCell(table, 2, 0); // STUB up twice
            click(managerButton(form, "pushButton_NodeType_MoveUp"));
            // No click is needed in between because the current cell follows the moved type. STUB
            // goes from 2 to 1 to 0.
            click(managerButton(form, "pushButton_NodeType_MoveUp"));
            click(managerButton(form, "pushButton_Close"));
        });
        QStringList names;
        for (const Data_CustomNodeType &type : catalogs->m_ListCustomNodeTypes)
            names << type.m_ShortName;
        QCOMPARE(names, (QStringList{"STUB", "MH", "HW"}));
        // The indices are now 0 for STUB, 1 for MH and 2 for HW. The nodes of STUB went from 4 to
        // 0 and those of MH from 0 to 1, yet each reads as the same type.
        QCOMPARE(nodeTypes(ProgramManager::activeProject()), before);

        // The autosave has to be complete before its file is read.
        SaveLoadManager::finishAutosave();
        // Loading into a project of its own leaves the active one alone, so the types come from
        // the file and not from memory.
        Data_Project reopened;
        QVERIFY(SaveLoadManager::loadFile_mv(FileLocationManager::autosaveFilepath(), &reopened));
        QCOMPARE(nodeTypes(&reopened), before);
    }

    // Close, the title bar and Escape each commit once, in order: design, cleared histories,
    // autosave, refresh; the panel shows a button per type afterwards.
    void everyWayOfClosingCommitsOnce_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Close") << 0;
        QTest::newRow("title bar") << 1;
        QTest::newRow("Escape") << 2;
    }

    void everyWayOfClosingCommitsOnce()
    {
        QFETCH(int, way);
        // This opens a project with its own default catalogs, not the test catalogs, and leaves
        // one undoable step and a regular save for the commit to change.
        openProjectWithUndoStep(*f);
        CommitRecorder recorder;
        QStringList buttonsWhileOpen;
        runManager([&](QDialog *form) {
            click(managerButton(form, "pushButton_NodeType_Add"));
            // The added type is the last row. Renaming it gives a text to look for among the
            // panel's buttons.
            typeIntoCell(typeTable(form), typeTable(form)->rowCount() - 1, 0, QStringLiteral("INLET"));
            // Taken before closing: the panel must not show the new type until the commit has
            // refreshed it.
            for (const QPushButton *button : GuiManager::componentsPanel()->customNodeTypeButtons())
                buttonsWhileOpen << button->text();
            if (way == 0)
                click(managerButton(form, "pushButton_Close"));
            else if (way == 1) {
                // What the window system sends when the title bar's close button is clicked.
                QCloseEvent event;
                // The event goes to the native window, as the system's would. sendEvent delivers
                // it before returning, so the form is already closed at the check below.
                QCoreApplication::sendEvent(form->windowHandle(), &event);
            } else
                QTest::keyClick(form, Qt::Key_Escape);
            // Checked inside the script, before the runner could close a form that had stayed
            // open.
            QVERIFY(!form->isVisible());
        });
        QStringList designAndRefresh = recorder.steps;
        // The recorded state gives away the order. At the design the undo step was still there and
        // no autosave existed, so the design came before both.
        QCOMPARE(designAndRefresh.first(), QStringLiteral("design undo:1 autosaved:0"));
        QCOMPARE(designAndRefresh.filter(QStringLiteral("design")).size(), 1);
        // By the last refresh the history was empty and the autosave written, so the refresh
        // closes the commit.
        QCOMPARE(designAndRefresh.last(), QStringLiteral("refresh undo:0 autosaved:1"));
        QVERIFY(!CommandManager::canUndo());
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        QVERIFY(!buttonsWhileOpen.contains(QStringLiteral("INLET")));
        QCOMPARE(GuiManager::componentsPanel()->customNodeTypeButtons().last()->text(),
                 QStringLiteral("INLET"));
    }

    // Looking without changing anything commits nothing, whichever way the manager closes: the
    // undo history stays, no design runs and no autosave is written. Looking into a catalog's
    // editor and cancelling it is no change either.
    void aCloseWithoutAChangeKeepsTheUndoHistory_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("lookIntoAnEditor");
        QTest::newRow("Close") << 0 << false;
        QTest::newRow("title bar") << 1 << false;
        QTest::newRow("Escape") << 2 << false;
        QTest::newRow("an editor cancelled, then Close") << 0 << true;
    }

    void aCloseWithoutAChangeKeepsTheUndoHistory()
    {
        QFETCH(int, way);
        QFETCH(bool, lookIntoAnEditor);
        openProjectWithUndoStep(*f);
        // The number of steps is compared as well, since canUndo alone would not notice a step
        // added or removed beside the first.
        const int steps = int(ProgramManager::activeProject()->currentScenario()->m_UndoStack->count());
        // The catalogs member is not set in this test, so the name of a pipe catalog comes from
        // the project that was opened.
        const QString catalog =
            ProgramManager::activeProject()->catalogManager()->listCatalogs_Conduit_Pipe().first()->name();
        CommitRecorder recorder;
        runManager([&](QDialog *form) {
            if (lookIntoAnEditor) {
                // Queued from inside the manager's script, this one is taken by the next form to
                // open, which is the editor started by Edit. It must be in place before that
                // click.
                f->dialogs.forms.append([](QDialog *editor) {
                    click(editor->findChild<QPushButton *>(QStringLiteral("pushButton_Cancel")));
                });
                selectCatalog(form, catalog);
                click(managerButton(form, "pushButton_Catalog_Edit"));
            }
            if (way == 0)
                click(managerButton(form, "pushButton_Close"));
            else if (way == 1) {
                QCloseEvent event;
                QCoreApplication::sendEvent(form->windowHandle(), &event);
            } else
                QTest::keyClick(form, Qt::Key_Escape);
            QVERIFY(!form->isVisible());
        });
        // The design entries alone are looked at, so a refresh during the close would not fail the
        // test.
        QVERIFY(recorder.steps.filter(QStringLiteral("design")).isEmpty());
        QVERIFY(CommandManager::canUndo());
        QCOMPARE(int(ProgramManager::activeProject()->currentScenario()->m_UndoStack->count()), steps);
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
    }

    void formBindsEverySlot()
    {
        newProjectWithTestCatalogs();
        // The form is built but not run: the widgets and their connections exist once the
        // constructor is done.
        Form_CatalogsManager form(nullptr);
        for (const char *name :
             {"label", "listWidget_CatalogNames", "pushButton_Catalog_Edit", "line", "pushButton_Catalog_Add",
              "pushButton_Catalog_Duplicate", "pushButton_Catalog_Delete", "line_2",
              "pushButton_Catalog_Import", "pushButton_Catalog_Export", "label_2", "tableWidget_NodeTypes",
              "pushButton_NodeType_Add", "pushButton_NodeType_Insert", "pushButton_NodeType_Delete", "line_3",
              "pushButton_NodeType_MoveUp", "pushButton_NodeType_MoveDown", "pushButton_Close"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
        for (const char *name : {"verticalLayout_3", "horizontalLayout_3", "verticalLayout",
                                 "horizontalLayout_2", "verticalLayout_2", "horizontalLayout"})
            QVERIFY2(form.findChild<QLayout *>(QLatin1String(name)), name);
        // Qt connects slots named on_object_signal by the object's name. Renaming a widget or a
        // slot breaks the link without a compile error, and this list is what notices it.
        verifySlotsBoundByName(
            &form, {"on_pushButton_Catalog_Edit_clicked", "on_listWidget_CatalogNames_itemDoubleClicked",
                    "on_pushButton_Catalog_Add_clicked", "on_pushButton_Catalog_Duplicate_clicked",
                    "on_pushButton_Catalog_Delete_clicked", "on_pushButton_Catalog_Import_clicked",
                    "on_pushButton_Catalog_Export_clicked", "on_pushButton_NodeType_Add_clicked",
                    "on_pushButton_NodeType_Insert_clicked", "on_pushButton_NodeType_Delete_clicked",
                    "on_pushButton_NodeType_MoveUp_clicked", "on_pushButton_NodeType_MoveDown_clicked",
                    "on_tableWidget_NodeTypes_itemChanged", "on_pushButton_Close_clicked"});
    }

    // Node and Pipe add a catalog "New" with the defaults of the project's units and open its
    // editor; the catalog stays when the editor is cancelled, and the add dialog closes.
    void addCatalogDefaults_data()
    {
        QTest::addColumn<quint16>("system");
        QTest::addColumn<bool>("node");
        QTest::newRow("metric node") << quint16(UnitSystems::Metric) << true;
        QTest::newRow("imperial node") << quint16(UnitSystems::Imperial) << true;
        QTest::newRow("metric pipe") << quint16(UnitSystems::Metric) << false;
        QTest::newRow("imperial pipe") << quint16(UnitSystems::Imperial) << false;
    }

    void addCatalogDefaults()
    {
        QFETCH(quint16, system);
        QFETCH(bool, node);
        newProjectWithTestCatalogs();
        // The unit system is a static value, so it is set after the project has been made and
        // before the add dialog chooses its defaults.
        Data_ProjectOptions::s_ProjectUnits_System = system;
        const bool metric = system == UnitSystems::Metric;
        QStringList expected;
        if (node) {
            // The function hands over a new catalog, which the unique_ptr frees once its dump has
            // been taken.
            std::unique_ptr<Data_Catalog_Node_ManholeAndCatchbasin> defaults(
                metric ? DefaultCatalogs::Metric::getNewCatalog_Node()
                       : DefaultCatalogs::Imperial::getNewCatalog_Node());
            expected = CatalogDump::node(defaults.get());
        } else {
            std::unique_ptr<Data_Catalog_Conduit_Pipe> defaults(
                metric ? DefaultCatalogs::Metric::getNewCatalog_Pipe()
                       : DefaultCatalogs::Imperial::getNewCatalog_Pipe());
            expected = CatalogDump::pipe(defaults.get());
        }
        // Checks the reference itself: its first line must name a catalog "New", the name looked
        // for in the list below.
        QVERIFY(expected.first().contains(QLatin1String(" New geometry")));

        runManager([&](QDialog *form) {
            // Two scripts are queued in the order the forms appear: first the add dialog, then the
            // editor it leads to. Swapping them would run each on the wrong form.
            f->dialogs.forms.append([&](QDialog *add) {
                QCOMPARE(add->objectName(), QStringLiteral("Form_AddCatalog"));
                QCOMPARE(add->windowTitle(), QStringLiteral("Add Catalog"));
                QCOMPARE(add->size(), QSize(192, 218));
                QCOMPARE(add->minimumSize(), add->maximumSize());
                // With the focus on Cancel, a key press right after opening does not add a
                // catalog.
                QVERIFY(managerButton(add, "pushButton_Cancel")->hasFocus());
                click(managerButton(add, node ? "pushButton_NewNode" : "pushButton_NewPipe"));
                QVERIFY(!add->isVisible());
            });
            f->dialogs.forms.append([&](QDialog *editor) {
                QCOMPARE(editor->objectName(), node ? QStringLiteral("Form_Catalog_Node_ManholeAndCatchbasin")
                                                    : QStringLiteral("Form_Catalog_Conduit_Pipe"));
                // Cancelling the editor gives up the edits made there but not the catalog, which
                // was in the project before the editor opened.
                click(managerButton(editor, "pushButton_Cancel"));
            });
            click(managerButton(form, "pushButton_Catalog_Add"));
            QVERIFY(listRows(form).contains(QStringLiteral("      - New")));
        });
        if (node) {
            QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), 5);
            // The new catalog is the last of its kind and equals the defaults line by line, so
            // neither the add dialog nor the cancelled editor altered it.
            QCOMPARE(CatalogDump::node(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.last()), expected);
        } else {
            QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe.size(), 3);
            QCOMPARE(CatalogDump::pipe(catalogs->m_ListCatalogs_Conduit_Pipe.last()), expected);
        }
    }

    void addCatalogCancelAddsNothing()
    {
        newProjectWithTestCatalogs();
        const QStringList before = CatalogDump::manager(catalogs);
        // One script for each of the two runs below: the Cancel button first, then closing the
        // window. Both must end as rejected.
        f->dialogs.forms.append([](QDialog *add) { click(managerButton(add, "pushButton_Cancel")); });
        f->dialogs.forms.append([](QDialog *add) { add->close(); });
        QCOMPARE(DialogSeam::runModal(new Form_AddCatalog(nullptr)), int(QDialog::Rejected));
        QCOMPARE(DialogSeam::runModal(new Form_AddCatalog(nullptr)), int(QDialog::Rejected));
        // The dump covers the whole manager, so a catalog added and left behind by either run
        // would show here.
        QCOMPARE(CatalogDump::manager(catalogs), before);
        Form_AddCatalog form(nullptr);
        verifySlotsBoundByName(&form, {"on_pushButton_NewNode_clicked", "on_pushButton_NewPipe_clicked",
                                       "on_pushButton_Cancel_clicked"});
    }
};

MORNVALE_TEST(tst_CatalogsManager);
#include "tst_CatalogsManager.moc"
