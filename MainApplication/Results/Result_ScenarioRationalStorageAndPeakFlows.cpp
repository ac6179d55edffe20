#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"

#include "CallTraceGuard.h"
#include "DataWalker.h"
#include "Results/Result_StorageGroup.h"

Result_ScenarioRationalStorageAndPeakFlows::Result_ScenarioRationalStorageAndPeakFlows(
    const Data_Scenario *scenario, int numStormEvents)
    : m_NumStormEvents(numStormEvents)
{
    CALL_TRACE_GUARD();
    m_ListStorageGroups = DataWalker::getStorageGroups(scenario);
}

Result_ScenarioRationalStorageAndPeakFlows::~Result_ScenarioRationalStorageAndPeakFlows()
{
    CALL_TRACE_GUARD();
    qDeleteAll(m_ListStorageGroups);
}

QList<Result_StorageGroup *> Result_ScenarioRationalStorageAndPeakFlows::listStorageGroups() const
{
    CALL_TRACE_GUARD();
    return m_ListStorageGroups;
}
