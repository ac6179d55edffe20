#include "SaveLoadManager.h"

#include "CallTraceGuard.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"

#include <QFile>

namespace {
bool s_WasLastSaveAnAutosave = false;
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
    // The project file writer does not exist yet; the mark still tells that the project's own file
    // lacks the latest changes.
    s_WasLastSaveAnAutosave = true;
}

bool SaveLoadManager::save(bool checkForChanges)
{
    CALL_TRACE_GUARD();
    if (ProgramManager::programState() != ProgramState::ProjectOpen)
        return false;
    if (checkForChanges && !s_WasLastSaveAnAutosave) {
        PopUpMessageManager::popup(QStringLiteral("Mornvale"), QStringLiteral("No changes to save."),
                                   PopUpMessageManager::Information, __FILE__, __LINE__);
        return false;
    }
    // Without a project file writer nothing can be written: say so rather than claim a save.
    PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                               QStringLiteral("ERROR: Project file could not be saved."),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
    return false;
}

bool SaveLoadManager::loadFile_mv(const QString &path, Data_Project *)
{
    CALL_TRACE_GUARD();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                                   QStringLiteral("ERROR: Project file could not be loaded."),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        return false;
    }
    // No file type is readable before the project file reader exists.
    PopUpMessageManager::popup(
        QStringLiteral("Mornvale"),
        QStringLiteral("ERROR: Project file could not be loaded. Incorrect file type."),
        PopUpMessageManager::Critical, __FILE__, __LINE__);
    return false;
}

void SaveLoadManager::reset()
{
    CALL_TRACE_GUARD();
    s_WasLastSaveAnAutosave = false;
}
