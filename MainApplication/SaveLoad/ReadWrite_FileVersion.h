#pragma once

#include <QString>

namespace SaveLoadManager::ReadWrite {

// The version triple that opens every file: i32 major, minor, patch.
class FileVersion
{
public:
    // Writing puts 1, 13, 7. Reading stores the triple and refuses, with a pop-up, a file of
    // another major version or of a newer minor version; a header cut short fails silently.
    static bool exec();
    // "(v1.14.0)" for the version read last.
    static QString versionText();
};

} // namespace SaveLoadManager::ReadWrite
