#pragma once

namespace SaveLoadManager::ReadWrite {

// The u16 file type after the version (files of minor version 7 on): s_FileType.
class FileType
{
public:
    static bool exec();
};

} // namespace SaveLoadManager::ReadWrite
