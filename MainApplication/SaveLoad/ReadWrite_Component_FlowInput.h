#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_FlowInput;

namespace SaveLoadManager::ReadWrite {

// Position, flow and link of a constant inflow; files older than 3 carry none of them.
class Component::FlowInput
{
public:
    static bool exec(Data_Component_FlowInput *component);
    static bool v3(Data_Component_FlowInput *component);
};

} // namespace SaveLoadManager::ReadWrite
