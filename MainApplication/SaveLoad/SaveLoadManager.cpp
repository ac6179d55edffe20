#include "SaveLoadManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ScenarioManager.h"
#include "FileLocationManager.h"
#include "GUI/DialogSeam.h"
#include "GUI/GuiManager.h"
#include "MakerAddresses.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "SaveLoad/AutosaveRecords.h"
#include "SaveLoad/AutosaveWriter.h"
#include "SaveLoad/BufferLogger.h"
#include "SaveLoad/ProjectBackup.h"
#include "SaveLoad/FileOperation.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/ReadWrite_CatalogManager.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "SaveLoad/SaveLoadState.h"
#include "SelectionManager.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

bool s_WasLastSaveAnAutosave = false;

// Proposed beside the project under its name, never the project file itself; the answer carries
// the filter's suffix.
QString saveLoadAskForPath(const QString &caption, const QString &filter)
{
    CALL_TRACE_GUARD();
    return DialogSeam::askForSavePath(nullptr, caption, filter, ProgramManager::activeProjectFileName());
}

void saveLoadTell(const QString &text, int level)
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Mornvale"), text, level, __FILE__, __LINE__);
}

// The failure of a write: the value it refused, or the general message.
void saveLoadTellFailure(const QString &general)
{
    CALL_TRACE_GUARD();
    const QString &refusal = SaveLoadManager::s_WriteRefusal;
    saveLoadTell(refusal.isEmpty() ? general : refusal, PopUpMessageManager::Critical);
}

// Writes the open project to a project file and says how it went, once.
bool saveLoadWriteProject(const QString &path)
{
    CALL_TRACE_GUARD();
    SelectionManager::clearSelection();
    if (!SaveLoadManager::saveFile_mv(path)) {
        saveLoadTellFailure(QStringLiteral("ERROR: Project file could not be saved."));
        return false;
    }
    ProgramManager::activeProject()->imageManager()->deleteFilesOfRemovedAutoCadImageExportObjects();
    saveLoadTell(QStringLiteral("Project file saved successfully."), PopUpMessageManager::Information);
    return true;
}

// A read or a synchronous write of the file the autosave's worker is writing waits for it first, so
// that it neither reads a file about to be replaced nor is replaced by an older project.
void saveLoadWaitForAutosaveOf(const QString &path)
{
    CALL_TRACE_GUARD();
    if (AutosaveWriter::isWriting(QFileInfo(path).absoluteFilePath()))
        AutosaveWriter::finish();
}

} // namespace

bool SaveLoadManager::wasLastSaveAnAutosave()
{
    CALL_TRACE_GUARD();
    return s_WasLastSaveAnAutosave;
}

void SaveLoadManager::resetWasLastSaveAnAutosave()
{
    CALL_TRACE_GUARD();
    s_WasLastSaveAnAutosave = false;
}

void SaveLoadManager::autosave()
{
    CALL_TRACE_GUARD();
    // Serialised here, where the project may change next; written, synced and renamed by the
    // worker, so that the edit does not wait for the disk.
    if (Data_Project *project = ProgramManager::activeProject()) {
        QByteArray bytes;
        if (AutosaveRecords::write(&bytes, project)) {
            AutosaveWriter::post(QFileInfo(FileLocationManager::autosaveFilepath()).absoluteFilePath(), bytes);
        } else {
            // The last autosave stays as it was; no box interrupts the edit that led here.
            qDebug() << "Autosave could not be written.";
            if (!s_WriteRefusal.isEmpty())
                GuiManager::showStatusMessage(s_WriteRefusal);
        }
    }
    s_WasLastSaveAnAutosave = true;
}

void SaveLoadManager::finishAutosave()
{
    CALL_TRACE_GUARD();
    AutosaveWriter::finish();
}

bool SaveLoadManager::save(bool checkForChanges)
{
    CALL_TRACE_GUARD();
    if (ProgramManager::programState() != ProgramState::ProjectOpen)
        return false;
    const QString path = ProgramManager::activeProjectFilePath();
    const bool isProjectFile = path.endsWith(QStringLiteral(".mv"));
    // Recovered work (opened from the autosave file or a backup) always has something to save.
    if (checkForChanges && !s_WasLastSaveAnAutosave && (path.isEmpty() || isProjectFile)) {
        saveLoadTell(QStringLiteral("No changes to save."), PopUpMessageManager::Information);
        return false;
    }
    if (!isProjectFile)
        return saveAs();
    return saveLoadWriteProject(path);
}

bool SaveLoadManager::saveAs()
{
    CALL_TRACE_GUARD();
    if (ProgramManager::programState() != ProgramState::ProjectOpen)
        return false;
    const QString path =
        saveLoadAskForPath(QStringLiteral("Save File"), QStringLiteral("Mornvale Project (*.mv)"));
    if (path.isEmpty())
        return false;
    bool saved = false;
    if (path == ProgramManager::activeProjectFilePath()) {
        saved = save(true);
    } else {
        saved = saveLoadWriteProject(path);
        if (saved)
            ProgramManager::setFileNameAndPathFromFilePath(path);
    }
    GuiManager::refresh();
    return saved;
}

bool SaveLoadManager::saveTemplate()
{
    CALL_TRACE_GUARD();
    const QString path = saveLoadAskForPath(QStringLiteral("Save Project Template"),
                                            QStringLiteral("Project Template (*.mv_template)"));
    if (path.isEmpty())
        return false;
    s_IsSavingTemplate = true;
    const bool saved = saveFile_mv(path);
    s_IsSavingTemplate = false;
    if (!saved) {
        saveLoadTellFailure(QStringLiteral("ERROR: Template file could not be saved."));
        return false;
    }
    saveLoadTell(QStringLiteral("Template file saved successfully."), PopUpMessageManager::Information);
    return true;
}

bool SaveLoadManager::saveFile_mv(const QString &path)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!project || path.isEmpty())
        return false;
    // A bare file name has no folder to derive the backup's from: it is taken from the working folder.
    const QString target = QFileInfo(path).absoluteFilePath();
    saveLoadWaitForAutosaveOf(target);
    if (target.endsWith(QStringLiteral(".mv")))
        ProjectBackup::backUp(target);
    const bool written = AtomicFileWriter::write(
        target, [project](QIODevice *device) { return ProjectFile::write(device, project); });
    if (written && !s_IsSavingTemplate)
        s_WasLastSaveAnAutosave = false;
    return written;
}

QByteArray SaveLoadManager::catalogsState(Data_CatalogManager *manager)
{
    CALL_TRACE_GUARD();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        const FileOperation operation(&buffer, Mode::Write, ProgramManager::activeProject());
        ReadWrite::CatalogManager::exec(manager);
    }
    return bytes;
}

bool SaveLoadManager::loadFile_mv(const QString &path, Data_Project *project)
{
    CALL_TRACE_GUARD();
    saveLoadWaitForAutosaveOf(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        saveLoadTell(QStringLiteral("ERROR: Project file could not be loaded."),
                     PopUpMessageManager::Critical);
        return false;
    }
    // Read whole, then parsed from memory: the readers take the file a few bytes at a time.
    QByteArray bytes = file.readAll();
    file.close();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool read = ProjectFile::read(&buffer, project);
    if (!read)
        return false;
    // Now the views learn of the current scenario's components. The results and the autosave wait
    // for the opener, which runs them once the project is in place.
    project->scenarioManager()->announceCurrentScenario();
    return true;
}

QString SaveLoadManager::downloadsPageAddress()
{
    CALL_TRACE_GUARD();
    return MakerAddresses::downloadsPage();
}

void SaveLoadManager::reset()
{
    CALL_TRACE_GUARD();
    AutosaveWriter::finish();
    AutosaveRecords::forget();
    s_WasLastSaveAnAutosave = false;
    s_IsSavingTemplate = false;
    s_PointerRecordList.clear();
    AtomicFileWriter::setDeviceFilter(AtomicFileWriter::DeviceFilter());
    BufferLogger::setEnabled(false);
    ReadWrite::Component::resetKindSections();
}
