#pragma once

#include "SaveLoad/SaveLoadState.h"

#include <QString>

#include <functional>

class QIODevice;

// The frame of the four side-file kinds, which carry one kind of design data each: the version,
// the kind's file type, then the kind's content, written and read by the kind's sections.
class SideFile
{
public:
    struct Kind
    {
        SaveLoadManager::FileType fileType;
        const char *saveError;
        const char *loadError;
        const char *wrongTypeError;
    };
    static const Kind LandUse;
    static const Kind IDF;
    static const Kind Catalog;
    static const Kind RatingCurve;

    // Writes through the atomic path. A file that cannot be opened or written shows the kind's
    // save error; a failing content section only returns false (it reports its own refusals).
    static bool save(const QString &path, const Kind &kind, const std::function<bool()> &writeContent);
    // readContent reads into objects of the caller's that the project does not hold yet; commit
    // hands them to the project and runs only when the whole content was read soundly, so a
    // failed import leaves the open project untouched. Refusals show the kind's messages (the
    // version check its own).
    static bool load(const QString &path, const Kind &kind, const std::function<bool()> &readContent,
                     const std::function<void()> &commit);
    // The same frame and bytes on an open device of the caller's (an in-memory copy), with the same
    // messages as the file routes.
    static bool save(QIODevice *device, const Kind &kind, const std::function<bool()> &writeContent);
    static bool load(QIODevice *device, const Kind &kind, const std::function<bool()> &readContent,
                     const std::function<void()> &commit);

private:
    // The frame and content onto the device; *contentFailed tells a refused content from a failed
    // write.
    static bool writeFrame(QIODevice *device, const Kind &kind, const std::function<bool()> &writeContent,
                           bool *contentFailed);
    static bool readFrame(QIODevice *device, const Kind &kind, const std::function<bool()> &readContent,
                          const std::function<void()> &commit);
};
