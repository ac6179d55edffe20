/*
 * Finds a guard's trace ID from its source file and line through a hash built from the generated
 * table on the first lookup.
 */
#include "CallTraceTable.h"

#include <QByteArray>
#include <QHash>

namespace {

QByteArray relativeSourcePath(const char *file)
{
    const QByteArray path(file);
    const QByteArray folder("MainApplication/");
    // "/src/MainApplication/Data/A.cpp" becomes "Data/A.cpp", the form the table uses.
    const qsizetype at = path.lastIndexOf(folder);
    return at < 0 ? path : path.mid(at + folder.size());
}

QByteArray key(const QByteArray &file, int line)
{
    return file + ':' + QByteArray::number(line);
}

} // namespace

qint32 CallTraceTable::idFor(const char *file, int line)
{
    static const QHash<QByteArray, qint32> ids = [] {
        QHash<QByteArray, qint32> result;
        result.reserve(size());
        for (qint32 id = 0; id < size(); ++id)
            result.insert(key(entries()[id].file, entries()[id].markerLine), id);
        return result;
    }();
    return ids.value(key(relativeSourcePath(file), line), -1);
}

qint32 CallTraceTable::resolve(Site &site)
{
    // A place not in the table keeps -1, which differs from Unresolved, so it is not looked up
    // again.
    site.id = idFor(site.file, site.line);
    return site.id;
}
