#pragma once

#include <QByteArray>
#include <QString>

// Writes the autosave on a worker thread through AtomicFileWriter, so that the edit that asked
// for it does not wait for the disk. One write at a time; a newer autosave handed over before the
// pending one began replaces it (it holds everything the older one did). Every write is atomic, so
// the file on disk is always a whole autosave, the previous or the newest.
class AutosaveWriter
{
public:
    // Hands the serialised project over for writing to path and returns at once.
    static void post(const QString &path, const QByteArray &bytes);
    // Returns once nothing handed over is left unwritten (written, or failed and logged).
    static void finish();
    // True while a write is pending or under way for path.
    static bool isWriting(const QString &path);
    // Number of writes completed (committed or failed) since the program started.
    static quint64 completedWrites();
};
