/*
 * Keeps the one active project with its path, display name and program state in file-level
 * variables, and takes it through creation, opening and closing. Creating and opening follow the
 * same course: close the old project, make an empty one, fill it from defaults or from the loader,
 * activate the plan, update the results, and set ProjectOpen near the end. closeProject acts only
 * in the state ProjectOpen, so it has to run before the state moves on. What refers to the
 * project, such as the selection, commands, results and issues, is cleared before the project is
 * deleted.
 */
#include "ProgramManager.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "DefaultCatalogs.h"
#include "GUI/DialogSeam.h"
#include "GUI/GuiManager.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "PopUpMessageManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/IssueManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/AutosaveRecords.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "UnitsManager.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>

namespace {

// Owned here: the project is deleted by closeProject, discardHalfReadProject or reset, and the
// pointer is null while there is none.
Data_Project *s_ActiveProject = nullptr;
quint32 s_ProgramState = ProgramState::NoProject;
QString s_FilePath;
QString s_FileName;

// The loader is a local static, built on first use, so it exists however early setProjectLoader is
// called.
ProgramManager::ProjectLoader &projectLoader()
{
    static ProgramManager::ProjectLoader loader;
    return loader;
}

bool loadProject(const QString &path, Data_Project *project)
{
    CALL_TRACE_GUARD();
    // An empty std::function tests false, which selects the normal file reader.
    if (projectLoader())
        return projectLoader()(path, project);
    return SaveLoadManager::loadFile_mv(path, project);
}

// A project whose file could not be read: it leaves ProgramManager before anything can refresh or
// paint from it, and the program ends with no project in state 0, set once.
void discardHalfReadProject()
{
    CALL_TRACE_GUARD();
    // The pointer is taken aside first because the message below can let the event loop run; code
    // asking for activeProject() meanwhile gets null instead of the partly filled object.
    Data_Project *halfRead = s_ActiveProject;
    s_ActiveProject = nullptr;
    PopUpMessageManager::popup(QStringLiteral("Load File"),
                               QStringLiteral("ERROR: The file could not be loaded."),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
    // The selection is cleared while the half-read objects still exist, and only then are they
    // deleted.
    SelectionManager::clearSelection();
    delete halfRead;
    PlanManager::deleteAllPlanObjects();
    PlanManager::deactivate();
    ProgramManager::setProgramState(ProgramState::NoProject);
}

// The wait cursor while a project opens, given back on every way out of the open.
class OpeningCursor
{
public:
    OpeningCursor()
    {
        CALL_TRACE_GUARD();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~OpeningCursor()
    {
        CALL_TRACE_GUARD();
        restore();
    }
    // A copy would carry its own flag and give the same cursor back a second time.
    OpeningCursor(const OpeningCursor &) = delete;
    OpeningCursor &operator=(const OpeningCursor &) = delete;

    // Before a message the user has to answer.
    void restore()
    {
        CALL_TRACE_GUARD();
        // Qt stacks override cursors, so each set needs exactly one restore. A failed open calls
        // this before its message and the destructor calls it again; the flag turns the second
        // call into nothing instead of removing a cursor set by someone else.
        if (!m_Overridden)
            return;
        m_Overridden = false;
        QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_Overridden = true;
};

// Reads the unit system from the project options, so the units must be settled before this runs.
// Anything other than Metric takes the imperial catalogs. The catalog lists and the node types
// share the same catalog pointers, so a catalog must not be deleted while a node type still uses
// it.
void addDefaultCatalogsAndNodeTypes(Data_CatalogManager *catalogs)
{
    CALL_TRACE_GUARD();
    const bool imperial = Data_ProjectOptions::projectUnits_System() != UnitSystems::Metric;
    if (imperial)
        qDebug() << "TODO: add remaining imperial catalogs";
    using namespace DefaultCatalogs;
    Data_Catalog_Conduit_Pipe *stormSewer =
        imperial ? Imperial::getDefaultCatalog_StormSewer() : Metric::getDefaultCatalog_StormSewer();
    Data_Catalog_Conduit_Pipe *boxCulvert =
        imperial ? Imperial::getDefaultCatalog_BoxCulvert() : Metric::getDefaultCatalog_BoxCulvert();
    catalogs->m_ListCatalogs_Conduit_Pipe.append({stormSewer, boxCulvert});

    Data_Catalog_Node_ManholeAndCatchbasin *manhole = imperial
                                                          ? Imperial::getDefaultCatalog_Manhole_Circular()
                                                          : Metric::getDefaultCatalog_Manhole_Circular();
    Data_Catalog_Node_ManholeAndCatchbasin *rectangularManhole =
        imperial ? Imperial::getDefaultCatalog_Manhole_Rectangular()
                 : Metric::getDefaultCatalog_Manhole_Rectangular();
    Data_Catalog_Node_ManholeAndCatchbasin *catchbasin =
        imperial ? Imperial::getDefaultCatalog_Catchbasin() : Metric::getDefaultCatalog_Catchbasin();
    Data_Catalog_Node_ManholeAndCatchbasin *doubleCatchbasin =
        imperial ? Imperial::getDefaultCatalog_DoubleCatchbasin()
                 : Metric::getDefaultCatalog_DoubleCatchbasin();
    Data_Catalog_Node_ManholeAndCatchbasin *headwall =
        imperial ? Imperial::getDefaultCatalog_Headwall() : Metric::getDefaultCatalog_Headwall();
    Data_Catalog_Node_ManholeAndCatchbasin *stub =
        imperial ? Imperial::getDefaultCatalog_Stub() : Metric::getDefaultCatalog_Stub();
    catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.append(
        {manhole, rectangularManhole, catchbasin, doubleCatchbasin, headwall, stub});

    QList<Data_CustomNodeType> &types = catalogs->m_ListCustomNodeTypes;
    types.append(Data_CustomNodeType(QStringLiteral("MH"), QStringLiteral("M"), manhole, stormSewer));
    types.append(Data_CustomNodeType(QStringLiteral("CB"), QStringLiteral("C"), catchbasin, stormSewer));
    // A double catchbasin shows the wall between its two boxes.
    if (doubleCatchbasin->m_Geometry == CatalogGeometry::Rectangular)
        for (Data_Catalog_Node_ManholeAndCatchbasin_Record &record : doubleCatchbasin->m_ListRecords) {
            // The line runs along y = 0 across the full first dimension, centred on the origin: a
            // dimension of 1.2 gives a line from 0.6 to -0.6. The catalog is already in the list,
            // but the list holds its pointer, so the change shows there too.
            QPainterPath divider;
            divider.moveTo(record.m_Dimension1 / 2.0, 0.0);
            divider.lineTo(-record.m_Dimension1 / 2.0, 0.0);
            record.m_Linework = divider;
        }
    types.append(
        Data_CustomNodeType(QStringLiteral("DCB"), QStringLiteral("D"), doubleCatchbasin, stormSewer));
    // CBMH uses the same manhole catalog as MH; this 0.6 by 0.6 square centred on the origin is
    // passed along to set it apart.
    QPainterPath square;
    square.moveTo(-0.3, -0.3);
    square.lineTo(0.3, -0.3);
    square.lineTo(0.3, 0.3);
    square.lineTo(-0.3, 0.3);
    square.closeSubpath();
    types.append(
        Data_CustomNodeType(QStringLiteral("CBMH"), QStringLiteral("B"), manhole, stormSewer, square));
    QPainterPath twoBoxes;
    twoBoxes.moveTo(-0.3, -0.6);
    twoBoxes.lineTo(0.3, -0.6);
    twoBoxes.lineTo(0.3, 0.6);
    twoBoxes.lineTo(-0.3, 0.6);
    twoBoxes.closeSubpath();
    // A second subpath inside the 0.6 by 1.2 outline: the line at y = 0 divides it into two
    // squares of 0.6.
    twoBoxes.moveTo(-0.3, 0.0);
    twoBoxes.lineTo(0.3, 0.0);
    types.append(
        Data_CustomNodeType(QStringLiteral("DCBMH"), QStringLiteral("E"), manhole, stormSewer, twoBoxes));
    types.append(Data_CustomNodeType(QStringLiteral("HW"), QStringLiteral("H"), headwall, stormSewer));
    types.append(Data_CustomNodeType(QStringLiteral("STUB"), QStringLiteral("T"), stub, stormSewer));
}

} // namespace

// Null when no project is held. The pointer must not be kept across closeProject or reset, which
// delete the project.
Data_Project *ProgramManager::activeProject()
{
    CALL_TRACE_GUARD();
    return s_ActiveProject;
}

QString ProgramManager::activeProjectFilePath()
{
    CALL_TRACE_GUARD();
    return s_FilePath;
}

QString ProgramManager::activeProjectFileName()
{
    CALL_TRACE_GUARD();
    return s_FileName;
}

QString ProgramManager::activeProjectDirectory()
{
    CALL_TRACE_GUARD();
    // The result has no trailing slash: "/jobs/north/site.mv" gives "/jobs/north". A path without
    // a slash, such as the empty one of an unsaved project, gives an empty string.
    const qsizetype slash = s_FilePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : s_FilePath.left(slash);
}

quint32 ProgramManager::programState()
{
    CALL_TRACE_GUARD();
    return s_ProgramState;
}

void ProgramManager::setProgramState(quint32 state)
{
    CALL_TRACE_GUARD();
    // Stored before the refreshes below, so whatever they redraw reads the new state. They run on
    // every call, even when the state stays the same.
    s_ProgramState = state;
    if (ComponentsPanel *panel = GuiManager::componentsPanel())
        panel->refreshCustomNodeTypeButtons();
    GuiManager::refresh();
}

void ProgramManager::closeProject()
{
    CALL_TRACE_GUARD();
    // Makes a repeated call harmless: openProject closes the project itself and createEmptyProject
    // then calls this again with nothing left to do.
    if (s_ProgramState != ProgramState::ProjectOpen)
        return;
    // Nothing held on the plan may outlive the items it works on.
    Plan_Scene::returnToDefaultState();
    // From here the old path is gone, so a caller that needs it, as openProject does for the
    // dialog's start folder, must read it before closing.
    s_FilePath.clear();
    s_FileName.clear();
    SelectionManager::clearSelection();
    CommandManager::clearCommands();
    // Results and issues point into the project: they go first.
    ResultsManager::reset();
    IssueManager::reset();
    AutomatedDesignCalculations::reset();
    // Set while the project still exists, because its scenarios are destroyed with it and leave
    // the program state alone only in this state.
    setProgramState(ProgramState::ClosingProject);
    delete s_ActiveProject;
    // Cleared at once, so that the plan clean-up and the refresh in the last state change find no
    // project instead of a deleted one.
    s_ActiveProject = nullptr;
    PlanManager::deleteAllPlanObjects();
    PlanManager::deactivate();
    setProgramState(ProgramState::NoProject);
}

Data_Project *ProgramManager::createEmptyProject()
{
    CALL_TRACE_GUARD();
    closeProject();
    // The new project's objects may take the addresses of the old one's.
    SaveLoadManager::AutosaveRecords::forget();
    s_ActiveProject = new Data_Project();
    // The options are shared statics, not members of the new object, so this overwrites the
    // previous project's units; createNewProject saves the chosen ones beforehand and puts them
    // back afterwards.
    Data_ProjectOptions::setDefaultOptions();
    return s_ActiveProject;
}

void ProgramManager::setFileNameAndPathFromFilePath(const QString &path)
{
    CALL_TRACE_GUARD();
    // The full path is kept even for an autosave, since isSafeToCloseProject recognises a
    // recovered project by this ending.
    s_FilePath = path;
    if (path.endsWith(QStringLiteral("autosave"))) {
        s_FileName = QStringLiteral("Autosave Recovery");
        return;
    }
    // Tested on the whole path because the next step cuts the suffix off. "/jobs/site.mv_backup_2"
    // becomes "/jobs/site", then "site", then "site (Backup)".
    const bool isBackup = path.contains(QStringLiteral(".mv_backup_"));
    QString name = path;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // Without a slash lastIndexOf returns -1, so nothing is removed and the name stays whole.
    name.remove(0, name.lastIndexOf(QLatin1Char('/')) + 1);
    if (isBackup)
        name += QStringLiteral(" (Backup)");
    s_FileName = name;
}

// True means the caller may go on and close. The user is asked only when a project is open and
// either the last save was an autosave or the file itself is an autosave.
bool ProgramManager::isSafeToCloseProject()
{
    CALL_TRACE_GUARD();
    if (s_ProgramState != ProgramState::ProjectOpen)
        return true;
    if (!SaveLoadManager::wasLastSaveAnAutosave() && !s_FilePath.endsWith(QStringLiteral("autosave")))
        return true;
    const int answer = PopUpMessageManager::question(
        QStringLiteral("Mornvale"), QStringLiteral("Save changes?"),
        {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")}, 0, 2);
    // The answer is the button's index. Yes lets the save decide, so a save that returns false
    // keeps the project open; No (1) goes ahead, and Cancel or any other value stops the caller.
    if (answer == 0)
        return SaveLoadManager::save(true);
    return answer == 1;
}

void ProgramManager::createNewProject()
{
    CALL_TRACE_GUARD();
    // The units chosen hold for the new project even when the configuration could not keep them
    // as the defaults that the new project's options are read from.
    const bool unitsChosen =
        !UnitsManager::checkIfDefaultUnitsAreValid() && GuiManager::openForm_Units(true) == QDialog::Accepted;
    // Read now because createEmptyProject resets these statics to the defaults.
    const UnitSystem system = Data_ProjectOptions::projectUnits_System();
    const FlowUnits flow = Data_ProjectOptions::projectUnits_Flow();
    const LandSurfaceAreaUnits landArea = Data_ProjectOptions::projectUnits_LandSurfaceArea();
    // Closed while the state still says a project is open: once building, nothing would close it.
    closeProject();
    setProgramState(ProgramState::CreatingNewProject);
    // The closeProject inside this call returns at once, as the state is now CreatingNewProject.
    Data_Project *project = createEmptyProject();
    if (unitsChosen) {
        Data_ProjectOptions::s_ProjectUnits_System = system;
        Data_ProjectOptions::s_ProjectUnits_Flow = flow;
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = landArea;
    }

    // Made current directly: switching scenarios would autosave and refresh a half-built project.
    auto *scenario = new Data_Scenario();
    project->scenarioManager()->m_ListScenarios.append(scenario);
    project->scenarioManager()->m_CurrentScenario = scenario;

    auto *layer = new Data_Layer();
    layer->m_NameFull = QStringLiteral("DEFAULT LAYER");
    layer->m_NameShort = QStringLiteral("STM");
    // The names are set before the layer is handed to the manager.
    project->layerManager()->addLayer(layer);

    QList<Data_LandUseRecord> &landUses = project->landUseManager()->m_Records;
    landUses.append({QStringLiteral("Lawn"), 0.25});
    landUses.append({QStringLiteral("Roof"), 0.9});
    landUses.append({QStringLiteral("Impervious"), 0.9});

    project->stormManager()->setDefaultIDFRecords();
    // Must come after the chosen units are put back above, since they decide between metric and
    // imperial catalogs.
    addDefaultCatalogsAndNodeTypes(project->catalogManager());

    PlanManager::activate();
    ResultsManager::updateResults();
    SaveLoadManager::resetWasLastSaveAnAutosave();
    // Comes last, so the refresh it triggers meets a project with its scenario, layer, catalogs
    // and results in place.
    setProgramState(ProgramState::ProjectOpen);
}

void ProgramManager::openProject(const QString &path, bool isTemplate)
{
    CALL_TRACE_GUARD();
    // Asked before anything is touched: a refusal here, or a cancelled file dialog below, leaves
    // the open project as it was.
    if (!isSafeToCloseProject())
        return;
    QString filePath = path;
    if (filePath.isEmpty()) {
        const QString startFolder = s_FilePath.isEmpty() ? QDir::homePath() : s_FilePath;
        const QString filter = isTemplate ? QStringLiteral("Mornvale Template (*.mv_template)")
                                          : QStringLiteral("Mornvale Project (*.mv *.mv_backup*)");
        filePath = DialogSeam::getOpenFileName(nullptr, QStringLiteral("Open File"), startFolder, filter);
        if (filePath.isEmpty())
            return;
        // The window draws itself where the dialog was before the long work begins.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Created only after the dialog, so the user does not choose a file under a wait cursor.
    OpeningCursor cursor;
    closeProject();
    // The loader fills this object while the program state is still NoProject, which keeps the
    // project from counting as open until reading has succeeded.
    Data_Project *project = createEmptyProject();
    if (!loadProject(filePath, project)) {
        cursor.restore();
        discardHalfReadProject();
        return;
    }
    // A template leaves the path and name empty, as closing left them, so the new project is not
    // tied to the template's file.
    if (!isTemplate)
        setFileNameAndPathFromFilePath(filePath);
    PlanManager::activate();
    ResultsManager::updateResults();
    SaveLoadManager::autosave();
    // Must follow the autosave above; otherwise that autosave would count as the last save, and
    // closing an untouched project would ask about saving changes.
    SaveLoadManager::resetWasLastSaveAnAutosave();
    if (Plan_View *view = PlanManager::currentView())
        view->zoomToPlanExtents();
    GuiManager::refresh();
    setProgramState(ProgramState::ProjectOpen);
    // The idle step an edit leaves, once now: the first edit finds the design's parts standing.
    AutomatedDesignCalculations::settlePartsAfterOpen();
}

void ProgramManager::openProjectFromCommandLine(int argc, char *argv[])
{
    CALL_TRACE_GUARD();
    // argv[0] is the program itself, so a count of 2 means exactly one argument.
    if (argc != 2)
        return;
    const QString path = QString::fromUtf8(argv[1]);
    if (path.isEmpty())
        return;
    openProject(path, path.endsWith(QStringLiteral(".mv_template")));
    if (path.endsWith(QStringLiteral("autosave")))
        PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                                   QStringLiteral("Mornvale has recovered from an unexpected crash."),
                                   PopUpMessageManager::Information, __FILE__, __LINE__);
}

void ProgramManager::setProjectLoader(const ProjectLoader &loader)
{
    CALL_TRACE_GUARD();
    // Stays in force for later opens until it is replaced or reset clears it.
    projectLoader() = loader;
}

void ProgramManager::reset()
{
    CALL_TRACE_GUARD();
    // These three hold on to parts of the project, so they are emptied before it is deleted.
    ResultsManager::reset();
    IssueManager::reset();
    AutomatedDesignCalculations::reset();
    if (s_ActiveProject) {
        // The scenarios leave the program state alone while a project is closing.
        s_ProgramState = ProgramState::ClosingProject;
        delete s_ActiveProject;
        s_ActiveProject = nullptr;
    }
    // The state is assigned directly, here and above, so no panel or window is refreshed, unlike
    // with setProgramState.
    s_ProgramState = ProgramState::NoProject;
    s_FilePath.clear();
    s_FileName.clear();
    projectLoader() = ProjectLoader();
}
