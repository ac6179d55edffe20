/*
 * Saves and loads the land-use table as a count followed by a name and a runoff coefficient for
 * each record. Record order is kept both ways. Records already in the manager stay in front of
 * those read, so a caller wanting only the file's records must start with an empty table.
 */
#include "SaveLoad/ReadWrite_LandUseManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_LandUseManager.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::LandUseManager::exec(Data_LandUseManager *manager)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_LandUseManager>(__LINE__, manager, {{0, &v0}});
}

bool SaveLoadManager::ReadWrite::LandUseManager::v0(Data_LandUseManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("LAND USE MANAGER v0"), __LINE__);
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "m_Records.size()", quint64(manager->m_Records.size()));
        for (const Data_LandUseRecord &record : std::as_const(manager->m_Records)) {
            bufferAdd_QString(__LINE__, "m_LandUseName", record.m_LandUseName);
            bufferAdd_qreal(__LINE__, "m_RunoffCoef", record.m_RunoffCoef);
        }
        return true;
    }
    quint64 count = 0;
    // The least record is 12 bytes: 4 for an empty name and 8 for the coefficient.
    if (!bufferTake_count(__LINE__, "numRecords", 4 + 8, &count))
        return false;
    // A new record is filled on each pass and then copied into the table, and the loop ends early
    // if the stream fails.
    for (quint64 i = 0; i < count && streamOk(); ++i) {
        Data_LandUseRecord record;
        bufferTake_QString(__LINE__, "landUseName", &record.m_LandUseName);
        bufferTake_qreal(__LINE__, "runoffCoef", &record.m_RunoffCoef);
        manager->m_Records.append(record);
    }
    return true;
}
