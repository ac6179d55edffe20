#include "AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Scenario.h"
#include "DataWalker.h"

#include <QHash>
#include <QPointF>
#include <QVarLengthArray>

#include <algorithm>

namespace {

enum class NetworkExtension
{
    Found,
    // A node hands the walk more than one conduit: the walk itself must then say.
    NotAlongOneLine,
    // Without stamps: the line came back to a node it listed before.
    MeetsItself,
};

// What the downstream walk from a lateral node lists after it, cut where a lateral path's extension
// ends, worked out without the walk when the walk runs along one line: each node it lists hands it
// one conduit (its main conduit or its one leaving conduit), so it lists conduit, node, conduit ...
// up to a locked one, a node it walked before or a node with nothing below; what it takes up after
// that, links only, never extends the path. With stamps, the nodes of this walk carry the stamp
// walk. Without, a line that meets itself is only told (by the saved node that the walk moves on
// ever further, which every closed line comes back to): nearly every line ends without, and then
// the stamps would have decided nothing.
NetworkExtension networkExtensionAlongOneLine(const Data_Scenario *scenario, Data_Component_Node *start,
                                              QHash<const Data_Component_Node *, qsizetype> *stamps,
                                              qsizetype walk, QList<Data_Component *> &extension)
{
    if (stamps)
        (*stamps)[start] = walk;
    const Data_Component_Node *saved = start;
    qsizetype savedReach = 1;
    qsizetype sinceSaved = 0;
    Data_Component_Node *node = start;
    while (true) {
        Data_Component_Conduit *mainConduit =
            node->isLateral() ? scenario->getMainConduitFromLateralNode(node) : nullptr;
        Data_Component_Conduit *next = mainConduit;
        for (Data_Component *attached : std::as_const(node->m_ListAttachedComponents)) {
            if (!attached->isConduit() || attached->toConduit()->m_NodeUS != node)
                continue;
            if (next)
                return NetworkExtension::NotAlongOneLine;
            next = attached->toConduit();
        }
        if (!next)
            return NetworkExtension::Found;
        extension.append(next);
        if (next->isInvertUSLocked() || next->isInvertDSLocked())
            return NetworkExtension::Found;
        Data_Component_Node *below = next->m_NodeDS;
        if (!below)
            return NetworkExtension::Found;
        if (stamps) {
            qsizetype &stamp = (*stamps)[below];
            if (stamp == walk)
                return NetworkExtension::Found;
            stamp = walk;
        } else {
            if (below == saved)
                return NetworkExtension::MeetsItself;
            if (++sinceSaved == savedReach) {
                saved = below;
                savedReach *= 2;
                sinceSaved = 0;
            }
        }
        extension.append(below);
        if (below->flag_InvertLocked())
            return NetworkExtension::Found;
        node = below;
    }
}

} // namespace

bool AutomatedDesignCalculations::sewerPathCondition_InvertLocked(Data_Component *component)
{
    CALL_TRACE_GUARD();
    if (component->isNode())
        return component->toNode()->flag_InvertLocked();
    Data_Component_Conduit *conduit = component->toConduit();
    return conduit->isInvertUSLocked() || conduit->isInvertDSLocked();
}

bool AutomatedDesignCalculations::sewerPathCondition_EndsExtension(Data_Component *component)
{
    CALL_TRACE_GUARD();
    if (component->isNode())
        return component->toNode()->flag_InvertLocked();
    if (!component->isConduit())
        return true;
    const Data_Component_Conduit *conduit = component->toConduit();
    return conduit->isInvertUSLocked() || conduit->isInvertDSLocked();
}

void AutomatedDesignCalculations::setImplicitNodeInvertLocks()
{
    CALL_TRACE_GUARD();
    for (Data_Component_Conduit *conduit : currentScenario()->listConduits()) {
        Data_Component_Node *node = conduit->nodeUS();
        if (!conduit->isInvertUSLocked() || conduit->isSecondaryConduit() || node->flag_InvertLocked())
            continue;
        // The conduit itself is among them, so there is always one.
        double lowest = conduit->invertUS();
        for (Data_Component_Conduit *leaving : node->listConduitsDS())
            if (leaving->isInvertUSLocked())
                lowest = std::min(lowest, leaving->invertUS());
        node->setInvert(lowest);
        node->setFlag_InvertLocked(true);
        s_ListNodesWithImplicitInvertLock.append(node);
        s_NodesWithImplicitInvertLock.insert(node);
    }
}

void AutomatedDesignCalculations::splitDivergingNodes()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    s_ListSplitNodes.clear();
    s_SplitConduitsByHomeNode.clear();
    for (Data_Component_Node *node : scenario->listNodes()) {
        // The leaving conduits in the order listConduitsDS gives them, gathered without a list per
        // node: nearly every node has one, and only a node with more is split.
        QVarLengthArray<Data_Component_Conduit *, 4> leaving;
        for (Data_Component *attached : std::as_const(node->m_ListAttachedComponents))
            if (attached->isConduit() && attached->toConduit()->m_NodeUS == node)
                leaving.append(attached->toConduit());
        for (qsizetype i = 1; i < leaving.size(); ++i) {
            Data_Component_Conduit *conduit = leaving[i];
            auto *split = new Data_Component_Node;
            split->setFlag_Temporary(true);
            split->setPosition(node->position());
            split->setNodeCategory(node->nodeCategory());
            split->setCustomNodeTypeIndex(node->customNodeTypeIndex());
            split->setRotation(node->rotation());
            split->setCatalog(node->catalog());
            split->setCatalogIndex(node->catalogIndex());
            split->setLayer(node->layer());
            if (node->flag_InvertLocked()) {
                split->setInvert(node->invert());
                split->setFlag_InvertLocked(true);
            }
            if (node->flag_TopLocked()) {
                split->setTop(node->top());
                split->setFlag_TopLocked(true);
            }
            const qsizetype attachedIndex = node->m_ListAttachedComponents.indexOf(conduit);
            node->detachConduit(conduit);
            split->attachConduit(conduit);
            conduit->m_NodeUS = split;
            s_ListSplitNodes.append({conduit, split, node, attachedIndex});
            s_SplitConduitsByHomeNode[node].append(conduit);
            scenario->addComponent(split);
        }
    }
}

void AutomatedDesignCalculations::reattachSplitConduits(bool toHomeNode)
{
    CALL_TRACE_GUARD();
    if (toHomeNode) {
        // Backwards, each conduit going back to the place it left, so the home node's attached
        // list comes back in its own order.
        for (qsizetype i = s_ListSplitNodes.size() - 1; i >= 0; --i) {
            const SplitNode &record = s_ListSplitNodes[i];
            record.splitNode->detachConduit(record.conduit);
            record.homeNode->m_ListAttachedComponents.insert(record.attachedIndex, record.conduit);
            record.conduit->m_NodeUS = record.homeNode;
        }
        return;
    }
    for (const SplitNode &record : std::as_const(s_ListSplitNodes)) {
        record.homeNode->detachConduit(record.conduit);
        record.splitNode->attachConduit(record.conduit);
        record.conduit->m_NodeUS = record.splitNode;
    }
}

void AutomatedDesignCalculations::syncSplitNodeSizes()
{
    CALL_TRACE_GUARD();
    for (const SplitNode &record : std::as_const(s_ListSplitNodes))
        record.splitNode->setCatalogIndex(record.homeNode->catalogIndex());
}

void AutomatedDesignCalculations::mergeSplitNodes()
{
    CALL_TRACE_GUARD();
    // The run ends: what the invert pass kept for it goes, or waits for the next run.
    keepRunStructure();
    reattachSplitConduits(true);
    QList<Data_Component *> splitNodes;
    for (const SplitNode &record : std::as_const(s_ListSplitNodes))
        splitNodes.append(record.splitNode);
    for (Data_Component *splitNode : std::as_const(splitNodes))
        currentScenario()->removeComponent(splitNode);
    qDeleteAll(splitNodes);
    s_ListSplitNodes.clear();
    s_SplitConduitsByHomeNode.clear();
}

void AutomatedDesignCalculations::addMinCoverConduits()
{
    CALL_TRACE_GUARD();
    s_ListMinCoverConduits.clear();
    Data_LayerRules *rules = currentLayerRules();
    if (rules->option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops())
        return;
    Data_Scenario *scenario = currentScenario();
    for (Data_Component_Node *node : scenario->listNodes()) {
        if (!node->flag_TopLocked())
            continue;
        Data_Component_Conduit *primary = node->primaryDownstreamConduit();
        const QList<Data_Component_Conduit *> attached = node->listConduitsAll();
        if (!attached.isEmpty()) {
            Data_Component_Conduit *first = attached.first();
            auto *farNode = new Data_Component_Node;
            farNode->setFlag_Temporary(true);
            farNode->setPosition(node->position());
            auto *conduit = new Data_Component_Conduit;
            conduit->setFlag_Temporary(true);
            conduit->setLockedElevationTypeDS(LockedElevationTypes::Top);
            conduit->m_NodeUS = farNode;
            conduit->m_NodeDS = node;
            farNode->attachConduit(conduit);
            node->attachConduit(conduit);
            conduit->setCatalog(first->catalog());
            conduit->setLayer(first->layer());
            if (first->flag_CatalogIndexLocked()) {
                conduit->setCatalogIndex(first->catalogIndex());
                conduit->setFlag_CatalogIndexLocked(true);
            }
            scenario->addComponent(farNode);
            scenario->addComponent(conduit);
            s_ListMinCoverConduits.append({conduit, farNode, node, true});
        }
        if (!primary && node->numConduitsUS() > 0) {
            Data_Component_Conduit *first = node->listConduitsAll().first();
            // Without the temporary flag, so that sewer paths start at it.
            auto *outletNode = new Data_Component_Node;
            outletNode->setPosition(node->position());
            auto *conduit = new Data_Component_Conduit;
            conduit->setFlag_Temporary(true);
            conduit->m_NodeUS = node;
            conduit->m_NodeDS = outletNode;
            node->attachConduit(conduit);
            outletNode->attachConduit(conduit);
            conduit->setCatalog(first->catalog());
            conduit->setLayer(first->layer());
            scenario->addComponent(outletNode);
            scenario->addComponent(conduit);
            s_ListMinCoverConduits.append({conduit, outletNode, node, false});
        }
    }
}

void AutomatedDesignCalculations::updateMinCoverConduits()
{
    CALL_TRACE_GUARD();
    for (const MinCoverConduit &record : std::as_const(s_ListMinCoverConduits)) {
        if (!record.entering)
            continue;
        Data_Component_Node *node = record.lockedTopNode;
        Data_Component_Conduit *conduit = record.conduit;
        const double top = node->top();
        Data_Component_Conduit *primary = node->primaryDownstreamConduit();
        if (primary && primary->flag_Temporary())
            primary = nullptr;

        Data_Component_Conduit *governing = nullptr;
        double governingRequirement = 0.0;
        for (Data_Component_Conduit *entering : node->listConduitsUS()) {
            if (entering->flag_Temporary())
                continue;
            const double requirement = entering->wallThickness() + entering->minCoverDS() +
                                       entering->innerHeight() + node->minDropForConduit(entering);
            if (!governing || requirement > governingRequirement) {
                governing = entering;
                governingRequirement = requirement;
            }
        }

        const auto followConduit = [conduit](Data_Component_Conduit *model) {
            conduit->setCatalog(model->catalog());
            conduit->setCatalogIndex(model->catalogIndex());
            conduit->setFlag_CatalogIndexLocked(model->flag_CatalogIndexLocked());
            conduit->setLayer(model->layer());
        };
        const auto followGoverning = [&] {
            conduit->setLockedElevationDS(roundElevationDown(top - governing->minCoverDS()));
            followConduit(governing);
            record.node->setPosition(governing->nodeUS()->position());
        };

        if (!primary) {
            if (governing)
                followGoverning();
            continue;
        }
        const double primaryRequirement = primary->wallThickness() + primary->minCoverUS() +
                                          primary->innerHeight() + node->minDropOfFirstDropRecord();
        if (!governing || governingRequirement < primaryRequirement) {
            conduit->setLockedElevationDS(
                roundElevationDown(node->minDropOfFirstDropRecord() + top - primary->minCoverUS()));
            followConduit(primary);
            // The primary pipe's line continued upstream through the node.
            record.node->setPosition(2.0 * node->position() - primary->nodeDS()->position());
        } else {
            followGoverning();
        }
    }
}

void AutomatedDesignCalculations::removeMinCoverConduits()
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> removed;
    for (const MinCoverConduit &record : std::as_const(s_ListMinCoverConduits)) {
        if (record.node)
            removed.append(record.node);
        removed.append(record.conduit);
        for (Data_Component_Node *end : {record.conduit->nodeUS(), record.conduit->nodeDS()})
            if (end && !end->flag_Temporary())
                end->detachConduit(record.conduit);
    }
    for (Data_Component *component : std::as_const(removed))
        currentScenario()->removeComponent(component);
    qDeleteAll(removed);
    s_ListMinCoverConduits.clear();
}

void AutomatedDesignCalculations::getAllSewerPaths_LockedInverts()
{
    CALL_TRACE_GUARD();
    // The setup took the paths the last run found.
    if (s_RunStructureFound)
        return;
    dropInvertPassPlan();
    Data_Scenario *scenario = currentScenario();
    Data_LayerRules *rules = currentLayerRules();
    // What a lateral path takes on below its lateral node, kept for the next path that starts there:
    // the paths found from one end mostly share their downstream end, and nothing here changes the
    // network.
    Data_Component *extendedFrom = nullptr;
    QList<Data_Component *> extension;
    QHash<const Data_Component_Node *, qsizetype> walkStamps;
    qsizetype walks = 0;
    for (Data_Component_Node *end : DataWalker::listNodes_DownstreamEnd(scenario, true)) {
        const QList<SewerPath> paths = DataWalker::getAllPathsFromComponentBasedOnCondition(
            end, PathDirections::Upstream, &AutomatedDesignCalculations::sewerPathCondition_InvertLocked);
        for (const SewerPath &found : paths) {
            Data_Component *downstreamEnd = found.firstDownstreamComponent();
            Data_Component *upstreamEnd = found.lastUpstreamComponent();
            if (downstreamEnd->isNode() && downstreamEnd->toNode()->flag_Temporary())
                continue;
            if (downstreamEnd->isConduit() && upstreamEnd->isNode() &&
                upstreamEnd->toNode()->flag_Temporary())
                continue;
            if (!downstreamEnd->isNode() || !downstreamEnd->toNode()->isLateral()) {
                classifySewerPath(found);
                continue;
            }

            s_ListSewerPaths_LateralAndSecondary.append(found);
            if (rules->option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign())
                continue;
            // The path goes on downstream, the way the walk from its lateral node goes, to the first
            // locked node or conduit or to where the walk leaves the pipes.
            if (downstreamEnd != extendedFrom) {
                extension.clear();
                NetworkExtension found =
                    networkExtensionAlongOneLine(scenario, downstreamEnd->toNode(), nullptr, 0, extension);
                if (found == NetworkExtension::MeetsItself) {
                    extension.clear();
                    found = networkExtensionAlongOneLine(scenario, downstreamEnd->toNode(), &walkStamps,
                                                         ++walks, extension);
                }
                if (found == NetworkExtension::NotAlongOneLine) {
                    extension.clear();
                    // The walk stops there too. Before its last component it met only unlocked nodes
                    // and conduits; the last one belongs to the path when it is a node or conduit.
                    const QList<Data_Component *> below =
                        DataWalker::getWalkthroughList_StartingFromComponentUntil(
                            scenario, downstreamEnd, PathDirections::Downstream, true,
                            &AutomatedDesignCalculations::sewerPathCondition_EndsExtension);
                    for (qsizetype i = 1; i + 1 < below.size(); ++i)
                        extension.append(below[i]);
                    if (below.size() > 1 && (below.last()->isNode() || below.last()->isConduit()))
                        extension.append(below.last());
                }
                extendedFrom = downstreamEnd;
            }
            SewerPath extended = found;
            for (Data_Component *component : std::as_const(extension))
                extended.addComponentAtDownstreamEnd(component);
            if (rules->option_HoldMinSlopeOnLockedPaths() && found.numComponents() > 1 &&
                !found[1]->toConduit()->isInvertDSLocked())
                for (Data_Component *component : found)
                    if (component->isConduit() && !component->toConduit()->flag_SlopeLocked())
                        s_ListConduitsHeldAtMinSlope.append(component->toConduit());
            classifySewerPath(extended);
        }
    }
    noteRunStructure();
}

void AutomatedDesignCalculations::classifySewerPath(const SewerPath &path)
{
    CALL_TRACE_GUARD();
    const bool lockedDS = sewerPathCondition_InvertLocked(path.firstDownstreamComponent());
    Data_Component *upstreamEnd = path.lastUpstreamComponent();
    const bool lockedUS = sewerPathCondition_InvertLocked(upstreamEnd);
    if (!lockedUS)
        (lockedDS ? s_ListSewerPaths_LockedDS_FreeUS : s_ListSewerPaths_FreeDS_FreeUS).append(path);
    else if (upstreamEnd->isConduit() && !upstreamEnd->toConduit()->isPrimaryConduit())
        s_ListSewerPaths_LateralAndSecondary.append(path);
    else
        (lockedDS ? s_ListSewerPaths_LockedDS_LockedUS : s_ListSewerPaths_FreeDS_LockedUS).append(path);
}
