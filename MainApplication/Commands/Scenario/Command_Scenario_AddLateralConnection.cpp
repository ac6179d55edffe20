#include "Command_Scenario_AddLateralConnection.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Scenario.h"

Command_Scenario_AddLateralConnection::Command_Scenario_AddLateralConnection(
    const Data_Component_Node *lateralNode, const Data_Component_Conduit *mainConduit)
    : m_LateralNode(CALL_TRACE_INIT(lateralNode->id())),
      m_MainConduit(mainConduit ? mainConduit->id() : ComponentID::INVALID_ID)
{
}

// The pair is kept whether or not its components stand in the scenario at this moment: a cascade
// may take the node or the conduit out in the same step, before or after this command.
void Command_Scenario_AddLateralConnection::redo()
{
    CALL_TRACE_GUARD();
    if (Data_Scenario *scenario = currentScenario())
        scenario->addLateralNodeConnection(m_LateralNode.rawPointer()->toNode(),
                                           m_MainConduit.isValid() ? m_MainConduit.rawPointer()->toConduit()
                                                                   : nullptr);
}

void Command_Scenario_AddLateralConnection::undo()
{
    CALL_TRACE_GUARD();
    if (Data_Scenario *scenario = currentScenario())
        scenario->removalLateralNodeConnection(m_LateralNode.rawPointer()->toNode());
}
