#pragma once

#include "ComponentID.h"
#include "Maybe.h"

class Data_Scenario;
class Data_Component;
class Data_Component_Catchment;
class Data_Component_Conduit;
class Data_Component_ControlDevice;
class Data_Component_FlowGage;
class Data_Component_FlowInput;
class Data_Component_Image;
class Data_Component_Link;
class Data_Component_Node;
class Data_Component_StorageArea;
class Data_Component_NodeLabel;
class Data_Component_ConduitLabel;

// Turns a ComponentID back into a component of the given scenario. The answer has a value only
// when the ID is valid, of the asked kind, and the very object is in the scenario's component list
// now (a removed or deleted component is never found; its address is not followed).
namespace DataGetter::Component {

Maybe<Data_Component *> any(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_Catchment *> catchment(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_Conduit *> conduit(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_ControlDevice *> controlDevice(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_FlowGage *> flowGage(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_FlowInput *> flowInput(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_Image *> image(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_Link *> link(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_Node *> node(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_StorageArea *> storageArea(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_NodeLabel *> nodeLabel(ComponentID id, const Data_Scenario *scenario);
Maybe<Data_Component_ConduitLabel *> conduitLabel(ComponentID id, const Data_Scenario *scenario);

} // namespace DataGetter::Component
