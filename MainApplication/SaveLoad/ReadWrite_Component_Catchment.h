#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_Catchment;

namespace SaveLoadManager::ReadWrite {

// Position, area, runoff coefficient, time of concentration, the land-use areas and the link.
class Component::Catchment
{
public:
    static bool exec(Data_Component_Catchment *component);
    static bool v0(Data_Component_Catchment *component);
};

} // namespace SaveLoadManager::ReadWrite
