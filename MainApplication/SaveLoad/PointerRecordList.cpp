#include "SaveLoad/PointerRecordList.h"

#include "CallTraceGuard.h"

void SaveLoadManager::PointerRecordList::clear()
{
    CALL_TRACE_GUARD();
    m_Records.clear();
    m_FirstByOldID.clear();
    m_FirstByObject.clear();
}

void SaveLoadManager::PointerRecordList::reserve(qsizetype records)
{
    CALL_TRACE_GUARD();
    m_Records.reserve(m_Records.size() + records);
    m_FirstByOldID.reserve(m_FirstByOldID.size() + records);
    m_FirstByObject.reserve(m_FirstByObject.size() + records);
}

void SaveLoadManager::PointerRecordList::add(quint64 oldID, void *object, ObjectKind kind,
                                             quint16 componentType)
{
    CALL_TRACE_GUARD();
    const qsizetype index = m_Records.size();
    m_Records.append({oldID, object, false, kind, componentType});
    if (!m_FirstByOldID.contains(oldID))
        m_FirstByOldID.insert(oldID, index);
    if (!m_FirstByObject.contains(object))
        m_FirstByObject.insert(object, index);
}

bool SaveLoadManager::PointerRecordList::contains(quint64 oldID) const
{
    CALL_TRACE_GUARD();
    return m_FirstByOldID.contains(oldID);
}

void *SaveLoadManager::PointerRecordList::getNewPointer(quint64 oldID) const
{
    CALL_TRACE_GUARD();
    const Record *record = find(oldID);
    return record ? record->object : nullptr;
}

void SaveLoadManager::PointerRecordList::setProcessed(quint64 oldID)
{
    CALL_TRACE_GUARD();
    const auto first = m_FirstByOldID.constFind(oldID);
    if (first != m_FirstByOldID.constEnd()) {
        m_Records[first.value()].processed = true;
        return;
    }
    add(oldID, nullptr);
    m_Records.last().processed = true;
}

bool SaveLoadManager::PointerRecordList::hasBeenProcessed_CheckOldPointer(quint64 oldID) const
{
    CALL_TRACE_GUARD();
    const Record *record = find(oldID);
    return record && record->processed;
}

bool SaveLoadManager::PointerRecordList::hasBeenProcessed_CheckNewPointer(const void *object) const
{
    CALL_TRACE_GUARD();
    const auto first = m_FirstByObject.constFind(object);
    return first != m_FirstByObject.constEnd() && m_Records.at(first.value()).processed;
}

const SaveLoadManager::PointerRecordList::Record *
SaveLoadManager::PointerRecordList::find(quint64 oldID) const
{
    CALL_TRACE_GUARD();
    const auto first = m_FirstByOldID.constFind(oldID);
    return first == m_FirstByOldID.constEnd() ? nullptr : &m_Records.at(first.value());
}

const QList<SaveLoadManager::PointerRecordList::Record> &SaveLoadManager::PointerRecordList::records() const
{
    CALL_TRACE_GUARD();
    return m_Records;
}
