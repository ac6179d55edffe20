#pragma once

#include <QString>

class Data_Project;

// Writes and reads the project file, its autosave and its backups.
namespace SaveLoadManager {

// True when the last write of the project was an autosave: the project has changes that are not
// in its own file.
bool wasLastSaveAnAutosave();
void resetWasLastSaveAnAutosave();
void autosave();
// Returns true only when the project was written to its own file.
bool save(bool checkForChanges);
// Reads the project file into the given empty project; reports its own failures.
bool loadFile_mv(const QString &path, Data_Project *project);

// Forgets the autosave mark (tests start from a known state).
void reset();

} // namespace SaveLoadManager
