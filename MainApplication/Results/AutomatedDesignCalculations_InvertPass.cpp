/*
 * Works out the upstream and downstream inverts of the conduits for one design pass. Sewer paths
 * are handled by class, according to which of their ends are locked, and laterals and secondary
 * branches follow once the main conduits they join have values. Results gather in parallel lists,
 * as several paths can cross one conduit, and are written to the conduits at the end of the pass.
 * Locks and slopes that hold only for the pass are saved when set and put back before it ends.
 * Conduits outside the design have their inverts saved and restored separately.
 */
#include "Results/AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Scenario.h"

#include <QDebug>

// Entry i of this list, of the two invert lists and of the number list belongs to the same
// conduit, so they have to grow and shrink together.
QList<Data_Component_Conduit *> AutomatedDesignCalculations::s_ListConduitsWithNewInverts;
QList<double> AutomatedDesignCalculations::s_ListNewInvertsUS;
QList<double> AutomatedDesignCalculations::s_ListNewInvertsDS;
QList<qint32> AutomatedDesignCalculations::s_ListNumbersWithNewInverts;
QList<SewerPath> AutomatedDesignCalculations::s_LockedLockedPathGroup;
QList<Data_Component_Node *> AutomatedDesignCalculations::s_ListNodesWithTemporaryInvertLock;
QList<Data_Component_Conduit *> AutomatedDesignCalculations::s_ListConduitsWithTemporaryInvertLockUS;
QHash<const Data_Component_Node *, qsizetype> AutomatedDesignCalculations::s_NodeTemporaryInvertLockSlots;
QList<quint64> AutomatedDesignCalculations::s_NodeTemporaryInvertLockStamps;
quint64 AutomatedDesignCalculations::s_TemporaryInvertLockStamp = 0;
QList<double> AutomatedDesignCalculations::s_ListConduitsWithTemporaryInvertLockUS_SavedElevations;
QList<Data_Component_Conduit *> AutomatedDesignCalculations::s_ListConduitsOutsideDesign;
QList<double> AutomatedDesignCalculations::s_ListConduitsOutsideDesignInvertsUS_Saved;
QList<double> AutomatedDesignCalculations::s_ListConduitsOutsideDesignInvertsDS_Saved;

// Runs one whole pass: paths locked upstream, paths locked at both ends, paths locked downstream,
// free paths, then laterals and secondary branches. The last group comes after the others because
// it reads the crowns of conduits they settled.
void AutomatedDesignCalculations::assignConduitInverts()
{
    CALL_TRACE_GUARD();
    clearNewInvertsEvaluatedList();
    s_LockedLockedPathGroup.clear();
    s_ListNodesWithTemporaryInvertLock.clear();
    // Raised along with the emptying of the lock lists, so each pass has a stamp of its own.
    ++s_TemporaryInvertLockStamp;
    s_ListConduitsWithTemporaryInvertLockUS.clear();
    s_ListConduitsWithTemporaryInvertLockUS_SavedElevations.clear();

    syncSplitNodeSizes();
    updateMinCoverConduits();
    prepareInvertPass();

    // A working copy: processLateralAndSecondaryPaths() later refills the same list with its own
    // paths for the same method.
    s_LockedLockedPathGroup = s_ListSewerPaths_LockedDS_LockedUS;

    // The lateral conduits run at their minimum slope while the locked paths share out their fall,
    // and then take back the user's own target slope and lock.
    // Only the paths locked upstream read them: without such paths holding them changes nothing.
    const Data_LayerRules *rules = currentLayerRules();
    const bool holdMinSlope =
        rules && rules->option_HoldMinSlopeOnLockedPaths() &&
        (!s_ListSewerPaths_FreeDS_LockedUS.isEmpty() || !s_LockedLockedPathGroup.isEmpty());
    // A conduit listed twice is held once: it ends with the values it had before either.
    const QList<Data_Component_Conduit *> &held = s_HeldAtMinSlopeOnce;
    QList<double> savedTargetSlopes;
    QList<bool> savedSlopeLocks;
    if (holdMinSlope) {
        savedTargetSlopes.reserve(held.size());
        savedSlopeLocks.reserve(held.size());
        for (qsizetype i = 0; i < held.size(); ++i) {
            Data_Component_Conduit *conduit = held[i];
            // Both values are read before either is overwritten, in the order of held, so that
            // entry i can be put back to conduit i.
            savedTargetSlopes.append(conduit->targetSlope());
            savedSlopeLocks.append(conduit->flag_SlopeLocked());
            conduit->setFlag_SlopeLocked(true);
            conduit->setTargetSlope(passSlopeMin(std::as_const(s_HeldAtMinSlopeNumbers)[i], conduit));
        }
    }

    for (const SewerPath &path : s_ListSewerPaths_FreeDS_LockedUS)
        calculateInverts_FreeDS_LockedUS(path);
    processLockedLockedPathGroup();

    if (holdMinSlope) {
        // Done before the remaining classes are designed, so these see the user's own slopes and
        // locks again.
        for (qsizetype i = held.size() - 1; i >= 0; --i) {
            held[i]->setTargetSlope(std::as_const(savedTargetSlopes)[i]);
            held[i]->setFlag_SlopeLocked(std::as_const(savedSlopeLocks)[i]);
        }
    }

    // Each path skips the components it shares with the one before it, once that one is settled.
    bool settled = false;
    const PathListPlan &lockedDS = s_PlanLockedDS_FreeUS;
    for (qsizetype p = 0; p < lockedDS.paths.size(); ++p)
        settled = calculateInverts_LockedDS_FreeUS(
            lockedDS.paths[p], settled ? lockedDS.sharedWithPrevious[p] : 0, &lockedDS.conduits[p]);
    // Starts anew, because the last path of the former plan is not the predecessor of the first
    // path in this one.
    settled = false;
    const PathListPlan &free = s_PlanFreeDS_FreeUS;
    for (qsizetype p = 0; p < free.paths.size(); ++p)
        settled = calculateInverts_FreeDS_FreeUS(free.paths[p], settled ? free.sharedWithPrevious[p] : 0,
                                                 &free.conduits[p]);
    processLateralAndSecondaryPaths();

    // Released before the inverts are written, so that they reach conduits whose pass locks are
    // already gone.
    clearPassLocks();

    // The lists decide, not what the conduits hold by now: a conduit may have been given trial
    // values by several paths during the pass.
    for (qsizetype i = 0; i < s_ListConduitsWithNewInverts.size(); ++i) {
        s_ListConduitsWithNewInverts[i]->setInvertUS(s_ListNewInvertsUS[i]);
        s_ListConduitsWithNewInverts[i]->setInvertDS(s_ListNewInvertsDS[i]);
    }
    s_InvertPassNumber = 0;
}

// Remembers the inverts of the lasting conduits that the design doesn't cover, so
// restoreConduitsOutsideDesign() can put them back. Conduits and both invert lists share one
// order.
void AutomatedDesignCalculations::saveConduitsOutsideDesign()
{
    CALL_TRACE_GUARD();
    s_ListConduitsOutsideDesign.clear();
    s_ListConduitsOutsideDesignInvertsUS_Saved.clear();
    s_ListConduitsOutsideDesignInvertsDS_Saved.clear();
    // The structure taken was found on the same conduits and order.
    if (s_RunStructureFound) {
        s_ListConduitsOutsideDesign = s_RunStructureFound->conduitsOutsideDesign;
    } else {
        // A set makes the test per conduit quick; searching the designed list for each one would
        // grow with the product of both counts.
        const QSet<const Data_Component_Conduit *> designed(s_ListConduits.cbegin(), s_ListConduits.cend());
        for (Data_Component_Conduit *conduit : currentScenario()->listConduits())
            if (!conduit->flag_Temporary() && !designed.contains(conduit))
                s_ListConduitsOutsideDesign.append(conduit);
    }
    for (const Data_Component_Conduit *conduit : std::as_const(s_ListConduitsOutsideDesign)) {
        // The unlocked values are saved, not those a lock may give, because restoring goes through
        // setInvertUS() and setInvertDS().
        s_ListConduitsOutsideDesignInvertsUS_Saved.append(conduit->unlockedInvertUS());
        s_ListConduitsOutsideDesignInvertsDS_Saved.append(conduit->unlockedInvertDS());
    }
}

// The lists are kept, so the same saved state can be restored more than once until the next save.
void AutomatedDesignCalculations::restoreConduitsOutsideDesign()
{
    CALL_TRACE_GUARD();
    for (qsizetype i = 0; i < s_ListConduitsOutsideDesign.size(); ++i) {
        s_ListConduitsOutsideDesign[i]->setInvertUS(s_ListConduitsOutsideDesignInvertsUS_Saved[i]);
        s_ListConduitsOutsideDesign[i]->setInvertDS(s_ListConduitsOutsideDesignInvertsDS_Saved[i]);
    }
}

// Fixes the conduit's upstream invert until clearPassLocks(). Only the locked elevation is saved,
// not the lock type, which is set to None on release.
void AutomatedDesignCalculations::lockConduitInvertUSForPass(Data_Component_Conduit *conduit, double invert)
{
    CALL_TRACE_GUARD();
    s_ListConduitsWithTemporaryInvertLockUS.append(conduit);
    s_ListConduitsWithTemporaryInvertLockUS_SavedElevations.append(conduit->lockedElevationUS());
    conduit->setLockedElevationUS(invert);
    conduit->setLockedElevationTypeUS(LockedElevationTypes::Invert);
}

// Goes backwards so that a conduit locked twice ends with its first saved elevation. Stored 3.00,
// then locked at 5.00 and at 5.20, it has 3.00 and 5.00 saved; undoing the later entry first
// leaves 3.00.
void AutomatedDesignCalculations::clearPassLocks()
{
    CALL_TRACE_GUARD();
    for (Data_Component_Node *node : s_ListNodesWithTemporaryInvertLock)
        node->setFlag_InvertLocked(false);
    // The stored locked elevation goes back too: the file keeps it even while unlocked.
    for (qsizetype i = s_ListConduitsWithTemporaryInvertLockUS.size() - 1; i >= 0; --i) {
        Data_Component_Conduit *conduit = s_ListConduitsWithTemporaryInvertLockUS[i];
        conduit->setLockedElevationTypeUS(LockedElevationTypes::None);
        conduit->setLockedElevationUS(s_ListConduitsWithTemporaryInvertLockUS_SavedElevations[i]);
    }
}

// Designs paths that are fixed at both ends. Each path in a group is first worked out alone and
// its inverts recorded; conduits common to several paths then get the lowest values recorded, and
// the branches above them are queued as new groups starting from the settled junction. The list
// being worked on thus grows until no branch is left.
void AutomatedDesignCalculations::processLockedLockedPathGroup()
{
    CALL_TRACE_GUARD();
    if (s_LockedLockedPathGroup.isEmpty())
        return;

    // Paths sharing their first modifiable conduit form one group, in order of first appearance.
    QList<QList<SewerPath>> groups;
    QHash<const Data_Component_Conduit *, qsizetype> groupOfKey;
    const auto addToGroup = [&groups, &groupOfKey](const Data_Component_Conduit *key, const SewerPath &path,
                                                   qsizetype firstOpenGroup) {
        const auto found = groupOfKey.constFind(key);
        // A group before firstOpenGroup has been worked through, and a path added to it would
        // never be designed. A new group is opened instead, and the insert below points the key to
        // it.
        if (found != groupOfKey.constEnd() && found.value() >= firstOpenGroup) {
            groups[found.value()].append(path);
            return;
        }
        groupOfKey.insert(key, groups.size());
        groups.append(QList<SewerPath>{path});
    };
    for (const SewerPath &path : s_LockedLockedPathGroup) {
        const qint64 count = path.numComponents();
        if (count == 0)
            continue;
        const Data_Component_Conduit *key = nullptr;
        // The key is the first conduit above the downstream lock that can still move. Locked at
        // its upstream end, path[0] is fixed and the next conduit is path[2]; locked at its
        // downstream end, path[0] itself still has a free upstream end; with a locked node at
        // path[0] it is path[1].
        switch (path.invertLockTypeDS()) {
        case InvertLockTypes::ConduitUpstream:
            if (count <= 2)
                continue;
            key = path[2]->toConduit();
            break;
        case InvertLockTypes::ConduitDownstream:
            key = path[0]->toConduit();
            break;
        case InvertLockTypes::NodeInvert:
            if (count == 1 || path[1]->toConduit()->isInvertDSLocked())
                continue;
            key = path[1]->toConduit();
            break;
        default:
            qDebug() << "ERROR: no modifiable conduit";
            return;
        }
        addToGroup(key, path, 0);
    }

    struct Recorded
    {
        // The three lists run in parallel, from the downstream end of the path upward.
        QList<Data_Component_Conduit *> conduits;
        QList<double> invertsUS;
        QList<double> invertsDS;
    };

    // The size is read anew each time, because branches found below are appended as further
    // groups.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        // A copy, not a reference: addToGroup() appends to groups further down, which may move its
        // elements.
        const QList<SewerPath> group = groups[g];
        QList<Recorded> recorded(group.size());

        for (qsizetype p = 0; p < group.size(); ++p) {
            const SewerPath &path = group[p];
            double invertDS = 0.0;
            Maybe<double> matchDS = getConduitLockedMatchInvertDS(path);
            if (matchDS.hasValue()) {
                invertDS = matchDS.value();
            } else {
                // With no locked conduit to start from, the lower end is found by matching obverts
                // at the node: with the main conduit for a lateral node, otherwise with the node's
                // primary downstream conduit. If that conduit is absent, the path is passed over.
                if (!path.firstDownstreamComponent()->isNode()) {
                    qDebug()
                        << "ERROR: the DS component of a non-locked path at a junction is not a node. This "
                           "should not be possible.";
                    return;
                }
                if (path.numComponents() < 2)
                    continue;
                Data_Component_Node *node = path[0]->toNode();
                Data_Component_Conduit *entering = path[1]->toConduit();
                if (node->isLateral()) {
                    Data_Component_Conduit *mainConduit =
                        currentScenario()->getMainConduitFromLateralNode(node);
                    if (!mainConduit)
                        continue;
                    invertDS =
                        calculateUpstreamConduitInvertBasedOnMatchingObverts(entering, mainConduit, true);
                } else {
                    Data_Component_Conduit *leaving = node->primaryDownstreamConduit();
                    if (!leaving)
                        continue;
                    invertDS = calculateUpstreamConduitInvertBasedOnMatchingObverts(entering, leaving, false);
                }
            }
            // A path passed over here or above keeps an empty record, which the grouping below
            // leaves out.
            Maybe<double> matchUS = getConduitLockedMatchInvertUS(path);
            if (!matchUS.hasValue())
                continue;

            assignConduitInvertsBetweenTwoFixedInverts(path, invertDS, matchUS.value());

            Recorded &record = recorded[p];
            // Read back at once, since the next path of the group may run through the same
            // conduits and change their inverts.
            for (qint64 i = 0; i < path.numComponents(); ++i) {
                Data_Component *component = path[qint32(i)];
                if (!component->isConduit())
                    continue;
                Data_Component_Conduit *conduit = component->toConduit();
                // A further conduit locked downstream ends the record: from there on the path is
                // no longer governed by the lower end. The first conduit is exempt, as its
                // downstream lock can be the very start of the path.
                if (i > 0 && conduit->isInvertDSLocked())
                    break;
                // Only the first conduit can get here with a downstream lock. If it is a lateral,
                // it is left out of the record and the path goes on.
                if (conduit->isLateralConduit() && conduit->isInvertDSLocked())
                    continue;
                record.conduits.append(conduit);
                record.invertsUS.append(conduit->invertUS());
                record.invertsDS.append(conduit->invertDS());
            }
        }

        // Paths whose records begin with the same conduit share a downstream segment.
        QList<QList<qsizetype>> subGroups;
        QHash<const Data_Component_Conduit *, qsizetype> subGroupOfConduit;
        for (qsizetype p = 0; p < group.size(); ++p) {
            if (recorded[p].conduits.isEmpty())
                continue;
            const Data_Component_Conduit *first = recorded[p].conduits.first();
            const auto found = subGroupOfConduit.constFind(first);
            if (found != subGroupOfConduit.constEnd()) {
                subGroups[found.value()].append(p);
            } else {
                subGroupOfConduit.insert(first, subGroups.size());
                subGroups.append(QList<qsizetype>{p});
            }
        }

        for (const QList<qsizetype> &members : subGroups) {
            // A path that shares nothing keeps its own inverts.
            if (members.size() == 1) {
                const Recorded &record = recorded[members.first()];
                for (qsizetype i = 0; i < record.conduits.size(); ++i)
                    addConduitToNewInvertsEvaluatedList(record.conduits[i], record.invertsUS[i],
                                                        record.invertsDS[i]);
                continue;
            }

            // The shared segment takes the lowest inverts that its branches need.
            const Recorded &lead = recorded[members.first()];
            // Counts the leading conduits common to all members. Records A B C and A B D give 2;
            // if B needs an upstream invert of 4.10 for one and 4.00 for the other, it gets 4.00,
            // and C and D are designed again from there.
            qsizetype divergence = 0;
            for (; divergence < lead.conduits.size(); ++divergence) {
                Data_Component_Conduit *conduit = lead.conduits[divergence];
                double lowestUS = lead.invertsUS[divergence];
                double lowestDS = lead.invertsDS[divergence];
                bool shared = true;
                for (qsizetype m = 1; m < members.size() && shared; ++m) {
                    const Recorded &other = recorded[members[m]];
                    if (divergence >= other.conduits.size() || other.conduits[divergence] != conduit) {
                        shared = false;
                        break;
                    }
                    lowestUS = std::min(lowestUS, other.invertsUS[divergence]);
                    lowestDS = std::min(lowestDS, other.invertsDS[divergence]);
                }
                if (!shared)
                    break;
                // Written to the conduit as well as to the list, so the branches start from the
                // agreed values when their group is designed.
                conduit->setInvertUS(lowestUS);
                conduit->setInvertDS(lowestDS);
                addConduitToNewInvertsEvaluatedList(conduit, lowestUS, lowestDS);
            }

            // Each branch above the junction is designed again from the junction.
            Data_Component_Conduit *lastShared = lead.conduits[divergence - 1];
            for (const qsizetype member : members) {
                // A path that ends within the shared segment has no branch left to design.
                if (recorded[member].conduits.size() <= divergence)
                    continue;
                SewerPath branch = group[member];
                branch.removeDownstreamComponentsUpTo(lastShared);
                // Queued from g + 1 on, because the group in hand is already being evaluated. A
                // branch is shorter than the path it came from, which lets the growing loop come
                // to an end.
                addToGroup(recorded[member].conduits[divergence], branch, g + 1);
            }
        }
    }
}

// Designs laterals and secondary branches in cycles. A secondary branch needs the crown of the
// primary conduit beside it; while that one has no value in this pass, the path waits for the next
// cycle. Within a cycle each path may receive pass locks first, and these decide in which class it
// is designed.
void AutomatedDesignCalculations::processLateralAndSecondaryPaths()
{
    CALL_TRACE_GUARD();
    const PathListPlan &plan = s_PlanLateralAndSecondary;

    // What the other classes found for the lateral conduits in this pass is discarded.
    removeFromNewInvertsEvaluatedList(plan.onLateralPath);

    // The paths still to design, by their place in the plan.
    QList<qsizetype> working(plan.paths.size());
    for (qsizetype p = 0; p < working.size(); ++p)
        working[p] = p;

    const qsizetype pathCount = working.size();
    // An upper limit for paths whose primary conduit is never evaluated and which would be
    // deferred forever. For 3 paths it allows 6 cycles.
    const qsizetype maxCycles = pathCount * (pathCount + 1) / 2;
    for (qsizetype cycle = 0; cycle < maxCycles && !working.isEmpty(); ++cycle) {
        s_LockedLockedPathGroup.clear();
        QList<SewerPath> lockedUS;
        // A path locked downstream: its place in the plan, or in the shortened paths when it ends
        // below a diverging node.
        struct LockedDSPath
        {
            qsizetype planned;
            // The value -1 marks a path used whole, straight from the plan.
            qsizetype shortened;
        };
        QList<LockedDSPath> lockedDS;
        // Most paths are locked downstream at their lateral node.
        lockedDS.reserve(working.size());
        QList<SewerPath> shortenedPaths;
        QList<qsizetype> deferred;

        for (const qsizetype p : std::as_const(working)) {
            const SewerPath &plannedPath = plan.paths[p];
            const PathConduits &conduits = plan.conduits[p];
            const PathEnds &ends = plan.ends[p];
            if (plannedPath.numComponents() == 0)
                continue;
            const SewerPath *path = &plannedPath;
            qsizetype shortened = -1;
            if (ends.lateralNode) {
                // The lateral's crown meets the main's crown at the connection.
                Data_Component_Node *lateralNode = ends.lateralNode;
                Data_Component_Conduit *mainConduit = ends.mainConduit;
                // A lock set earlier in this pass doesn't count as the user's, so another path at
                // the same node can still set the invert anew.
                const bool lockedByUser = lateralNode->flag_InvertLocked() &&
                                          !isNodeSlotInvertLockedForPass(ends.lateralNodeLockSlot);
                if (mainConduit && !lockedByUser && plannedPath.numComponents() > 1 &&
                    plannedPath[1]->isConduit()) {
                    const double crown =
                        mainConduitObvertAtLateralNode(ends.mainNumber, mainConduit, lateralNode, true,
                                                       ends.mainDistanceKnown ? &ends.mainDistance : nullptr);
                    // With the main's crown at 12.00 and an inner height of 0.30 the lateral
                    // starts at 11.70, then rounded up.
                    lateralNode->setInvert(
                        roundElevationUp(crown - passInnerHeight(conduits.numbers[0], conduits.conduits[0])));
                    // With this lock the path counts as locked downstream in the test below, and
                    // so starts from the invert just set.
                    if (!isNodeSlotInvertLockedForPass(ends.lateralNodeLockSlot))
                        lockNodeSlotInvertForPass(ends.lateralNodeLockSlot, lateralNode);
                }
            } else if (ends.divergingSecondary) {
                const qint64 count = plannedPath.numComponents();
                Data_Component_Node *node = plannedPath.lastUpstreamComponent()->toNode();
                Data_Component_Conduit *secondary = plannedPath[qint32(count - 2)]->toConduit();
                Data_Component_Conduit *primary = node->primaryDownstreamConduit();
                // Without a value from this pass the primary's crown would be that of an earlier
                // state.
                if (!isEvaluated(primary)) {
                    deferred.append(p);
                    continue;
                }
                // Remembered by position, because later appends may move the shortened paths in
                // memory.
                shortened = shortenedPaths.size();
                shortenedPaths.append(plannedPath);
                shortenedPaths.last().truncate(count - 2);
                path = &shortenedPaths.last();
                // A secondary branch never starts below the crown of the primary conduit.
                const double crown = roundElevationUp(primary->obvertUS());
                // A trial from below: if the secondary conduit then starts above the crown, the
                // result stays and the path is done. With a crown of 8.00, a start of 8.20 is
                // kept, while 7.90 or 8.00 is discarded and the conduit is locked at 8.00.
                if (sewerPathCondition_InvertLocked(path->firstDownstreamComponent())) {
                    // Marks the end of the result lists before the trial, so that exactly the
                    // trial's additions can be cut off again.
                    const qsizetype passSize = s_ListConduitsWithNewInverts.size();
                    calculateInverts_LockedDS_FreeUS(*path);
                    if (secondary->invertUS() > crown)
                        continue;
                    truncateNewInvertsEvaluatedList(passSize);
                }
                lockConduitInvertUSForPass(secondary, crown);
            }

            // Tested after the locks above are set, since they change the class a path belongs to.
            const bool lockedAtDS = sewerPathCondition_InvertLocked(path->firstDownstreamComponent());
            const bool lockedAtUS = sewerPathCondition_InvertLocked(path->lastUpstreamComponent());
            if (lockedAtDS && lockedAtUS)
                s_LockedLockedPathGroup.append(*path);
            else if (lockedAtDS)
                lockedDS.append({p, shortened});
            else if (lockedAtUS)
                lockedUS.append(*path);
        }

        for (const SewerPath &path : lockedUS)
            calculateInverts_FreeDS_LockedUS(path);
        processLockedLockedPathGroup();
        bool settled = false;
        const LockedDSPath *previous = nullptr;
        for (const LockedDSPath &entry : std::as_const(lockedDS)) {
            const bool whole = entry.shortened < 0;
            const SewerPath &path = whole ? plan.paths[entry.planned] : shortenedPaths[entry.shortened];
            // Stays 0 unless the path before it was settled; the path is then worked out from its
            // first component.
            qsizetype shared = 0;
            if (settled) {
                // Paths next to each other in the plan share what the plan found.
                if (whole && previous->shortened < 0 && previous->planned + 1 == entry.planned)
                    shared = plan.sharedWithPrevious[entry.planned];
                else
                    shared = sharedLeadingComponents(path, previous->shortened < 0
                                                               ? &plan.paths[previous->planned]
                                                               : &shortenedPaths[previous->shortened]);
            }
            // The plan's conduit data describes the whole path, so a shortened one goes without
            // it.
            settled = calculateInverts_LockedDS_FreeUS(path, shared,
                                                       whole ? &plan.conduits[entry.planned] : nullptr);
            previous = &entry;
        }
        // Only deferred paths go round again; the conduits settled in this cycle may include the
        // primaries they wait for.
        working = deferred;
    }
}
