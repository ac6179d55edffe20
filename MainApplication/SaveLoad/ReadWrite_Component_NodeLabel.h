#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_NodeLabel;

namespace SaveLoadManager::ReadWrite {

// The node a label belongs to and how the label is placed.
class Component::NodeLabel
{
public:
    static bool exec(Data_Component_NodeLabel *component);
    static bool v12(Data_Component_NodeLabel *component);
};

} // namespace SaveLoadManager::ReadWrite
