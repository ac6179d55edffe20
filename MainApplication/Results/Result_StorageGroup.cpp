#include "Results/Result_StorageGroup.h"

#include "CallTraceGuard.h"

QList<Data_Component_ControlDevice *> Result_StorageGroup::listComponents_OutflowControls() const
{
    CALL_TRACE_GUARD();
    return m_ListOutflowControls;
}

QList<Data_Component_ControlDevice *> Result_StorageGroup::listComponents_InflowControls() const
{
    CALL_TRACE_GUARD();
    return m_ListInflowControls;
}

QList<Data_Component *> Result_StorageGroup::listComponents_NodesConduitsAndStorageAreas() const
{
    CALL_TRACE_GUARD();
    return m_ListNodesConduitsAndStorageAreas;
}

QList<Data_Component_Catchment *> Result_StorageGroup::listComponents_Catchments() const
{
    CALL_TRACE_GUARD();
    return m_ListCatchments;
}

QList<Data_Component_FlowInput *> Result_StorageGroup::listComponents_ConstantFlowInputs() const
{
    CALL_TRACE_GUARD();
    return m_ListConstantFlowInputs;
}
