#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>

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
// first record of an old ID or an object wins; hashes beside the list answer every lookup.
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
    QList<Record> m_Records;
    QHash<quint64, qsizetype> m_FirstByOldID;
    QHash<const void *, qsizetype> m_FirstByObject;
};

} // namespace SaveLoadManager
