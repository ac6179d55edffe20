/*
 * Feeds computed results and design values of a scenario into one running hash, so that two runs
 * can be compared by a single number. Both methods walk their lists in the order the managers or
 * the scenario give them and pass each value to the add functions of the class, which fold it into
 * the same state. The hash depends on order, so the same values visited in another sequence give
 * another digest. Nothing is rounded: a change in the last bit of a double shows.
 */
#include "Support/ResultsDigest.h"

#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManager.h"

// Results must have been updated for this scenario beforehand, because this only reads what the
// managers hold.
void ResultsDigest::addResults(const Data_Scenario *scenario)
{
    for (const Result_Rational_Conduit *result : ResultsManager::listConduitResults()) {
        addText(result->conduit()->name());
        for (double value :
             {result->cumAxR(), result->timeTotal(), result->cumConstantFlow(), result->flowFull(),
              result->flowActual(), result->flowRatio(), result->velocityFull(), result->velocityActual()})
            addValue(value);
    }
    const Result_ScenarioRationalStorageAndPeakFlows *storage =
        ResultsManager::getResult_RationalStorageAndPeakFlows(scenario);
    addValues(storage->m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs);
    addValues(storage->m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs);
    // Each list goes in with its length first, so a value that moves from the end of one list to
    // the start of the next still changes the digest.
    for (const Result_StorageGroup *group : storage->listStorageGroups()) {
        addNames(group->m_ListOutflowControls);
        addNames(group->m_ListInflowControls);
        addNames(group->m_ListNodesConduitsAndStorageAreas);
        addNames(group->m_ListCatchments);
        addNames(group->m_ListConstantFlowInputs);
        addValues(group->m_ListHighWaterLevels);
        addValues(group->m_ListUnmitigatedInflows);
        addValues(group->m_ListControlledDischarges);
        addValues(group->m_ListStorageRequired);
        addValues(group->m_ListStorageProvided);
        addValues(group->m_ListCriticalStormDurations);
    }
    addText(IssueManager::issuesText());
    addNames(IssueManager::listComponentsWithIssues());
}

void ResultsDigest::addDesign(const Data_Scenario *scenario)
{
    // The index is widened to eight bytes, which fixes how many bytes are hashed whatever type the
    // getter returns.
    for (const Data_Component_Conduit *conduit : scenario->listConduits()) {
        addValue(quint64(conduit->catalogIndex()));
        addValue(conduit->invertUS());
        addValue(conduit->invertDS());
    }
    for (const Data_Component_Node *node : scenario->listNodes()) {
        addValue(quint64(node->catalogIndex()));
        addValue(node->invert());
        addValue(node->top());
    }
    for (const Data_Component_StorageArea *storageArea : scenario->listStorageAreas())
        addValue(storageArea->fixedBottomElevation());
    for (const Data_Component_ControlDevice *device : scenario->listControlDevices()) {
        addValue(device->invert_Stored());
        addValue(device->overflowElevation());
    }
}
