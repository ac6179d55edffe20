/*
 * Turns menu actions and window events into calls on the managers that do the work: GuiManager for
 * dialogs and tables, ProgramManager for opening and closing projects, SaveLoadManager for saving.
 * The window keeps little state of its own; refresh, called from GuiManager, derives the title and
 * the enabled menus from the program state. The mouse position arrives as text, is stored and is
 * drawn by paintEvent. Both workbook exports run through exportWorkbook with exporter functions
 * that can be replaced, and leaving the program goes through closeEvent.
 */
#include "MainWindow.h"

#include "CallTraceGuard.h"
#include "Exports/Export_CAD.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Excel_StormSewerDesignSheet.h"
#include "GUI/DialogSeam.h"
#include "GUI/GuiManager.h"
#include "MakerAddresses.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "Profile/ProfileManager.h"
#include "Plan/Plan_View.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "ui_MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QIcon>
#include <QPainter>
#include <QUrl>

namespace {

// Returned by reference, so setExporter_StormSewerDesignSheet can assign to it. It is static and
// thus shared by all main windows: a replacement outlives the window and stays until it is set
// again.
MainWindow::WorkbookExporter &stormSewerDesignSheetExporter()
{
    static MainWindow::WorkbookExporter exporter = &Export_Excel_StormSewerDesignSheet::exec;
    return exporter;
}

MainWindow::WorkbookExporter &rationalStorageDesignSheetsExporter()
{
    static MainWindow::WorkbookExporter exporter = &Export_Excel_RationalStorageDesignSheets::exec;
    return exporter;
}

// Entries whose work is built by a later part of the program say so in the log until then.
void mainWindowNotBuiltYet(const char *work)
{
    CALL_TRACE_GUARD();
    qDebug().noquote() << work << "is not built yet.";
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(CALL_TRACE_INIT(parent)), ui(new Ui_MainWindow)
{
    // Connects the on_..._triggered slots by name as well. Renaming an action in the form or a
    // slot here breaks that link without a compile error.
    ui->setupUi(this);
    displayWindowIcon();
    activateWindow();
    // Reached through GuiManager only; the menus do not offer them.
    ui->menuProject->removeAction(ui->actionLayer_Manager);
    ui->menuProject->removeAction(ui->actionFlow_Nodes);
    ui->menuProject->removeAction(ui->actionFlow_Targets);
    ui->menuAbout->removeAction(ui->actionConsole);
}

MainWindow::~MainWindow()
{
    CALL_TRACE_GUARD();
    delete ui;
}

QHBoxLayout *MainWindow::horizontalLayout() const
{
    CALL_TRACE_GUARD();
    return ui->horizontalLayout;
}

void MainWindow::refresh()
{
    CALL_TRACE_GUARD();
    const quint32 state = ProgramManager::programState();
    // The title has three cases: no open project, an open project without a file name yet, and one
    // whose file name is shown. A state other than ProjectOpen counts as no project.
    if (state != ProgramState::ProjectOpen)
        setWindowTitle(QStringLiteral("Mornvale - No Project"));
    else if (ProgramManager::activeProjectFileName().isEmpty())
        setWindowTitle(QStringLiteral("Mornvale - New Project"));
    else
        setWindowTitle(QStringLiteral("Mornvale - ") + ProgramManager::activeProjectFileName());
    toggleMenuButtonsBasedOnProgramState(int(state));
}

void MainWindow::toggleMenuButtonsBasedOnProgramState(int state)
{
    CALL_TRACE_GUARD();
    // Only entries that need a project are switched here. New, Open, Open Template and Exit are
    // left out and so stay usable without one.
    const bool projectOpen = state == int(ProgramState::ProjectOpen);
    ui->menuProject->setEnabled(projectOpen);
    ui->menuResults->setEnabled(projectOpen);
    ui->menuExport->setEnabled(projectOpen);
    ui->menuPlan->setEnabled(projectOpen);
    ui->actionSave->setEnabled(projectOpen);
    ui->actionSave_As->setEnabled(projectOpen);
    ui->actionSave_Template->setEnabled(projectOpen);
    ui->actionClose->setEnabled(projectOpen);
}

void MainWindow::setMousePositionText(const QString &text)
{
    CALL_TRACE_GUARD();
    m_MousePositionText = text;
    // Repaints only the strip at the bottom that holds the text. In a window 800 high it runs from
    // y 749 to 798, 50 rows over the full width. update() merely schedules the painting, and
    // paintEvent then reads the text stored above.
    update(QRect(QPoint(0, height() - 51), QPoint(width() - 1, height() - 2)));
}

void MainWindow::setExporter_StormSewerDesignSheet(const WorkbookExporter &exporter)
{
    CALL_TRACE_GUARD();
    // An empty function puts the built-in exporter back, so the stored one can always be called
    // after this.
    stormSewerDesignSheetExporter() =
        exporter ? exporter : WorkbookExporter(&Export_Excel_StormSewerDesignSheet::exec);
}

void MainWindow::setExporter_RationalStorageDesignSheets(const WorkbookExporter &exporter)
{
    CALL_TRACE_GUARD();
    rationalStorageDesignSheetsExporter() =
        exporter ? exporter : WorkbookExporter(&Export_Excel_RationalStorageDesignSheets::exec);
}

void MainWindow::displayWindowIcon()
{
    CALL_TRACE_GUARD();
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    CALL_TRACE_GUARD();
    // The base class paints first, so that the text lies on top of the window's background.
    QMainWindow::paintEvent(event);
    if (m_MousePositionText.isEmpty())
        return;
    const Plan_View *view = PlanManager::currentView();
    const int planHeight = view ? view->height() : 0;
    QPainter painter(this);
    painter.setPen(QColor(100, 100, 100));
    // The point is the left end of the text's baseline, not its top corner: with a plan 700 high
    // the text stands on y 745. It has to fall inside the strip that setMousePositionText
    // repaints, so the two positions belong together.
    painter.drawText(QPoint(140, planHeight + 45), m_MousePositionText);
}

void MainWindow::displayNoProjectText()
{
    CALL_TRACE_GUARD();
    if (Plan_View *view = PlanManager::currentView())
        view->displayNoProjectText();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    CALL_TRACE_GUARD();
    // Keeps the no-project text in the middle of the plan.
    if (ProgramManager::programState() == ProgramState::NoProject)
        displayNoProjectText();
    QMainWindow::resizeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    CALL_TRACE_GUARD();
    // A false answer keeps the window, and with it the program, open. The close button and the
    // Exit action both arrive here, so the question is asked in one place.
    if (!ProgramManager::isSafeToCloseProject()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the event loop explicitly: project windows have no parent and may still be open, in
    // which case closing this window would not be enough for Qt to quit.
    QCoreApplication::quit();
}

void MainWindow::exportWorkbook(const WorkbookExporter &exporter, const QString &workbookName)
{
    CALL_TRACE_GUARD();
    if (!exporter) {
        mainWindowNotBuiltYet(qPrintable(workbookName));
        return;
    }
    // Proposed beside the project with the workbook's own suffix, so that accepting the proposal
    // can never overwrite the project file.
    const QString projectName = ProgramManager::activeProjectFileName();
    // A project file name of Elm Road proposes "Elm Road - Storm Sewer Design Sheet"; a project
    // without a file name proposes the workbook's name alone.
    const QString baseName =
        projectName.isEmpty() ? workbookName : projectName + QStringLiteral(" - ") + workbookName;
    const QString path = DialogSeam::askForSavePath(this, QStringLiteral("Save File"),
                                                    QStringLiteral("Excel File (*.xlsx)"), baseName);
    // An empty path means that no file was chosen, and nothing is written or reported.
    if (path.isEmpty())
        return;
    // The file is opened and success announced only after the exporter has returned true.
    if (!exporter(path))
        return;
    DialogSeam::openLocalFile(path);
    PopUpMessageManager::popup(QStringLiteral("Export"), QStringLiteral("Export successful."),
                               PopUpMessageManager::Information, __FILE__, __LINE__);
}

void MainWindow::on_action_New_triggered()
{
    CALL_TRACE_GUARD();
    // Asked before anything is closed, so a refusal leaves the open project as it is. Only then is
    // the old project closed and the new one made, in that order.
    if (!ProgramManager::isSafeToCloseProject())
        return;
    ProgramManager::closeProject();
    ProgramManager::createNewProject();
}

void MainWindow::on_action_Open_triggered()
{
    CALL_TRACE_GUARD();
    // Open Template makes the same call; the second argument is what tells the two apart.
    ProgramManager::openProject(QString(), false);
}

void MainWindow::on_actionSave_triggered()
{
    CALL_TRACE_GUARD();
    SaveLoadManager::save(true);
}

void MainWindow::on_actionSave_As_triggered()
{
    CALL_TRACE_GUARD();
    SaveLoadManager::saveAs();
}

void MainWindow::on_actionClose_triggered()
{
    CALL_TRACE_GUARD();
    if (ProgramManager::isSafeToCloseProject())
        ProgramManager::closeProject();
}

void MainWindow::on_actionOpen_Template_triggered()
{
    CALL_TRACE_GUARD();
    ProgramManager::openProject(QString(), true);
}

void MainWindow::on_actionSave_Template_triggered()
{
    CALL_TRACE_GUARD();
    SaveLoadManager::saveTemplate();
}

void MainWindow::on_actionExit_triggered()
{
    CALL_TRACE_GUARD();
    // Through the close event, which asks once: quitting first would close the window from Qt's
    // quit handling and ask a second time after "No".
    close();
}

void MainWindow::on_actionProject_Info_triggered()
{
    CALL_TRACE_GUARD();
    GuiManager::openForm_ProjectInfo();
}

void MainWindow::on_actionScenarios_triggered()
{
    CALL_TRACE_GUARD();
    // The plan is put back in its default state and the selection emptied before the dialog opens,
    // so neither is carried through the changes made there. The handlers below for images,
    // rainfall data, design options, catalogs, land use, units, layers, flow nodes and flow
    // targets keep the same order.
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    GuiManager::openForm_ScenarioManager();
}

void MainWindow::on_actionImages_triggered()
{
    CALL_TRACE_GUARD();
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    GuiManager::openForm_Images();
}

void MainWindow::on_actionIDF_Data_triggered()
{
    CALL_TRACE_GUARD();
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    GuiManager::openForm_IdfData();
}

void MainWindow::on_actionAutomatedDesignOptions_triggered()
{
    CALL_TRACE_GUARD();
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    GuiManager::openForm_Rules();
}

void MainWindow::on_actionDesign_Catalogs_triggered()
{
    CALL_TRACE_GUARD();
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    GuiManager::openForm_CatalogsManager();
}

void MainWindow::on_actionLand_Use_Manager_triggered()
{
    CALL_TRACE_GUARD();
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    GuiManager::openForm_LandUseManager();
}

void MainWindow::on_actionRating_Curves_triggered()
{
    CALL_TRACE_GUARD();
    // Leaves the plan and the selection alone; GuiManager opens nothing when there is no active
    // project.
    GuiManager::openForm_RatingCurveManager();
}

void MainWindow::on_actionUnits_triggered()
{
    CALL_TRACE_GUARD();
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    // With false the user decides whether the units also become the defaults, unless the
    // configured defaults are invalid: Form_Units then ticks and locks that box by itself. The
    // result is not needed, because the form applies the units on OK.
    GuiManager::openForm_Units(false);
}

void MainWindow::on_actionLayer_Manager_triggered()
{
    CALL_TRACE_GUARD();
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    GuiManager::openForm_LayerManager();
}

void MainWindow::on_actionFlow_Nodes_triggered()
{
    CALL_TRACE_GUARD();
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    GuiManager::openForm_FlowGages();
}

void MainWindow::on_actionFlow_Targets_triggered()
{
    CALL_TRACE_GUARD();
    Plan_Scene::returnToDefaultState();
    SelectionManager::clearSelection();
    GuiManager::openForm_FlowTargets();
}

void MainWindow::on_actionPeak_Flow_Summary_triggered()
{
    CALL_TRACE_GUARD();
    // This and the three handlers below open modeless windows that stay up beside the plan, so the
    // selection is kept.
    GuiManager::openResultsTable_RationalStorage();
}

void MainWindow::on_actionScenario_Summary_triggered()
{
    CALL_TRACE_GUARD();
    GuiManager::openResultsTable_ScenarioSummary();
}

void MainWindow::on_actionSWM_Details_Storage_Groups_triggered()
{
    CALL_TRACE_GUARD();
    GuiManager::openResultsTable_StorageGroups();
}

void MainWindow::on_actionIssue_List_triggered()
{
    CALL_TRACE_GUARD();
    GuiManager::openForm_IssueList();
}

void MainWindow::on_actionExcelStormSewerDesignSheet_triggered()
{
    CALL_TRACE_GUARD();
    // The exporter is fetched at each click, so a replacement takes effect at once. The text is
    // not only a label: it becomes part of the proposed file name.
    exportWorkbook(stormSewerDesignSheetExporter(), QStringLiteral("Storm Sewer Design Sheet"));
}

void MainWindow::on_actionRational_Storage_Design_Sheets_triggered()
{
    CALL_TRACE_GUARD();
    exportWorkbook(rationalStorageDesignSheetsExporter(), QStringLiteral("Quantity Control Calculations"));
}

void MainWindow::on_actionAutoCAD_triggered()
{
    CALL_TRACE_GUARD();
    Export_CAD::exec();
}

void MainWindow::on_actionZoom_to_extents_triggered()
{
    CALL_TRACE_GUARD();
    // The view is null when the plan has none, and the action then does nothing.
    if (Plan_View *view = PlanManager::currentView())
        view->zoomToPlanExtents();
}

void MainWindow::on_actionDisplay_Options_triggered()
{
    CALL_TRACE_GUARD();
    GuiManager::openForm_PlanDisplayOptions();
}

void MainWindow::on_actionView_Profile_triggered()
{
    CALL_TRACE_GUARD();
    // The path has to be set before the window opens, because opening refreshes the profile
    // straight away. A profile window that is already open is reused and refreshed by the same
    // call.
    ProfileManager::setPath();
    GuiManager::openProfileView();
}

void MainWindow::on_actionVersion_triggered()
{
    CALL_TRACE_GUARD();
    GuiManager::openForm_VersionInformation();
}

void MainWindow::on_actionTerms_and_Conditions_triggered()
{
    CALL_TRACE_GUARD();
    GuiManager::openForm_TermsAndConditions();
}

void MainWindow::on_actionReport_Issue_triggered()
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Report Issue"),
                               QStringLiteral("Please report all issues by sending an email to ") +
                                   MakerAddresses::supportEmail(),
                               PopUpMessageManager::Information, __FILE__, __LINE__);
}

void MainWindow::on_actionLicense_Notices_triggered()
{
    CALL_TRACE_GUARD();
    GuiManager::openForm_LicenseNotices();
}

void MainWindow::on_actionConsole_triggered()
{
    CALL_TRACE_GUARD();
    GuiManager::openForm_Console();
}

void MainWindow::on_actionTutorial_Videos_triggered()
{
    CALL_TRACE_GUARD();
    DialogSeam::openUrl(QUrl(MakerAddresses::tutorialsPage()));
}
