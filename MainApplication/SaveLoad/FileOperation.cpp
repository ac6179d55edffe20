#include "SaveLoad/FileOperation.h"

#include "CallTraceGuard.h"
#include "SaveLoad/MovedValues.h"
#include "SaveLoad/SaveLoadState.h"

#include <QBuffer>
#include <QIODevice>

SaveLoadManager::FileOperation::FileOperation(QIODevice *device, int mode, Data_Project *project)
    : m_Stream(device)
{
    CALL_TRACE_GUARD();
    m_Stream.setVersion(QDataStream::Qt_6_0);
    s_Stream = &m_Stream;
    s_MemorySink = nullptr;
    s_MemorySource = nullptr;
    if (mode != Mode::Write && device) {
        // The readers take a few bytes at a time; a device call for each was most of a read.
        // A buffer's bytes are shared as they stand, not copied.
        m_ReadStart = device->pos();
        qint64 skipped = 0;
        auto *buffer = qobject_cast<QBuffer *>(device);
        if (buffer && buffer->isReadable()) {
            m_ReadBytes = buffer->data();
            skipped = qBound<qint64>(0, m_ReadStart, m_ReadBytes.size());
        } else {
            m_ReadBytes = device->readAll();
        }
        m_ReadFrom = m_ReadBytes.constData() + skipped;
        m_Source.next = m_ReadFrom;
        m_Source.end = m_ReadBytes.constData() + m_ReadBytes.size();
        s_MemorySource = &m_Source;
    }
    s_Mode = mode;
    s_Project = project;
    s_Scenario = nullptr;
    s_Component = nullptr;
    s_WriteRefusal.clear();
    s_ComponentCount = 1;
    s_BufferLogger.reset();
    // Only the catalog section of the file now being read may name the manager to upgrade.
    s_CatalogManagerToUpgrade = nullptr;
    if (mode != Mode::Write)
        s_FileVersion_Minor = 0;
}

SaveLoadManager::FileOperation::FileOperation(MemorySink *sink, Data_Project *project)
    : FileOperation(nullptr, Mode::Write, project)
{
    CALL_TRACE_GUARD();
    s_MemorySink = sink;
}

SaveLoadManager::FileOperation::~FileOperation()
{
    CALL_TRACE_GUARD();
    QIODevice *device = m_Stream.device();
    if (s_MemorySource && device && !device->isSequential())
        device->seek(m_ReadStart + (m_Source.next - m_ReadFrom));
    s_Stream = nullptr;
    s_MemorySink = nullptr;
    s_MemorySource = nullptr;
    s_Project = nullptr;
    s_Scenario = nullptr;
    s_Component = nullptr;
}
