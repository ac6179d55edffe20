/*
 * Writes the program's version triple, or reads the file's triple into shared state and decides
 * whether loading may go on. It has to run before the sections, since they consult the stored
 * minor version to choose which fields to take and which upgrades to apply. Writing leaves that
 * stored triple untouched.
 */
#include "SaveLoad/ReadWrite_FileVersion.h"

#include "CallTraceGuard.h"
#include "PopUpMessageManager.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"

bool SaveLoadManager::ReadWrite::FileVersion::exec()
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("FILE VERSION"), __LINE__);
    if (isWriting()) {
        Buffer::bufferAdd_int(__LINE__, "Version::Major", Version::Major);
        Buffer::bufferAdd_int(__LINE__, "Version::Minor", Version::Minor);
        Buffer::bufferAdd_int(__LINE__, "Version::Patch", Version::Patch);
        return Buffer::streamOk();
    }
    Buffer::bufferTake_int(__LINE__, "s_FileVersion_Major", &s_FileVersion_Major);
    Buffer::bufferTake_int(__LINE__, "s_FileVersion_Minor", &s_FileVersion_Minor);
    Buffer::bufferTake_int(__LINE__, "s_FileVersion_Patch", &s_FileVersion_Patch);
    // Tested before the comparisons, so that numbers from a failed read are neither judged nor
    // shown in a message.
    if (!Buffer::streamOk())
        return false;
    // A negative minor version would skip every section part and read an empty project.
    if (s_FileVersion_Major != Version::Major || s_FileVersion_Minor < 0) {
        PopUpMessageManager::popup(
            QStringLiteral("Mornvale"),
            QStringLiteral("The file was saved with a different version of Mornvale ") + versionText() +
                QStringLiteral(". Please download the correct version of Mornvale to "
                               "open this file."),
            PopUpMessageManager::Critical, __FILE__, __LINE__);
        return false;
    }
    // The major versions are equal here, so only the minor one decides. With the program at 1.13,
    // a 1.14.0 file is refused and a 1.9.2 file goes on to be upgraded; the patch number is never
    // compared.
    if (s_FileVersion_Minor > Version::Minor) {
        PopUpMessageManager::popup(
            QStringLiteral("Mornvale"),
            QStringLiteral("The file was saved with a newer version of Mornvale ") + versionText() +
                QStringLiteral(". To open it, please download and install the latest version of Mornvale "
                               "from:\n\n") +
                downloadsPageAddress(),
            PopUpMessageManager::Critical, __FILE__, __LINE__);
        return false;
    }
    return true;
}

// Uses the stored triple, so it describes the file only after exec has read it.
QString SaveLoadManager::ReadWrite::FileVersion::versionText()
{
    CALL_TRACE_GUARD();
    return QStringLiteral("(v") + QString::number(s_FileVersion_Major) + QLatin1Char('.') +
           QString::number(s_FileVersion_Minor) + QLatin1Char('.') + QString::number(s_FileVersion_Patch) +
           QLatin1Char(')');
}
