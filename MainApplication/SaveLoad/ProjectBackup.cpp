/*
 * Copies a project file byte for byte into a backup folder beside it. backupPath builds the name
 * from the file name and modification time, so backUp can tell from an existing target that this
 * state has been copied already.
 */
#include "SaveLoad/ProjectBackup.h"

#include "CallTraceGuard.h"
#include "SaveLoad/AtomicFileWriter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

void ProjectBackup::backUp(const QString &absolutePath)
{
    CALL_TRACE_GUARD();
    const QFileInfo info(absolutePath);
    if (!info.isFile())
        return;
    QDir folder = info.absoluteDir();
    if (folder.isRoot()) {
        qDebug().noquote() << QStringLiteral("No backup is made at the root of a file system:")
                           << absolutePath;
        return;
    }
    // The result says little, since mkdir also returns false for a folder that exists.
    folder.mkdir(QStringLiteral("Mornvale Backups"));
    const QString target = backupPath(absolutePath, info.lastModified());
    if (QFileInfo::exists(target))
        return;
    QFile original(absolutePath);
    if (!original.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << QStringLiteral("No backup, the project file cannot be read:") << absolutePath;
        return;
    }
    const QByteArray bytes = original.readAll();
    // readAll returns the bytes it got even after an error, so this test keeps a cut-off copy from
    // being stored.
    if (original.error() != QFileDevice::NoError) {
        qDebug().noquote() << QStringLiteral("No backup, the project file cannot be read:") << absolutePath;
        return;
    }
    const bool written = AtomicFileWriter::write(
        target, [&bytes](QIODevice *device) { return device->write(bytes) == bytes.size(); });
    if (!written)
        qDebug().noquote() << QStringLiteral("Backup could not be written:") << target;
}

QString ProjectBackup::backupPath(const QString &absolutePath, const QDateTime &lastModified)
{
    CALL_TRACE_GUARD();
    const QFileInfo info(absolutePath);
    // Exact to the second: a local time of 14:07:09 ends the name in 140709.
    return info.absolutePath() + QStringLiteral("/Mornvale Backups/") + info.fileName() +
           QStringLiteral("_backup_") + lastModified.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}
