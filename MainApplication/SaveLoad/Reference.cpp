/*
 * Writes and reads references between objects as 64-bit IDs. An object's address is its ID when
 * written, and s_PointerRecordList maps an ID to the object it stands for. The strict calls fail
 * on a reference that does not resolve, the lenient ones turn it into null, and the OrNull ones
 * accept null but nothing else unresolved. Objects must be in that list before a reference to them
 * is written or read.
 */
#include "SaveLoad/Reference.h"

#include "SaveLoad/Buffer.h"

#include <QDebug>

bool SaveLoadManager::Reference::isDeclared(const void *object, ReferenceAccept accept)
{
    CALL_TRACE_GUARD();
    // Looking up the address must lead back to the same object, of an accepted kind.
    return object && resolve(quint64(reinterpret_cast<quintptr>(object)), accept) == object;
}

void *SaveLoadManager::Reference::resolve(quint64 oldID, ReferenceAccept accept)
{
    CALL_TRACE_GUARD();
    const PointerRecordList::Record *record = s_PointerRecordList.find(oldID);
    if (!record || !record->object || !(accept.kinds & ReferenceAccept::kindBit(record->kind)))
        return nullptr;
    // The component type is tested only for components; for other kinds the kind alone decides.
    if (record->kind == ObjectKind::Component &&
        !(accept.componentTypes & ReferenceAccept::typeBit(record->componentType)))
        return nullptr;
    return record->object;
}

bool SaveLoadManager::Reference::addStrict(unsigned line, const char *name, const void *object,
                                           ReferenceAccept accept, const char *missingText)
{
    CALL_TRACE_GUARD();
    // The test comes before anything is added, so a refused reference leaves no bytes behind.
    if (!isDeclared(object, accept)) {
        // Written anyway, the file would be one that no reader accepts.
        qDebug().noquote() << QLatin1String(missingText) << QStringLiteral("(not written:")
                           << QLatin1String(name) << QStringLiteral("names no object of this file)");
        return false;
    }
    Buffer::bufferAdd_quint64(line, name, object);
    return true;
}

void SaveLoadManager::Reference::addLenient(unsigned line, const char *name, const void *object,
                                            ReferenceAccept accept)
{
    CALL_TRACE_GUARD();
    // An undeclared object is written as null, so the field keeps its place in the file.
    Buffer::bufferAdd_quint64(line, name, isDeclared(object, accept) ? object : nullptr);
}

bool SaveLoadManager::Reference::takeStrict(unsigned line, const char *name, ReferenceAccept accept,
                                            const char *missingText, void **object)
{
    CALL_TRACE_GUARD();
    quint64 oldID = 0;
    Buffer::bufferTake_quint64(line, name, &oldID);
    // A failed stream ends here without the missing-object message, because the ID was not
    // properly read.
    if (!Buffer::streamOk()) {
        *object = nullptr;
        return false;
    }
    *object = resolve(oldID, accept);
    if (!*object) {
        qDebug().noquote() << QLatin1String(missingText);
        return false;
    }
    return true;
}

void SaveLoadManager::Reference::takeLenient(unsigned line, const char *name, ReferenceAccept accept,
                                             void **object)
{
    CALL_TRACE_GUARD();
    // The caller cannot tell a stored null from an unknown ID, a wrong kind or a failed stream:
    // all give null.
    quint64 oldID = 0;
    Buffer::bufferTake_quint64(line, name, &oldID);
    *object = Buffer::streamOk() ? resolve(oldID, accept) : nullptr;
}

bool SaveLoadManager::Reference::addStrictOrNull(unsigned line, const char *name, const void *object,
                                                 ReferenceAccept accept, const char *missingText)
{
    CALL_TRACE_GUARD();
    if (!object) {
        Buffer::bufferAdd_quint64(line, name, quint64(0));
        return true;
    }
    return addStrict(line, name, object, accept, missingText);
}

bool SaveLoadManager::Reference::takeStrictOrNull(unsigned line, const char *name, ReferenceAccept accept,
                                                  const char *missingText, void **object)
{
    CALL_TRACE_GUARD();
    quint64 oldID = 0;
    Buffer::bufferTake_quint64(line, name, &oldID);
    *object = nullptr;
    if (!Buffer::streamOk())
        return false;
    // Zero is how addStrictOrNull stores null, so this is a success with *object left null.
    // Callers must test the pointer as well as the result.
    if (oldID == 0)
        return true;
    *object = resolve(oldID, accept);
    if (!*object) {
        qDebug().noquote() << QLatin1String(missingText);
        return false;
    }
    return true;
}
