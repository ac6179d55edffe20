/*
 * Answers for one path at the moment of the call and keeps no state between calls.
 * Export_Workbook::saveAs() asks isHeld() before it does any work and failureReason() only after
 * the atomic write has failed.
 */
#include "Exports/Export_TargetFile.h"

#include "CallTraceGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool Export_TargetFile::isHeld(const QString &path)
{
    CALL_TRACE_GUARD();
    const QFileInfo info(path);
    // The lock file is looked for first, so it counts even when the target does not exist. For
    // report.xlsx its name is .~lock.report.xlsx#.
    if (QFileInfo::exists(
            info.absoluteDir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'))))
        return true;
    // A missing file or a folder is not held; the write itself then fails or succeeds.
    if (!info.exists() || info.isDir())
        return false;
    // Read and write without truncating: the file stays as it is.
    QFile existing(path);
    return !existing.open(QIODevice::ReadWrite);
}

QString Export_TargetFile::failureReason(const QString &path, const AtomicFileWriter::Failure &failure)
{
    CALL_TRACE_GUARD();
    const QFileInfo info(path);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    switch (failure.stage) {
    case AtomicFileWriter::Failure::Open:
        // A missing folder gets its own wording, since it can be named without the system's error
        // text.
        if (!QFileInfo(info.absolutePath()).isDir())
            return QStringLiteral("the folder %1 does not exist.").arg(folder);
        return QStringLiteral("no file can be written in the folder %1 (%2).")
            .arg(folder, failure.errorString);
    case AtomicFileWriter::Failure::Content:
        if (failure.errorString.isEmpty())
            return QStringLiteral("writing stopped part way; the disk may be full.");
        return QStringLiteral("writing stopped part way (%1); the disk may be full.")
            .arg(failure.errorString);
    case AtomicFileWriter::Failure::Commit:
        return QStringLiteral("the written file could not replace %1 (%2).")
            .arg(QDir::toNativeSeparators(info.absoluteFilePath()), failure.errorString);
    default:
        return QStringLiteral("the file could not be written.");
    }
}
