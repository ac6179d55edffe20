#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_Link;

namespace SaveLoadManager::ReadWrite {

// The component a link leaves and the one it delivers to.
class Component::Link
{
public:
    static bool exec(Data_Component_Link *component);
    static bool v0(Data_Component_Link *component);
};

} // namespace SaveLoadManager::ReadWrite
