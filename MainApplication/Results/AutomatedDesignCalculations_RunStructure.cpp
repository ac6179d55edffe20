/*
 * Carries what one design run worked out about the drawing over to the next, as long as the
 * drawing stays the same. A run either takes the kept structure with takeRunStructure or stores
 * its own with noteRunStructure; both leave it in s_RunStructureFound. At the end keepRunStructure
 * moves it to s_KeptRunStructure, and only after that can keepRunConduitResults add the results to
 * it. The working lists of the passes are swapped in and out by exchangePassState, and
 * drawingMayHaveChanged drops what is kept.
 */
#include "Results/AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_Project.h"
#include "Data/Storm/Data_StormManager.h"
#include "General/SameList.h"
#include "ProgramManager.h"
#include "Results/DesignVerification.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_Rational_ConduitCache.h"
#include "Results/ResultsManager.h"

#include <utility>

std::unique_ptr<AutomatedDesignCalculations::RunStructure> AutomatedDesignCalculations::s_KeptRunStructure;
// Held only while a run is under way; between runs the structure sits in s_KeptRunStructure.
std::unique_ptr<AutomatedDesignCalculations::RunStructure> AutomatedDesignCalculations::s_RunStructureFound;
quint64 AutomatedDesignCalculations::s_DrawingReports = 0;
bool AutomatedDesignCalculations::s_RunKeptStructure = false;
std::unique_ptr<AutomatedDesignCalculations::KeptParts> AutomatedDesignCalculations::s_KeptParts;

// The structure owns its conduit results, so whoever takes them must empty this list, as
// takeRunConduitResults does.
AutomatedDesignCalculations::RunStructure::~RunStructure()
{
    CALL_TRACE_GUARD();
    qDeleteAll(conduitResults);
}

void AutomatedDesignCalculations::drawingMayHaveChanged()
{
    CALL_TRACE_GUARD();
    // Resetting does not reach a structure a run is using at this moment; the count does. One
    // noted at count 7 is still kept at the run's end, but is refused by the next run because the
    // count is then 8.
    ++s_DrawingReports;
    s_KeptRunStructure.reset();
    s_KeptParts.reset();
    s_HandedOverResults.reset();
}

bool AutomatedDesignCalculations::runStructureServes(const RunStructure &kept, const Data_Scenario *scenario,
                                                     const Data_LayerRules *rules)
{
    CALL_TRACE_GUARD();
    // The null test has to come first, as the list comparisons read from the scenario.
    return scenario && kept.scenario == scenario && kept.rules == rules &&
           kept.drawingReports == s_DrawingReports && Compare::sameList(kept.nodes, scenario->listNodes()) &&
           Compare::sameList(kept.conduits, scenario->listConduits()) &&
           Compare::sameList(kept.lateralNodes, scenario->lateralMapNodes()) &&
           Compare::sameList(kept.lateralConduits, scenario->lateralMapConduits());
}

bool AutomatedDesignCalculations::runMayKeepStructure()
{
    CALL_TRACE_GUARD();
    // The check's run works everything out from nothing and leaves what the edits' runs keep; a
    // run's temporary components go at its end, and the next run makes its own.
    return !DesignVerification::isVerifying() && s_ListSplitNodes.isEmpty() &&
           s_ListMinCoverConduits.isEmpty();
}

bool AutomatedDesignCalculations::takeRunStructure()
{
    CALL_TRACE_GUARD();
    s_RunStructureFound.reset();
    // The check's run leaves what the edits' runs keep.
    if (DesignVerification::isVerifying())
        return false;
    // Taken out before the checks, so a structure that no longer serves is deleted on return,
    // together with its results.
    std::unique_ptr<RunStructure> kept = std::move(s_KeptRunStructure);
    if (!kept || !runMayKeepStructure() || !runStructureServes(*kept, currentScenario(), currentLayerRules()))
        return false;
    // Copies of the kept lists share their data, so the kept plans are plans of the run's lists.
    s_ListSewerPaths_FreeDS_FreeUS = kept->pathsFreeDS_FreeUS;
    s_ListSewerPaths_LockedDS_FreeUS = kept->pathsLockedDS_FreeUS;
    s_ListSewerPaths_FreeDS_LockedUS = kept->pathsFreeDS_LockedUS;
    s_ListSewerPaths_LockedDS_LockedUS = kept->pathsLockedDS_LockedUS;
    s_ListSewerPaths_LateralAndSecondary = kept->pathsLateralAndSecondary;
    s_ListConduitsHeldAtMinSlope = kept->heldAtMinSlope;
    // Brings in the last run's passes for replayPass, along with the other working lists. It must
    // come before the move below, which empties the pointer.
    exchangePassState(*kept);
    s_RunStructureFound = std::move(kept);
    ++s_PartsFigures.runsOnKeptPaths;
    return true;
}

void AutomatedDesignCalculations::noteRunStructure()
{
    CALL_TRACE_GUARD();
    s_RunStructureFound.reset();
    if (!runMayKeepStructure())
        return;
    const Data_Scenario *scenario = currentScenario();
    // Only the structure is stored at this point. The working lists of the passes follow in
    // keepRunStructure, once the passes have filled them.
    auto found = std::make_unique<RunStructure>();
    found->scenario = scenario;
    found->rules = currentLayerRules();
    found->drawingReports = s_DrawingReports;
    found->nodes = scenario->listNodes();
    found->conduits = scenario->listConduits();
    found->lateralNodes = scenario->lateralMapNodes();
    found->lateralConduits = scenario->lateralMapConduits();
    found->conduitOrder = s_ListConduits;
    found->feeders = s_ListConduitFeeders;
    found->conduitsOutsideDesign = s_ListConduitsOutsideDesign;
    found->pathsFreeDS_FreeUS = s_ListSewerPaths_FreeDS_FreeUS;
    found->pathsLockedDS_FreeUS = s_ListSewerPaths_LockedDS_FreeUS;
    found->pathsFreeDS_LockedUS = s_ListSewerPaths_FreeDS_LockedUS;
    found->pathsLockedDS_LockedUS = s_ListSewerPaths_LockedDS_LockedUS;
    found->pathsLateralAndSecondary = s_ListSewerPaths_LateralAndSecondary;
    found->heldAtMinSlope = s_ListConduitsHeldAtMinSlope;
    s_RunStructureFound = std::move(found);
}

void AutomatedDesignCalculations::keepRunStructure()
{
    CALL_TRACE_GUARD();
    // Without a structure of its own the run leaves s_KeptRunStructure alone, so one kept earlier
    // outlives a verifying run.
    if (s_RunStructureFound) {
        // Between passes no conduit stands in the pass's list.
        clearNewInvertsEvaluatedList();
        // Has to precede the exchange, which carries the grouped memos into the structure.
        noteNodeSizingMemos();
        // This run's passes become the ones the next run compares with. They go through
        // s_LastRunPasses because that is the list the exchange stores.
        s_LastRunPasses = std::move(s_RunPasses);
        s_RunPasses.clear();
        exchangePassState(*s_RunStructureFound);
        s_KeptRunStructure = std::move(s_RunStructureFound);
        s_RunKeptStructure = true;
    }
    dropInvertPassPlan();
}

bool AutomatedDesignCalculations::runKeptItsStructure()
{
    CALL_TRACE_GUARD();
    // Both are needed: a drawing report after the run drops the structure but leaves the flag set.
    return s_RunKeptStructure && s_KeptRunStructure;
}

void AutomatedDesignCalculations::keepRunConduitResults()
{
    CALL_TRACE_GUARD();
    // Handed over without a structure to keep them, the results are the results manager's.
    if (!runKeptItsStructure() || s_ListConduitResults.size() != s_ListConduits.size())
        return;
    // The exchange leaves s_ListConduitResults empty, so the results have one owner, and
    // lastRunConduitResults knows by the empty list to look in the structure.
    qDeleteAll(s_KeptRunStructure->conduitResults);
    s_KeptRunStructure->conduitResults = std::exchange(s_ListConduitResults, {});
}

const QList<Result_Rational_Conduit *> &AutomatedDesignCalculations::lastRunConduitResults()
{
    CALL_TRACE_GUARD();
    if (s_ListConduitResults.isEmpty() && runKeptItsStructure())
        return s_KeptRunStructure->conduitResults;
    return s_ListConduitResults;
}

// Fills s_ListConduitResults with one result per conduit, in the order of s_ListConduits, either
// reused or new. The list must be empty on entry, since one branch appends to it and the other
// replaces it without deleting.
void AutomatedDesignCalculations::takeRunConduitResults()
{
    CALL_TRACE_GUARD();
    QList<Result_Rational_Conduit *> kept;
    if (s_RunStructureFound)
        kept = std::exchange(s_RunStructureFound->conduitResults, {});
    // All or none: what each gathered points at the results upstream of it.
    bool serve = kept.size() == s_ListConduits.size();
    // Order counts as well as content: with kept results for A, B, C and a run order of A, C, B,
    // the test fails at index 1 and all three are made anew.
    for (qsizetype i = 0; serve && i < kept.size(); ++i)
        serve = kept.at(i)->conduit() == s_ListConduits.at(i);
    if (!serve) {
        qDeleteAll(kept);
        s_ListConduitResults.reserve(s_ListConduits.size());
        for (Data_Component_Conduit *conduit : std::as_const(s_ListConduits))
            s_ListConduitResults.append(new Result_Rational_Conduit(conduit));
        return;
    }
    // The catchments' fields may have changed since; nothing else the gathering read has.
    const Data_Project *project = ProgramManager::activeProject();
    const Data_Storm_IDFRecord *record =
        project ? project->stormManager()->minorSystemEvent_UncontrolledFlows_IdfRecord() : nullptr;
    for (Result_Rational_Conduit *result : std::as_const(kept)) {
        // The cache is set aside while the result is reset to a fresh one, then put back.
        // Assigning in place keeps the result's address, which results downstream may point at.
        std::unique_ptr<Result_Rational_ConduitCache> cache = std::move(result->m_Cache);
        *result = Result_Rational_Conduit(result->conduit());
        // Adds 1 for a result that has a cache and 0 otherwise; it must be read before the cache
        // is moved back.
        s_PartsFigures.conduitInflowsKept += cache != nullptr;
        result->m_Cache = std::move(cache);
    }
    ResultsManager::regatherRationalConduitSums(record, kept);
    s_ListConduitResults = std::move(kept);
}

// Being a swap, the same call serves both ways: at the start it brings the kept lists in, at the
// end it hands them back. A list the passes fill must be swapped here to reach the next run.
void AutomatedDesignCalculations::exchangePassState(RunStructure &structure)
{
    CALL_TRACE_GUARD();
    std::swap(s_PlanFreeDS_FreeUS, structure.planFreeDS_FreeUS);
    std::swap(s_PlanLockedDS_FreeUS, structure.planLockedDS_FreeUS);
    std::swap(s_PlanLateralAndSecondary, structure.planLateralAndSecondary);
    std::swap(s_HeldAtMinSlopeSource, structure.heldAtMinSlopeSource);
    std::swap(s_HeldAtMinSlopeOnce, structure.heldAtMinSlopeOnce);
    std::swap(s_HeldAtMinSlopeNumbers, structure.heldAtMinSlopeNumbers);
    std::swap(s_NodeTemporaryInvertLockSlots, structure.nodeLockSlots);
    std::swap(s_NodeTemporaryInvertLockStamps, structure.nodeLockStamps);
    std::swap(s_RunConduitNumbers, structure.conduitNumbers);
    std::swap(s_EvaluatedIndexes, structure.evaluatedIndexes);
    std::swap(s_ConduitValues, structure.conduitValues);
    std::swap(s_ConduitRoundings, structure.conduitRoundings);
    // Sizings and memos have to travel together. assignNodeSizes calls findNodeSizings when the
    // number of sizings differs from the number of nodes, and that clears the memos.
    std::swap(s_NodeSizings, structure.nodeSizings);
    std::swap(s_NodeSizingPipes, structure.nodeSizingPipes);
    std::swap(s_NodeSizingMemos, structure.nodeSizingMemos);
    std::swap(s_NodeSizingMemoBegin, structure.nodeSizingMemoBegin);
    std::swap(s_NodeSizingOpeningPipes, structure.nodeSizingOpeningPipes);
    std::swap(s_NodeSizingOpeningArcs, structure.nodeSizingOpeningArcs);
    std::swap(s_HalfOpeningAngles, structure.halfOpeningAngles);
    std::swap(s_NodeElevations, structure.nodeElevations);
    std::swap(s_NodeElevationPipes, structure.nodeElevationPipes);
    std::swap(s_LastRunPasses, structure.passes);
}
