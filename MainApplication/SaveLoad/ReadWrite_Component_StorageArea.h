#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_StorageArea;

namespace SaveLoadManager::ReadWrite {

// Position, stage-area table, bottom reference and outlet links of a storage area. Files older
// than 3 had one outlet link.
class Component::StorageArea
{
public:
    static bool exec(Data_Component_StorageArea *component);
    static bool v0(Data_Component_StorageArea *component);
    static bool v1(Data_Component_StorageArea *component);
    static bool v3(Data_Component_StorageArea *component);
    static void updateOlderFileVersionOnRead(Data_Component_StorageArea *component);
};

} // namespace SaveLoadManager::ReadWrite
