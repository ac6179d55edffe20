#pragma once

#include "SaveLoad/SaveLoadState.h"

#include <QByteArray>
#include <QDataStream>

class Data_Project;
class QIODevice;

namespace SaveLoadManager {

// The common preamble of every file operation, for as long as the operation runs: the stream on
// the open device at version 20 (Qt 6.0), big-endian, 64-bit doubles; the direction; the
// component counter at 1; a fresh log; and when reading a minor version of 0 until the file's
// version is read. A read takes the device's bytes whole at the start and the values from memory;
// a device that can seek is left where the read ended. The stream is forgotten when the operation
// ends.
class FileOperation
{
public:
    FileOperation(QIODevice *device, int mode, Data_Project *project);
    // A write into the sink, without a device.
    FileOperation(MemorySink *sink, Data_Project *project);
    ~FileOperation();
    FileOperation(const FileOperation &) = delete;
    FileOperation &operator=(const FileOperation &) = delete;

private:
    QDataStream m_Stream;
    QByteArray m_ReadBytes;
    MemorySource m_Source;
    const char *m_ReadFrom = nullptr;
    qint64 m_ReadStart = 0;
};

} // namespace SaveLoadManager
