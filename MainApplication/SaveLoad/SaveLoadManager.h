#pragma once

#include <QString>

#include <functional>

class Data_Project;

// Writes and reads the project file, its templates, its autosave and its backups. Every file is
// written through AtomicFileWriter, so a save that fails leaves the previous file as it was.
namespace SaveLoadManager {

// True when the last write of the project was an autosave: the project has changes that are not
// in its own file.
bool wasLastSaveAnAutosave();
void resetWasLastSaveAnAutosave();
// Writes the active project to the autosave file; a failure is only logged.
void autosave();
// Saves the open project to its own file (with a backup of the file it replaces), or through
// saveAs when it has none yet or was recovered from the autosave file or a backup. True only when
// the file was written; a failure says so and keeps the unsaved mark.
bool save(bool checkForChanges);
// Asks for a new ".mv" path; the project takes the path only once it was written there.
bool saveAs();
bool saveTemplate();
// Writes the active project to the path, silently; the callers tell the user.
bool saveFile_mv(const QString &path);
// Reads the file into the given empty project. False leaves in the project, for the caller to
// delete, whatever the read made; the file is never changed by a read.
bool loadFile_mv(const QString &path, Data_Project *project);

// The address given in the message about files of a newer version.
QString downloadsPageAddress();

// Replaces the save-file dialog of saveAs and saveTemplate (tests); an empty function restores
// the platform's dialog.
using SaveFileDialog =
    std::function<QString(const QString &caption, const QString &startFolder, const QString &filter)>;
void setSaveFileDialog(const SaveFileDialog &dialog);

// Forgets the autosave mark and every replaced step (tests start from a known state).
void reset();

} // namespace SaveLoadManager
