#pragma once

#include <functional>

class MainWindow;
class ComponentsPanel;
class PropertiesPanel;

// Owns the main window and its panels for the whole run.
namespace GuiManager {

void init();
// Tears the window down again (tests start each case from a known state).
void reset();
MainWindow *mainWindow();
ComponentsPanel *componentsPanel();
PropertiesPanel *propertiesPanel();
// Brings the window, the panels and the plan up to date with the project and the program state,
// then empties ComponentUpdateTracker. Safe before init (only the tracker is emptied then). Does
// nothing while a command series is open.
void refresh();
// Runs the units dialog; from the new-project flow (newProject true) it sets the default units that
// the new project takes.
void openForm_Units(bool newProject);

// Called at the start of every refresh; tests use it to see the state each refresh finds. An empty
// function removes it.
void setRefreshObserver(const std::function<void()> &observer);

// Fusion's light standard palette, whatever the system's scheme (Qt 6.4 has no setColorScheme).
void applyLightColourScheme();

} // namespace GuiManager
