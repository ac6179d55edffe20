#pragma once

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
void refresh();

// Fusion's light standard palette, whatever the system's scheme (Qt 6.4 has no setColorScheme).
void applyLightColourScheme();

} // namespace GuiManager
