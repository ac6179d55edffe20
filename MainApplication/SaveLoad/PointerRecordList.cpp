/*
 * Keeps records in a list in the order they come and finds the first one of an old ID or an object
 * through hashes that store its index plus one. operator[] makes a missing entry 0, which thus
 * means that there is no record yet, while index 0 is stored as 1. Records leave only through
 * clear(), so stored indexes stay right.
 */
#include "SaveLoad/PointerRecordList.h"

#include "CallTraceGuard.h"

void SaveLoadManager::PointerRecordList::clear()
{
    CALL_TRACE_GUARD();
    m_Records.clear();
    m_FirstByOldID.clear();
    m_FirstByObject.clear();
    m_ObjectsLeftOut = false;
    // Blank slots have index -1; a slot left filled would point into the emptied list.
    m_FoundRecords.fill(FoundRecord());
}

void SaveLoadManager::PointerRecordList::reserve(qsizetype records)
{
    CALL_TRACE_GUARD();
    // Qt's reserve takes a total, so the present size is added: 100 records held and 50 asked for
    // make room for 150.
    m_Records.reserve(m_Records.size() + records);
    m_FirstByOldID.reserve(m_FirstByOldID.size() + records);
}

void SaveLoadManager::PointerRecordList::add(quint64 oldID, void *object, ObjectKind kind,
                                             quint16 componentType)
{
    CALL_TRACE_GUARD();
    qsizetype &first = m_FirstByOldID[oldID];
    const bool firstOfOldID = first == 0;
    if (firstOfOldID)
        first = m_Records.size() + 1;
    // A repeated old ID still gets its record in the list, but look-ups go on finding the first.
    append(oldID, object, kind, componentType, firstOfOldID);
}

bool SaveLoadManager::PointerRecordList::addIfNew(quint64 oldID, void *object, ObjectKind kind,
                                                  quint16 componentType)
{
    CALL_TRACE_GUARD();
    qsizetype &first = m_FirstByOldID[oldID];
    if (first != 0)
        return false;
    first = m_Records.size() + 1;
    append(oldID, object, kind, componentType, true);
    return true;
}

void SaveLoadManager::PointerRecordList::append(quint64 oldID, void *object, ObjectKind kind,
                                                quint16 componentType, bool firstOfOldID)
{
    CALL_TRACE_GUARD();
    const qsizetype index = m_Records.size();
    m_Records.append({oldID, object, false, kind, componentType});
    if (firstOfOldID && object == reinterpret_cast<void *>(quintptr(oldID))) {
        m_ObjectsLeftOut = true;
        return;
    }
    qsizetype &first = m_FirstByObject[object];
    if (first == 0)
        first = index + 1;
}

qsizetype SaveLoadManager::PointerRecordList::firstIndexOfObject(const void *object) const
{
    CALL_TRACE_GUARD();
    qsizetype first = -1;
    const auto byObject = m_FirstByObject.constFind(object);
    if (byObject != m_FirstByObject.constEnd())
        first = byObject.value() - 1;
    if (!m_ObjectsLeftOut)
        return first;
    // The one record of the object that the object hash may leave out.
    const auto byOwnID = m_FirstByOldID.constFind(quint64(reinterpret_cast<quintptr>(object)));
    if (byOwnID != m_FirstByOldID.constEnd()) {
        const qsizetype own = byOwnID.value() - 1;
        // An object can be known both ways: under its own address at index 3 and under another ID
        // at index 7, the object hash gives 7 and the smaller 3 wins. The object is compared
        // because an old ID can equal the address of a different one.
        if (m_Records.at(own).object == object && (first < 0 || own < first))
            first = own;
    }
    return first;
}

bool SaveLoadManager::PointerRecordList::contains(quint64 oldID) const
{
    CALL_TRACE_GUARD();
    return find(oldID) != nullptr;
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
    if (const Record *record = find(oldID)) {
        // find() gives a const pointer; its distance from the start of the list is the index of
        // the record to change.
        m_Records[record - m_Records.constData()].processed = true;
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
    const qsizetype first = firstIndexOfObject(object);
    return first >= 0 && m_Records.at(first).processed;
}

const SaveLoadManager::PointerRecordList::Record *
SaveLoadManager::PointerRecordList::find(quint64 oldID) const
{
    CALL_TRACE_GUARD();
    // Old ID 0x1230 falls in slot (0x123 ^ 0x1) & 0xFF = 0x22. Others share that slot, so the old
    // ID is compared, and the index test keeps a blank slot from answering for old ID 0.
    FoundRecord &found = m_FoundRecords[foundRecordSlot(oldID)];
    if (found.index >= 0 && found.oldID == oldID)
        return &m_Records.at(found.index);
    const auto first = m_FirstByOldID.constFind(oldID);
    if (first == m_FirstByOldID.constEnd())
        return nullptr;
    // Only hits are kept, so a later add() of a missing ID is still seen. An index, unlike a
    // pointer, survives the list growing.
    found = {oldID, first.value() - 1};
    return &m_Records.at(found.index);
}

const QList<SaveLoadManager::PointerRecordList::Record> &SaveLoadManager::PointerRecordList::records() const
{
    CALL_TRACE_GUARD();
    return m_Records;
}
