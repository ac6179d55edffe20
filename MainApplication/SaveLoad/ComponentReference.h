#pragma once

#include "CallTraceGuard.h"
#include "SaveLoad/Reference.h"

#include <QDebug>

class Data_Catalog;
class Data_Scenario;

namespace SaveLoadManager {

// The references of the component kinds' sections. A component names only components of the
// scenario whose section is in progress: one of another scenario would be left dangling when that
// scenario is deleted. So a strict reference outside the scenario fails in both directions, and a
// lenient one is written as 0 and read as null, as an undeclared one is.
class ComponentReference
{
public:
    static bool inScenario(const Data_Component *component);

    template <typename T>
    static bool strict(unsigned line, const char *name, T **member, const char *missingText,
                       const char *readName = nullptr)
    {
        CALL_TRACE_GUARD();
        if (isWriting() && !checkInScenario(*member, missingText))
            return false;
        T *object = *member;
        if (!Reference::strict<T>(line, name, &object, missingText, nullptr, readName))
            return false;
        if (isReading() && !checkInScenario(object, missingText))
            return false;
        *member = object;
        return true;
    }

    // A strict reference that may be null (written as 0, read back as null).
    template <typename T>
    static bool strictOrNull(unsigned line, const char *name, T **member, const char *missingText,
                             const char *readName = nullptr)
    {
        CALL_TRACE_GUARD();
        if (isWriting() && !checkInScenario(*member, missingText))
            return false;
        T *object = *member;
        if (!Reference::strictOrNull<T>(line, name, &object, missingText, readName))
            return false;
        if (isReading() && !checkInScenario(object, missingText))
            return false;
        *member = object;
        return true;
    }

    template <typename T>
    static void lenient(unsigned line, const char *name, T **member, const char *readName = nullptr)
    {
        CALL_TRACE_GUARD();
        T *object = inScenario(*member) ? *member : nullptr;
        Reference::lenient<T>(line, name, &object, readName);
        if (isReading())
            *member = inScenario(object) ? object : nullptr;
    }

    // A catalog of the accepted kinds (catalogs are stored as Data_Catalog in the table).
    static bool catalogStrictOrNull(unsigned line, const char *name, Data_Catalog **member,
                                    ReferenceAccept accept, const char *missingText, const char *readName);
    static void catalogLenient(unsigned line, const char *name, Data_Catalog **member, ReferenceAccept accept,
                               const char *readName);

    // Every node or conduit of the scenario and its label name each other (a label is placed and
    // deleted with its owner). Checked when writing too, so that no file is written that a read
    // refuses.
    static bool labelsNameTheirOwners(const Data_Scenario *scenario);

private:
    static bool checkInScenario(const Data_Component *component, const char *missingText);
};

} // namespace SaveLoadManager
