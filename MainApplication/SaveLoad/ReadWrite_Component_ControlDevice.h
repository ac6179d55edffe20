#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_ControlDevice;

namespace SaveLoadManager::ReadWrite {

// The geometry, coefficients, elevations and codes of a control device, its downstream link,
// the conduit it is attached to and its rating curve.
class Component::ControlDevice
{
public:
    static bool exec(Data_Component_ControlDevice *component);
    static bool v0(Data_Component_ControlDevice *component);
    static bool v1(Data_Component_ControlDevice *component);
    static bool v3(Data_Component_ControlDevice *component);
    static bool v4(Data_Component_ControlDevice *component);
    static void updateOlderFileVersionOnRead(Data_Component_ControlDevice *component);
};

} // namespace SaveLoadManager::ReadWrite
