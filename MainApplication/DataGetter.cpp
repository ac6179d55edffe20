/*
 * Turns a component ID into a pointer of the wanted type, provided the given scenario lists the
 * component. Each typed lookup first compares the type carried by the ID, then lets any check the
 * ID and the membership, and only then converts the pointer. A failure at any of these steps gives
 * an empty Maybe without a message, so callers must test hasValue before they use the value.
 */
#include "DataGetter.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"

Maybe<Data_Component *> DataGetter::Component::any(ComponentID id, const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // The order matters: the scenario is tested for null before it is asked. Membership decides,
    // so the ID of a component that was removed, or that only another scenario lists, gives
    // nothing.
    if (!id.isValid() || !scenario || !scenario->containsComponent(id.rawPointer()))
        return Maybe<Data_Component *>();
    return Maybe<Data_Component *>(id.rawPointer());
}

Maybe<Data_Component_Catchment *> DataGetter::Component::catchment(ComponentID id,
                                                                   const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // A node's ID comes back empty here even when the scenario holds that node, and the scenario
    // is not asked at all.
    if (id.componentType() != ComponentType::Catchment)
        return Maybe<Data_Component_Catchment *>();
    // The tests for an invalid ID and a null scenario are left to any, so they stay in one place
    // for all the typed lookups.
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_Catchment *>();
    return Maybe<Data_Component_Catchment *>(found.value()->toCatchment());
}

Maybe<Data_Component_Conduit *> DataGetter::Component::conduit(ComponentID id, const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (id.componentType() != ComponentType::Conduit)
        return Maybe<Data_Component_Conduit *>();
    // A conduit taken out of the scenario is no longer found, even while its object still exists,
    // for example after removeComponent handed it back to its caller.
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_Conduit *>();
    return Maybe<Data_Component_Conduit *>(found.value()->toConduit());
}

Maybe<Data_Component_ControlDevice *> DataGetter::Component::controlDevice(ComponentID id,
                                                                           const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (id.componentType() != ComponentType::ControlDevice)
        return Maybe<Data_Component_ControlDevice *>();
    // Only the device's own membership counts; the conduit it is attached to plays no part.
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_ControlDevice *>();
    return Maybe<Data_Component_ControlDevice *>(found.value()->toControlDevice());
}

Maybe<Data_Component_FlowGage *> DataGetter::Component::flowGage(ComponentID id,
                                                                 const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (id.componentType() != ComponentType::FlowGage)
        return Maybe<Data_Component_FlowGage *>();
    // The scenario must be the one the caller works on: the current scenario is not used in its
    // place.
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_FlowGage *>();
    return Maybe<Data_Component_FlowGage *>(found.value()->toFlowGage());
}

Maybe<Data_Component_FlowInput *> DataGetter::Component::flowInput(ComponentID id,
                                                                   const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (id.componentType() != ComponentType::FlowInput)
        return Maybe<Data_Component_FlowInput *>();
    // A null scenario is allowed and simply ends in an empty result here.
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_FlowInput *>();
    return Maybe<Data_Component_FlowInput *>(found.value()->toFlowInput());
}

Maybe<Data_Component_Image *> DataGetter::Component::image(ComponentID id, const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (id.componentType() != ComponentType::Image)
        return Maybe<Data_Component_Image *>();
    // Images belong to the image manager, yet the scenario's list decides here: an image it does
    // not list is not found.
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_Image *>();
    return Maybe<Data_Component_Image *>(found.value()->toImage());
}

Maybe<Data_Component_Link *> DataGetter::Component::link(ComponentID id, const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (id.componentType() != ComponentType::Link)
        return Maybe<Data_Component_Link *>();
    // Looks in the component list, not in the link map: a link that is only in the map is not
    // found, and one without a target there is.
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_Link *>();
    return Maybe<Data_Component_Link *>(found.value()->toLink());
}

Maybe<Data_Component_Node *> DataGetter::Component::node(ComponentID id, const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (id.componentType() != ComponentType::Node)
        return Maybe<Data_Component_Node *>();
    // Lateral nodes are found like the others, since the lateral connections are not consulted.
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_Node *>();
    return Maybe<Data_Component_Node *>(found.value()->toNode());
}

Maybe<Data_Component_StorageArea *> DataGetter::Component::storageArea(ComponentID id,
                                                                       const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (id.componentType() != ComponentType::StorageArea)
        return Maybe<Data_Component_StorageArea *>();
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_StorageArea *>();
    // The result is a bare pointer that does not keep the component alive, so look it up again by
    // ID after an edit instead of storing it.
    return Maybe<Data_Component_StorageArea *>(found.value()->toStorageArea());
}

Maybe<Data_Component_NodeLabel *> DataGetter::Component::nodeLabel(ComponentID id,
                                                                   const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (id.componentType() != ComponentType::NodeLabel)
        return Maybe<Data_Component_NodeLabel *>();
    // Data_Scenario has no separate list for labels, but membership covers whatever its component
    // list holds, so labels are found the same way.
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_NodeLabel *>();
    return Maybe<Data_Component_NodeLabel *>(found.value()->toNodeLabel());
}

Maybe<Data_Component_ConduitLabel *> DataGetter::Component::conduitLabel(ComponentID id,
                                                                         const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // A label has a type of its own: a conduit's ID gives nothing here, just as a label's ID gives
    // nothing in conduit.
    if (id.componentType() != ComponentType::ConduitLabel)
        return Maybe<Data_Component_ConduitLabel *>();
    Maybe<Data_Component *> found = any(id, scenario);
    if (!found.hasValue())
        return Maybe<Data_Component_ConduitLabel *>();
    return Maybe<Data_Component_ConduitLabel *>(found.value()->toConduitLabel());
}
