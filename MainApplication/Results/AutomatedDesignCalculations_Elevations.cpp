/*
 * Derives the elevations of nodes, storage areas and control devices from the conduits designed so
 * far. Node inverts and tops come from the attached pipe ends, and storage areas and control
 * devices placed relative to their neighbours then build on those node values. The relative
 * components are settled by a recursive walk that carries its chain of parents in
 * s_RelativeEvaluationStack and notes results in parallel lists with an index by component.
 * Overflow elevations come last, because they read the inverts and tops set before. Pipe ends and
 * candidates are gathered once and reused by later passes until clearNodeRunState() drops them.
 */
#include "AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_Scenario.h"
#include "DataWalker.h"

#include <span>

namespace {

// A storage area whose bottom is the user's own.
bool automatedDesignIsFixedStorageArea(Data_Component_StorageArea *storageArea)
{
    CALL_TRACE_GUARD();
    return storageArea->bottomRelativeTo() == BottomRelativeToCodes::FixedElevation ||
           storageArea->bottomRelativeTo() == BottomRelativeToCodes::AbsoluteElevations;
}

// A fixed device is skipped by assignRelativeElevations(), yet its invert serves as a reference
// for the relative components linked to it.
bool automatedDesignIsFixedControlDevice(Data_Component_ControlDevice *device)
{
    CALL_TRACE_GUARD();
    return device->invertRelativeTo() == InvertRelativeToCodes::FixedElevation;
}

// A component that fixes the elevation of what hangs on it.
bool automatedDesignIsAbsoluteAnchor(Data_Component *component)
{
    CALL_TRACE_GUARD();
    // A node counts as an anchor whether its elevations are locked or designed: either way they
    // don't depend on the relative components settled here.
    if (component->isNode())
        return true;
    if (component->isStorageArea())
        return automatedDesignIsFixedStorageArea(component->toStorageArea());
    if (component->isControlDevice())
        return automatedDesignIsFixedControlDevice(component->toControlDevice());
    // Conduits end up here, so a component linked to nothing but conduits and relative neighbours
    // has no anchor and waits for the second round of walks.
    return false;
}

} // namespace

// Runs parallel to s_ListNodes: entry n belongs to node n, so the order of the node list must not
// change while these entries are in use.
QList<AutomatedDesignCalculations::NodeElevations> AutomatedDesignCalculations::s_NodeElevations;
// The pipe ends of all nodes in one flat list; each node owns the range from its pipesBegin up to,
// but not including, its pipesEnd.
QList<AutomatedDesignCalculations::NodeElevationPipe> AutomatedDesignCalculations::s_NodeElevationPipes;
QList<Data_Component *> AutomatedDesignCalculations::s_RelativeCandidates;
// Tells a search that found no candidate from one not yet made, which an empty list alone could
// not.
bool AutomatedDesignCalculations::s_RelativeCandidatesFound = false;
// Gives the position of a storage area in the parallel lists of areas and new bottoms, so a
// repeated visit updates its entry instead of adding a second one.
QHash<const Data_Component_StorageArea *, qsizetype>
    AutomatedDesignCalculations::s_IndexOfStorageAreaWithNewBottom;
QHash<const Data_Component_ControlDevice *, qsizetype>
    AutomatedDesignCalculations::s_IndexOfControlDeviceWithNewInvert;

// Drops what was gathered from the network during a run. assignNodeElevations() notices outdated
// entries only by a different node count, so a run over other nodes, or over the same nodes with
// other pipes, needs this call first.
void AutomatedDesignCalculations::clearNodeRunState()
{
    CALL_TRACE_GUARD();
    s_NodeSizings.clear();
    s_NodeSizingMemos.clear();
    s_NodeSizingMemoBegin.clear();
    s_NodeSizingMemoCursor.clear();
    s_NodeSizingsTaken.clear();
    s_PipeCatalogSizes.clear();
    s_LastPipeCatalog = nullptr;
    s_LastPipeRecords = nullptr;
    s_LastPipeRecordCount = 0;
    s_NodeSizingPipes.clear();
    s_NodeSizingOpeningPipes.clear();
    s_NodeSizingOpeningArcs.clear();
    s_HalfOpeningAngles.clear();
    s_NodeElevations.clear();
    s_NodeElevationPipes.clear();
    s_RelativeCandidates.clear();
    s_RelativeCandidatesFound = false;
}

// Lays out each node's pipe ends as entering conduits, then leaving ones, then the split conduits
// filed under that node. With two entering and one leaving conduit and 5 ends already listed, the
// entering ones take places 5 and 6, the leaving one takes 7, and pipesEnd is 8.
void AutomatedDesignCalculations::findNodeElevationPipes()
{
    CALL_TRACE_GUARD();
    s_NodeElevations.clear();
    s_NodeElevationPipes.clear();
    s_NodeElevations.reserve(s_ListNodes.size());
    // The node's entering (leaving) conduits in its order, read in place rather than copied to a
    // list.
    const auto addAttached = [](const Data_Component_Node *node, bool downstreamEnd) {
        for (Data_Component *component : std::as_const(node->m_ListAttachedComponents))
            if (component->isConduit()) {
                auto *conduit = static_cast<Data_Component_Conduit *>(component);
                // The attached list mixes both directions, so the node is compared with the end
                // asked for. Temporary conduits are left out and thus influence neither invert nor
                // top.
                if ((downstreamEnd ? conduit->m_NodeDS : conduit->m_NodeUS) == node &&
                    !conduit->flag_Temporary())
                    s_NodeElevationPipes.append(NodeElevationPipe{conduit, downstreamEnd});
            }
    };
    for (Data_Component_Node *node : std::as_const(s_ListNodes)) {
        NodeElevations elevations;
        elevations.designed = isAutomateDesignOnForLayerOf(node);
        elevations.implicitInvertLock = s_NodesWithImplicitInvertLock.contains(node);
        elevations.pipesBegin = s_NodeElevationPipes.size();
        addAttached(node, true);
        const qsizetype leavingBegin = s_NodeElevationPipes.size();
        addAttached(node, false);
        // Settled before the split conduits are added, so they don't count as leaving: a node with
        // nothing else leaving is still treated as an outlet and gets its drop.
        elevations.hasLeaving = s_NodeElevationPipes.size() != leavingBegin;
        // Split conduits are listed with their upstream end, so it is their upstream invert and
        // upstream cover that count at this node.
        const auto split = s_SplitConduitsByHomeNode.constFind(node);
        if (split != s_SplitConduitsByHomeNode.cend())
            for (Data_Component_Conduit *conduit : split.value())
                s_NodeElevationPipes.append(NodeElevationPipe{conduit, false});
        elevations.pipesEnd = s_NodeElevationPipes.size();
        s_NodeElevations.append(elevations);
    }
}

// Puts each designed node's invert at its lowest pipe end and its top at the highest outer pipe
// top plus cover, rounded up; a locked value stays. Take inverts 10.00 and 9.80, inner heights
// 0.30 and 0.60, walls 0.05 and covers 1.00: the pipe tops are 11.35 and 11.45, so the node gets
// invert 9.80 and top 11.45. The highest top need not belong to the highest invert, which is why
// both are tracked apart.
void AutomatedDesignCalculations::assignNodeElevations()
{
    CALL_TRACE_GUARD();
    // The network's shape holds for the run: each node's pipes are gathered at its first pass.
    if (s_NodeElevations.size() != s_ListNodes.size())
        findNodeElevationPipes();
    const ElevationRounding rounding = elevationRounding();
    // Detached once here, not at every node: the kept sizes are written in place.
    NodeElevations *allElevations = s_NodeElevations.data();
    NodeElevationPipe *allPipes = s_NodeElevationPipes.data();
    for (qsizetype n = 0; n < s_ListNodes.size(); ++n) {
        NodeElevations &elevations = allElevations[n];
        if (!elevations.designed)
            continue;
        Data_Component_Node *node = s_ListNodes[n];
        // An implicit lock doesn't hold the invert back here: such a node is still given the
        // invert of its pipes although its lock flag is set.
        const bool designInvert = !node->flag_InvertLocked() || elevations.implicitInvertLock;
        const bool designTop = !node->flag_TopLocked();
        if (!designInvert && !designTop)
            continue;

        // Each pipe end's invert read once for both: the node's elevations move no pipe.
        bool found = false;
        double lowest = 0.0;
        double highest = 0.0;
        for (qsizetype p = elevations.pipesBegin; p < elevations.pipesEnd; ++p) {
            NodeElevationPipe &pipe = allPipes[p];
            Data_Component_Conduit *conduit = pipe.conduit;
            const double invert = pipe.downstreamEnd ? conduit->invertDS() : conduit->invertUS();
            // The first pipe is taken without comparing. Otherwise the starting 0.0 would win over
            // any invert above it.
            if (!found || invert < lowest)
                lowest = invert;
            if (designTop) {
                // Sizes are looked up again only after the conduit got another catalog or catalog
                // index, so passes that leave a pipe's size alone reuse the numbers stored in its
                // entry.
                if (pipe.catalog != conduit->catalog() || pipe.catalogIndex != conduit->catalogIndex()) {
                    pipe.catalog = conduit->catalog();
                    pipe.catalogIndex = conduit->catalogIndex();
                    const PipeRecordSizes sizes = pipeRecordSizes(conduit);
                    pipe.innerHeight = sizes.innerHeight;
                    pipe.wallThickness = sizes.wallThickness;
                    // The cover locks are the user's and hold for the run.
                    pipe.minCover = pipe.downstreamEnd ? conduit->minCoverDS() : conduit->minCoverUS();
                }
                // The outer top plus the minimum cover, added in the order the conduit adds them.
                const double top = invert + pipe.innerHeight + pipe.wallThickness + pipe.minCover;
                if (!found || top > highest)
                    highest = top;
            }
            // Set after both comparisons, as each of them relies on it to recognise the first
            // pipe.
            found = true;
        }

        // The invert goes before the top, because the top of a node without pipes is taken from
        // node->invert(). With both values designed, such a node gets invert 0.0 and a top of 1.0
        // rounded up.
        if (designInvert) {
            double invert = found ? lowest : 0.0;
            // An outlet sits one drop below its lowest pipe.
            if (found && !elevations.hasLeaving)
                invert -= node->minDropOfFirstDropRecord();
            node->setInvert(invert);
        }
        if (designTop)
            node->setTop(roundedElevationUp(rounding, found ? highest : node->invert() + 1.0));
    }
}

// Settles storage areas and control devices whose elevation follows their neighbours, in three
// rounds: devices sitting on a conduit end, components with at least one anchor among their links,
// then those with none. The anchored round must precede the last one, since its walks also reach
// relative neighbours, which then drop out. Node inverts and tops are read here, so they must be
// up to date before the call.
void AutomatedDesignCalculations::assignRelativeElevations()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    // Lists and index are emptied together: the index holds positions in the lists and would point
    // to wrong entries otherwise.
    s_ListStorageAreasWithNewBottoms.clear();
    s_ListNewStorageAreaBottoms.clear();
    s_IndexOfStorageAreaWithNewBottom.clear();
    s_ListControlDevicesWithNewInverts.clear();
    s_ListNewControlDeviceInverts.clear();
    s_IndexOfControlDeviceWithNewInvert.clear();

    QList<Data_Component *> anchored;
    QList<Data_Component *> relativeOnly;
    QList<Data_Component_ControlDevice *> attached;
    // Storage areas and control devices, in the scenario's order, are the same in every pass.
    if (!s_RelativeCandidatesFound) {
        for (Data_Component *component : scenario->listComponents())
            if (component->isStorageArea() || component->isControlDevice())
                s_RelativeCandidates.append(component);
        s_RelativeCandidatesFound = true;
    }
    for (Data_Component *component : std::as_const(s_RelativeCandidates)) {
        QList<Data_Component *> linked;
        if (component->isStorageArea()) {
            Data_Component_StorageArea *storageArea = component->toStorageArea();
            if (automatedDesignIsFixedStorageArea(storageArea))
                continue;
            linked = storageArea->listComponentsUS(scenario) + storageArea->listComponentsDS();
        } else if (component->isControlDevice()) {
            Data_Component_ControlDevice *device = component->toControlDevice();
            if (automatedDesignIsFixedControlDevice(device))
                continue;
            // A device whose rating curve is given in absolute elevations takes part in no round
            // and keeps its present invert, unless a walk from a neighbour reaches it.
            if (device->controlType() == ControlTypeCodes::RatingCurve && device->ratingCurve() &&
                device->ratingCurve()->relativeTo() == RatingCurveRelativeToCodes::AbsoluteElevation)
                continue;
            // Such a device has one reference only, the conduit end it sits on, so its invert is
            // worked out directly rather than by a walk over its links.
            if (device->invertRelativeTo() == InvertRelativeToCodes::LowestLinkedInvert &&
                device->linkConfiguration(scenario) == LinkConfigurationCodes::DownstreamOnly &&
                device->downstreamAttachedToConduit()) {
                attached.append(device);
                continue;
            }
            linked = device->listComponentsUS(scenario);
            if (Data_Component *location = device->downstreamControlLocation())
                linked.append(location);
        } else {
            continue;
        }
        // Without links there is nothing to be relative to; the component is left as it is instead
        // of falling to 0.0.
        if (linked.isEmpty())
            continue;
        bool hasAnchor = false;
        for (Data_Component *other : std::as_const(linked))
            hasAnchor = hasAnchor || automatedDesignIsAbsoluteAnchor(other);
        (hasAnchor ? anchored : relativeOnly).append(component);
    }

    // The conduit is not null, as that was checked when the device was listed. The invert of the
    // end where the device sits is used: with 12.40 there and an adjustment of 0.10, 12.50 is
    // noted.
    for (Data_Component_ControlDevice *device : std::as_const(attached)) {
        Data_Component_Conduit *conduit = device->downstreamAttachedToConduit();
        const double invert = device->downstreamControlLocation() == conduit->nodeUS() ? conduit->invertUS()
                                                                                       : conduit->invertDS();
        addControlDeviceToNewInvertsEvaluatedList(device,
                                                  invert + device->relativeInvertElevationAdjustment(), true);
    }
    for (Data_Component *component : std::as_const(anchored))
        evaluateLowestElevationOfLinkedRelativeComponent(component, true);
    // Whatever the anchored walks reached already has a value tied to a real elevation. Evaluating
    // it again with keepLowest false could replace that value with a higher one.
    relativeOnly.removeIf([](Data_Component *component) {
        return component->isStorageArea()
                   ? s_IndexOfStorageAreaWithNewBottom.contains(component->toStorageArea())
                   : s_IndexOfControlDeviceWithNewInvert.contains(component->toControlDevice());
    });
    // Without an anchor a walk may start from 0.0, so where several walks reach the same component
    // the highest value is kept.
    for (Data_Component *component : std::as_const(relativeOnly))
        evaluateLowestElevationOfLinkedRelativeComponent(component, false);
    // Comes last because overflow elevations read the device inverts and storage tops that the
    // walks may have changed.
    assignControlDeviceOverflowElevations();
}

// Gives the component the lowest elevation among its parent in the walk and its neighbours of
// known elevation, plus its own adjustment, then passes on to its relative neighbours. With a node
// invert of 5.00 and an adjustment of 0.20 a storage area gets 5.20; a device hanging on that area
// alone with an adjustment of 0.10 then gets 5.30.
void AutomatedDesignCalculations::evaluateLowestElevationOfLinkedRelativeComponent(Data_Component *component,
                                                                                   bool keepLowest)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    const bool isStorageArea = component->isStorageArea();
    const double adjustment = isStorageArea
                                  ? component->toStorageArea()->relativeBottomElevationAdjustment()
                                  : component->toControlDevice()->relativeInvertElevationAdjustment();
    // Code 0 refers to the inverts or bottoms of neighbours, any other code to their tops. A
    // neighbouring control device is read at its invert in both cases.
    const bool useTop = isStorageArea ? component->toStorageArea()->bottomRelativeTo() != 0
                                      : component->toControlDevice()->invertRelativeTo() != 0;

    Maybe<double> lowest;
    const auto take = [&lowest](double elevation) {
        if (!lowest.hasValue() || elevation < lowest.value())
            lowest = elevation;
    };
    // The last entry of the stack is the component that led here, and its elevation was written
    // just before this call. At the start of a walk the stack is empty and only neighbours count.
    if (!s_RelativeEvaluationStack.isEmpty()) {
        Data_Component *above = s_RelativeEvaluationStack.last();
        if (above->isControlDevice())
            take(above->toControlDevice()->invert() + adjustment);
        else
            take((useTop ? above->toStorageArea()->top() : above->toStorageArea()->bottom()) + adjustment);
    }
    QList<Data_Component *> dependents;
    for (Data_Component *linked :
         DataWalker::getAllLinkedComponentsFromRelativeComponent(scenario, component)) {
        // Skipping everything on the current chain keeps a ring of linked components from
        // recursing without end. The direct parent loses nothing by this, as its elevation was
        // taken above.
        if (s_RelativeEvaluationStack.contains(linked))
            continue;
        if (linked->isNode()) {
            take((useTop ? linked->toNode()->top() : linked->toNode()->invert()) + adjustment);
        } else if (linked->isStorageArea()) {
            Data_Component_StorageArea *storageArea = linked->toStorageArea();
            if (automatedDesignIsFixedStorageArea(storageArea))
                take((useTop ? storageArea->top() : storageArea->bottom()) + adjustment);
            else
                dependents.append(linked);
        } else if (linked->isControlDevice()) {
            if (automatedDesignIsFixedControlDevice(linked->toControlDevice()))
                take(linked->toControlDevice()->invert() + adjustment);
            else
                dependents.append(linked);
        }
    }

    // With no known elevation around, the value is a plain 0.0, without the adjustment.
    const double elevation = lowest.hasValue() ? lowest.value() : 0.0;
    // Written before the recursion, because the dependents read it from the component through the
    // stack. The component holds the value of its latest visit, while the list holds the lowest or
    // highest of all visits.
    if (isStorageArea) {
        component->toStorageArea()->setFixedBottomElevation(elevation);
        addStorageAreaToNewInvertsEvaluatedList(component->toStorageArea(), elevation, keepLowest);
    } else {
        component->toControlDevice()->setInvert(elevation);
        addControlDeviceToNewInvertsEvaluatedList(component->toControlDevice(), elevation, keepLowest);
    }

    // Push and removal enclose the recursion and must stay paired: the next walk relies on an
    // empty stack to know that it has no parent.
    s_RelativeEvaluationStack.append(component);
    for (Data_Component *dependent : std::as_const(dependents))
        evaluateLowestElevationOfLinkedRelativeComponent(dependent, keepLowest);
    s_RelativeEvaluationStack.removeLast();
}

// Notes the first value for a storage area and afterwards replaces it only by a lower one, or with
// keepLowest false only by a higher one. After 4.20 and 3.90 the list holds 3.90 in the first case
// and 4.20 in the second.
void AutomatedDesignCalculations::addStorageAreaToNewInvertsEvaluatedList(
    Data_Component_StorageArea *storageArea, double bottom, bool keepLowest)
{
    CALL_TRACE_GUARD();
    const qsizetype at = s_IndexOfStorageAreaWithNewBottom.value(storageArea, -1);
    if (at < 0) {
        // The list size is read before the append, so it equals the place the new entry is about
        // to take.
        s_IndexOfStorageAreaWithNewBottom.insert(storageArea, s_ListStorageAreasWithNewBottoms.size());
        s_ListStorageAreasWithNewBottoms.append(storageArea);
        s_ListNewStorageAreaBottoms.append(bottom);
    } else if (keepLowest ? bottom < s_ListNewStorageAreaBottoms[at]
                          : bottom > s_ListNewStorageAreaBottoms[at]) {
        s_ListNewStorageAreaBottoms[at] = bottom;
    }
}

// Works like the storage area version. A device first noted from its conduit end can still get
// another value here when a walk reaches it as a neighbour.
void AutomatedDesignCalculations::addControlDeviceToNewInvertsEvaluatedList(
    Data_Component_ControlDevice *controlDevice, double invert, bool keepLowest)
{
    CALL_TRACE_GUARD();
    const qsizetype at = s_IndexOfControlDeviceWithNewInvert.value(controlDevice, -1);
    if (at < 0) {
        s_IndexOfControlDeviceWithNewInvert.insert(controlDevice, s_ListControlDevicesWithNewInverts.size());
        s_ListControlDevicesWithNewInverts.append(controlDevice);
        s_ListNewControlDeviceInverts.append(invert);
    } else if (keepLowest ? invert < s_ListNewControlDeviceInverts[at]
                          : invert > s_ListNewControlDeviceInverts[at]) {
        s_ListNewControlDeviceInverts[at] = invert;
    }
}

// Sets each overflow to its base plus the device's adjustment, but not below the device's invert.
// With base 3.00, adjustment -0.50 and invert 2.80 the sum of 2.50 is raised to 2.80.
void AutomatedDesignCalculations::assignControlDeviceOverflowElevations()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    for (Data_Component_ControlDevice *device : std::as_const(s_ListControlDevices)) {
        double base = 0.0;
        switch (device->overflowRelativeTo()) {
        case OverflowRelativeToCodes::FixedElevation:
            // Moves on to the next device, leaving the user's overflow elevation untouched.
            continue;
        case OverflowRelativeToCodes::Invert:
            base = device->invert();
            break;
        default: {
            QList<Data_Component *> candidates;
            if (device->linkConfiguration(scenario) == LinkConfigurationCodes::DownstreamOnly) {
                if (Data_Component_Conduit *conduit = device->downstreamAttachedToConduit()) {
                    // The upstream node of the conduit is the reference, whichever end of the
                    // conduit the device sits on.
                    candidates.append(conduit->nodeUS());
                } else {
                    Data_Component *location = device->downstreamControlLocation();
                    if (!location || !location->isNode())
                        continue;
                    candidates.append(location);
                }
            } else {
                // The filter matters below, where a candidate that is not a node is read as a
                // storage area.
                for (Data_Component *upstream : device->listComponentsUS(scenario))
                    if (upstream->isNode() || upstream->isStorageArea())
                        candidates.append(upstream);
            }
            Maybe<double> lowest;
            for (Data_Component *candidate : std::as_const(candidates)) {
                const double top =
                    candidate->isNode() ? candidate->toNode()->top() : candidate->toStorageArea()->top();
                if (!lowest.hasValue() || top < lowest.value())
                    lowest = top;
            }
            // With no reference the overflow stays as it was, rather than being derived from the
            // 0.0 that base starts with.
            if (!lowest.hasValue())
                continue;
            base = lowest.value();
        }
        }
        device->setOverflowElevation(
            qMax(base + device->relativeOverflowElevationAdjustment(), device->invert()));
    }
}
