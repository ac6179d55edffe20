/*
 * Walks the network from a start component and returns the paths found, each ending where the
 * caller's condition holds or nothing further can be followed. One template does the searching for
 * both families of methods, which differ in the path type and in the function that supplies the
 * next components. First-order methods run it once. All-paths methods run it again from path ends
 * that lead on, so a long route comes back as consecutive pieces, not joined. Loops are caught
 * inside a search by the set of components on the path, and between searches by the chain that led
 * there.
 */
#include "DataWalker.h"

#include "CallTraceGuard.h"
#include "ComponentID.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "PopUpMessageManager.h"

#include <QDebug>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// Where a search may go from a component, in the order it takes them; most components have one.
using PathsByConditionNextList = QVarLengthArray<Data_Component *, 8>;

// One first-order search. A component already on the current path ends it instead of being walked
// again, so looped data cannot hang the search; such ends are flagged in loopEnded so that the
// all-paths search does not restart from them. nextComponents(c, next) appends c's next components.
template <typename Path, typename Next>
QList<Path> pathsByConditionFirstOrder(Data_Component *start, DataWalker::PathCondition condition,
                                       const Next &nextComponents, bool keepBranchOrder,
                                       QList<bool> *loopEnded)
{
    struct BranchRecord
    {
        // Position in the current path of the component where it forked; the siblings beside it
        // are still to be tried from there.
        qint32 index;
        QList<Data_Component *> components;
    };
    QList<Path> result;
    Path current;
    // The components of current, each once (one already on it is never added again): the search
    // keeps them itself so that the paths it hands out, copies of current, carry no counts.
    QSet<const Data_Component *> onCurrent;
    QList<BranchRecord> branches;
    PathsByConditionNextList next;
    Data_Component *c = start;
    while (true) {
        current.addComponent(c);
        onCurrent.insert(c);
        next.clear();
        nextComponents(c, next);
        bool closesLoop = false;
        // Runs backwards because remove(i) shifts the later entries down; a forward loop would
        // skip the entry after each removal.
        for (qsizetype i = next.size() - 1; i >= 0; --i)
            if (onCurrent.contains(next.at(i))) {
                qDebug() << "ERROR: closed loop in the network at" << next.at(i)->name();
                next.remove(i);
                closesLoop = true;
            }
        // The start is exempt from the condition; otherwise a search resumed from an end that met
        // it would stop at once. With no condition set, paths run on until nothing is left to
        // follow.
        const bool ends = (c != start && condition && condition(c)) || next.isEmpty();
        if (ends) {
            result.append(current);
            // True when dropping the components already on the path left no way on. An end that
            // met the condition and still has a free way stays false, even if another of its ways
            // closed a loop.
            if (loopEnded)
                loopEnded->append(closesLoop && next.isEmpty());
            if (branches.isEmpty())
                return result;
            BranchRecord &record = branches.last();
            // Has to run before truncate, while the components being dropped can still be read.
            // With A, B, C, D on the path and a fork at B (index 1), C and D leave the set, so a
            // sibling branch may pass through them again.
            for (qsizetype i = record.index + 1; i < current.numComponents(); ++i)
                onCurrent.remove(current[qint32(i)]);
            current.truncate(record.index);
            c = record.components.takeLast();
            // A record goes with its last sibling, so takeLast above cannot meet an empty list.
            if (record.components.isEmpty())
                branches.removeLast();
            continue;
        }
        if (next.size() > 1) {
            // The first way is followed at once and the others are later taken from the back. For
            // ways 1, 2, 3 the order is 1, 3, 2 as they stand, and 1, 2, 3 once reversed.
            QList<Data_Component *> rest(next.cbegin() + 1, next.cend());
            if (keepBranchOrder)
                std::reverse(rest.begin(), rest.end());
            branches.append({qint32(current.numComponents() - 1), rest});
        }
        c = next.first();
    }
}

// A conduit's node in the direction; a node's conduits in the direction, read in place in the order
// listConduits gives them.
void pathsByConditionNextFirstGeneration(Data_Component *c, PathDirection direction,
                                         PathsByConditionNextList &next)
{
    // Components that are neither conduit nor node add nothing, so a path ends at them.
    if (c->isConduit()) {
        if (Data_Component_Node *node = c->toConduit()->node(direction))
            next.append(node);
    } else if (c->isNode()) {
        const Data_Component_Node *node = c->toNode();
        for (Data_Component *attached : node->m_ListAttachedComponents) {
            if (!attached->isConduit())
                continue;
            // The test is crossed on purpose: a conduit lies upstream of the node when the node is
            // its downstream end, m_NodeDS.
            const Data_Component_Conduit *conduit = attached->toConduit();
            if (direction == PathDirections::Both ||
                (direction == PathDirections::Upstream && conduit->m_NodeDS == node) ||
                (direction == PathDirections::Downstream && conduit->m_NodeUS == node))
                next.append(attached);
        }
    }
}

void pathsByConditionNextNew(const Data_Scenario *scenario, Data_Component *c, PathsByConditionNextList &next)
{
    // Both lists start empty at each step, so what an earlier step visited does not hold this one
    // back; loops are left to the search's own check.
    QList<Data_Component *> found;
    QList<Data_Component *> visited;
    DataWalker::getFirstUpstreamComponentsOfGivenType(scenario, c,
                                                      {ComponentType::Conduit, ComponentType::Node,
                                                       ComponentType::StorageArea,
                                                       ComponentType::ControlDevice},
                                                      found, visited, true);
    next.append(found.constData(), found.size());
}

// Whether e, or a component searched from before on the chain of searches that led to the search
// from index, would be searched from again: only closed loops make that happen.
bool pathsByConditionAlreadyOnChain(const QList<QPair<Data_Component *, qsizetype>> &searches,
                                    qsizetype index, const Data_Component *e)
{
    // Follows the parent indexes up to the first search, whose parent is -1. With searches A(-1),
    // B(0), C(1), D(0), the chain from D is D, A. A component searched under B may therefore be
    // searched again under D, which gives the paths of both routes.
    for (qsizetype i = index; i >= 0; i = searches.at(i).second)
        if (searches.at(i).first == e) {
            qDebug() << "ERROR: closed loop in the network at" << e->name();
            return true;
        }
    return false;
}

} // namespace

QList<SewerPath> DataWalker::getFirstOrderPathsFromComponentBasedOnCondition(Data_Component *start,
                                                                             PathDirection direction,
                                                                             PathCondition condition)
{
    CALL_TRACE_GUARD();
    return pathsByConditionFirstOrder<SewerPath>(
        start, condition,
        [direction](Data_Component *c, PathsByConditionNextList &next) {
            pathsByConditionNextFirstGeneration(c, direction, next);
        },
        false, nullptr);
}

// If the condition holds at B and C on a route A to B to C, the result is A to B, then B to C. The
// start must not be null, since it is asked for its kind.
QList<SewerPath> DataWalker::getAllPathsFromComponentBasedOnCondition(Data_Component *start,
                                                                      PathDirection direction,
                                                                      PathCondition condition)
{
    CALL_TRACE_GUARD();
    const auto next = [direction](Data_Component *c, PathsByConditionNextList &found) {
        pathsByConditionNextFirstGeneration(c, direction, found);
    };
    QList<SewerPath> result;
    // Every search made, with the index of the search that pushed it.
    QList<QPair<Data_Component *, qsizetype>> searches;
    // Used as a stack: the end pushed last is searched next. It holds indexes because searches
    // grows meanwhile, which could move its entries.
    QList<qsizetype> work{0};
    searches.append({start, -1});
    while (!work.isEmpty()) {
        const qsizetype index = work.takeLast();
        Data_Component *s = searches.at(index).first;
        QList<bool> loopEnded;
        const QList<SewerPath> paths =
            pathsByConditionFirstOrder<SewerPath>(s, condition, next, false, &loopEnded);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const SewerPath &p = paths.at(i);
            result.append(p);
            Data_Component *e = p.lastUpstreamComponent();
            // An end equal to s means a path of one component, as no path returns to its start;
            // searching from it again would give the same.
            if (e == s || loopEnded.at(i))
                continue;
            // Looks one step ahead, so that a dead end does not get a search that would add a path
            // of that end alone.
            const bool goesOn = e->isNode() ? !e->toNode()->listConduits(direction).isEmpty()
                                            : e->isConduit() && e->toConduit()->node(direction) != nullptr;
            if (goesOn && !pathsByConditionAlreadyOnChain(searches, index, e)) {
                searches.append({e, index});
                work.append(searches.size() - 1);
            }
        }
    }
    return result;
}

QList<ComponentPath> DataWalker::getFirstOrderPathsFromComponentBasedOnCondition_NEW(
    const Data_Scenario *scenario, Data_Component *start, PathCondition condition)
{
    CALL_TRACE_GUARD();
    return pathsByConditionFirstOrder<ComponentPath>(
        start, condition,
        [scenario](Data_Component *c, PathsByConditionNextList &next) {
            pathsByConditionNextNew(scenario, c, next);
        },
        true, nullptr);
}

// Same scheme as the method above, but upstream only, through storage areas and control devices
// too, with branches in the order found.
QList<ComponentPath> DataWalker::getAllPathsFromComponentBasedOnCondition_NEW(const Data_Scenario *scenario,
                                                                              Data_Component *start,
                                                                              PathCondition condition)
{
    CALL_TRACE_GUARD();
    const auto next = [scenario](Data_Component *c, PathsByConditionNextList &found) {
        pathsByConditionNextNew(scenario, c, found);
    };
    QList<ComponentPath> result;
    QList<QPair<Data_Component *, qsizetype>> searches;
    QList<qsizetype> work{0};
    searches.append({start, -1});
    while (!work.isEmpty()) {
        const qsizetype index = work.takeLast();
        Data_Component *s = searches.at(index).first;
        QList<bool> loopEnded;
        const QList<ComponentPath> paths =
            pathsByConditionFirstOrder<ComponentPath>(s, condition, next, true, &loopEnded);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const ComponentPath &p = paths.at(i);
            Data_Component *e = p.lastUpstreamComponent();
            // A lone component is reported for the original start, so a start with nothing
            // upstream still yields one path. From a resumed search it would merely repeat the end
            // of a path already in the result.
            if (e == s && s != start)
                continue;
            result.append(p);
            if (e == s || loopEnded.at(i))
                continue;
            // Nodes and conduits can lead on through the network itself; the links of nodes,
            // control devices and storage areas depend on the scenario.
            bool upstream = false;
            if (e->isNode())
                upstream =
                    !e->toNode()->listConduitsUS().isEmpty() || !e->toNode()->listLinksUS(scenario).isEmpty();
            else if (e->isConduit())
                upstream = e->toConduit()->nodeUS() != nullptr;
            else if (e->isControlDevice())
                upstream = !e->toControlDevice()->listLinksUS(scenario).isEmpty();
            else if (e->isStorageArea())
                upstream = !e->toStorageArea()->listLinksUS(scenario).isEmpty();
            else {
                // The path is already in the result and stays there; it is just not continued.
                PopUpMessageManager::popup(QStringLiteral("ERROR"),
                                           QStringLiteral("Wrong component type at end of path."), 3,
                                           __FILE__, __LINE__);
                continue;
            }
            if (upstream && !pathsByConditionAlreadyOnChain(searches, index, e)) {
                searches.append({e, index});
                work.append(searches.size() - 1);
            }
        }
    }
    return result;
}
