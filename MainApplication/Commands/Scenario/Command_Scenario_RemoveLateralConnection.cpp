#include "Command_Scenario_RemoveLateralConnection.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Scenario.h"

namespace {
ComponentID removeLateralConnectionMainConduitOf(Data_Scenario *scenario,
                                                 const Data_Component_Node *lateralNode)
{
    CALL_TRACE_GUARD();
    Data_Component_Conduit *mainConduit =
        scenario ? scenario->getMainConduitFromLateralNode(const_cast<Data_Component_Node *>(lateralNode))
                 : nullptr;
    return mainConduit ? mainConduit->id() : ComponentID::INVALID_ID;
}
} // namespace

Command_Scenario_RemoveLateralConnection::Command_Scenario_RemoveLateralConnection(
    const Data_Component_Node *lateralNode)
    : m_LateralNode(CALL_TRACE_INIT(lateralNode->id())),
      m_MainConduit(removeLateralConnectionMainConduitOf(currentScenario(), lateralNode))
{
}

// The components of the pair need not stand in the scenario: a cascade may take them out in the
// same step.
void Command_Scenario_RemoveLateralConnection::redo()
{
    CALL_TRACE_GUARD();
    if (Data_Scenario *scenario = currentScenario())
        scenario->removalLateralNodeConnection(m_LateralNode.rawPointer()->toNode());
}

void Command_Scenario_RemoveLateralConnection::undo()
{
    CALL_TRACE_GUARD();
    // A node that had no main conduit lost no pair.
    if (!m_MainConduit.isValid())
        return;
    if (Data_Scenario *scenario = currentScenario())
        scenario->addLateralNodeConnection(m_LateralNode.rawPointer()->toNode(),
                                           m_MainConduit.rawPointer()->toConduit());
}
