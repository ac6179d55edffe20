#pragma once

#include "SaveLoad/AtomicFileWriter.h"

#include <QString>

// What an export tells the user when its file could not be written: whether another program holds
// the file, or else what failed. Only reads the file system.
namespace Export_TargetFile {

// True when another program has path open: a LibreOffice lock file ".~lock.<name>#" beside it, or
// an existing file that cannot be opened for writing.
bool isHeld(const QString &path);
// Why the write of path stopped, as the end of a sentence for the user.
QString failureReason(const QString &path, const AtomicFileWriter::Failure &failure);

} // namespace Export_TargetFile
