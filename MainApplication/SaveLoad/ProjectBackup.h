#pragma once

#include <QDateTime>
#include <QString>

// The copy of a project file that a save is about to replace, kept in the folder "Mornvale
// Backups" beside it and named after it, "_backup_" and the file's last modification time.
class ProjectBackup
{
public:
    // Copies the existing file at the absolute path, once per modification time: an existing
    // backup of that name is kept. A failure is only logged, the save goes on. No backup is made
    // at the root of a file system.
    static void backUp(const QString &absolutePath);
    static QString backupPath(const QString &absolutePath, const QDateTime &lastModified);
};
