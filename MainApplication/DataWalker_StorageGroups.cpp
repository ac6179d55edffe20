/*
 * Gathers the storage units upstream of each control device of a scenario into groups, then
 * returns the groups that receive water in an order where feeders come before what they feed, as
 * far as loops allow. Each device is first read on its own, or its earlier read is reused, and
 * joins the first group sharing a unit with it or opens a new one. Catchments and flow inputs are
 * then collected, groups without any source are set aside, and the rest are sorted. The maps from
 * unit and outflow control to group tie these stages together, so they must be filled for all
 * devices before the sorting starts.
 */
#include "DataWalker.h"

#include "CallTraceGuard.h"
#include "ComponentID.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"
#include "Results/Result_StorageGroup.h"

#include <QDebug>
#include <QHash>
#include <QSet>

namespace {

// A list with a set beside it: appends keep the first occurrence, membership needs no scan.
template <typename T> struct StorageGroupsDistinctList
{
    // Holds the same items as the set, in order of first arrival; adding to one without the other
    // would let duplicates in or lose items.
    QList<T *> list;
    QSet<const T *> members;
    void append(T *item)
    {
        if (!members.contains(item)) {
            members.insert(item);
            list.append(item);
        }
    }
};

// Storage units and inflow controls of one device, read depth first from its immediately upstream
// components in the order of the upstream paths: every path prefix is read once, and a branch ends
// where the reading of a path would leave it. Components on the current branch are not entered
// again, so looped data returns.
void storageGroupsReadUpstream(const Data_Scenario *scenario, Data_Component_ControlDevice *device,
                               StorageGroupsDistinctList<Data_Component> &units,
                               StorageGroupsDistinctList<Data_Component_ControlDevice> &inflows)
{
    // Conduits in this list are treated differently below, hence the set of starts beside it.
    const QList<Data_Component *> starts = device->immediatelyUpstreamComponents(scenario);
    const QSet<const Data_Component *> startSet(starts.begin(), starts.end());
    static const QList<quint16> kinds{ComponentType::Conduit, ComponentType::Node, ComponentType::StorageArea,
                                      ComponentType::ControlDevice};
    // Emptied before every search and reused, so that their storage is allocated once per device.
    QList<Data_Component *> next;
    QList<Data_Component *> visited;
    for (Data_Component *start : starts) {
        // Depth-first stack of components still to read; onBranch holds the current branch.
        struct Frame
        {
            // The depth is the length of the branch above the component, which is also the
            // position it will take in the branch.
            Data_Component *component;
            qsizetype depth;
        };
        QList<Frame> stack{{start, 0}};
        QList<Data_Component *> branch;
        QSet<const Data_Component *> onBranch;
        while (!stack.isEmpty()) {
            const Frame frame = stack.takeLast();
            // Cuts the branch back to the parent of this component. If C and D were pushed at
            // depth 2 and reading C took the branch to length 4, two entries leave before D takes
            // position 2.
            while (branch.size() > frame.depth)
                onBranch.remove(branch.takeLast());
            Data_Component *c = frame.component;
            branch.append(c);
            onBranch.insert(c);
            bool leave = false;
            // A temporary conduit or node is not listed as a unit, but the reading goes on
            // upstream through it.
            if ((c->isConduit() && c->toConduit()->flag_Temporary()) ||
                (c->isNode() && c->toNode()->flag_Temporary())) {
                // passed over
            } else if (c->isConduit()) {
                Data_Component_Conduit *conduit = c->toConduit();
                // A start lies directly above the device, so that device may be among its
                // downstream controls. Asking would then make the device its own inflow and end
                // the reading at the first conduit.
                const QList<Data_Component_ControlDevice *> downstream =
                    startSet.contains(c) ? QList<Data_Component_ControlDevice *>()
                                         : conduit->downstreamControlDevices(scenario);
                // The conduit leads into another device, so it belongs to the storage on that
                // device's far side: the controls become inflows and the conduit is not a unit
                // here.
                if (!downstream.isEmpty()) {
                    for (Data_Component_ControlDevice *control : downstream)
                        inflows.append(control);
                    continue;
                }
                const QList<Data_Component_ControlDevice *> upstream =
                    conduit->upstreamControlDevices(scenario);
                for (Data_Component_ControlDevice *control : upstream)
                    inflows.append(control);
                units.append(c);
                // A conduit with controls at its upstream end still counts as storage, but
                // whatever lies beyond those controls belongs to them.
                leave = !upstream.isEmpty();
            } else if (c->isControlDevice()) {
                Data_Component_ControlDevice *control = c->toControlDevice();
                // A device whose configuration is DownstreamOnly does not separate storage: it is
                // not listed and the reading continues above it.
                if (control->linkConfiguration(scenario) != LinkConfigurationCodes::DownstreamOnly) {
                    inflows.append(control);
                    leave = true;
                }
            } else {
                units.append(c);
            }
            if (leave)
                continue;
            next.clear();
            // Without this, a component met on one branch would be hidden from the others. Where
            // branches rejoin, the shared part is read again and the distinct lists absorb the
            // repeats.
            visited.clear();
            DataWalker::getFirstUpstreamComponentsOfGivenType(scenario, c, kinds, next, visited, true);
            // Pushed last first so that the first branch is read first.
            for (qsizetype i = next.size() - 1; i >= 0; --i) {
                if (onBranch.contains(next.at(i))) {
                    qDebug() << "ERROR: closed loop in the network at" << next.at(i)->name();
                    continue;
                }
                // All siblings get the same depth, so each one cuts the branch back to c before it
                // is read.
                stack.append({next.at(i), branch.size()});
            }
        }
    }
}

} // namespace

// keptReads supplies reads from an earlier call and is trusted as it stands, so it must not hold a
// device whose upstream network has changed since. reads, if given, receives the read of every
// device, reused or new. The caller owns the returned groups.
QList<Result_StorageGroup *> DataWalker::getStorageGroups(const Data_Scenario *scenario,
                                                          const StorageGroupReads *keptReads,
                                                          StorageGroupReads *reads)
{
    CALL_TRACE_GUARD();
    QList<Result_StorageGroup *> groups;
    // Membership sets beside each group's lists, and the group of each outflow control.
    QHash<Result_StorageGroup *, QSet<const Data_Component *>> unitsOf;
    QHash<const Data_Component_ControlDevice *, Result_StorageGroup *> groupOfOutflow;
    // Per storage unit the position in groups of the first group holding it, so that a device
    // finds the group it joins without asking every group.
    QHash<const Data_Component *, qsizetype> firstGroupOfUnit;

    for (Data_Component_ControlDevice *device : scenario->listControlDevices()) {
        StorageGroupRead read;
        // The read's units as a set, when it was just read: a group of its own takes it as it is.
        QSet<const Data_Component *> readMembers;
        // With no kept reads the iterator is a mere placeholder; the null test in the next
        // condition must come first, so that it is not compared.
        const auto keptRead = keptReads ? keptReads->constFind(device) : StorageGroupReads::const_iterator();
        if (keptReads && keptRead != keptReads->constEnd()) {
            read = keptRead.value();
        } else {
            StorageGroupsDistinctList<Data_Component> units;
            StorageGroupsDistinctList<Data_Component_ControlDevice> inflows;
            storageGroupsReadUpstream(scenario, device, units, inflows);
            read = {std::move(units.list), std::move(inflows.list)};
            readMembers = std::move(units.members);
        }
        if (reads)
            reads->insert(device, read);

        // The first group in the list that holds any of the units.
        qsizetype groupIndex = -1;
        // Looks for the lowest group position, not the first match: if the units are held by
        // groups 3 and 1, the device joins 1. The two groups are not merged, and a unit can then
        // stand in both. A read without units matches nothing and opens its own group.
        for (Data_Component *unit : read.units) {
            const auto holder = firstGroupOfUnit.constFind(unit);
            if (holder != firstGroupOfUnit.constEnd() && (groupIndex < 0 || holder.value() < groupIndex))
                groupIndex = holder.value();
        }
        Result_StorageGroup *group = nullptr;
        const bool newGroup = groupIndex < 0;
        if (!newGroup) {
            group = groups.at(groupIndex);
            qDebug() << "Matching storage unit:" << static_cast<const void *>(group);
        } else {
            group = new Result_StorageGroup;
            groupIndex = groups.size();
            groups.append(group);
        }
        group->m_ListOutflowControls.append(device);
        groupOfOutflow.insert(device, group);
        // Built from the group's present list, because earlier devices may already have brought
        // the same inflow control.
        QSet<const Data_Component_ControlDevice *> groupInflows(group->m_ListInflowControls.begin(),
                                                                group->m_ListInflowControls.end());
        for (Data_Component_ControlDevice *inflow : read.inflows)
            if (!groupInflows.contains(inflow)) {
                groupInflows.insert(inflow);
                group->m_ListInflowControls.append(inflow);
            }
        if (newGroup) {
            // A new group: no group holds any of the read's units, which are distinct.
            group->m_ListNodesConduitsAndStorageAreas = read.units;
            // A reused read brings no set, so the sizes differ and the set is built here; for an
            // empty read both are zero and the empty set is already right.
            if (readMembers.size() != read.units.size())
                readMembers = QSet<const Data_Component *>(read.units.cbegin(), read.units.cend());
            unitsOf.insert(group, std::move(readMembers));
            for (Data_Component *unit : read.units)
                firstGroupOfUnit.insert(unit, groupIndex);
        } else {
            QSet<const Data_Component *> &groupUnits = unitsOf[group];
            for (Data_Component *unit : read.units)
                if (!groupUnits.contains(unit)) {
                    groupUnits.insert(unit);
                    group->m_ListNodesConduitsAndStorageAreas.append(unit);
                    const auto holder = firstGroupOfUnit.constFind(unit);
                    // Keeps the map on the lowest position. A unit known from group 3 that now
                    // also enters group 1 is mapped to 1, so later devices find group 1.
                    if (holder == firstGroupOfUnit.constEnd() || holder.value() > groupIndex)
                        firstGroupOfUnit.insert(unit, groupIndex);
                }
        }
        QSet<const Data_Component *> catchments(group->m_ListCatchments.begin(),
                                                group->m_ListCatchments.end());
        QSet<const Data_Component *> flowInputs(group->m_ListConstantFlowInputs.begin(),
                                                group->m_ListConstantFlowInputs.end());
        // The sets matter because the group's whole unit list is gone through again whenever
        // another device joins it. Sources of other kinds are ignored.
        const auto addInput = [&](Data_Component *source) {
            if (source->isCatchment() && !catchments.contains(source)) {
                catchments.insert(source);
                group->m_ListCatchments.append(source->toCatchment());
            } else if (source->isFlowInput() && !flowInputs.contains(source)) {
                flowInputs.insert(source);
                group->m_ListConstantFlowInputs.append(source->toFlowInput());
            }
        };
        for (Data_Component *unit : group->m_ListNodesConduitsAndStorageAreas) {
            if (unit->isNode()) {
                // One pass over the node's links gives its catchments and its flow inputs, each kind
                // in the order of its own list.
                const QList<Data_Component_Link *> links = scenario->getUpstreamLinks(unit);
                for (const Data_Component_Link *link : links)
                    if (Data_Component *source = link->source())
                        addInput(source);
            } else if (unit->isStorageArea()) {
                for (Data_Component *source : unit->toStorageArea()->listComponentsUS(scenario))
                    addInput(source);
            }
        }
    }

    // Groups fed only through devices wait until every feeding device's group is kept.
    QList<Result_StorageGroup *> kept;
    QList<Result_StorageGroup *> setAside;
    QList<Result_StorageGroup *> fedOnly;
    for (Result_StorageGroup *group : groups) {
        // Sorts by source: own inputs keep a group, no inputs and no inflow controls rule it out,
        // and inflow controls alone leave the decision to the loop below.
        if (!group->m_ListCatchments.isEmpty() || !group->m_ListConstantFlowInputs.isEmpty())
            kept.append(group);
        else if (group->m_ListInflowControls.isEmpty())
            setAside.append(group);
        else
            fedOnly.append(group);
    }
    QSet<const Result_StorageGroup *> keptSet(kept.begin(), kept.end());
    qsizetype i = 0;
    // Repeats until nothing changes. If X is fed by Y and Y by a kept group, X fails first, Y is
    // kept, the index returns to 0 and X now passes. Groups that feed each other without any
    // outside source do not pass.
    while (!fedOnly.isEmpty()) {
        Result_StorageGroup *group = fedOnly.at(i);
        bool allKept = true;
        // One feeding device without a kept group is enough to fail; a control that is no group's
        // outflow gives null, which the set does not contain.
        for (Data_Component_ControlDevice *inflow : group->m_ListInflowControls)
            if (!keptSet.contains(groupOfOutflow.value(inflow))) {
                allKept = false;
                break;
            }
        if (allKept) {
            kept.append(group);
            keptSet.insert(group);
            fedOnly.removeAt(i);
            i = 0;
        } else if (i == fedOnly.size() - 1) {
            // The last position was reached with no group kept since the restart, so another pass
            // would find the same.
            setAside.append(fedOnly);
            fedOnly.clear();
        } else {
            ++i;
        }
    }

    // Order: unfed groups feeding no fed group, then each fed group after its unfed feeders.
    QList<Result_StorageGroup *> fed;
    QList<Result_StorageGroup *> unfed;
    for (Result_StorageGroup *group : kept)
        (group->m_ListInflowControls.isEmpty() ? unfed : fed).append(group);
    QSet<const Data_Component_ControlDevice *> fedInflows;
    for (Result_StorageGroup *group : fed)
        for (Data_Component_ControlDevice *inflow : group->m_ListInflowControls)
            fedInflows.insert(inflow);
    QList<Result_StorageGroup *> result;
    QSet<const Result_StorageGroup *> inResult;
    QList<Result_StorageGroup *> unfedLeft;
    for (Result_StorageGroup *group : unfed) {
        bool feedsFed = false;
        // Feeding one fed group through one of its outflow controls is enough to hold the group
        // back until that fed group is placed.
        for (Data_Component_ControlDevice *outflow : group->m_ListOutflowControls)
            feedsFed = feedsFed || fedInflows.contains(outflow);
        if (feedsFed) {
            unfedLeft.append(group);
        } else {
            result.append(group);
            inResult.insert(group);
        }
    }
    const QSet<const Result_StorageGroup *> setAsideSet(setAside.begin(), setAside.end());
    QSet<const Result_StorageGroup *> unfedSet(unfedLeft.begin(), unfedLeft.end());
    const auto appendOnce = [&](Result_StorageGroup *group) {
        if (!inResult.contains(group)) {
            inResult.insert(group);
            result.append(group);
        }
    };
    // Each pass places the groups whose feeders are accounted for. A group placed early in a pass
    // already counts for later ones: if G1 feeds G2, the order G1, G2 needs one pass and G2, G1
    // needs two.
    while (!fed.isEmpty()) {
        QList<Result_StorageGroup *> waiting;
        for (Result_StorageGroup *group : fed) {
            QList<Result_StorageGroup *> feeders;
            bool accounted = true;
            for (Data_Component_ControlDevice *inflow : group->m_ListInflowControls) {
                Result_StorageGroup *source = groupOfOutflow.value(inflow);
                // Groups set aside will not enter the result, so waiting for them would stall the
                // group for good.
                if (inResult.contains(source) || setAsideSet.contains(source))
                    continue;
                // Unfed feeders are held until the whole inflow list has been checked, so that
                // they are placed directly before the group and not ahead of one that still has to
                // wait.
                if (unfedSet.contains(source)) {
                    if (!feeders.contains(source))
                        feeders.append(source);
                    continue;
                }
                accounted = false;
            }
            if (!accounted) {
                waiting.append(group);
                continue;
            }
            for (Result_StorageGroup *feeder : feeders) {
                appendOnce(feeder);
                unfedSet.remove(feeder);
            }
            appendOnce(group);
        }
        // No group was placed in this pass and the next would be identical, so without this branch
        // the loop would not end.
        if (waiting.size() == fed.size()) {
            // Only groups feeding each other round a loop are left: keep them all, each after its
            // unfed feeders.
            qDebug() << "ERROR: storage groups feed each other in a loop;" << waiting.size()
                     << "groups appended in their found order";
            for (Result_StorageGroup *group : waiting) {
                for (Data_Component_ControlDevice *inflow : group->m_ListInflowControls) {
                    Result_StorageGroup *source = groupOfOutflow.value(inflow);
                    if (unfedSet.contains(source)) {
                        appendOnce(source);
                        unfedSet.remove(source);
                    }
                }
                appendOnce(group);
            }
            waiting.clear();
        }
        // Every pass that gets here has shortened the list or emptied it, which is what ends the
        // loop.
        fed = waiting;
    }

    // Kept groups are in the result by now, so this frees the ones set aside. It comes last
    // because the ordering above still works with pointers to them.
    for (Result_StorageGroup *group : groups)
        if (!inResult.contains(group))
            delete group;
    return result;
}
