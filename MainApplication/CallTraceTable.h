#pragma once

#include <QtGlobal>

// The trace-text table, generated at build time from the guards in the sources. Both programs
// link the same generated unit, so their tables cannot differ.
namespace CallTraceTable {

struct Entry
{
    const char *file; // source path relative to MainApplication/
    int markerLine;   // line of the guard, as __LINE__ gives it
    const char *text; // "path (line): Qualified::name"
};

const Entry *entries();
int size();
const char *hash();

// Trace ID of the guard at the given place; -1 when the place has none. Looked up once per
// guard through a function-local static.
qint32 idFor(const char *file, int line);

} // namespace CallTraceTable
