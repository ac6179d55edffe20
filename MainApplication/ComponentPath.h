#pragma once

#include "ComponentPathBase.h"

// An ordered run of components along the flow: index 0 is the most downstream one and each
// following element lies upstream of the one before. Built by the path searches by condition and
// the storage groups; it may hold storage areas and control devices besides nodes and conduits.
// It owns nothing, so it must not outlive the components it lists.
class ComponentPath : public ComponentPathBase
{
public:
    // Drops everything downstream of the first occurrence of the component, which becomes the
    // downstream end; nothing changes when it is absent.
    void rebase(Data_Component *component);
};
