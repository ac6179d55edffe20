#pragma once

#include "CallTraceGuard.h"

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <array>

namespace SaveLoadManager {

// What an old ID stands for. A reference resolves only to an object of the kind its field
// accepts, so a damaged file cannot make a layer field point at a scenario.
enum class ObjectKind : quint8
{
    None, // a record made by setProcessed alone
    Scenario,
    Component,
    Catalog_Node_ManholeAndCatchbasin,
    Catalog_Conduit_Pipe,
    Layer,
    RatingCurve,
    AutoCadImageExportObject,
};

// The old-ID table of a project-file operation: which old ID (the object's address when the
// file was written) became which object. Records keep the order they were added in and the
// first record of an old ID or an object wins; hashes beside the list answer every lookup. A
// file of a large project holds hundreds of thousands of records, so that every look-up is a few
// cache misses: each step takes one look-up where it can.
class PointerRecordList
{
public:
    struct Record
    {
        quint64 oldID = 0;
        // The object made for the old ID (untyped; components are stored as Data_Component *).
        void *object = nullptr;
        bool processed = false;
        ObjectKind kind = ObjectKind::None;
        // The type code of a component, 0 for other kinds.
        quint16 componentType = 0;
    };

    void clear();
    // Room for records more records without growing the list or rehashing the hashes.
    void reserve(qsizetype records);
    void add(quint64 oldID, void *object, ObjectKind kind = ObjectKind::None, quint16 componentType = 0);
    // The same when the old ID has no record yet (true); otherwise nothing changes (false).
    bool addIfNew(quint64 oldID, void *object, ObjectKind kind, quint16 componentType);
    bool contains(quint64 oldID) const;
    // Null when the old ID has no record.
    void *getNewPointer(quint64 oldID) const;
    // Marks the first record of the old ID processed, or adds a processed record without object.
    void setProcessed(quint64 oldID);
    bool hasBeenProcessed_CheckOldPointer(quint64 oldID) const;
    bool hasBeenProcessed_CheckNewPointer(const void *object) const;

    // The first record of the old ID; null when there is none.
    const Record *find(quint64 oldID) const;
    const QList<Record> &records() const;

private:
    // Appends the record; firstOfOldID: the old ID had no record before.
    void append(quint64 oldID, void *object, ObjectKind kind, quint16 componentType, bool firstOfOldID);
    // The index of the first record of the object, -1 when there is none.
    qsizetype firstIndexOfObject(const void *object) const;

    QList<Record> m_Records;
    // Both hold the index of the first record plus one, so that one look-up finds a slot and
    // claims it when empty.
    QHash<quint64, qsizetype> m_FirstByOldID;
    // Leaves out an object whose first record of its old ID is itself under its own address (every
    // record of a file being written): m_FirstByOldID finds that one.
    QHash<const void *, qsizetype> m_FirstByObject;
    // Whether any record was left out of m_FirstByObject: a file being read almost never does.
    bool m_ObjectsLeftOut = false;
    // Records found lately, by a few bits of their old ID; a record found stays the first of its
    // old ID until clear(). The fields of a file name the same layers and catalogs again and again,
    // and a component's reference is checked twice in a row.
    struct FoundRecord
    {
        quint64 oldID = 0;
        qsizetype index = -1;
    };
    static constexpr int k_FoundRecordSlots = 256;
    static qsizetype foundRecordSlot(quint64 oldID)
    {
        CALL_TRACE_GUARD();
        return qsizetype(((oldID >> 4) ^ (oldID >> 12)) & (k_FoundRecordSlots - 1));
    }
    mutable std::array<FoundRecord, k_FoundRecordSlots> m_FoundRecords;
};

} // namespace SaveLoadManager
