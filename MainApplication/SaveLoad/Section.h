#pragma once

#include "CallTraceGuard.h"
#include "SaveLoad/SaveLoadState.h"

#include <initializer_list>

namespace SaveLoadManager {

// The frame of every section: its parts vN in ascending N, each one routine that writes its
// fields or reads the same fields back by s_Mode. Writing runs every part; reading stops before
// the first part newer than the file's minor version, then runs the section's upgrade. A part
// that fails, or after which the stream is no longer sound (a write error, a read past the end, a
// damaged value), fails the section: the label "ERROR" with the section's line is logged on the
// way up and the result is false.
class Section
{
public:
    template <typename Target> struct Part
    {
        int version;
        bool (*run)(Target *target);
    };
    // A part of a section over static data.
    struct StaticPart
    {
        int version;
        bool (*run)();
    };

    template <typename Target>
    static bool exec(unsigned line, Target *target, std::initializer_list<Part<Target>> parts,
                     void (*updateOlderFileVersionOnRead)(Target *target) = nullptr)
    {
        CALL_TRACE_GUARD();
        for (const Part<Target> &part : parts) {
            if (skipsPart(part.version))
                break;
            if (!part.run(target) || !streamSound())
                return fail(line);
        }
        if (isReading() && updateOlderFileVersionOnRead)
            updateOlderFileVersionOnRead(target);
        return true;
    }

    static bool execStatic(unsigned line, std::initializer_list<StaticPart> parts,
                           void (*updateOlderFileVersionOnRead)() = nullptr);

    // For a section that calls another: the called one failed.
    static bool fail(unsigned line);
    static bool skipsPart(int version);
    static bool streamSound();
};

} // namespace SaveLoadManager
