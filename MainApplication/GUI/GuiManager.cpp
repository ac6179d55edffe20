#include "GuiManager.h"

#include "CallTraceGuard.h"
#include "GUI/MainWindow.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>

namespace {
MainWindow *s_MainWindow = nullptr;
ComponentsPanel *s_ComponentsPanel = nullptr;
PropertiesPanel *s_PropertiesPanel = nullptr;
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
    layout->addWidget(PlanManager::currentView(), 1);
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
    if (s_MainWindow)
        s_MainWindow->refresh();
}

void GuiManager::applyLightColourScheme()
{
    CALL_TRACE_GUARD();
    QApplication::setPalette(QApplication::style()->standardPalette());
}
