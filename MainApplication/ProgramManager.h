#pragma once

#include <QString>

#include <functional>

class Data_Project;

// What every part of the program may assume about the open project. Every change goes through
// ProgramManager::setProgramState, which refreshes the GUI.
namespace ProgramState {
constexpr quint32 NoProject = 0;
constexpr quint32 CreatingNewProject = 1;
constexpr quint32 ProjectOpen = 2; // menus and panels are enabled only here
constexpr quint32 ClosingProject = 3;
constexpr quint32 ClearingUndo = 4; // undo histories or a scenario are being cleared
} // namespace ProgramState

// Holds the one active project, its file path and display name, and the program state; creates,
// opens and closes projects.
namespace ProgramManager {

Data_Project *activeProject();
QString activeProjectFilePath();
QString activeProjectFileName();
QString activeProjectDirectory();
quint32 programState();
void setProgramState(quint32 state);

void closeProject();
Data_Project *createEmptyProject();
void setFileNameAndPathFromFilePath(const QString &path);
bool isSafeToCloseProject();

// Makes a new project with its defaults (one scenario, one layer, land uses, rainfall records, the
// catalogs and node types of the unit system); the caller has closed the open project.
void createNewProject();

void createNewProject();
// An empty path asks for the file.
void openProject(const QString &path, bool isTemplate);
// The start-up's command line: with exactly one non-empty argument, opens it (as a template when
// it ends ".mv_template") and tells the user when it was the autosave of a crashed run.
void openProjectFromCommandLine(int argc, char *argv[]);

// Replaceable reading step of openProject, so that the flows can run without a real file (the file
// dialog goes through DialogSeam). An empty function restores SaveLoadManager::loadFile_mv.
using ProjectLoader = std::function<bool(const QString &path, Data_Project *project)>;
void setProjectLoader(const ProjectLoader &loader);

// Deletes any active project without the closing flow, and restores the initial state and the
// default loader (tests start from a known state).
void reset();

} // namespace ProgramManager
