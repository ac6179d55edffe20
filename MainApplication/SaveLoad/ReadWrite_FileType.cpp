/*
 * Passes the shared file type through the buffer, in or out, and reports whether the stream is
 * still good.
 */
#include "SaveLoad/ReadWrite_FileType.h"

#include "CallTraceGuard.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/SaveLoadState.h"

bool SaveLoadManager::ReadWrite::FileType::exec()
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("FILE TYPE"), __LINE__);
    Buffer::field_quint16(__LINE__, "(quint16)s_FileType", &s_FileType, "fileTypeInt");
    return Buffer::streamOk();
}
