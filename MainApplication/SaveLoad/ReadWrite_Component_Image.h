#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_Image;

namespace SaveLoadManager::ReadWrite {

// The file, placement and origin of a background image.
class Component::Image
{
public:
    static bool exec(Data_Component_Image *component);
    static bool v0(Data_Component_Image *component);
    static bool v11(Data_Component_Image *component);
    static void updateOlderFileVersionOnRead(Data_Component_Image *component);
};

} // namespace SaveLoadManager::ReadWrite
