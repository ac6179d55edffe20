#include "AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Layer.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataWalker.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "Results/DesignVerification.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"

bool AutomatedDesignCalculations::s_ConduitSizeChanged = false;
bool AutomatedDesignCalculations::s_PassReachedEveryConduit = true;
QList<Data_Component_Node *> AutomatedDesignCalculations::s_ListNodes;
QList<double> AutomatedDesignCalculations::s_ListNodeInverts_Saved;
QList<double> AutomatedDesignCalculations::s_ListNodeTops_Saved;
QList<int> AutomatedDesignCalculations::s_ListNodeCatalogIndexes_Saved;
QList<Data_Component_StorageArea *> AutomatedDesignCalculations::s_ListStorageAreas;
QList<double> AutomatedDesignCalculations::s_ListStorageAreaBottoms_Saved;
QList<Data_Component_ControlDevice *> AutomatedDesignCalculations::s_ListControlDevices;
QList<double> AutomatedDesignCalculations::s_ListControlDeviceInverts_Saved;
QList<double> AutomatedDesignCalculations::s_ListControlDeviceOverflowElevations_Saved;
QList<Data_Component_Conduit *> AutomatedDesignCalculations::s_ListConduits;
QList<int> AutomatedDesignCalculations::s_ListConduitCatalogIndexes_Saved;
QList<double> AutomatedDesignCalculations::s_ListConduitInvertsUS_Saved;
QList<double> AutomatedDesignCalculations::s_ListConduitInvertsDS_Saved;
QList<Result_Rational_Conduit *> AutomatedDesignCalculations::s_ListConduitResults;
QList<Data_Component_Node *> AutomatedDesignCalculations::s_ListNodesWithImplicitInvertLock;
QList<AutomatedDesignCalculations::SplitNode> AutomatedDesignCalculations::s_ListSplitNodes;
QList<AutomatedDesignCalculations::MinCoverConduit> AutomatedDesignCalculations::s_ListMinCoverConduits;
QList<SewerPath> AutomatedDesignCalculations::s_ListSewerPaths_FreeDS_FreeUS;
QList<SewerPath> AutomatedDesignCalculations::s_ListSewerPaths_LockedDS_FreeUS;
QList<SewerPath> AutomatedDesignCalculations::s_ListSewerPaths_FreeDS_LockedUS;
QList<SewerPath> AutomatedDesignCalculations::s_ListSewerPaths_LockedDS_LockedUS;
QList<SewerPath> AutomatedDesignCalculations::s_ListSewerPaths_LateralAndSecondary;
QList<Data_Component_Conduit *> AutomatedDesignCalculations::s_ListConduitsHeldAtMinSlope;
QList<Data_Component_StorageArea *> AutomatedDesignCalculations::s_ListStorageAreasWithNewBottoms;
QList<double> AutomatedDesignCalculations::s_ListNewStorageAreaBottoms;
QList<Data_Component_ControlDevice *> AutomatedDesignCalculations::s_ListControlDevicesWithNewInverts;
QList<double> AutomatedDesignCalculations::s_ListNewControlDeviceInverts;
QList<Data_Component *> AutomatedDesignCalculations::s_RelativeEvaluationStack;
bool AutomatedDesignCalculations::s_IterationLimitReached = false;
QHash<const Data_Component_Node *, QList<Data_Component_Conduit *>>
    AutomatedDesignCalculations::s_SplitConduitsByHomeNode;
QSet<const Data_Component_Node *> AutomatedDesignCalculations::s_NodesWithImplicitInvertLock;
bool AutomatedDesignCalculations::s_WritingBack = false;
QList<int> AutomatedDesignCalculations::s_PassCounts;
AutomatedDesignCalculations::RunContext AutomatedDesignCalculations::s_RunContext;

namespace {
std::function<void()> &automatedDesignObserver()
{
    static std::function<void()> observer;
    return observer;
}
} // namespace

void AutomatedDesignCalculations::setDesignObserver(const std::function<void()> &observer)
{
    CALL_TRACE_GUARD();
    automatedDesignObserver() = observer;
}

Data_Scenario *AutomatedDesignCalculations::activeProjectScenario()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->currentScenario() : nullptr;
}

Data_LayerRules *AutomatedDesignCalculations::currentLayerRules()
{
    CALL_TRACE_GUARD();
    if (s_RunContext.known)
        return s_RunContext.currentLayerRules;
    Data_Project *project = ProgramManager::activeProject();
    Data_Layer *layer = project ? project->currentLayer() : nullptr;
    return layer ? layer->rules() : nullptr;
}

bool AutomatedDesignCalculations::isAutomateDesignOnForLayerOf(Data_Component *component)
{
    CALL_TRACE_GUARD();
    if (Data_Layer *layer = component->layer()) {
        // Nearly every component of a drawing shares one layer: a run keeps the last answer.
        if (s_RunContext.known && layer == s_RunContext.lastLayer)
            return s_RunContext.lastLayerDesignOn;
        const bool on = layer->rules()->option_AutomateDesign();
        if (s_RunContext.known) {
            s_RunContext.lastLayer = layer;
            s_RunContext.lastLayerDesignOn = on;
        }
        return on;
    }
    Data_LayerRules *rules = currentLayerRules();
    return rules && rules->option_AutomateDesign();
}

void AutomatedDesignCalculations::updateDesign()
{
    CALL_TRACE_GUARD();
    updateDesign(false);
}

void AutomatedDesignCalculations::updateDesignAfterEdit()
{
    CALL_TRACE_GUARD();
    updateDesign(true);
}

void AutomatedDesignCalculations::updateDesign(bool afterEdit)
{
    CALL_TRACE_GUARD();
    // Closing the write-back's own series outside a user's series ends in here again.
    if (s_WritingBack)
        return;
    // Only an edit's design follows changes that its commands reported.
    if (!afterEdit && !DesignVerification::isVerifying())
        drawingMayHaveChanged();
    // Once per design, not again for the preliminary run inside it nor for the check's run.
    if (automatedDesignObserver() && !DesignVerification::isVerifying())
        automatedDesignObserver()();
    s_PassCounts.clear();
    if (!DesignVerification::isVerifying())
        s_HandedOverResults.reset();
    Data_Scenario *scenario = currentScenario();
    if (!scenario || !DesignVerification::isEnabled() || DesignVerification::isVerifying()) {
        designScenario(scenario, afterEdit);
        noteHandOverReports();
        return;
    }
    const DesignVerification::State before = DesignVerification::designState(scenario);
    designScenario(scenario, afterEdit);
    // The check's side run reports what it writes on its scratch stack: not an edit.
    s_ListeningForReports = false;
    DesignVerification::verifyDesign(scenario, before);
    s_ListeningForReports = true;
    noteHandOverReports();
}

void AutomatedDesignCalculations::designScenario(Data_Scenario *scenario, bool afterEdit)
{
    CALL_TRACE_GUARD();
    if (!scenario)
        return;
    // The check's side run is the full run, and leaves the parts to the edits.
    if (DesignVerification::isVerifying()) {
        runDesign(scenario, !scenario->listControlDevices().isEmpty());
        return;
    }
    // What the design itself changes is known to it; only the edits' reports count.
    s_ListeningForReports = false;
    const bool done = afterEdit && designByParts(scenario);
    if (!done) {
        if (afterEdit)
            ++s_PartsFigures.fullRuns;
        runFullDesign(scenario, afterEdit);
    }
    s_ListeningForReports = true;
}

const QList<int> &AutomatedDesignCalculations::lastPassCounts()
{
    CALL_TRACE_GUARD();
    return s_PassCounts;
}

void AutomatedDesignCalculations::runDesign(Data_Scenario *scenario, bool preliminary)
{
    CALL_TRACE_GUARD();
    if (preliminary)
        runDesign(scenario, false);
    // The run straight after the preliminary one may take that run's storage groups; a run on the
    // structure the last run kept may take their layout (known once the structure is taken).
    const bool lastRunFoundGroups = s_StorageGroupsFoundWithoutTemporaries;
    s_StorageGroupsOfLastRunServe = preliminary && lastRunFoundGroups;
    s_StorageLayoutOfLastRunServes = false;
    s_StorageGroupsFoundWithoutTemporaries = false;
    if (IssueManager::checkForErrors())
        return;
    Data_LayerRules *rules = currentLayerRules();
    if (!rules || !rules->option_AutomateDesign())
        return;

    // Locks that a locked node invert implies for its outlet pipe, held for this run only.
    QList<Data_Component_Conduit *> implicitlyLockedConduits;
    QList<double> previousLockedElevationsUS;
    for (Data_Component_Node *node : scenario->listNodes()) {
        if (!node->flag_InvertLocked())
            continue;
        Data_Component_Conduit *primary = node->primaryDownstreamConduit();
        if (!primary || primary->isInvertUSLocked())
            continue;
        implicitlyLockedConduits.append(primary);
        previousLockedElevationsUS.append(primary->lockedElevationUS());
        primary->setLockedElevationUS(node->invert());
        primary->setLockedElevationTypeUS(LockedElevationTypes::Invert);
    }

    s_RunContext = RunContext{scenario, rules, nullptr, false, true};
    setup();
    // Until the paths are found, a structure is the run's only when it took the one the last run
    // kept, which stands for the drawing that run found its groups on.
    s_StorageLayoutOfLastRunServes = s_RunStructureFound && lastRunFoundGroups;
    const bool ownComponents = !s_ListSplitNodes.isEmpty() || !s_ListMinCoverConduits.isEmpty();
    getAllSewerPaths_LockedInverts();
    conduitSizingLoop();
    if (!rules->option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops())
        removeMinCoverConduits();
    mergeSplitNodes();
    restoreConduitsOutsideDesign();
    // The stored locked elevation goes back to what it was, so the run changes no stored field.
    for (qsizetype i = 0; i < implicitlyLockedConduits.size(); ++i) {
        implicitlyLockedConduits[i]->setLockedElevationUS(previousLockedElevationsUS[i]);
        implicitlyLockedConduits[i]->setLockedElevationTypeUS(LockedElevationTypes::None);
    }

    writeBack();
    if (s_HandingOver)
        handOverResults(ownComponents);
    keepRunConduitResults();
    s_RunContext = RunContext();
    // Shown only now, with the scenario back to its own components; the check's run compares the
    // pass counts instead, a part's design leaves it to the design of all parts, and the idle run
    // after an open to the first design the user's edit makes.
    if (s_IterationLimitReached && !DesignVerification::isVerifying() && !s_DesigningPart &&
        !s_SettlingWholeNetwork)
        PopUpMessageManager::popup(QStringLiteral("Automated Design Warning"),
                                   QStringLiteral("Max number of iterations (") +
                                       QString::number(s_MaxNumberOfIterations) +
                                       QStringLiteral(") exceeded."),
                                   PopUpMessageManager::Warning, __FILE__, __LINE__);
}

void AutomatedDesignCalculations::setup()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    clearRunState();

    for (Data_Component_Node *node : scenario->listNodes()) {
        s_ListNodes.append(node);
        s_ListNodeInverts_Saved.append(node->invert());
        s_ListNodeTops_Saved.append(node->top());
        s_ListNodeCatalogIndexes_Saved.append(int(node->catalogIndex()));
    }
    for (Data_Component_StorageArea *storageArea : scenario->listStorageAreas()) {
        s_ListStorageAreas.append(storageArea);
        s_ListStorageAreaBottoms_Saved.append(storageArea->fixedBottomElevation());
    }
    for (Data_Component_ControlDevice *device : scenario->listControlDevices()) {
        s_ListControlDevices.append(device);
        s_ListControlDeviceInverts_Saved.append(device->invert_Stored());
        s_ListControlDeviceOverflowElevations_Saved.append(device->overflowElevation());
    }

    splitDivergingNodes();
    setImplicitNodeInvertLocks();
    addMinCoverConduits();

    // The drawing as the last run found it, when it stands: its order of conduits and what feeds
    // each, its paths and what the passes found of it.
    const bool taken = takeRunStructure();
    const QList<Data_Component_Conduit *> order =
        taken ? s_RunStructureFound->conduitOrder
              : DataWalker::getWalkthroughList_RationalDesignSheet_NEW(scenario);
    for (Data_Component_Conduit *conduit : order) {
        if (conduit->flag_Temporary())
            continue;
        s_ListConduits.append(conduit);
        s_ListConduitCatalogIndexes_Saved.append(int(conduit->catalogIndex()));
        // The stored unlocked inverts, which the write-back restores: a locked end keeps what the
        // user stored under its lock.
        s_ListConduitInvertsUS_Saved.append(conduit->unlockedInvertUS());
        s_ListConduitInvertsDS_Saved.append(conduit->unlockedInvertDS());
        s_ListConduitFeeders.append(taken ? s_RunStructureFound->feeders.at(s_ListConduits.size() - 1)
                                          : feedingConduits(conduit));
        assignStartingConduitSize(s_ListConduits.size() - 1);
    }
    takeRunConduitResults();
    saveConduitsOutsideDesign();
}

void AutomatedDesignCalculations::reset()
{
    CALL_TRACE_GUARD();
    // The check's side run starts from nothing but leaves the parts' records, which only the
    // design after an edit reads.
    if (!DesignVerification::isVerifying()) {
        forgetParts();
        // The parts found stand through forgetting the records (they depend on the drawing alone),
        // not through a reset.
        s_PartsFoundFor = nullptr;
        s_PartsFoundComponents.clear();
    }
    clearRunState();
    s_RunContext = RunContext();
    s_ListStorageAreasWithNewBottoms.clear();
    s_ListNewStorageAreaBottoms.clear();
    s_ListControlDevicesWithNewInverts.clear();
    s_ListNewControlDeviceInverts.clear();
    s_IndexOfStorageAreaWithNewBottom.clear();
    s_IndexOfControlDeviceWithNewInvert.clear();
}

void AutomatedDesignCalculations::clearRunState()
{
    CALL_TRACE_GUARD();
    s_ConduitSizeChanged = false;
    s_IterationLimitReached = false;
    s_ListNodes.clear();
    s_ListNodeInverts_Saved.clear();
    s_ListNodeTops_Saved.clear();
    s_ListNodeCatalogIndexes_Saved.clear();
    s_ListStorageAreas.clear();
    s_ListStorageAreaBottoms_Saved.clear();
    s_ListControlDevices.clear();
    s_ListControlDeviceInverts_Saved.clear();
    s_ListControlDeviceOverflowElevations_Saved.clear();
    s_ListConduits.clear();
    s_ListConduitCatalogIndexes_Saved.clear();
    s_ListConduitInvertsUS_Saved.clear();
    s_ListConduitInvertsDS_Saved.clear();
    qDeleteAll(s_ListConduitResults);
    s_ListConduitResults.clear();
    s_RunKeptStructure = false;
    s_StorageGroupConduits.clear();
    s_StorageGroupConduitsFound = false;
    s_ListConduitFeeders.clear();
    clearNodeRunState();
    s_ListNodesWithImplicitInvertLock.clear();
    s_NodesWithImplicitInvertLock.clear();
    s_ListSewerPaths_FreeDS_FreeUS.clear();
    s_ListSewerPaths_LockedDS_FreeUS.clear();
    s_ListSewerPaths_FreeDS_LockedUS.clear();
    s_ListSewerPaths_LockedDS_LockedUS.clear();
    s_ListSewerPaths_LateralAndSecondary.clear();
    s_ListConduitsHeldAtMinSlope.clear();
    s_LastRunPasses.clear();
    s_RunPasses.clear();
    s_RecordingPasses = false;
    s_RecordingFlows = false;
}

void AutomatedDesignCalculations::conduitSizingLoop()
{
    CALL_TRACE_GUARD();
    int i = 1;
    if (s_MaxNumberOfIterations > 1) {
        while (true) {
            s_ConduitSizeChanged = false;
            sizingPass();
            if (s_DesigningPart || s_RecordingWholeRuns)
                s_PartGrowth.append(s_ConduitSizeChanged);
            if (s_PlannedPasses > 0 ? i >= s_PlannedPasses : !s_ConduitSizeChanged)
                break;
            if (++i == s_MaxNumberOfIterations)
                break;
        }
    }
    s_IterationLimitReached = i == s_MaxNumberOfIterations;
    s_PassCounts.append(i);
    // Only a part that other parts may outlast needs to know whether it would stand.
    if (s_DesigningPart && !s_IterationLimitReached && i < s_PartCheckBelow)
        checkPartStationary();
    if (s_RecordingWholeRuns) {
        s_WholeRuns.append({s_PartGrowth, i, false, s_IterationLimitReached});
        s_PartGrowth.clear();
    }
}

void AutomatedDesignCalculations::sizingPass()
{
    CALL_TRACE_GUARD();
    if (!replayPass()) {
        QList<qint64> records = s_RecordingPasses ? conduitRecordsNow() : QList<qint64>();
        assignNodeSizes();
        assignConduitInverts();
        assignNodeElevations();
        assignRelativeElevations();
        if (s_RecordingPasses)
            recordPass(std::move(records));
        else if (s_RecordingFlows)
            s_RunPasses.append(PassRecord());
    }
    calculateResults();
}

void AutomatedDesignCalculations::writeBack()
{
    CALL_TRACE_GUARD();
    s_WritingBack = true;
    CommandManager::disableImplicitLocking();
    CommandManager::startCommandSeries(QStringLiteral("Automated design"));

    for (qsizetype i = 0; i < s_ListConduits.size(); ++i) {
        Data_Component_Conduit *conduit = s_ListConduits[i];
        const int designedIndex = int(conduit->catalogIndex());
        const double designedInvertUS = conduit->invertUS();
        const double designedInvertDS = conduit->invertDS();
        conduit->setCatalogIndex(s_ListConduitCatalogIndexes_Saved[i]);
        conduit->setInvertUS(s_ListConduitInvertsUS_Saved[i]);
        conduit->setInvertDS(s_ListConduitInvertsDS_Saved[i]);
        // A command for the value the component holds again pushes nothing: skipping it saves the
        // id lookup for everything the design left as it was.
        if (!conduit->flag_CatalogIndexLocked() && !(conduit->catalogIndex() == designedIndex))
            CommandManager::Data::Conduit::catalogIndex(conduit->id(), designedIndex);
        if (!conduit->isInvertUSLocked() && !(conduit->invertUS() == designedInvertUS))
            CommandManager::Data::Conduit::invertUS(conduit->id(), designedInvertUS);
        if (!conduit->isInvertDSLocked() && !(conduit->invertDS() == designedInvertDS))
            CommandManager::Data::Conduit::invertDS(conduit->id(), designedInvertDS);
    }

    for (qsizetype i = 0; i < s_ListStorageAreas.size(); ++i)
        s_ListStorageAreas[i]->setFixedBottomElevation(s_ListStorageAreaBottoms_Saved[i]);
    for (qsizetype i = 0; i < s_ListControlDevices.size(); ++i)
        s_ListControlDevices[i]->setInvert(s_ListControlDeviceInverts_Saved[i]);

    Data_Scenario *scenario = currentScenario();
    for (Data_Component_Node *node : s_ListNodesWithImplicitInvertLock)
        if (scenario->containsComponent(node))
            node->setFlag_InvertLocked(false);

    for (qsizetype i = 0; i < s_ListNodes.size(); ++i) {
        Data_Component_Node *node = s_ListNodes[i];
        const double designedInvert = node->invert();
        const double designedTop = node->top();
        const int designedIndex = int(node->catalogIndex());
        node->setInvert(s_ListNodeInverts_Saved[i]);
        node->setTop(s_ListNodeTops_Saved[i]);
        node->setCatalogIndex(s_ListNodeCatalogIndexes_Saved[i]);
        if (!(node->invert() == designedInvert))
            CommandManager::Data::Node::invert(node->id(), designedInvert);
        if (!(node->top() == designedTop))
            CommandManager::Data::Node::top(node->id(), designedTop);
        if (!(node->catalogIndex() == designedIndex))
            CommandManager::Data::Node::catalogIndex(node->id(), designedIndex);
    }

    for (qsizetype i = 0; i < s_ListStorageAreasWithNewBottoms.size(); ++i)
        CommandManager::Data::StorageArea::fixedBottomElevation(s_ListStorageAreasWithNewBottoms[i]->id(),
                                                                s_ListNewStorageAreaBottoms[i]);
    for (qsizetype i = 0; i < s_ListControlDevicesWithNewInverts.size(); ++i)
        CommandManager::Data::ControlDevice::invert(s_ListControlDevicesWithNewInverts[i]->id(),
                                                    s_ListNewControlDeviceInverts[i]);
    for (qsizetype i = 0; i < s_ListControlDevices.size(); ++i) {
        Data_Component_ControlDevice *device = s_ListControlDevices[i];
        const double designedOverflow = device->overflowElevation();
        device->setOverflowElevation(s_ListControlDeviceOverflowElevations_Saved[i]);
        CommandManager::Data::ControlDevice::overflowElevation(device->id(), designedOverflow);
    }

    CommandManager::endCommandSeries();
    CommandManager::enableImplicitLocking();
    s_WritingBack = false;
}
