/*
 * Keeps the main window, its two panels and one slot per project window as file-level state, and
 * updates them all through refresh. init builds the window, panels and plan, and reset takes them
 * down in a set order. Modal dialogs are handed to DialogSeam::runModal and leave nothing behind
 * here. A modeless window is made on first demand by openProjectWindow, stored with its own
 * refresh callback, and updated by later refreshes until closeProjectSpecificWindows deletes it.
 */
#include "GuiManager.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "ComponentUpdateTracker.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Form_AutomatedDesignOptions.h"
#include "GUI/Forms/Form_CatalogsManager.h"
#include "GUI/Forms/Form_Console.h"
#include "GUI/Forms/Form_FlowGages.h"
#include "GUI/Forms/Form_FlowTargetsManager.h"
#include "GUI/Forms/Form_IDF_Editor.h"
#include "GUI/Forms/Form_ImageManager.h"
#include "GUI/Forms/Form_IssueList.h"
#include "GUI/Forms/Form_LandUseManager.h"
#include "GUI/Forms/Form_LayerManager.h"
#include "GUI/Forms/Form_LicenseNotices.h"
#include "GUI/Forms/Form_PlanDisplayOptions.h"
#include "GUI/Forms/Form_ProjectInfo.h"
#include "GUI/Forms/Form_RatingCurveManager.h"
#include "GUI/Forms/Form_ScenarioManager.h"
#include "GUI/Forms/Form_StageStorageTable.h"
#include "GUI/Forms/Form_TermsAndConditions.h"
#include "GUI/Forms/Form_Units.h"
#include "GUI/Forms/Form_VersionInformation.h"
#include "GUI/MainWindow.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "GUI/ResultsTable_PeakFlowSummaryTable.h"
#include "GUI/ResultsTable_ScenarioSummary.h"
#include "GUI/ResultsTable_StorageGroupSummary.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_View.h"
#include "Profile/ProfileManager.h"
#include "ProgramManager.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplashScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <array>

namespace {

// These three are null before init and again after reset; refresh, showStatusMessage and the
// splash screen's timer test for that before using them. They do not own the panels, which belong
// to the window's widget tree.
MainWindow *s_MainWindow = nullptr;
ComponentsPanel *s_ComponentsPanel = nullptr;
PropertiesPanel *s_PropertiesPanel = nullptr;

struct GuiManagerProjectWindowSlot
{
    // Guarded, so that a window deleted behind the manager's back is simply gone.
    QPointer<QWidget> window;
    // Stored when the window is made and cleared with it in closeProjectSpecificWindows. If the
    // window is deleted elsewhere, only the pointer above turns null and the callback stays, so
    // users of a slot must test the window as well.
    std::function<void(QWidget *)> refresh;
};

// The enumerators count up from 0, so IssueList is 4 and the array gets 5 slots. This holds only
// while IssueList stays last: an enumerator added after it would index past the end.
constexpr std::size_t s_ProjectWindowCount = std::size_t(GuiManager::ProjectWindow::IssueList) + 1;

// The enumerator's value is the index into this array. It is built on the first call and returned
// by reference, so that callers change the one shared copy.
std::array<GuiManagerProjectWindowSlot, s_ProjectWindowCount> &projectWindowSlots()
{
    static std::array<GuiManagerProjectWindowSlot, s_ProjectWindowCount> windows;
    return windows;
}

// A panel taller than the window scrolls inside its own area: the window never grows to fit it.
// The area keeps the panel's width plus room for the scroll bar.
QScrollArea *guiManagerScrollingPanel(QWidget *panel)
{
    CALL_TRACE_GUARD();
    auto *area = new QScrollArea;
    area->setObjectName(panel->objectName() + QStringLiteral("_ScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the panel follow the area's size instead of keeping its own; setWidget then makes the
    // area the panel's owner.
    area->setWidgetResizable(true);
    area->setWidget(panel);
    // With a minimum width of 300, a hint of 280 and a scroll bar of 16, the area is fixed at 316.
    // The horizontal bar is switched off, so a narrower area would cut the panel off as soon as
    // the vertical bar appeared.
    const int width = qMax(panel->minimumWidth(), panel->sizeHint().width());
    area->setFixedWidth(width + area->verticalScrollBar()->sizeHint().width());
    // Ignored makes the layout disregard the area's height hint, which is what keeps a tall panel
    // from stretching the window.
    area->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return area;
}

std::function<void()> &refreshObserver()
{
    static std::function<void()> observer;
    return observer;
}

} // namespace

void GuiManager::init()
{
    CALL_TRACE_GUARD();
    s_MainWindow = new MainWindow();
    s_ComponentsPanel = new ComponentsPanel();
    s_PropertiesPanel = new PropertiesPanel();
    // Has to come before the layout and the connection below, both of which use
    // PlanManager::currentView().
    PlanManager::init();

    QHBoxLayout *layout = s_MainWindow->horizontalLayout();
    layout->addWidget(s_ComponentsPanel, 0, Qt::AlignLeft);
    // Stretch 0: the view's size hint is what lets it fill the room between the panels.
    layout->addWidget(PlanManager::currentView(), 0);
    layout->addWidget(guiManagerScrollingPanel(s_PropertiesPanel), 0);

    QObject::connect(PlanManager::currentView(), &Plan_View::mousePositionTextChanged, s_MainWindow,
                     &MainWindow::setMousePositionText);

    s_MainWindow->show();
    PlanManager::currentView()->setFrameShape(QFrame::Box);
    // The first refresh gives the new window its title and sets which menus and panels are enabled
    // for the current program state.
    refresh();
}

// The project windows are created without a parent, so deleting the main window would not take
// them along; they are closed first. The pointers are set to null at the end, after which a
// refresh skips the window and panels instead of touching deleted objects.
void GuiManager::reset()
{
    CALL_TRACE_GUARD();
    closeProjectSpecificWindows();
    PlanManager::reset();
    delete s_MainWindow; // owns the panels and the plan view through the layout
    s_MainWindow = nullptr;
    s_ComponentsPanel = nullptr;
    s_PropertiesPanel = nullptr;
}

MainWindow *GuiManager::mainWindow()
{
    CALL_TRACE_GUARD();
    return s_MainWindow;
}

void GuiManager::showStatusMessage(const QString &text)
{
    CALL_TRACE_GUARD();
    // Logged before the window is tested, so the text is kept even when there is no status bar to
    // show it for its 6000 ms.
    qDebug().noquote() << text;
    if (s_MainWindow)
        s_MainWindow->statusBar()->showMessage(text, 6000);
}

ComponentsPanel *GuiManager::componentsPanel()
{
    CALL_TRACE_GUARD();
    return s_ComponentsPanel;
}

PropertiesPanel *GuiManager::propertiesPanel()
{
    CALL_TRACE_GUARD();
    return s_PropertiesPanel;
}

void GuiManager::refresh()
{
    CALL_TRACE_GUARD();
    // Inside a series the recorded changes wait for the end of the outermost one, which refreshes
    // once.
    if (CommandManager::isCommandSeriesInProgress())
        return;
    // Comes after the series test, so a refresh that is held back is not reported. Calling an
    // empty std::function would throw, hence the check.
    if (refreshObserver())
        refreshObserver()();
    // Done before the loop over the slots, so that no window's callback runs once its project is
    // gone.
    if (ProgramManager::programState() == ProgramState::NoProject)
        closeProjectSpecificWindows();
    PlanManager::refresh();
    Plan_ComponentPreviewManager::refresh();
    if (s_MainWindow)
        s_MainWindow->refresh();
    const bool projectOpen = ProgramManager::programState() == ProgramState::ProjectOpen;
    if (s_ComponentsPanel) {
        s_ComponentsPanel->setEnabled(projectOpen);
        s_ComponentsPanel->refresh();
    }
    if (s_PropertiesPanel) {
        s_PropertiesPanel->setEnabled(projectOpen);
        if (projectOpen)
            s_PropertiesPanel->refresh();
    }
    // Both parts are tested because a window deleted elsewhere leaves its callback in the slot.
    for (GuiManagerProjectWindowSlot &slot : projectWindowSlots())
        if (slot.window && slot.refresh)
            slot.refresh(slot.window);
    // Comes last, so the recorded updates are still there while the plan, panels and windows above
    // refresh. A refresh that returned early for a command series leaves the tracker untouched for
    // the one that ends it.
    ComponentUpdateTracker::reset();
}

void GuiManager::openForm_ProjectInfo()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_ProjectInfo());
}

void GuiManager::openForm_IdfData()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_IDF_Editor());
}

void GuiManager::openForm_FlowTargets()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_FlowTargetsManager());
}

void GuiManager::openForm_Rules()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_AutomatedDesignOptions());
}

void GuiManager::openForm_Images()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_ImageManager());
}

void GuiManager::openForm_FlowGages()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_FlowGages());
}

void GuiManager::openForm_ScenarioManager()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_ScenarioManager());
}

void GuiManager::openForm_LayerManager()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_LayerManager());
}

void GuiManager::openForm_CatalogsManager()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_CatalogsManager(nullptr));
}

// The result lets a caller tell the two ways out apart: Form_Units ends in accept() on OK, which
// Qt reports as 1, and in reject() on Cancel, which gives 0.
int GuiManager::openForm_Units(bool setAsDefaultLocked)
{
    CALL_TRACE_GUARD();
    return DialogSeam::runModal(new Form_Units(setAsDefaultLocked));
}

void GuiManager::openForm_PlanDisplayOptions()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_PlanDisplayOptions());
}

void GuiManager::openForm_LicenseNotices()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_LicenseNotices());
}

void GuiManager::openForm_TermsAndConditions()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_TermsAndConditions());
}

void GuiManager::openForm_VersionInformation()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_VersionInformation());
}

void GuiManager::openForm_LandUseManager()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_LandUseManager());
}

void GuiManager::openForm_RatingCurveManager()
{
    CALL_TRACE_GUARD();
    // The curves are the open project's.
    if (!ProgramManager::activeProject())
        return;
    DialogSeam::runModal(new Form_RatingCurveManager());
}

void GuiManager::openForm_StageStorageTable(ComponentID storageAreaId, QWidget *parent)
{
    CALL_TRACE_GUARD();
    if (!ProgramManager::activeProject())
        return;
    // The project test above has to come first, since the lookup goes through the project's
    // current scenario. An id that scenario does not have yields an empty Maybe, and no dialog
    // opens.
    Maybe<Data_Component_StorageArea *> storageArea =
        DataGetter::Component::storageArea(storageAreaId, ProgramManager::activeProject()->currentScenario());
    if (!storageArea.hasValue())
        return;
    DialogSeam::runModal(new Form_StageStorageTable(storageArea.value(), parent));
}

void GuiManager::openForm_Console()
{
    CALL_TRACE_GUARD();
    DialogSeam::runModal(new Form_Console());
}

void GuiManager::openForm_IssueList()
{
    CALL_TRACE_GUARD();
    // The cast in the second lambda needs the window in this slot to be a Form_IssueList, so both
    // lambdas must name the same class. The openers below pair their creation and refresh in the
    // same way; change the two together.
    openProjectWindow(
        ProjectWindow::IssueList, [] { return new Form_IssueList(); },
        [](QWidget *window) { static_cast<Form_IssueList *>(window)->refresh(); });
}

void GuiManager::openProfileView()
{
    CALL_TRACE_GUARD();
    openProjectWindow(
        ProjectWindow::ProfileView, [] { return new ProfileManager(); },
        [](QWidget *window) { static_cast<ProfileManager *>(window)->refresh(); });
}

void GuiManager::openResultsTable_RationalStorage()
{
    CALL_TRACE_GUARD();
    // The window opened is the peak flow summary, kept in the slot of that name.
    openProjectWindow(
        ProjectWindow::ResultsTable_PeakFlowSummary, [] { return new ResultsTable_PeakFlowSummaryTable(); },
        [](QWidget *window) { static_cast<ResultsTable_PeakFlowSummaryTable *>(window)->refresh(); });
}

void GuiManager::openResultsTable_ScenarioSummary()
{
    CALL_TRACE_GUARD();
    openProjectWindow(
        ProjectWindow::ResultsTable_ScenarioSummary, [] { return new ResultsTable_ScenarioSummary(); },
        [](QWidget *window) { static_cast<ResultsTable_ScenarioSummary *>(window)->refresh(); });
}

void GuiManager::openResultsTable_StorageGroups()
{
    CALL_TRACE_GUARD();
    openProjectWindow(
        ProjectWindow::ResultsTable_StorageGroupSummary,
        [] { return new ResultsTable_StorageGroupSummary(); },
        [](QWidget *window) { static_cast<ResultsTable_StorageGroupSummary *>(window)->refresh(); });
}

void GuiManager::openProjectWindow(ProjectWindow which, const std::function<QWidget *()> &create,
                                   const std::function<void(QWidget *window)> &refreshWindow)
{
    CALL_TRACE_GUARD();
    GuiManagerProjectWindowSlot &slot = projectWindowSlots()[std::size_t(which)];
    // An existing window is reused, even if hidden, and then both function arguments are ignored:
    // the callback stored when it was made stays in force. A window deleted in the meantime reads
    // as null here and is made anew.
    if (!slot.window) {
        slot.window = create();
        slot.refresh = refreshWindow;
    }
    slot.window->show();
    if (slot.refresh)
        slot.refresh(slot.window);
    // Brings a window that was already open, perhaps behind others, to the front.
    slot.window->raise();
}

QWidget *GuiManager::projectWindow(ProjectWindow which)
{
    CALL_TRACE_GUARD();
    return projectWindowSlots()[std::size_t(which)].window;
}

void GuiManager::closeProjectSpecificWindows()
{
    CALL_TRACE_GUARD();
    for (GuiManagerProjectWindowSlot &slot : projectWindowSlots()) {
        // The slot is emptied before the window is closed, so whatever close() sets off finds no
        // window in projectWindow or refresh. The local copy is what remains to delete, and the
        // delete also removes a window that refused to close.
        QWidget *window = slot.window;
        slot.window = nullptr;
        slot.refresh = nullptr;
        if (window) {
            window->close();
            delete window;
        }
    }
}

void GuiManager::setRefreshObserver(const std::function<void()> &observer)
{
    CALL_TRACE_GUARD();
    refreshObserver() = observer;
}

void GuiManager::applyLightColourScheme()
{
    CALL_TRACE_GUARD();
    // Reads the palette of the style in force at the time of the call, so a style must be set
    // before this for its colours to be used.
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void GuiManager::showSplashScreen(QSplashScreen *splash)
{
    CALL_TRACE_GUARD();
    if (!splash)
        return;
    splash->show();
    // Paints at once instead of queueing a paint event.
    splash->repaint();
    // Mapped and painted before the start-up's work holds the events.
    QCoreApplication::processEvents();
}

void GuiManager::closeSplashScreenAfterItsSecond(QSplashScreen *splash, const QElapsedTimer &shown)
{
    CALL_TRACE_GUARD();
    if (!splash)
        return;
    // A splash screen shown 300 ms ago waits another 700. After 1500 ms the difference is -500 and
    // is raised to 0, and a timer that was never started also gives 0, so both close at the next
    // turn of the event loop.
    const qint64 left = shown.isValid() ? qMax<qint64>(0, 1000 - shown.elapsed()) : 0;
    // The splash screen is the timer's context object: if it is deleted first, Qt drops the call
    // and the captured pointer is not used.
    QTimer::singleShot(int(left), Qt::PreciseTimer, splash, [splash] {
        splash->close();
        // The main window is looked up when the timer fires, not when it is set, so one made or
        // deleted meanwhile is handled. The zero timer puts the icon in a later pass of the event
        // loop, after the close.
        if (s_MainWindow)
            QTimer::singleShot(0, Qt::PreciseTimer, s_MainWindow, &MainWindow::displayWindowIcon);
    });
}
