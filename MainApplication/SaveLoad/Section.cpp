/*
 * Runs sections over static data and supplies the version, failure and stream checks that the
 * templated exec uses too.
 */
#include "SaveLoad/Section.h"

#include "SaveLoad/Buffer.h"

bool SaveLoadManager::Section::execStatic(unsigned line, std::initializer_list<StaticPart> parts,
                                          void (*updateOlderFileVersionOnRead)())
{
    CALL_TRACE_GUARD();
    for (const StaticPart &part : parts) {
        // Stopping here relies on ascending versions: for a file of minor 7, parts 0, 7 and 9 end
        // before 9.
        if (skipsPart(part.version))
            break;
        if (!part.run() || !streamSound())
            return fail(line);
    }
    // Reached only when no part failed, and also when none was skipped.
    if (isReading() && updateOlderFileVersionOnRead)
        updateOlderFileVersionOnRead();
    return true;
}

bool SaveLoadManager::Section::fail(unsigned line)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("ERROR"), line);
    return false;
}

bool SaveLoadManager::Section::skipsPart(int version)
{
    CALL_TRACE_GUARD();
    return isReading() && s_FileVersion_Minor < version;
}

bool SaveLoadManager::Section::streamSound()
{
    CALL_TRACE_GUARD();
    return Buffer::streamOk();
}
