#pragma once

#include <QByteArray>

#include <QList>
#include <QString>

class Data_Catalog;
class Data_CatalogManager;
class Data_LandUseManager;
class Data_Project;
class Data_RatingCurve;
class Data_Storm_IDFRecord;
class QIODevice;

// Writes and reads the project file, its templates, its autosave and its backups. Every file is
// written through AtomicFileWriter, so a save that fails leaves the previous file as it was.
namespace SaveLoadManager {

// True when the last write of the project was an autosave: the project has changes that are not
// in its own file.
bool wasLastSaveAnAutosave();
void resetWasLastSaveAnAutosave();
// Serialises the active project at once and hands it to a worker thread, which writes it to the
// autosave file through AtomicFileWriter; a newer autosave replaces one not yet begun. A failure is
// only logged. After an edit only what the edit changed is serialised again (AutosaveRecords).
void autosave();
// Returns once the last autosave is on disk (or failed and was logged). The program calls it when
// it ends, after its event loop has returned and before it exits, so that no edit's autosave is
// lost; reading or saving over the autosave file waits by itself.
void finishAutosave();
// Saves the open project to its own file (with a backup of the file it replaces), or through
// saveAs when it has none yet or was recovered from the autosave file or a backup. True only when
// the file was written; a failure says so and keeps the unsaved mark.
bool save(bool checkForChanges);
// Asks for a new ".mv" path; the project takes the path only once it was written there.
bool saveAs();
bool saveTemplate();
// Writes the active project to the path, silently; the callers tell the user.
bool saveFile_mv(const QString &path);
// The catalogs and custom node types as the project file holds them: equal bytes, nothing changed.
QByteArray catalogsState(Data_CatalogManager *manager);
// Reads the file into the given empty project. False leaves in the project, for the caller to
// delete, whatever the read made; the file is never changed by a read.
bool loadFile_mv(const QString &path, Data_Project *project);

// The side files of the design-data dialogs, one kind of data each. The writers show their
// kind's message when the file cannot be written. A reader hands its data over only when the
// whole file was read soundly (the records appended, the catalog in *catalog, the curve filled);
// otherwise it says so and changes nothing of the caller's.
bool saveFile_LandUse(const QString &path, Data_LandUseManager *manager);
bool loadFile_LandUse(const QString &path, Data_LandUseManager *manager);
bool saveFile_IDF(const QString &path, const QList<Data_Storm_IDFRecord *> &records);
bool loadFile_IDF(const QString &path, QList<Data_Storm_IDFRecord *> *records);
bool saveFile_Catalog(const QString &path, Data_Catalog *catalog);
// *catalog is null unless the read succeeded; the caller then owns the new catalog.
bool loadFile_Catalog(const QString &path, Data_Catalog **catalog);
// The same bytes on an open device: a catalog copied in memory goes out and comes back the way a
// catalog file does.
bool saveDevice_Catalog(QIODevice *device, Data_Catalog *catalog);
bool loadDevice_Catalog(QIODevice *device, Data_Catalog **catalog);
bool saveFile_RatingCurve(const QString &path, Data_RatingCurve *curve);
bool loadFile_RatingCurve(const QString &path, Data_RatingCurve *curve);

// The address given in the message about files of a newer version.
QString downloadsPageAddress();

// Waits for the autosave, then forgets its mark and every replaced step (tests start from a known
// state).
void reset();

} // namespace SaveLoadManager
