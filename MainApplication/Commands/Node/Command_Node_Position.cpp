/*
 * Passes a node's move on to what hangs on it. The lists are read at the time of the call, so
 * conduits and links attached after the command was made are reported too.
 */
#include "Command_Node_Position.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Link.h"

void Command_Node_Position::reportDrawnFrom(Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    for (Data_Component_Conduit *conduit : node->listConduitsUS())
        ComponentUpdateTracker::componentUpdated(conduit->id());
    for (Data_Component_Conduit *conduit : node->listConduitsDS())
        ComponentUpdateTracker::componentUpdated(conduit->id());
    for (Data_Component_Link *link : node->listLinksDS())
        ComponentUpdateTracker::componentUpdated(link->id());
}
