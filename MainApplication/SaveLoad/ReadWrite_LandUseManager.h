#pragma once

class Data_LandUseManager;

namespace SaveLoadManager::ReadWrite {

// The land-use table; also the content of the land-use side file. Reading appends.
class LandUseManager
{
public:
    static bool exec(Data_LandUseManager *manager);
    static bool v0(Data_LandUseManager *manager);
};

} // namespace SaveLoadManager::ReadWrite
