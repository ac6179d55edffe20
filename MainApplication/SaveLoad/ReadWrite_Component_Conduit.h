#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_Conduit;

namespace SaveLoadManager::ReadWrite {

// The inverts, end nodes and catalog record of a conduit, its locks and its label. Files older
// than 8 kept invert locks per end; older than 12 had no labels, one is made for each conduit.
class Component::Conduit
{
public:
    static bool exec(Data_Component_Conduit *component);
    static bool v0(Data_Component_Conduit *component);
    static bool v5(Data_Component_Conduit *component);
    static bool v8(Data_Component_Conduit *component);
    static bool v9(Data_Component_Conduit *component);
    static bool v12(Data_Component_Conduit *component);
    static void updateOlderFileVersionOnRead(Data_Component_Conduit *component);

private:
    // The former invert locks of the conduit being read (files older than 8).
    static bool s_MovedValue_v8_FlagInvertUSLockedToLockedElevationUS;
    static bool s_MovedValue_v8_FlagInvertDSLockedToLockedElevationDS;
};

} // namespace SaveLoadManager::ReadWrite
