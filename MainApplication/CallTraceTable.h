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

// Trace ID of the guard at the given place; -1 when the place has none.
qint32 idFor(const char *file, int line);

// One guard's place, a constant-initialised static of the guard: entering a guard then costs no
// initialisation check, which keeps the small traced functions small enough to inline. Its ID is
// looked up the first time the guard runs with a trace block attached.
struct Site
{
    static constexpr qint32 Unresolved = -2;
    const char *file;
    int line;
    qint32 id = Unresolved;
};

// Looks up and keeps the site's ID.
qint32 resolve(Site &site);

} // namespace CallTraceTable
