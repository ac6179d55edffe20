#include "GuiManager.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "GUI/MainWindow.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>

namespace {
MainWindow *s_MainWindow = nullptr;
ComponentsPanel *s_ComponentsPanel = nullptr;
PropertiesPanel *s_PropertiesPanel = nullptr;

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
    PlanManager::init();

    auto *layout = new QHBoxLayout(s_MainWindow->centralArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(s_ComponentsPanel);
    layout->addWidget(PlanManager::currentView(), 0);
    layout->addWidget(s_PropertiesPanel);

    s_MainWindow->show();
    PlanManager::currentView()->setFrameShape(QFrame::Box);
    refresh();
}

void GuiManager::reset()
{
    CALL_TRACE_GUARD();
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
    // Inside a series the refresh waits for the end of the outermost one, which refreshes once.
    if (CommandManager::isCommandSeriesInProgress())
        return;
    if (refreshObserver())
        refreshObserver()();
    const bool projectOpen = ProgramManager::programState() == ProgramState::ProjectOpen;
    if (s_MainWindow)
        s_MainWindow->refresh();
    if (s_ComponentsPanel)
        s_ComponentsPanel->setEnabled(projectOpen);
    if (s_PropertiesPanel)
        s_PropertiesPanel->setEnabled(projectOpen);
    ComponentUpdateTracker::reset();
}

void GuiManager::openForm_Units(bool)
{
    CALL_TRACE_GUARD();
    // The units dialog is not built yet: the default units that the check has just completed and
    // stored stand as they are.
}

void GuiManager::setRefreshObserver(const std::function<void()> &observer)
{
    CALL_TRACE_GUARD();
    refreshObserver() = observer;
}

void GuiManager::applyLightColourScheme()
{
    CALL_TRACE_GUARD();
    QApplication::setPalette(QApplication::style()->standardPalette());
}
