#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_ConduitLabel;

namespace SaveLoadManager::ReadWrite {

// The conduit a label belongs to and how the label is placed.
class Component::ConduitLabel
{
public:
    static bool exec(Data_Component_ConduitLabel *component);
    static bool v12(Data_Component_ConduitLabel *component);
};

} // namespace SaveLoadManager::ReadWrite
