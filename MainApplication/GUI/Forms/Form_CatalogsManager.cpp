/*
 * Shows the project's catalogs as a grouped list and its custom node types as an editable table,
 * and writes edits straight into the project's Data_CatalogManager and the components of its
 * scenarios. The widgets are only a view: refresh() rebuilds both from the data, and
 * m_ListCatalogs maps list rows back to catalogs. A node refers to its type by position, so
 * inserting, deleting or swapping types also renumbers the nodes. A snapshot of the state taken on
 * opening is compared on closing, and the closing redesign runs only when the two differ.
 */
#include "Form_CatalogsManager.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Catalogs/Form_AddCatalog.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Conduit_Pipe.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Node_ManholeAndCatchbasin.h"
#include "GUI/Forms/Catalogs/Form_LineworkEditor.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/GuiManager.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "ui_Form_CatalogsManager.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <functional>
#include <memory>

namespace {

const QString k_CatalogsManagerFilter = QStringLiteral("Catalog (*.mv_catalog)");

// The order must match the header labels and widths set in refresh(); the slots use these numbers
// to find the row of a cell widget and to tell which cell was edited.
enum CatalogsManagerColumn : int
{
    CatalogsManagerColumn_Name = 0,
    CatalogsManagerColumn_Hotkey = 1,
    CatalogsManagerColumn_NodeCatalog = 2,
    CatalogsManagerColumn_PipeCatalog = 3,
    CatalogsManagerColumn_Linework = 4,
};

// Null without an active project. Callers test for it, or, like fillNodeTypeRow, run only after
// refresh() has done so.
Data_CatalogManager *catalogsManagerData()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->catalogManager() : nullptr;
}

// Empty without an active project, so the loops over the scenarios then simply do nothing.
QList<Data_Scenario *> catalogsManagerScenarios()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->scenarioManager()->listScenarios() : QList<Data_Scenario *>();
}

// The lines of a refusal: per scenario with users, an empty line, its name and a colon, then one
// line per user; each line follows a line break.
QString catalogsManagerUserLines(const std::function<QStringList(const Data_Scenario *)> &usersOf)
{
    CALL_TRACE_GUARD();
    QString lines;
    for (const Data_Scenario *scenario : catalogsManagerScenarios()) {
        // A scenario without users adds nothing, not even its name. An empty result therefore
        // means that nothing uses the item, which is what the delete slots test.
        const QStringList users = usersOf(scenario);
        if (users.isEmpty())
            continue;
        // For a scenario "Base" with the users MH.1 and MH.2 the text is an empty line, "Base:",
        // then "MH.1" and "MH.2" on lines of their own.
        lines += QStringLiteral("\n\n") + scenario->name() + QStringLiteral(":");
        for (const QString &user : users)
            lines += QStringLiteral("\n") + user;
    }
    return lines;
}

void catalogsManagerRefuse(const QString &text)
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Error"), text, PopUpMessageManager::Warning, __FILE__,
                               __LINE__);
}

// The catalogs and what the dialog changes in the components: each node's type, name and catalog
// with its size, each conduit's catalog with its size.
QByteArray catalogsManagerState(Data_CatalogManager *manager)
{
    CALL_TRACE_GUARD();
    QByteArray state = SaveLoadManager::catalogsState(manager);
    // Append mode keeps the catalog bytes already in the array and adds the component fields
    // behind them.
    QDataStream out(&state, QIODevice::Append);
    for (const Data_Scenario *scenario : catalogsManagerScenarios()) {
        // Objects are recorded by address, which tells them apart only while the program runs. The
        // bytes serve for comparison with another state of the same session and must not be
        // stored.
        for (const Data_Component_Node *node : scenario->listNodes())
            out << quintptr(node) << node->customNodeTypeIndex() << node->name() << quintptr(node->catalog())
                << node->catalogIndex();
        for (const Data_Component_Conduit *conduit : scenario->listConduits())
            out << quintptr(conduit) << quintptr(conduit->catalog()) << conduit->catalogIndex();
    }
    return state;
}

// The item has no owner yet; adding it to the list widget hands it over.
QListWidgetItem *catalogsManagerHeader(const QString &text, bool shaded)
{
    CALL_TRACE_GUARD();
    auto *item = new QListWidgetItem(text);
    QFont font = item->font();
    font.setWeight(QFont::Bold);
    item->setFont(font);
    if (shaded)
        item->setBackground(QBrush(QColor(245, 245, 245), Qt::SolidPattern));
    return item;
}

// The catalog's list position moved from `from` to just after `after`.
template <typename Catalog>
void catalogsManagerMoveAfter(QList<Catalog *> *list, qsizetype from, Catalog *after)
{
    CALL_TRACE_GUARD();
    // Taking the item out shifts later positions down by one, hence the correction when the target
    // lies behind it. In A, B, C, X, moving X (3) after B gives target 2 and A, B, X, C; moving A
    // (0) after C gives target 3, corrected to 2, and B, C, X follows A's removal only up to C: B,
    // C, A, X.
    const qsizetype target = list->indexOf(after) + 1;
    list->move(from, target > from ? target - 1 : target);
}

} // namespace

Form_CatalogsManager::Form_CatalogsManager(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(std::make_unique<Ui::Form_CatalogsManager>())
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Catalog Manager"), true);
    ui->pushButton_Close->setFocus();
    // Taken before the user can change anything; commitOnClosing compares against it.
    if (Data_CatalogManager *manager = catalogsManagerData())
        m_StateWhenOpened = catalogsManagerState(manager);
    refresh();
}

// Defined here because the unique_ptr needs the complete ui class to delete it, and this file
// includes its header.
Form_CatalogsManager::~Form_CatalogsManager() = default;

// ---- the list and the table

void Form_CatalogsManager::refresh()
{
    CALL_TRACE_GUARD();
    QListWidget *list = ui->listWidget_CatalogNames;
    QTableWidget *table = ui->tableWidget_NodeTypes;
    // Both views are emptied before the manager is tested, so without a project the window shows
    // no old rows.
    list->clear();
    {
        // The rebuild must not reach the itemChanged slot, which would take new cells for edits
        // and queue yet another refresh.
        const QSignalBlocker blocker(table);
        table->clear();
        table->setRowCount(0);
    }
    // Cleared together with the list widget: row n of the list and entry n of m_ListCatalogs must
    // always belong together.
    m_ListCatalogs.clear();
    const Data_CatalogManager *manager = catalogsManagerData();
    if (!manager)
        return;

    // A header takes a null entry, which keeps the two lists in step and marks the row as one that
    // cannot be selected as a catalog.
    const auto addHeader = [this, list](const QString &text, bool shaded) {
        list->addItem(catalogsManagerHeader(text, shaded));
        m_ListCatalogs.append(nullptr);
    };
    const auto addCatalog = [this, list](Data_Catalog *catalog) {
        list->addItem(QStringLiteral("      - ") + catalog->name());
        m_ListCatalogs.append(catalog);
    };
    // A geometry group: its header only when it has catalogs.
    const auto addGroup = [&](const QString &header, const QList<Data_Catalog *> &catalogs) {
        if (catalogs.isEmpty())
            return;
        addHeader(header, false);
        for (Data_Catalog *catalog : catalogs)
            addCatalog(catalog);
    };

    if (!manager->m_ListCatalogs_Node_ManholeAndCatchbasin.isEmpty()) {
        addHeader(QStringLiteral("Nodes:"), true);
        // Within a group the catalogs keep the manager's order. A node catalog that is neither
        // circular nor rectangular counts as custom.
        QList<Data_Catalog *> circular, rectangular, custom;
        for (Data_Catalog_Node_ManholeAndCatchbasin *catalog :
             manager->m_ListCatalogs_Node_ManholeAndCatchbasin)
            (catalog->m_Geometry == CatalogGeometry::Circular      ? circular
             : catalog->m_Geometry == CatalogGeometry::Rectangular ? rectangular
                                                                   : custom)
                .append(catalog);
        addGroup(QStringLiteral("   Circular:"), circular);
        addGroup(QStringLiteral("   Rectangular:"), rectangular);
        addGroup(QStringLiteral("   Custom:"), custom);
    }
    // The blank row between nodes and pipes needs its own null entry too, or each pipe row below
    // would map to the wrong catalog.
    list->addItem(QString());
    m_ListCatalogs.append(nullptr);
    if (!manager->m_ListCatalogs_Conduit_Pipe.isEmpty()) {
        addHeader(QStringLiteral("Pipes:"), true);
        QList<Data_Catalog *> circular, rectangular;
        for (Data_Catalog_Conduit_Pipe *catalog : manager->m_ListCatalogs_Conduit_Pipe)
            if (catalog->m_Geometry == CatalogGeometry::Circular)
                circular.append(catalog);
            else if (catalog->m_Geometry == CatalogGeometry::Rectangular)
                rectangular.append(catalog);
        addGroup(QStringLiteral("   Circular:"), circular);
        addGroup(QStringLiteral("   Rectangular:"), rectangular);
    }

    // The first blocker ended with its block, so the filling needs its own. The one inside
    // fillNodeTypeRow nests within it and restores the blocked state when it ends.
    const QSignalBlocker blocker(table);
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Hotkey"), QStringLiteral("Default Node Catalog"),
         QStringLiteral("Default DS Pipe Catalog"), QStringLiteral("Opt. Linework")});
    const int widths[] = {100, 60, 150, 150, 90};
    for (int column = 0; column < 5; ++column)
        table->setColumnWidth(column, widths[column]);
    // Table row, index in m_ListCustomNodeTypes and a node's customNodeTypeIndex are the same
    // number; the slots below depend on it.
    table->setRowCount(int(manager->m_ListCustomNodeTypes.size()));
    for (int row = 0; row < manager->m_ListCustomNodeTypes.size(); ++row)
        fillNodeTypeRow(row, manager->m_ListCustomNodeTypes.at(row));
}

// Fills a row that must already exist, from a type that sits at the same index in the manager's
// list. The table takes ownership of the items and cell widgets set here.
void Form_CatalogsManager::fillNodeTypeRow(int row, const Data_CustomNodeType &type)
{
    CALL_TRACE_GUARD();
    const Data_CatalogManager *manager = catalogsManagerData();
    QTableWidget *table = ui->tableWidget_NodeTypes;
    const QSignalBlocker blocker(table);
    table->setItem(row, CatalogsManagerColumn_Name, new QTableWidgetItem(type.m_ShortName));
    auto *hotkey = new QTableWidgetItem(type.m_Hotkey);
    hotkey->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, CatalogsManagerColumn_Hotkey, hotkey);

    // Entries are added in the manager's order and none is skipped, because the slot uses the
    // picked index directly as an index into that list.
    auto *nodeCatalogs = new QComboBox();
    for (const Data_Catalog_Node_ManholeAndCatchbasin *catalog :
         manager->m_ListCatalogs_Node_ManholeAndCatchbasin)
        nodeCatalogs->addItem(catalog->name());
    // indexOf gives -1 when the default is not in the list, and the box then shows no choice.
    nodeCatalogs->setCurrentIndex(int(manager->m_ListCatalogs_Node_ManholeAndCatchbasin.indexOf(
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(type.m_DefaultNodeCatalog))));
    // activated is emitted for a choice by the user and not for setCurrentIndex, so filling the
    // boxes changes no component.
    connect(nodeCatalogs, &QComboBox::activated, this,
            &Form_CatalogsManager::comboBox_DefaultNodeCatalog_Activated);
    table->setCellWidget(row, CatalogsManagerColumn_NodeCatalog, nodeCatalogs);

    // Built like the node box, but over the pipe catalogs, so its index counts in the pipe list.
    auto *pipeCatalogs = new QComboBox();
    for (const Data_Catalog_Conduit_Pipe *catalog : manager->m_ListCatalogs_Conduit_Pipe)
        pipeCatalogs->addItem(catalog->name());
    pipeCatalogs->setCurrentIndex(int(manager->m_ListCatalogs_Conduit_Pipe.indexOf(
        Data_Catalog::toCatalog_Conduit_Pipe(type.m_DefaultDownstreamPipeCatalog))));
    connect(pipeCatalogs, &QComboBox::activated, this,
            &Form_CatalogsManager::comboBox_DefaultDSPipeCatalog_Activated);
    table->setCellWidget(row, CatalogsManagerColumn_PipeCatalog, pipeCatalogs);

    auto *linework =
        new QPushButton(type.m_Linework.isEmpty() ? QStringLiteral("Add") : QStringLiteral("Edit"));
    // A push button in a dialog is an automatic default button otherwise, and Enter could then
    // click it.
    linework->setAutoDefault(false);
    connect(linework, &QPushButton::clicked, this, &Form_CatalogsManager::pushButton_Linework_Clicked);
    table->setCellWidget(row, CatalogsManagerColumn_Linework, linework);
}

Maybe<Data_Catalog *> Form_CatalogsManager::getCatalogFromList()
{
    CALL_TRACE_GUARD();
    // Gives an empty Maybe when no row is current, or when the current one is a header or the
    // blank row.
    const int row = ui->listWidget_CatalogNames->currentRow();
    if (row < 0 || row >= m_ListCatalogs.size() || !m_ListCatalogs.at(row))
        return Maybe<Data_Catalog *>();
    return m_ListCatalogs.at(row);
}

int Form_CatalogsManager::rowOfCellWidget(int column, const QObject *widget) const
{
    CALL_TRACE_GUARD();
    const QTableWidget *table = ui->tableWidget_NodeTypes;
    // The row is looked up by the widget itself when a signal arrives, so the widgets need not
    // carry a row number. A widget that is not in this column gives -1, which the slots test.
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->cellWidget(row, column) == widget)
            return row;
    return -1;
}

// ---- catalogs

void Form_CatalogsManager::on_pushButton_Catalog_Edit_clicked()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Catalog *> selected = getCatalogFromList();
    if (!selected.hasValue())
        return;
    Data_Catalog *catalog = selected.value();
    // The type decides which editor opens and which cast is valid: a pipe catalog gets the pipe
    // form, another one the manhole and catchbasin form.
    if (catalog->type() == CatalogType::Conduit_Pipe)
        DialogSeam::runModal(new Form_Catalog_Conduit_Pipe(Data_Catalog::toCatalog_Conduit_Pipe(catalog)));
    else
        DialogSeam::runModal(new Form_Catalog_Node_ManholeAndCatchbasin(
            Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog)));
    // The list and the combo boxes both show catalog names, so both are rebuilt once the editor
    // has closed.
    refresh();
}

void Form_CatalogsManager::on_listWidget_CatalogNames_itemDoubleClicked(QListWidgetItem *)
{
    CALL_TRACE_GUARD();
    // A double click on a header or the blank row does nothing, as no catalog is found there.
    on_pushButton_Catalog_Edit_clicked();
}

void Form_CatalogsManager::on_pushButton_Catalog_Add_clicked()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_AddCatalog(nullptr));
    refresh();
}

// The copy is the original's catalog-file bytes read back from memory, so it is whatever a file
// export and import would make of it. A copy that fails to come back adds and moves nothing.
void Form_CatalogsManager::on_pushButton_Catalog_Duplicate_clicked()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Catalog *> selected = getCatalogFromList();
    Data_CatalogManager *manager = catalogsManagerData();
    if (!selected.hasValue() || !manager)
        return;
    Data_Catalog *original = selected.value();
    const QString name = original->name();

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // The name is part of what is written, so the original carries the copy's name just for the
    // write: "Precast" is saved as "Precast (Copy)". It is restored before the result is looked
    // at, so a failed write leaves it unchanged too.
    original->setName(name + QStringLiteral(" (Copy)"));
    const bool written = SaveLoadManager::saveDevice_Catalog(&buffer, original);
    original->setName(name);
    if (!written) {
        // The copy would be a catalog no file could hold: nothing is added, and the user hears why.
        PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                                   SaveLoadManager::s_WriteRefusal.isEmpty()
                                       ? QStringLiteral("ERROR: The catalog could not be duplicated.")
                                       : SaveLoadManager::s_WriteRefusal,
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        refresh();
        return;
    }
    Data_Catalog *copy = nullptr;
    // Writing left the position at the end of the buffer; reading has to start at the front.
    buffer.seek(0);
    if (written && SaveLoadManager::loadDevice_Catalog(&buffer, &copy)) {
        // Puts the copy at the end of its kind's list, which is why size() - 1 is its position in
        // the move below. The move then places it right behind the original.
        appendCatalog(copy);
        if (copy->type() == CatalogType::Conduit_Pipe)
            catalogsManagerMoveAfter(&manager->m_ListCatalogs_Conduit_Pipe,
                                     manager->m_ListCatalogs_Conduit_Pipe.size() - 1,
                                     Data_Catalog::toCatalog_Conduit_Pipe(original));
        else
            catalogsManagerMoveAfter(&manager->m_ListCatalogs_Node_ManholeAndCatchbasin,
                                     manager->m_ListCatalogs_Node_ManholeAndCatchbasin.size() - 1,
                                     Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(original));
    }
    refresh();
}

void Form_CatalogsManager::on_pushButton_Catalog_Delete_clicked()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Catalog *> selected = getCatalogFromList();
    Data_CatalogManager *manager = catalogsManagerData();
    if (!selected.hasValue() || !manager)
        return;
    Data_Catalog *catalog = selected.value();

    // A node type holds plain pointers to its default catalogs, which deleting the catalog would
    // leave dangling. The first type found is named and ends the search.
    for (const Data_CustomNodeType &type : std::as_const(manager->m_ListCustomNodeTypes))
        if (type.m_DefaultNodeCatalog == catalog || type.m_DefaultDownstreamPipeCatalog == catalog) {
            catalogsManagerRefuse(
                QStringLiteral(
                    "Unable to delete this catalog because it is a default catalog for the following "
                    "node type:\n\n") +
                type.m_ShortName);
            return;
        }

    const bool pipes = catalog->type() == CatalogType::Conduit_Pipe;
    // Pipe catalogs are used by conduits and the others by nodes, so one kind of component is
    // searched in each scenario.
    const QString users = catalogsManagerUserLines([catalog, pipes](const Data_Scenario *scenario) {
        QStringList names;
        if (pipes) {
            for (const Data_Component_Conduit *conduit : scenario->listConduits())
                if (conduit->catalog() == catalog)
                    names << conduit->name();
        } else {
            for (const Data_Component_Node *node : scenario->listNodes())
                if (node->catalog() == catalog)
                    names << node->name();
        }
        return names;
    });
    // Kept until the undo histories, whose commands may still point at it, are cleared.
    std::unique_ptr<Data_Catalog> removed;
    if (!users.isEmpty()) {
        catalogsManagerRefuse(QStringLiteral("Unable to delete this catalog because it is being used by the "
                                             "following components:") +
                              users);
    } else if (PopUpMessageManager::question(
                   QStringLiteral("Mornvale"),
                   QStringLiteral("Are you sure you want to delete the following catalog?\n\n") +
                       catalog->name(),
                   {QStringLiteral("Delete"), QStringLiteral("Cancel")}, 0, 1) == 0) {
        // removeOne takes the pointer out of the list without deleting the catalog; the object
        // passes to the unique_ptr afterwards.
        if (pipes)
            manager->m_ListCatalogs_Conduit_Pipe.removeOne(Data_Catalog::toCatalog_Conduit_Pipe(catalog));
        else
            manager->m_ListCatalogs_Node_ManholeAndCatchbasin.removeOne(
                Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog));
        removed.reset(catalog);
    }
    FormFields::redesignProject();
    removed.reset();
    refresh();
}

void Form_CatalogsManager::on_pushButton_Catalog_Import_clicked()
{
    CALL_TRACE_GUARD();
    const QString projectPath = ProgramManager::activeProjectFilePath();
    // The dialog starts at the project's path, or in the home directory while the project has
    // none. An empty result means that nothing was chosen.
    const QString path = DialogSeam::getOpenFileName(nullptr, QStringLiteral("Load Catalog"),
                                                     projectPath.isEmpty() ? QDir::homePath() : projectPath,
                                                     k_CatalogsManagerFilter);
    if (path.isEmpty())
        return;
    loadCatalogFile(path);
    refresh();
}

void Form_CatalogsManager::on_pushButton_Catalog_Export_clicked()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Catalog *> selected = getCatalogFromList();
    if (!selected.hasValue())
        return;
    // Proposed beside the project under the catalog's name, never inside or over the project file.
    const QString path = DialogSeam::askForSavePath(nullptr, QStringLiteral("Save Catalog"),
                                                    k_CatalogsManagerFilter, selected.value()->name());
    if (path.isEmpty())
        return;
    saveCatalogFile(path, selected.value(), true);
    refresh();
}

bool Form_CatalogsManager::saveCatalogFile(const QString &path, Data_Catalog *catalog, bool showMessages)
{
    CALL_TRACE_GUARD();
    // With showMessages false the user sees nothing from here, and the return value is the only
    // report.
    const bool saved = SaveLoadManager::saveFile_Catalog(path, catalog);
    if (showMessages) {
        if (saved)
            PopUpMessageManager::popup(QStringLiteral("Save File"),
                                       QStringLiteral("Catalog saved successfully."),
                                       PopUpMessageManager::Information, __FILE__, __LINE__);
        else
            PopUpMessageManager::popup(QStringLiteral("Save File"),
                                       QStringLiteral("ERROR: The Catalog could not be saved."),
                                       PopUpMessageManager::Critical, __FILE__, __LINE__);
    }
    return saved;
}

bool Form_CatalogsManager::loadCatalogFile(const QString &path)
{
    CALL_TRACE_GUARD();
    // Filled by the loader on success, when appendCatalog takes it over.
    Data_Catalog *catalog = nullptr;
    if (!SaveLoadManager::loadFile_Catalog(path, &catalog))
        return false;
    appendCatalog(catalog);
    return true;
}

// The new catalog joins the end of its kind's list, and the project is autosaved.
void Form_CatalogsManager::appendCatalog(Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    Data_CatalogManager *manager = catalogsManagerData();
    // This method owns the catalog it is given: without a manager to hold it, it is deleted here,
    // and the caller must not use it afterwards.
    if (!manager) {
        delete catalog;
        return;
    }
    if (catalog->type() == CatalogType::Conduit_Pipe)
        manager->m_ListCatalogs_Conduit_Pipe.append(Data_Catalog::toCatalog_Conduit_Pipe(catalog));
    else
        manager->m_ListCatalogs_Node_ManholeAndCatchbasin.append(
            Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog));
    SaveLoadManager::autosave();
}

// ---- custom node types

void Form_CatalogsManager::addNewNodeType(int index)
{
    CALL_TRACE_GUARD();
    Data_CatalogManager *manager = catalogsManagerData();
    if (!manager)
        return;
    // The new type starts as "N/A" with the first catalog of each kind as its defaults; where a
    // kind has no catalogs, that default stays as the type was constructed.
    Data_CustomNodeType type;
    type.m_ShortName = QStringLiteral("N/A");
    if (!manager->m_ListCatalogs_Node_ManholeAndCatchbasin.isEmpty())
        type.m_DefaultNodeCatalog = manager->m_ListCatalogs_Node_ManholeAndCatchbasin.first();
    if (!manager->m_ListCatalogs_Conduit_Pipe.isEmpty())
        type.m_DefaultDownstreamPipeCatalog = manager->m_ListCatalogs_Conduit_Pipe.first();
    // The index may run from 0 to the list's size. Inserting at 1 into three types turns the node
    // indexes 1 and 2 into 2 and 3, while 0 stays. At the end of the list no node has to follow,
    // so the loop is skipped.
    manager->m_ListCustomNodeTypes.insert(index, type);
    // Nodes of the types at and after the new one follow their types.
    if (index + 1 < manager->m_ListCustomNodeTypes.size())
        for (Data_Scenario *scenario : catalogsManagerScenarios())
            for (Data_Component_Node *node : scenario->listNodes())
                if (!node->isLateral() && node->customNodeTypeIndex() >= index)
                    node->setCustomNodeTypeIndex(node->customNodeTypeIndex() + 1);
    refresh();
}

void Form_CatalogsManager::on_pushButton_NodeType_Add_clicked()
{
    CALL_TRACE_GUARD();
    // The row count is one past the last type, so this appends.
    addNewNodeType(ui->tableWidget_NodeTypes->rowCount());
}

void Form_CatalogsManager::on_pushButton_NodeType_Insert_clicked()
{
    CALL_TRACE_GUARD();
    const int row = ui->tableWidget_NodeTypes->currentRow();
    // Without a current row the index is -1, which is no valid place to insert.
    if (row >= 0)
        addNewNodeType(row);
}

void Form_CatalogsManager::on_pushButton_NodeType_Delete_clicked()
{
    CALL_TRACE_GUARD();
    Data_CatalogManager *manager = catalogsManagerData();
    QTableWidget *table = ui->tableWidget_NodeTypes;
    // Read before refresh(), which empties the table and with it loses the current cell.
    const int row = table->currentRow();
    const int column = table->currentColumn();
    if (!manager || row < 0 || column < 0 || row >= manager->m_ListCustomNodeTypes.size())
        return;
    const QString users = catalogsManagerUserLines([row](const Data_Scenario *scenario) {
        QStringList names;
        for (const Data_Component_Node *node : scenario->listNodes())
            if (node->customNodeTypeIndex() == row)
                names << node->name();
        return names;
    });
    // A type in use stays. Once this has passed, no node refers to the row, so the renumbering
    // below only has to deal with higher indexes.
    if (!users.isEmpty()) {
        catalogsManagerRefuse(
            QStringLiteral(
                "Unable to delete this Node Type because it is being used by the following Nodes:") +
            users);
        return;
    }
    // Later types move up by one and their nodes follow: after removing type 1, a node of type 2
    // becomes type 1 and one of type 0 stays.
    manager->m_ListCustomNodeTypes.removeAt(row);
    for (Data_Scenario *scenario : catalogsManagerScenarios())
        for (Data_Component_Node *node : scenario->listNodes())
            if (!node->isLateral() && node->customNodeTypeIndex() > row)
                node->setCustomNodeTypeIndex(node->customNodeTypeIndex() - 1);
    refresh();
    // The same position becomes current again, now holding the type that followed the deleted one,
    // if there was one.
    table->setCurrentCell(row, column);
}

void Form_CatalogsManager::swapNodeTypes(int a, int b)
{
    CALL_TRACE_GUARD();
    Data_CatalogManager *manager = catalogsManagerData();
    if (!manager)
        return;
    // Both positions must exist in the list; the two Move slots check that against the table
    // before they get here.
    manager->m_ListCustomNodeTypes.swapItemsAt(a, b);
    for (Data_Scenario *scenario : catalogsManagerScenarios())
        for (Data_Component_Node *node : scenario->listNodes()) {
            if (node->isLateral())
                continue;
            // The two cases must exclude each other. When swapping 0 and 1, a node changed from 0
            // to 1 would be turned straight back by a second independent test.
            if (node->customNodeTypeIndex() == a)
                node->setCustomNodeTypeIndex(b);
            else if (node->customNodeTypeIndex() == b)
                node->setCustomNodeTypeIndex(a);
        }
}

void Form_CatalogsManager::moveNodeType(int row, int column, int toRow)
{
    CALL_TRACE_GUARD();
    // The data is swapped first, then the table rebuilt from it, and the current cell set last
    // because refresh() clears it. Repeated clicks thus keep moving the same type.
    swapNodeTypes(row, toRow);
    refresh();
    ui->tableWidget_NodeTypes->setCurrentCell(toRow, column);
}

void Form_CatalogsManager::on_pushButton_NodeType_MoveUp_clicked()
{
    CALL_TRACE_GUARD();
    const int row = ui->tableWidget_NodeTypes->currentRow();
    const int column = ui->tableWidget_NodeTypes->currentColumn();
    // The first row has nowhere to go, and row - 1 would be no valid position.
    if (column >= 0 && row > 0)
        moveNodeType(row, column, row - 1);
}

void Form_CatalogsManager::on_pushButton_NodeType_MoveDown_clicked()
{
    CALL_TRACE_GUARD();
    const QTableWidget *table = ui->tableWidget_NodeTypes;
    const int row = table->currentRow();
    const int column = table->currentColumn();
    // Likewise the last row stays, since row + 1 must still exist.
    if (row >= 0 && column >= 0 && row < table->rowCount() - 1)
        moveNodeType(row, column, row + 1);
}

void Form_CatalogsManager::on_tableWidget_NodeTypes_itemChanged(QTableWidgetItem *item)
{
    CALL_TRACE_GUARD();
    Data_CatalogManager *manager = catalogsManagerData();
    if (!item || !manager)
        return;
    // Reached only by edits of the user, as the methods that fill the table block its signals.
    const int row = item->row();
    const int column = item->column();
    if (row < 0 || row >= manager->m_ListCustomNodeTypes.size())
        return;
    // Removes outer spaces and shrinks inner runs to one: "  MH   A " becomes "MH A". The deferred
    // refresh then shows the tidied text in the cell.
    const QString text = item->text().simplified();
    Data_CustomNodeType &type = manager->m_ListCustomNodeTypes[row];
    if (column == CatalogsManagerColumn_Name) {
        // Copied before the overwrite, because the node names are compared with the old name.
        const QString oldName = type.m_ShortName;
        type.m_ShortName = text;
        // Names made from the type ("MH.007") follow it; others stay as they are.
        for (Data_Scenario *scenario : catalogsManagerScenarios())
            for (Data_Component_Node *node : scenario->listNodes()) {
                if (node->customNodeTypeIndex() != row)
                    continue;
                // Renaming "MH" to "CB" turns "MH.007" into "CB.007"; the number is reused as
                // text, which keeps its zeros. "MH.A1" has no number and "MH.1.2" has three parts,
                // so both stay.
                const QStringList parts = node->name().split(QLatin1Char('.'));
                bool isNumber = false;
                if (parts.size() == 2 && parts.first() == oldName) {
                    parts.last().toInt(&isNumber, 10);
                    if (isNumber)
                        node->setName(text + QLatin1Char('.') + parts.last());
                }
            }
    } else if (column == CatalogsManagerColumn_Hotkey) {
        // A hotkey is a single upper-case character: "m1" is stored as "M", and an emptied cell
        // clears it.
        type.m_Hotkey = text.isEmpty() ? QString() : text.left(1).toUpper();
    }
    // The cell's editor is still committing: the table is rebuilt once it has closed.
    QMetaObject::invokeMethod(this, &Form_CatalogsManager::refresh, Qt::QueuedConnection);
}

void Form_CatalogsManager::comboBox_DefaultNodeCatalog_Activated(int index)
{
    CALL_TRACE_GUARD();
    Data_CatalogManager *manager = catalogsManagerData();
    // sender() is the box that was used, and it is valid only while the slot is being called by
    // the signal.
    const int row = rowOfCellWidget(CatalogsManagerColumn_NodeCatalog, sender());
    if (!manager || row < 0 || row >= manager->m_ListCustomNodeTypes.size() || index < 0 ||
        index >= manager->m_ListCatalogs_Node_ManholeAndCatchbasin.size())
        return;
    Data_Catalog *catalog = manager->m_ListCatalogs_Node_ManholeAndCatchbasin.at(index);
    // Stored for the type first, then carried over to the nodes already made from it.
    manager->m_ListCustomNodeTypes[row].m_DefaultNodeCatalog = catalog;
    // Laterals, nodes with a locked catalog and nodes already on this catalog are passed over.
    // Picking the current default again therefore does not reset any sizes.
    for (Data_Scenario *scenario : catalogsManagerScenarios())
        for (Data_Component_Node *node : scenario->listNodes())
            if (!node->isLateral() && !node->flag_CatalogLocked() && node->customNodeTypeIndex() == row &&
                node->catalog() != catalog) {
                // The old index counted the sizes of the previous catalog and means nothing in the
                // new one, so the node starts from the first size.
                node->setCatalog(catalog);
                node->setCatalogIndex(0);
            }
}

void Form_CatalogsManager::comboBox_DefaultDSPipeCatalog_Activated(int index)
{
    CALL_TRACE_GUARD();
    Data_CatalogManager *manager = catalogsManagerData();
    // The same lookup in the pipe column; an unknown widget gives -1 and changes nothing.
    const int row = rowOfCellWidget(CatalogsManagerColumn_PipeCatalog, sender());
    if (!manager || row < 0 || row >= manager->m_ListCustomNodeTypes.size() || index < 0 ||
        index >= manager->m_ListCatalogs_Conduit_Pipe.size())
        return;
    Data_Catalog *catalog = manager->m_ListCatalogs_Conduit_Pipe.at(index);
    manager->m_ListCustomNodeTypes[row].m_DefaultDownstreamPipeCatalog = catalog;
    // A conduit follows the type of its upstream node, so one without such a node is passed over,
    // as are conduits with a locked catalog or already on this one.
    for (Data_Scenario *scenario : catalogsManagerScenarios())
        for (Data_Component_Conduit *conduit : scenario->listConduits())
            if (!conduit->flag_CatalogLocked() && conduit->catalog() != catalog && conduit->nodeUS() &&
                conduit->nodeUS()->customNodeTypeIndex() == row) {
                // As with the nodes, the size index has to start over in the new catalog.
                conduit->setCatalog(catalog);
                conduit->setCatalogIndex(0);
            }
}

void Form_CatalogsManager::pushButton_Linework_Clicked()
{
    CALL_TRACE_GUARD();
    Data_CatalogManager *manager = catalogsManagerData();
    const int row = rowOfCellWidget(CatalogsManagerColumn_Linework, sender());
    // The editor works directly on the linework inside the list element. The list of types must
    // not grow, shrink or be reordered while it is open, or the pointer would no longer be valid.
    if (manager && row >= 0 && row < manager->m_ListCustomNodeTypes.size())
        DialogSeam::runModal(
            new Form_LineworkEditor(&manager->m_ListCustomNodeTypes[row].m_Linework, nullptr));
    // Rebuilds the button as well, which reads "Add" for an empty linework and "Edit" otherwise.
    refresh();
}

// ---- closing

void Form_CatalogsManager::on_pushButton_Close_clicked()
{
    CALL_TRACE_GUARD();
    close();
}

// Closing the window comes through here, while Escape goes through reject() to done(). Both
// commit, so no way of leaving the dialog skips the check.
void Form_CatalogsManager::closeEvent(QCloseEvent *event)
{
    CALL_TRACE_GUARD();
    commitOnClosing();
    QDialog::closeEvent(event);
}

void Form_CatalogsManager::done(int result)
{
    CALL_TRACE_GUARD();
    // QDialog::closeEvent rejects a visible dialog and so leads here a second time within one
    // closing; m_Committed makes that call do nothing.
    commitOnClosing();
    QDialog::done(result);
}

void Form_CatalogsManager::commitOnClosing()
{
    CALL_TRACE_GUARD();
    if (m_Committed)
        return;
    // Set before the work below, so a nested call during the redesign cannot start it again.
    m_Committed = true;
    // Nothing changed: the undo histories, the design and the autosave stay as they are.
    Data_CatalogManager *manager = catalogsManagerData();
    if (!manager || catalogsManagerState(manager) == m_StateWhenOpened)
        return;
    FormFields::redesignProject();
    // Runs after a change only, so that the panel's buttons match the edited types; there may be
    // no panel, hence the test.
    if (ComponentsPanel *panel = GuiManager::componentsPanel())
        panel->refreshCustomNodeTypeButtons();
}
