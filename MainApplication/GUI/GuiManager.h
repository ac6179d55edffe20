#pragma once

#include "ComponentID.h"

#include <functional>

class MainWindow;
class ComponentsPanel;
class PropertiesPanel;
class QElapsedTimer;
class QSplashScreen;
class QString;
class QWidget;

// The GUI's static facade: builds the main window with its panels and the plan, runs every modal
// dialog (each owned only for the length of its call, through DialogSeam), keeps the modeless
// windows that exist once per project, and owns the refresh through which every change of the
// data, the selection or the program state reaches the screen.
namespace GuiManager {

void init();
// Tears the window and the project windows down again (tests start each case from a known state).
void reset();
MainWindow *mainWindow();
// A note in the main window's status bar for a few seconds (a typed value that was refused, say):
// no modal box while the user types. Without the window it is only logged.
void showStatusMessage(const QString &text);
ComponentsPanel *componentsPanel();
PropertiesPanel *propertiesPanel();

// Does nothing while a command series is open (its end refreshes once). Otherwise: closes the
// project windows when no project is open, then the main window's title and menus, the two
// panels (enabled only with a project open, the properties panel then refreshed), every project
// window, and last empties
// ComponentUpdateTracker. Safe before init and without windows.
void refresh();

// The modal dialogs, each run with no parent and deleted when it closes; nothing is read or
// refreshed afterwards (a dialog that changes project data commits by itself).
void openForm_ProjectInfo();
void openForm_IdfData();
void openForm_FlowTargets();
void openForm_Rules();
void openForm_Images();
void openForm_FlowGages();
void openForm_ScenarioManager();
void openForm_LayerManager();
void openForm_CatalogsManager();
// From the new-project flow (setAsDefaultLocked true) the choice also becomes the default units.
// Returns the dialog's result code.
int openForm_Units(bool setAsDefaultLocked);
void openForm_PlanDisplayOptions();
void openForm_LicenseNotices();
void openForm_TermsAndConditions();
void openForm_VersionInformation();
void openForm_LandUseManager();
void openForm_RatingCurveManager();
// The stage-storage table of the current scenario's storage area, run over the parent (the storage
// area panel); nothing when the scenario has no such storage area.
void openForm_StageStorageTable(ComponentID storageAreaId, QWidget *parent = nullptr);
void openForm_Console();

// The modeless windows kept once each while a project is open, in the order in which refresh and
// closeProjectSpecificWindows visit them.
enum class ProjectWindow
{
    ResultsTable_PeakFlowSummary,
    ResultsTable_ScenarioSummary,
    ResultsTable_StorageGroupSummary,
    ProfileView,
    IssueList,
};
void openForm_IssueList();
void openProfileView();
void openResultsTable_RationalStorage();
void openResultsTable_ScenarioSummary();
void openResultsTable_StorageGroups();
// The window's one instance: made by create (with no parent) when there is none, shown, refreshed
// with refreshWindow and raised. refreshWindow stays with the window: every GUI refresh calls it,
// visible or not, until closeProjectSpecificWindows deletes the window.
void openProjectWindow(ProjectWindow which, const std::function<QWidget *()> &create,
                       const std::function<void(QWidget *window)> &refreshWindow);
// Null when the window does not exist.
QWidget *projectWindow(ProjectWindow which);
// Closes and deletes every project window.
void closeProjectSpecificWindows();

// Called at the start of every refresh that runs; tests use it to see the state each refresh
// finds. An empty function removes it.
void setRefreshObserver(const std::function<void()> &observer);

// Fusion's light standard palette, whatever the system's scheme (Qt 6.4 has no setColorScheme).
void applyLightColourScheme();

// Shows the splash screen painted at once: the start-up that follows holds the event loop.
void showSplashScreen(QSplashScreen *splash);
// Closes the splash screen once it has been up for its second (counted by shown), leaving the
// events running meanwhile; then the main window (if any) gets its icon.
void closeSplashScreenAfterItsSecond(QSplashScreen *splash, const QElapsedTimer &shown);

} // namespace GuiManager
