#pragma once

#include "ComponentPathBase.h"

class Data_Component;
class Data_Component_Conduit;
class Data_Component_Node;

// A path of nodes and conduits in alternation along the flow, from the most downstream element
// (index 0) to the most upstream one: the path of the automated design, the profile view and the
// searches by condition. It owns nothing, so it must not outlive the components it lists.
class SewerPath : public ComponentPathBase
{
public:
    void addComponentAtDownstreamEnd(Data_Component *component);
    // Removes everything from the downstream end up to and including the first occurrence of the
    // component; nothing changes when it is absent.
    void removeDownstreamComponentsUpTo(Data_Component *component);
    // Nearest the upstream end, the first conduit whose downstream end is not locked, or null.
    Data_Component_Conduit *lastUpstreamConduitWithUnlockedElevationDS() const;
};
