#include "Results/AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Data_Scenario.h"
#include "General/SameList.h"
#include "Results/DesignVerification.h"

std::unique_ptr<AutomatedDesignCalculations::RunStructure> AutomatedDesignCalculations::s_KeptRunStructure;
std::unique_ptr<AutomatedDesignCalculations::RunStructure> AutomatedDesignCalculations::s_RunStructureFound;
quint64 AutomatedDesignCalculations::s_DrawingReports = 0;

void AutomatedDesignCalculations::drawingMayHaveChanged()
{
    CALL_TRACE_GUARD();
    ++s_DrawingReports;
    s_KeptRunStructure.reset();
}

bool AutomatedDesignCalculations::runStructureServes(const RunStructure &kept, const Data_Scenario *scenario,
                                                     const Data_LayerRules *rules)
{
    CALL_TRACE_GUARD();
    return scenario && kept.scenario == scenario && kept.rules == rules &&
           kept.drawingReports == s_DrawingReports && Compare::sameList(kept.nodes, scenario->listNodes()) &&
           Compare::sameList(kept.conduits, scenario->listConduits()) &&
           Compare::sameList(kept.lateralNodes, scenario->lateralMapNodes()) &&
           Compare::sameList(kept.lateralConduits, scenario->lateralMapConduits());
}

bool AutomatedDesignCalculations::takeRunStructure()
{
    CALL_TRACE_GUARD();
    s_RunStructureFound.reset();
    // The check's run works everything out from nothing and leaves what the edits' runs keep.
    if (DesignVerification::isVerifying())
        return false;
    std::unique_ptr<RunStructure> kept = std::move(s_KeptRunStructure);
    const bool ownTemporaries = !s_ListSplitNodes.isEmpty() || !s_ListMinCoverConduits.isEmpty();
    if (!kept || ownTemporaries || !runStructureServes(*kept, currentScenario(), currentLayerRules()))
        return false;
    // Copies of the kept lists share their data, so the kept plans are plans of the run's lists.
    s_ListSewerPaths_FreeDS_FreeUS = kept->pathsFreeDS_FreeUS;
    s_ListSewerPaths_LockedDS_FreeUS = kept->pathsLockedDS_FreeUS;
    s_ListSewerPaths_FreeDS_LockedUS = kept->pathsFreeDS_LockedUS;
    s_ListSewerPaths_LockedDS_LockedUS = kept->pathsLockedDS_LockedUS;
    s_ListSewerPaths_LateralAndSecondary = kept->pathsLateralAndSecondary;
    s_ListConduitsHeldAtMinSlope = kept->heldAtMinSlope;
    s_PlanFreeDS_FreeUS = std::move(kept->planFreeDS_FreeUS);
    s_PlanLockedDS_FreeUS = std::move(kept->planLockedDS_FreeUS);
    s_PlanLateralAndSecondary = std::move(kept->planLateralAndSecondary);
    s_HeldAtMinSlopeSource = std::move(kept->heldAtMinSlopeSource);
    s_HeldAtMinSlopeOnce = std::move(kept->heldAtMinSlopeOnce);
    s_HeldAtMinSlopeNumbers = std::move(kept->heldAtMinSlopeNumbers);
    s_NodeTemporaryInvertLockSlots = std::move(kept->nodeLockSlots);
    s_NodeTemporaryInvertLockStamps = std::move(kept->nodeLockStamps);
    s_RunConduitNumbers = std::move(kept->conduitNumbers);
    s_EvaluatedIndexes = std::move(kept->evaluatedIndexes);
    s_ConduitValues = std::move(kept->conduitValues);
    s_ConduitRoundings = std::move(kept->conduitRoundings);
    s_NodeSizings = std::move(kept->nodeSizings);
    s_NodeSizingPipes = std::move(kept->nodeSizingPipes);
    s_NodeSizingOpeningPipes = std::move(kept->nodeSizingOpeningPipes);
    s_NodeSizingOpeningArcs = std::move(kept->nodeSizingOpeningArcs);
    s_HalfOpeningAngles = std::move(kept->halfOpeningAngles);
    s_NodeElevations = std::move(kept->nodeElevations);
    s_NodeElevationPipes = std::move(kept->nodeElevationPipes);
    s_RunStructureFound = std::move(kept);
    ++s_PartsFigures.runsOnKeptPaths;
    return true;
}

void AutomatedDesignCalculations::noteRunStructure()
{
    CALL_TRACE_GUARD();
    s_RunStructureFound.reset();
    // The run's temporary components go at its end, and the next run makes its own.
    if (DesignVerification::isVerifying() || !s_ListSplitNodes.isEmpty() || !s_ListMinCoverConduits.isEmpty())
        return;
    const Data_Scenario *scenario = currentScenario();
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
    if (s_RunStructureFound) {
        // Between passes no conduit stands in the pass's list.
        clearNewInvertsEvaluatedList();
        RunStructure &kept = *s_RunStructureFound;
        kept.planFreeDS_FreeUS = std::move(s_PlanFreeDS_FreeUS);
        kept.planLockedDS_FreeUS = std::move(s_PlanLockedDS_FreeUS);
        kept.planLateralAndSecondary = std::move(s_PlanLateralAndSecondary);
        kept.heldAtMinSlopeSource = std::move(s_HeldAtMinSlopeSource);
        kept.heldAtMinSlopeOnce = std::move(s_HeldAtMinSlopeOnce);
        kept.heldAtMinSlopeNumbers = std::move(s_HeldAtMinSlopeNumbers);
        kept.nodeLockSlots = std::move(s_NodeTemporaryInvertLockSlots);
        kept.nodeLockStamps = std::move(s_NodeTemporaryInvertLockStamps);
        kept.conduitNumbers = std::move(s_RunConduitNumbers);
        kept.evaluatedIndexes = std::move(s_EvaluatedIndexes);
        kept.conduitValues = std::move(s_ConduitValues);
        kept.conduitRoundings = std::move(s_ConduitRoundings);
        kept.nodeSizings = std::move(s_NodeSizings);
        kept.nodeSizingPipes = std::move(s_NodeSizingPipes);
        kept.nodeSizingOpeningPipes = std::move(s_NodeSizingOpeningPipes);
        kept.nodeSizingOpeningArcs = std::move(s_NodeSizingOpeningArcs);
        kept.halfOpeningAngles = std::move(s_HalfOpeningAngles);
        kept.nodeElevations = std::move(s_NodeElevations);
        kept.nodeElevationPipes = std::move(s_NodeElevationPipes);
        s_KeptRunStructure = std::move(s_RunStructureFound);
    }
    dropInvertPassPlan();
}
