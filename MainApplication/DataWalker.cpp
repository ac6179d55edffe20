/*
 * Walks a scenario's network of nodes, conduits, links, storage areas and control devices and
 * returns ordered lists of what it meets: network ends, components upstream or downstream, a
 * design order of conduits, and shortest routes. The DataWalker functions at the bottom check
 * their arguments and pass the longer walks to a helper object in DataWalkerSupport. Such an
 * object lives for one call and holds the stacks, queues and visited sets, so one call leaves
 * nothing behind for the next except what it appends to lists the caller passes in. The rational
 * order starts from the downstream ends, and the catchment and flow input lists start from an
 * upstream walk, so a change to the end rules or the walk changes those results too. For a
 * shortest route, a selection is first made into a chain and the chain is then joined to a start
 * node.
 */
#include "DataWalker.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"
#include "Formulas/Geometry.h"
#include "PopUpMessageManager.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>
#include <utility>
#include <vector>

// Helpers of the walks; the names are unique across the core library's unity batches.
namespace DataWalkerSupport {

using ComponentSet = QSet<const Data_Component *>;

// Components waiting to be taken, last in first out or first in first out, with the count of each
// component's waiting entries so that "is it waiting?" needs no search.
template <typename T> class WaitingList
{
public:
    // Uncounted, the list cannot answer contains: for callers that never ask.
    explicit WaitingList(bool counted = true) : m_Counted(counted) {}

    void append(T *item)
    {
        // The item may already be waiting. Each entry is counted, so an item appended twice has
        // count 2, and taking one entry leaves contains true for the other.
        m_Items.append(item);
        if (m_Counted)
            ++m_Waiting[item];
    }
    bool isEmpty() const
    {
        // Entries before m_Head have been taken but are still stored, so the list's own size does
        // not tell whether anything waits.
        return m_Head == m_Items.size();
    }
    qsizetype size() const
    {
        return m_Items.size() - m_Head;
    }
    bool contains(const T *item) const
    {
        // Without counts m_Waiting stays empty and the answer would be false for everything, so
        // asking an uncounted list is a programming error.
        Q_ASSERT(m_Counted);
        return m_Waiting.value(item) > 0;
    }
    T *takeLast()
    {
        // The list must not be empty; the walks test isEmpty first. The count is released with the
        // entry, so an item being processed no longer counts as waiting unless it has another
        // entry.
        T *item = m_Items.takeLast();
        release(item);
        return item;
    }
    T *takeFirst()
    {
        T *item = m_Items.at(m_Head++);
        release(item);
        return item;
    }

private:
    void release(const T *item)
    {
        if (!m_Counted)
            return;
        // The entry is there because append counted it. It is erased at zero, so the table holds
        // just the waiting items and does not grow with the length of the walk.
        const auto waiting = m_Waiting.find(item);
        if (--waiting.value() == 0)
            m_Waiting.erase(waiting);
    }

    QList<T *> m_Items;
    // Taken from the front up to here (first in first out use only).
    qsizetype m_Head = 0;
    QHash<const T *, qsizetype> m_Waiting;
    bool m_Counted;
};

// Tells whether a walk can stand on a component at the end of a link. Catchments and flow inputs
// fail the test, so they are collected from the links that leave them and are not passed through.
bool isWalkable(const Data_Component *component)
{
    return component->isNode() || component->isStorageArea() || component->isControlDevice();
}

QList<Data_Component_Link *> linksIntoComponent(Data_Component *component, const Data_Scenario *scenario)
{
    if (component->isNode())
        return component->toNode()->listLinksUS(scenario);
    if (component->isStorageArea())
        return component->toStorageArea()->listLinksUS(scenario);
    if (component->isControlDevice())
        return component->toControlDevice()->listLinksUS(scenario);
    // Conduits, links and the other kinds get an empty list, so callers can ask without testing
    // the kind first.
    return {};
}

// The conduit by which a lateral node joins its main conduit: the first one attached to it.
Data_Component_Conduit *lateralConduitOf(const Data_Component_Node *lateralNode)
{
    // Null goes in and null comes out, so callers can pass lateral nodes straight from the
    // scenario's list and test the conduit alone.
    if (!lateralNode)
        return nullptr;
    const QList<Data_Component_Conduit *> conduits = lateralNode->listConduitsAll();
    return conduits.isEmpty() ? nullptr : conduits.first();
}

// Offers the links into a component that a walk may follow upstream, in the order
// getValidPathLinksUS lists them, without building the list: the rational order asks this of
// every node after every edit.
template <typename Visit>
void forEachValidPathLinkUS(Data_Component *component, const Data_Scenario *scenario, Visit visit)
{
    // Held const: the list is shared with the scenario's table and must not be copied.
    const QList<Data_Component_Link *> candidates = linksIntoComponent(component, scenario);
    for (Data_Component_Link *link : candidates) {
        Data_Component *source = link->source();
        if (!source)
            continue;
        // A source of another kind, such as a catchment, is left out because the path cannot go on
        // through it. A control device counts only if its configuration lets it have something
        // upstream; one set to downstream only ends the path.
        if (source->isNode() || source->isStorageArea() ||
            (source->isControlDevice() && source->toControlDevice()->linkConfiguration(scenario) !=
                                              LinkConfigurationCodes::DownstreamOnly))
            visit(link);
    }
}

// A link out of a node, storage area or control device that a walk may follow downstream.
bool isValidPathLinkDS(const Data_Component_Link *link)
{
    Data_Component *target = link->target();
    // A storage area that leads downstream to nothing but storage is not a path. This is why a
    // node draining only into such storage can still be a downstream end, and why the rational
    // order does not wait for that link.
    return target && (target->isNode() || target->isControlDevice() ||
                      (target->isStorageArea() &&
                       !target->toStorageArea()->isOnlyLinkedToOtherStorageAreasDownstream()));
}

// A node's entering and leaving conduits and its links out, in the order listConduitsUS,
// listConduitsDS and listLinksDS give them, read in one pass without building lists: the rational
// order reads every node of the network after every edit.
struct NodeAttachments
{
    // The two conduit tests are independent, so a conduit with both ends at this node lands in
    // both lists. Attached components that are neither conduit nor link are ignored. The pointers
    // are a snapshot, good only while the node's attachments stay unchanged.
    explicit NodeAttachments(const Data_Component_Node *node)
    {
        for (Data_Component *component : node->m_ListAttachedComponents) {
            if (component->isConduit()) {
                Data_Component_Conduit *conduit = component->toConduit();
                if (conduit->m_NodeDS == node)
                    entering.append(conduit);
                if (conduit->m_NodeUS == node)
                    leaving.append(conduit);
            } else if (component->isLink()) {
                linksOut.append(component->toLink());
            }
        }
    }

    QVarLengthArray<Data_Component_Conduit *, 8> entering;
    QVarLengthArray<Data_Component_Conduit *, 8> leaving;
    QVarLengthArray<Data_Component_Link *, 8> linksOut;
};

void reportLateralLoop(const Data_Component_Conduit *lateralConduit)
{
    // The message goes to the debug output and the walk carries on without the conduit, so a loop
    // of laterals cannot keep a walk running.
    qDebug() << "ERROR: Lateral conduit" << lateralConduit->name()
             << "is already walked or waiting; its lateral connections form a loop. Not pushed again.";
}

// ---- Upstream search by type --------------------------------------------------------------------

// Membership of a caller's list that the search appends to: a scan while the list is short (most
// searches end after a few components, and no set is allocated), a set beside it once it grows.
class ListMembership
{
public:
    // Keeps a reference to the caller's list, which must outlive this object. A list that already
    // holds more than 16 entries on entry is indexed at once.
    ListMembership(const QList<Data_Component *> &list, bool indexNow) : m_List(list)
    {
        if (indexNow || m_List.size() > k_ScanLimit)
            index();
    }
    bool contains(const Data_Component *component) const
    {
        // Both branches must give the same answer, which holds as long as each append to the list
        // is followed by a call of appended.
        return m_Indexed ? m_Set.contains(component) : m_List.contains(component);
    }
    // Called after the component has been appended to the list.
    void appended(const Data_Component *component)
    {
        // With 16 entries the list is still scanned. When the 17th has been appended, the set is
        // built from the whole list, the new entry included, so the entry needs no insert of its
        // own in that branch.
        if (m_Indexed)
            m_Set.insert(component);
        else if (m_List.size() > k_ScanLimit)
            index();
    }

private:
    void index()
    {
        m_Set = ComponentSet(m_List.cbegin(), m_List.cend());
        m_Indexed = true;
    }

    static constexpr qsizetype k_ScanLimit = 16;
    const QList<Data_Component *> &m_List;
    ComponentSet m_Set;
    bool m_Indexed = false;
};

// Takes one component at a time and sorts its upstream neighbours: a wanted one goes into the
// result and is not searched past, an unwanted one that can be walked goes back to the caller as
// work. The caller decides the order in which work is searched.
class UpstreamSearch
{
public:
    UpstreamSearch(const Data_Scenario *scenario, const QList<quint16> &wantedTypes,
                   QList<Data_Component *> &result, QList<Data_Component *> &visited, bool followLaterals)
        : m_Scenario(scenario), m_Result(result), m_Visited(visited), m_FollowLaterals(followLaterals),
          // One list given as both would let a scan of one see the other's entries: sets from the start.
          m_ResultSet(result, &result == &visited), m_VisitedSet(visited, &result == &visited)
    {
        // Each wanted type becomes one bit, so testing a component is a single mask operation
        // however many types are asked for. Types 2 and 5 give 4 + 32 = 36. Types from 64 up are
        // left out, since a 64-bit shift by 64 or more is undefined.
        for (const quint16 type : wantedTypes)
            if (type < 64)
                m_WantedMask |= quint64(1) << type;
    }

    // The work list of one component: its unwanted walkable neighbours, to be searched in order.
    QList<Data_Component *> visitNeighboursOf(Data_Component *component)
    {
        QList<Data_Component *> work;
        if (component->isConduit()) {
            Data_Component_Conduit *conduit = component->toConduit();
            // The upstream node comes before the laterals, so the main line is searched to its end
            // before any lateral is entered. A conduit without an upstream node passes null, which
            // visit drops.
            visit(conduit->nodeUS(), work);
            if (m_FollowLaterals) {
                const QList<Data_Component_Node *> lateralNodes =
                    m_Scenario->getLateralNodesFromMainConduit(conduit);
                for (const Data_Component_Node *lateralNode : lateralNodes)
                    visit(lateralConduitOf(lateralNode), work);
            }
        } else if (component->isNode()) {
            Data_Component_Node *node = component->toNode();
            // The conduits entering the node, read in place in the order listConduitsUS gives them:
            // every walk step passes here.
            for (Data_Component *attached : std::as_const(node->m_ListAttachedComponents))
                if (attached->isConduit() && attached->toConduit()->nodeDS() == node)
                    visit(attached, work);
            // Held const: the list is shared with the scenario's table and must not be copied.
            const QList<Data_Component_Link *> links = node->listLinksUS(m_Scenario);
            // Every source is offered, without the path tests of forEachValidPathLinkUS, because
            // the wanted type may be one that a path cannot go through, such as a catchment.
            for (const Data_Component_Link *link : links)
                visit(link->source(), work);
        } else if (component->isControlDevice() || component->isStorageArea()) {
            const QList<Data_Component_Link *> links = linksIntoComponent(component, m_Scenario);
            for (const Data_Component_Link *link : links)
                visit(link->source(), work);
        } else if (component->isLink()) {
            // A link has one way upstream, its source; its target is not looked at.
            visit(component->toLink()->source(), work);
        }
        return work;
    }

private:
    void visit(Data_Component *component, QList<Data_Component *> &work)
    {
        // The visited test comes before everything else, so a component already in the caller's
        // visited list is neither reported nor searched again, even if its type is wanted.
        if (!component || m_VisitedSet.contains(component))
            return;
        // Marked when first seen, not when later searched, so a component reachable by two ways
        // enters the work once. The list is appended to before the membership is told, as
        // ListMembership requires.
        m_Visited.append(component);
        m_VisitedSet.appended(component);
        const quint16 type = component->componentType();
        if (type < 64 && (m_WantedMask & (quint64(1) << type))) {
            // The caller's result may hold entries from before this call, hence the test. If
            // result and visited are one list, the component was appended to it two steps earlier;
            // the separate set does not know that entry, so the component is still reported.
            if (!m_ResultSet.contains(component)) {
                m_Result.append(component);
                m_ResultSet.appended(component);
            }
        } else if (component->isConduit() || component->isLink() || isWalkable(component)) {
            // Other kinds that are not wanted stay marked as visited and go no further.
            work.append(component);
        }
    }

    const Data_Scenario *m_Scenario;
    QList<Data_Component *> &m_Result;
    QList<Data_Component *> &m_Visited;
    const bool m_FollowLaterals;
    ListMembership m_ResultSet;
    ListMembership m_VisitedSet;
    quint64 m_WantedMask = 0;
};

// ---- Rational design order ----------------------------------------------------------------------

class RationalWalk
{
public:
    // Builds the order from the outlet upwards and turns it round at the end, so that each conduit
    // comes after the conduits that drain into it. A trace is optional and only records; it does
    // not change what is pushed or taken.
    RationalWalk(const Data_Scenario *scenario, DataWalker::RationalWalkTrace *trace)
        : m_Scenario(scenario), m_Trace(trace)
    {
    }

    QList<Data_Component_Conduit *> run(const QList<Data_Component *> &ends)
    {
        // The ends are seeded without a readiness test. All of them are on the stacks before the
        // first conduit is taken, and since the stacks are last in first out, the last end's
        // conduits are taken first.
        for (Data_Component *end : ends) {
            const StackSizes before = stackSizes();
            if (end->isControlDevice()) {
                for (Data_Component_Link *link : DataWalker::getValidPathLinksUS(end, m_Scenario))
                    m_LinkStack.append(link);
            } else if (end->isNode()) {
                for (Data_Component_Conduit *conduit : end->toNode()->listConduitsUS())
                    m_ConduitStack.append(conduit);
                for (Data_Component_Link *link : DataWalker::getValidPathLinksUS(end, m_Scenario))
                    m_LinkStack.append(link);
            } else if (m_Trace && m_Trace->quiet) {
                // A quiet trace counts the bad end where the user would otherwise get a message.
                // Either way the end pushes nothing and the walk goes on with the others.
                ++m_Trace->reports;
            } else {
                if (m_Trace)
                    ++m_Trace->reports;
                PopUpMessageManager::popup(
                    QStringLiteral("ERROR"),
                    QStringLiteral("Incorrect component type found at downstream end."),
                    PopUpMessageManager::Critical, __FILE__, __LINE__);
            }
            noteStep(end, 0, before);
        }

        while (true) {
            // Links are taken only when no conduit waits, so everything reachable by conduits
            // alone is finished before the walk crosses a link.
            if (!m_ConduitStack.isEmpty()) {
                Data_Component_Conduit *conduit = m_ConduitStack.takeLast();
                // Measured after the take, so the difference that noteStep computes is the number
                // of pushes in this step and not one less.
                const StackSizes before = stackSizes();
                m_Result.append(conduit);
                // Must come before expandIfReady: the upstream node asks whether all its leaving
                // conduits are in the result, and this conduit is one of them.
                m_InResult.insert(conduit);
                expandIfReady(conduit->nodeUS());
                // Pushed after the upstream conduits and so taken before them. If C is the outlet
                // conduit, U lies upstream of it and L is its lateral, the order taken is C, L, U
                // and the list returned is U, L, C.
                pushLateralConduitsOf(conduit);
                noteStep(conduit, 1, before);
            } else if (!m_LinkStack.isEmpty()) {
                Data_Component_Link *link = m_LinkStack.takeLast();
                const StackSizes before = stackSizes();
                // As with conduits, the link is marked before its source is tested, or the source
                // would wait for this very link.
                m_VisitedLinks.insert(link);
                expandIfReady(link->source());
                noteStep(link, 2, before);
            } else {
                break;
            }
        }
        // Conduits were collected with the outlet first; design needs the upstream flows before
        // the conduit that receives them.
        std::reverse(m_Result.begin(), m_Result.end());
        return m_Result;
    }

private:
    struct StackSizes
    {
        qsizetype conduits;
        qsizetype links;
    };

    StackSizes stackSizes() const
    {
        return {m_ConduitStack.size(), m_LinkStack.size()};
    }

    void noteStep(const Data_Component *component, qint32 kind, StackSizes before)
    {
        // A trace with no parts prepared still counts reports but takes no steps.
        if (!m_Trace || m_Trace->steps.isEmpty())
            return;
        // Without a partOf function everything belongs to part 0. A part number outside either
        // list raises the stray flag and the step is not recorded, so the recorded steps are
        // complete only while the flag is unset.
        const qsizetype part = m_Trace->partOf ? m_Trace->partOf(component) : 0;
        if (part < 0 || part >= m_Trace->steps.size() || part >= m_Trace->ends.size()) {
            m_Trace->strayComponent = true;
            return;
        }
        if (kind == 0)
            m_Trace->ends[part].append(component);
        QList<qint32> &steps = m_Trace->steps[part];
        // Each step adds three numbers: its kind (0 for an end, 1 for a conduit, 2 for a link),
        // the conduits it pushed and the links it pushed. A conduit that pushes two conduits and
        // one link adds 1, 2, 1. Readers must go through the list in threes.
        steps.append(kind);
        steps.append(qint32(m_ConduitStack.size() - before.conduits));
        steps.append(qint32(m_LinkStack.size() - before.links));
    }

    bool allValidLinksDSVisited(Data_Component *component) const
    {
        // With no valid links downstream the condition holds at once, so such a component is
        // expanded the first time it is reached.
        const QList<Data_Component_Link *> links = DataWalker::getValidPathLinksDS(component);
        return std::all_of(links.cbegin(), links.cend(),
                           [this](const Data_Component_Link *link) { return m_VisitedLinks.contains(link); });
    }

    // Every leaving conduit must be in the result, also for a node with one leaving conduit that is
    // reached first through one of its links: expanding it then would put its upstream conduits
    // before the conduit they drain into.
    bool isNodeReady(const NodeAttachments &node) const
    {
        for (const Data_Component_Conduit *conduit : node.leaving)
            if (!m_InResult.contains(conduit))
                return false;
        // Links that lead nowhere a path can go are skipped; the walk may never take them, and
        // waiting for one could hold back all that lies upstream of the node.
        for (const Data_Component_Link *link : node.linksOut)
            if (isValidPathLinkDS(link) && !m_VisitedLinks.contains(link))
                return false;
        return true;
    }

    void pushValidLinksUS(Data_Component *component)
    {
        forEachValidPathLinkUS(component, m_Scenario, [this](Data_Component_Link *link) {
            // The stack is asked as well as the visited set, because a link is marked visited only
            // when it is taken, not when it is pushed.
            if (!m_VisitedLinks.contains(link) && !m_LinkStack.contains(link))
                m_LinkStack.append(link);
        });
    }

    void expandIfReady(Data_Component *component)
    {
        if (!component)
            return;
        if (component->isNode()) {
            Data_Component_Node *node = component->toNode();
            const NodeAttachments attachments(node);
            // Giving up here is not final. A node with leaving conduits A and B is refused when A
            // is taken, since B is not in the result yet, and is expanded when B is taken. A node
            // with a leaving route that is never taken is never expanded.
            if (!isNodeReady(attachments))
                return;
            for (Data_Component_Conduit *conduit : attachments.entering)
                if (!m_InResult.contains(conduit) && !m_ConduitStack.contains(conduit))
                    m_ConduitStack.append(conduit);
            pushValidLinksUS(node);
        } else if (component->isStorageArea() || component->isControlDevice()) {
            // No conduits are looked for here: these components are reached and left by links
            // alone.
            if (allValidLinksDSVisited(component))
                pushValidLinksUS(component);
        }
    }

    // The farthest lateral from the downstream node is pushed first, so the nearest is taken first.
    void pushLateralConduitsOf(Data_Component_Conduit *mainConduit)
    {
        const QList<Data_Component_Node *> lateralNodes =
            m_Scenario->getLateralNodesFromMainConduit(mainConduit);
        // Most of the work below is allocation and sorting, so a conduit without laterals leaves
        // before it.
        if (lateralNodes.isEmpty())
            return;
        const QPointF downstream = mainConduit->positionDS();
        QList<double> distances;
        distances.reserve(lateralNodes.size());
        // Distances are computed once per lateral and not inside the sort's comparison. A null
        // node gets 0.0 just to keep the positions of the two lists in step; it is skipped when
        // its conduit is looked up.
        for (const Data_Component_Node *lateralNode : lateralNodes)
            distances.append(lateralNode ? Formulas::Geometry::distanceBetweenTwoPoints(
                                               lateralNode->position(), downstream)
                                         : 0.0);
        std::vector<qsizetype> order(lateralNodes.size());
        std::iota(order.begin(), order.end(), 0);
        // Indices are sorted, largest distance first, and equal distances keep the scenario's
        // order so that the result is repeatable. Distances 5, 20, 10 give the order 1, 2, 0; from
        // the stack they then come off as 0, 2, 1, the nearest first.
        std::stable_sort(order.begin(), order.end(), [&distances](qsizetype a, qsizetype b) {
            return distances.at(a) > distances.at(b);
        });
        for (const qsizetype index : order) {
            Data_Component_Conduit *lateralConduit = lateralConduitOf(lateralNodes.at(index));
            if (!lateralConduit)
                continue;
            // Checked for each lateral just before its push, so two laterals that share one
            // conduit push it once.
            if (m_InResult.contains(lateralConduit) || m_ConduitStack.contains(lateralConduit)) {
                reportLateralLoop(lateralConduit);
                continue;
            }
            m_ConduitStack.append(lateralConduit);
        }
    }

    const Data_Scenario *m_Scenario;
    DataWalker::RationalWalkTrace *m_Trace;
    QList<Data_Component_Conduit *> m_Result;
    ComponentSet m_InResult;
    WaitingList<Data_Component_Conduit> m_ConduitStack;
    WaitingList<Data_Component_Link> m_LinkStack;
    ComponentSet m_VisitedLinks;
};

// ---- Walkthrough lists from components ----------------------------------------------------------

class ComponentWalk
{
public:
    // With stop set, the walk ends once a component listed after the first one satisfies it.
    ComponentWalk(const Data_Scenario *scenario, PathDirection direction, bool includeLaterals,
                  DataWalker::PathCondition stop = nullptr)
        : m_Scenario(scenario), m_Direction(direction), m_IncludeLaterals(includeLaterals),
          m_TrackLateralLoops(direction == PathDirections::Upstream && includeLaterals), m_Stop(stop),
          m_ConduitStack(m_TrackLateralLoops)
    {
    }

    // Each start is walked to exhaustion before the next begins. The visited sets carry over
    // between starts, so a node, storage area or control device reached from an earlier start is
    // not listed again.
    QList<Data_Component *> run(const QList<Data_Component *> &startComponents)
    {
        // Most walks list a few dozen components: room for them at once.
        m_Result.reserve(64);
        for (Data_Component *start : startComponents) {
            if (!start)
                continue;
            // A start that cannot be walked is reported and left out, and the remaining starts are
            // still walked. Null starts are skipped without a message.
            if (!start->isConduit() && !start->isLink() && !isWalkable(start)) {
                PopUpMessageManager::popup(QStringLiteral("ERROR"),
                                           QStringLiteral("Invalid component type in walkthrough list."),
                                           PopUpMessageManager::Critical, __FILE__, __LINE__);
                continue;
            }
            process(start);
            // Conduits go first and links wait their turn, so a connected run of conduits is
            // listed before the walk crosses to another part of the network. Conduits are taken
            // newest first, links oldest first.
            while (!m_Stopped) {
                if (!m_ConduitStack.isEmpty())
                    process(m_ConduitStack.takeLast());
                else if (m_LinkHead < m_LinkQueue.size())
                    process(m_LinkQueue.at(m_LinkHead++));
                else
                    break;
            }
            if (m_Stopped)
                break;
        }
        return m_Result;
    }

private:
    // Nothing more is listed once the walk has stopped; what is still under way unwinds.
    void list(Data_Component *component)
    {
        if (m_Stopped)
            return;
        m_Result.append(component);
        // The component that meets the condition is itself listed and becomes the last entry. The
        // very first listed component is not tested, so a caller can ask for the next node of some
        // kind while starting from such a node.
        if (m_Stop && m_Result.size() > 1 && m_Stop(component))
            m_Stopped = true;
    }

    // Every node, conduit, storage area and control device walked is listed when it is walked, so
    // the visited set answers for them; links are listed only when both their ends are walkable.
    bool isListed(const Data_Component *component) const
    {
        return component->isLink() ? m_ListedLinks.contains(component) : m_Visited.contains(component);
    }

    // Marks the component visited; false when it already was.
    bool visitOnce(Data_Component *component)
    {
        // Comparing the size before and after the insert answers both questions with one lookup in
        // the set.
        const qsizetype before = m_Visited.size();
        m_Visited.insert(component);
        return m_Visited.size() != before;
    }

    // A link taken from the queue has been walked, so one queued or walked before is not queued.
    // Nor is one that could never be listed, whose walk would change nothing: its far end is not
    // walkable, or its near end is of a kind the walk never lists (a catchment's link).
    void queueLink(Data_Component_Link *link)
    {
        const bool upstream = m_Direction == PathDirections::Upstream;
        // The near end is the side the walk comes from. A link runs from source to target, so
        // going upstream it is entered at its target; in the other directions it is entered at its
        // source.
        const Data_Component *nearEnd = upstream ? link->target() : link->source();
        const Data_Component *farEnd = upstream ? link->source() : link->target();
        if (!nearEnd || !farEnd || !isWalkable(farEnd) ||
            !(nearEnd->isConduit() || nearEnd->isLink() || isWalkable(nearEnd)))
            return;
        const qsizetype before = m_LinksSeen.size();
        // The set's size tells whether the link is new, as in visitOnce. A link between two walked
        // nodes is offered by both of them but is queued once.
        m_LinksSeen.insert(link);
        if (m_LinksSeen.size() != before)
            m_LinkQueue.append(link);
    }

    void process(Data_Component *component)
    {
        if (component->isNode())
            processNode(component->toNode());
        else if (component->isConduit())
            processConduit(component->toConduit());
        else if (component->isLink())
            processLink(component->toLink());
        else if (component->isStorageArea())
            processStorageArea(component->toStorageArea());
        else if (component->isControlDevice())
            processControlDevice(component->toControlDevice());
    }

    void processNode(Data_Component_Node *node)
    {
        // The gate that ends loops: a second arrival at a node lists nothing and pushes nothing.
        if (!visitOnce(node))
            return;
        list(node);
        // Going downstream, a lateral node passes its flow to a main conduit to which it is not
        // attached, so the scenario has to be asked. The main conduit is pushed before the node's
        // own conduits and therefore taken after them.
        if (m_Direction == PathDirections::Downstream && m_IncludeLaterals && node->isLateral())
            if (Data_Component_Conduit *mainConduit = m_Scenario->getMainConduitFromLateralNode(node))
                m_ConduitStack.append(mainConduit);
        // The node's conduits in the direction and its links out, read in place in the order
        // listConduits and listLinksDS give them: every step of a walk passes here.
        QVarLengthArray<Data_Component_Conduit *, 8> conduits;
        // The links out are kept aside so that they are queued after the links in; the queue is
        // first in first out, so this order shows in the result.
        QVarLengthArray<Data_Component_Link *, 8> linksOut;
        for (Data_Component *attached : std::as_const(node->m_ListAttachedComponents)) {
            if (attached->isConduit()) {
                Data_Component_Conduit *conduit = attached->toConduit();
                if (m_Direction == PathDirections::Both ||
                    (m_Direction == PathDirections::Upstream && conduit->m_NodeDS == node) ||
                    (m_Direction == PathDirections::Downstream && conduit->m_NodeUS == node))
                    conduits.append(conduit);
            } else if (attached->isLink()) {
                linksOut.append(attached->toLink());
            }
        }
        if (conduits.size() == 1)
            m_ConduitStack.append(conduits.first());
        else
            for (Data_Component_Conduit *conduit : conduits)
                if (!m_Visited.contains(conduit))
                    m_ConduitStack.append(conduit);
        // Held const: the list is shared with the scenario's table and must not be copied.
        const QList<Data_Component_Link *> linksIn = node->listLinksUS(m_Scenario);
        // Links on both sides are queued whatever the direction. processLink drops the ones whose
        // near end has not been listed, which is what holds the walk to its direction.
        for (Data_Component_Link *link : linksIn)
            queueLink(link);
        for (Data_Component_Link *link : linksOut)
            queueLink(link);
    }

    void processConduit(Data_Component_Conduit *conduit)
    {
        // Marked before the laterals are read, so a lateral that leads back to this same conduit
        // is recognised as a loop.
        m_Visited.insert(conduit);
        list(conduit);
        if (m_TrackLateralLoops)
            for (const Data_Component_Node *lateralNode :
                 m_Scenario->getLateralNodesFromMainConduit(conduit)) {
                Data_Component_Conduit *lateralConduit = lateralConduitOf(lateralNode);
                if (!lateralConduit)
                    continue;
                // Both tests are needed: a conduit is in the visited set only once it has been
                // walked, and until then only the stack knows of it.
                if (m_Visited.contains(lateralConduit) || m_ConduitStack.contains(lateralConduit)) {
                    reportLateralLoop(lateralConduit);
                    continue;
                }
                // Laterals are pushed before the end node adds its conduits, so the main line is
                // followed first and the laterals afterwards, the reverse of what the rational
                // order does.
                m_ConduitStack.append(lateralConduit);
            }
        // The node is processed at once and not queued, so in the result a conduit is directly
        // followed by its end node, if that node has not been listed before. The calls do not nest
        // further, because processNode only pushes and queues.
        if (Data_Component_Node *node = conduit->node(m_Direction))
            processNode(node);
    }

    void processLink(Data_Component_Link *link)
    {
        // Needed for a link given as a start, which did not pass through queueLink; without it the
        // link could be queued and walked a second time.
        m_LinksSeen.insert(link);
        const bool upstream = m_Direction == PathDirections::Upstream;
        Data_Component *nearEnd = upstream ? link->target() : link->source();
        Data_Component *farEnd = upstream ? link->source() : link->target();
        // A link is crossed only from an end already in the result. In an upstream walk at node N,
        // a link from N to an unlisted node M has M as its near end and is dropped. A link given
        // as the only start lists nothing, for the same reason.
        if (!nearEnd || !farEnd || !isListed(nearEnd) || !isWalkable(farEnd))
            return;
        list(link);
        m_ListedLinks.insert(link);
        // The link has been listed even if its far end was walked before; in that case this call
        // returns without listing anything.
        process(farEnd);
    }

    void processStorageArea(Data_Component_StorageArea *storageArea)
    {
        if (!visitOnce(storageArea))
            return;
        list(storageArea);
        // No conduits are pushed: a storage area is joined to the network by links alone. As for
        // nodes, links of both sides are queued and processLink sorts out the direction.
        for (Data_Component_Link *link : storageArea->listLinksUS(m_Scenario))
            queueLink(link);
        for (Data_Component_Link *link : storageArea->listLinksDS())
            queueLink(link);
    }

    void processControlDevice(Data_Component_ControlDevice *controlDevice)
    {
        if (!visitOnce(controlDevice))
            return;
        list(controlDevice);
        for (Data_Component_Link *link : controlDevice->listLinksUS(m_Scenario))
            queueLink(link);
        // A control device has at most one link downstream, so a single pointer, possibly null,
        // stands in for the list.
        if (Data_Component_Link *link = controlDevice->downstreamLink())
            queueLink(link);
    }

    const Data_Scenario *m_Scenario;
    const PathDirection m_Direction;
    const bool m_IncludeLaterals;
    // Only an upstream walk with laterals asks whether a conduit is waiting.
    const bool m_TrackLateralLoops;
    // Null for the plain walks, which then run until stack and queue are empty.
    const DataWalker::PathCondition m_Stop;
    bool m_Stopped = false;
    QList<Data_Component *> m_Result;
    // Nodes, conduits, storage areas and control devices already walked.
    ComponentSet m_Visited;
    // Links queued or walked, and those of them listed.
    ComponentSet m_LinksSeen;
    ComponentSet m_ListedLinks;
    // Must stay declared after m_TrackLateralLoops: members are initialised in the order of their
    // declaration, and the stack is constructed with that value.
    WaitingList<Data_Component_Conduit> m_ConduitStack;
    // First in first out, taken from the front up to the head.
    QList<Data_Component_Link *> m_LinkQueue;
    qsizetype m_LinkHead = 0;
};

// ---- Shortest paths -----------------------------------------------------------------------------

bool attachesToChainEnd(Data_Component *element, Data_Component *end)
{
    // A node fits only onto a conduit and a conduit only onto a node, so the chain always
    // alternates between the two. The element must be one or the other, as anything that is not a
    // node is taken for a conduit.
    if (element->isNode())
        return end->isConduit() && element->toNode()->listConduitsAll().contains(end->toConduit());
    const Data_Component_Conduit *conduit = element->toConduit();
    return end == conduit->nodeUS() || end == conduit->nodeDS();
}

// The elements that can attach to a chain end: a node's conduits, a conduit's two nodes.
QList<Data_Component *> neighboursOfChainEnd(Data_Component *end)
{
    QList<Data_Component *> neighbours;
    if (end->isNode()) {
        for (Data_Component_Conduit *conduit : end->toNode()->listConduitsAll())
            neighbours.append(conduit);
    } else {
        const Data_Component_Conduit *conduit = end->toConduit();
        // Either node may be null when the conduit is not connected there; the caller skips nulls.
        neighbours.append(conduit->nodeUS());
        neighbours.append(conduit->nodeDS());
    }
    return neighbours;
}

// The end node of a chain's end conduit that is not its neighbour in the chain.
Data_Component_Node *outerNodeOfEndConduit(const Data_Component_Conduit *conduit,
                                           const Data_Component *neighbour)
{
    // Null if the conduit has no node on its outer side, which the caller checks once the chain is
    // complete.
    return neighbour == conduit->nodeUS() ? conduit->nodeDS() : conduit->nodeUS();
}

// The best route known so far to one node: the conduit it arrives by, the node before it, and the
// total length from the start. Following predecessor from record to record leads back to the
// start. Once done is set the distance is final.
struct RouteRecord
{
    Data_Component_Node *predecessor;
    Data_Component_Node *node;
    Data_Component_Conduit *conduit;
    double distance;
    bool done;
};

// Distance first, then the earlier record, as a min-heap orders them.
using RouteCandidate = std::pair<double, qsizetype>;
using RouteCandidateQueue =
    std::priority_queue<RouteCandidate, std::vector<RouteCandidate>, std::greater<RouteCandidate>>;

} // namespace DataWalkerSupport

// ================================================================================================
// Basic moves
// ================================================================================================

QList<Data_Component_Link *> DataWalker::getValidPathLinksDS(Data_Component *component)
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Link *> candidates;
    if (!component)
        return candidates;
    if (component->isNode()) {
        candidates = component->toNode()->listLinksDS();
    } else if (component->isStorageArea()) {
        candidates = component->toStorageArea()->listLinksDS();
    } else if (component->isControlDevice()) {
        if (Data_Component_Link *link = component->toControlDevice()->downstreamLink())
            candidates.append(link);
    }
    // Filtered into a second list so that the order of the links is kept.
    QList<Data_Component_Link *> links;
    for (Data_Component_Link *link : std::as_const(candidates))
        if (DataWalkerSupport::isValidPathLinkDS(link))
            links.append(link);
    return links;
}

QList<Data_Component_Link *> DataWalker::getValidPathLinksUS(Data_Component *component,
                                                             const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Link *> links;
    if (!component)
        return links;
    DataWalkerSupport::forEachValidPathLinkUS(component, scenario,
                                              [&links](Data_Component_Link *link) { links.append(link); });
    return links;
}

QList<Data_Component_Node *> DataWalker::listNodes_AtEnd(const Data_Scenario *scenario,
                                                         PathDirection direction, bool includeLaterals)
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Node *> ends;
    // Upstream finds nodes that no conduit enters, downstream nodes that no conduit leaves, and
    // both finds nodes with no conduit at all. Links are not looked at here, unlike in
    // listComponents_AtEnd.
    for (Data_Component *component : scenario->listComponents()) {
        if (!component->isNode())
            continue;
        Data_Component_Node *node = component->toNode();
        if (!includeLaterals && node->isLateral())
            continue;
        // Counted, not listed: this runs for every node after every edit.
        const qint64 conduits = direction == PathDirections::Upstream     ? node->numConduitsUS()
                                : direction == PathDirections::Downstream ? node->numConduitsDS()
                                : direction == PathDirections::Both       ? node->numConduits()
                                                                          : 0;
        if (conduits == 0)
            ends.append(node);
    }
    return ends;
}

QList<Data_Component_Node *> DataWalker::listNodes_UpstreamEnd(const Data_Scenario *scenario,
                                                               bool includeLaterals)
{
    CALL_TRACE_GUARD();
    return listNodes_AtEnd(scenario, PathDirections::Upstream, includeLaterals);
}

QList<Data_Component_Node *> DataWalker::listNodes_DownstreamEnd(const Data_Scenario *scenario,
                                                                 bool includeLaterals)
{
    CALL_TRACE_GUARD();
    return listNodes_AtEnd(scenario, PathDirections::Downstream, includeLaterals);
}

QList<Data_Component *> DataWalker::listComponents_AtEnd(const Data_Scenario *scenario,
                                                         PathDirection direction, bool includeLaterals)
{
    CALL_TRACE_GUARD();
    // The scenario's own components need no lookup to be known as its own.
    return listComponents_AtEnd(scenario, scenario->listComponents(), direction, includeLaterals);
}

QList<Data_Component *> DataWalker::listComponents_AtEnd(const Data_Scenario *scenario,
                                                         const QList<Data_Component *> &components,
                                                         PathDirection direction, bool includeLaterals)
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> ends;
    // Entries must not be null. The ends come out in the order of the given list, and that order
    // decides which end the rational walk takes up first.
    for (Data_Component *component : components) {
        if (component->isNode()) {
            Data_Component_Node *node = component->toNode();
            // Counted, not listed: this runs for every node after every edit.
            const qint64 conduits = direction == PathDirections::Upstream     ? node->numConduitsUS()
                                    : direction == PathDirections::Downstream ? node->numConduitsDS()
                                    : direction == PathDirections::Both       ? node->numConduits()
                                                                              : 0;
            // The cheap tests come first, so the link lists are read only for nodes that have no
            // conduit on the side in question.
            if ((!includeLaterals && node->isLateral()) || conduits != 0)
                continue;
            if (direction == PathDirections::Downstream) {
                // Discharging only into storage that drains nowhere else still ends the network.
                const QList<Data_Component_Link *> links = node->listLinksDS();
                // With no links at all the condition holds and the node is an end. One link to a
                // node, to a control device or to nothing makes it false, and the node is then not
                // an end.
                const bool onlyIntoClosedStorage =
                    std::all_of(links.cbegin(), links.cend(), [](const Data_Component_Link *link) {
                        Data_Component *target = link->target();
                        return target && target->isStorageArea() &&
                               target->toStorageArea()->isOnlyLinkedToOtherStorageAreasDownstream();
                    });
                if (!onlyIntoClosedStorage)
                    continue;
            } else if (direction == PathDirections::Upstream) {
                // A link from a catchment is not a valid path link, so a node fed only by
                // catchments still counts as an upstream end.
                if (!getValidPathLinksUS(node, scenario).isEmpty())
                    continue;
            }
            ends.append(node);
        } else if (component->isStorageArea()) {
            // Storage areas are listed as upstream ends only. Downstream, it is the node
            // discharging into closed storage that stands for the end.
            if (direction == PathDirections::Upstream && getValidPathLinksUS(component, scenario).isEmpty())
                ends.append(component);
        } else if (component->isControlDevice()) {
            // Whether something feeds the device is not asked. For an upstream search or one in
            // both directions control devices are not listed.
            if (direction == PathDirections::Downstream && !component->toControlDevice()->downstreamLink())
                ends.append(component);
        }
    }
    return ends;
}

QList<Data_Component *> DataWalker::listComponents_UpstreamEnd(const Data_Scenario *scenario,
                                                               bool includeLaterals)
{
    CALL_TRACE_GUARD();
    return listComponents_AtEnd(scenario, PathDirections::Upstream, includeLaterals);
}

QList<Data_Component *> DataWalker::listComponents_DownstreamEnd(const Data_Scenario *scenario,
                                                                 bool includeLaterals)
{
    CALL_TRACE_GUARD();
    return listComponents_AtEnd(scenario, PathDirections::Downstream, includeLaterals);
}

QList<Data_Component *> DataWalker::getAllLinkedComponentsFromRelativeComponent(const Data_Scenario *scenario,
                                                                                Data_Component *component)
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> linked;
    if (!component)
        return linked;
    // Only storage areas and control devices are answered; a node or conduit gives an empty list.
    // Components upstream come before those downstream.
    if (component->isStorageArea()) {
        Data_Component_StorageArea *storageArea = component->toStorageArea();
        linked = storageArea->listComponentsUS(scenario);
        linked.append(storageArea->listComponentsDS());
    } else if (component->isControlDevice()) {
        Data_Component_ControlDevice *controlDevice = component->toControlDevice();
        linked = controlDevice->listComponentsUS(scenario);
        if (Data_Component *location = controlDevice->downstreamControlLocation())
            linked.append(location);
    }
    return linked;
}

// Searched with an explicit stack in the order a recursion per work-list component would take, so
// that a long network cannot overflow the call stack; the visited list ends every loop.
void DataWalker::getFirstUpstreamComponentsOfGivenType(const Data_Scenario *scenario, Data_Component *start,
                                                       QList<quint16> wantedTypes,
                                                       QList<Data_Component *> &result,
                                                       QList<Data_Component *> &visited, bool followLaterals)
{
    CALL_TRACE_GUARD();
    if (!start)
        return;
    if (!start->isConduit() && !start->isLink() && !DataWalkerSupport::isWalkable(start)) {
        PopUpMessageManager::popup(
            QStringLiteral("ERROR"),
            QStringLiteral("Invalid component type, does not allow for upstream links."),
            PopUpMessageManager::Critical, __FILE__, __LINE__);
        return;
    }
    DataWalkerSupport::UpstreamSearch search(scenario, wantedTypes, result, visited, followLaterals);
    // Top last: a component's work list goes on in reverse so that its first entry is searched next.
    QList<Data_Component *> pending;
    // The start is searched without being marked visited, so a loop that leads back to it treats
    // it like any other component and can report it if its type is wanted.
    QList<Data_Component *> work = search.visitNeighboursOf(start);
    while (true) {
        // If the start yields A, B, they are stacked as B, A and A is searched first. If A yields
        // A1, A2, the stack becomes B, A2, A1, so all that lies behind A is finished before B is
        // touched.
        std::reverse(work.begin(), work.end());
        pending.append(work);
        if (pending.isEmpty())
            break;
        work = search.visitNeighboursOf(pending.takeLast());
    }
}

// ================================================================================================
// Rational design order
// ================================================================================================

QList<Data_Component_Conduit *>
DataWalker::getWalkthroughList_RationalDesignSheet_NEW(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // Laterals are left out of the ends because the walk reaches them from their main conduit; as
    // ends they would be placed before their order is known.
    return DataWalkerSupport::RationalWalk(scenario, nullptr)
        .run(listComponents_DownstreamEnd(scenario, false));
}

QList<Data_Component_Conduit *> DataWalker::getWalkthroughList_RationalDesignSheet_NEW(
    const Data_Scenario *scenario, RationalWalkTrace *trace, const QList<Data_Component *> *ends)
{
    CALL_TRACE_GUARD();
    return DataWalkerSupport::RationalWalk(scenario, trace)
        .run(ends ? *ends : listComponents_DownstreamEnd(scenario, false));
}

// ================================================================================================
// Walkthrough lists from components
// ================================================================================================

QList<Data_Component *>
DataWalker::getWalkthroughList_StartingFromComponents(const Data_Scenario *scenario,
                                                      QList<Data_Component *> startComponents,
                                                      PathDirection direction, bool includeLaterals)
{
    CALL_TRACE_GUARD();
    return DataWalkerSupport::ComponentWalk(scenario, direction, includeLaterals).run(startComponents);
}

QList<Data_Component *> DataWalker::getWalkthroughList_StartingFromComponent(const Data_Scenario *scenario,
                                                                             Data_Component *component,
                                                                             PathDirection direction,
                                                                             bool includeLaterals)
{
    CALL_TRACE_GUARD();
    if (!component)
        return {};
    // A braced list of one, so a single start obeys the same rules as several. Null was turned
    // away before, which gives an empty list.
    return getWalkthroughList_StartingFromComponents(scenario, {component}, direction, includeLaterals);
}

QList<Data_Component *>
DataWalker::getWalkthroughList_StartingFromComponentUntil(const Data_Scenario *scenario,
                                                          Data_Component *component, PathDirection direction,
                                                          bool includeLaterals, PathCondition stop)
{
    CALL_TRACE_GUARD();
    if (!component)
        return {};
    return DataWalkerSupport::ComponentWalk(scenario, direction, includeLaterals, stop).run({component});
}

QList<Data_Component *> DataWalker::listComponents_UpstreamFromNodeOrConduit(const Data_Scenario *scenario,
                                                                             Data_Component *component,
                                                                             quint16 type,
                                                                             bool includeLaterals)
{
    CALL_TRACE_GUARD();
    const QList<Data_Component *> walked = getWalkthroughList_StartingFromComponent(
        scenario, component, PathDirections::Upstream, includeLaterals);
    QList<Data_Component *> found;
    // Other types are refused because only sources of links into walked components are examined
    // below, and those two kinds are found there without being walkable themselves.
    if (type != ComponentType::Catchment && type != ComponentType::FlowInput)
        return found;
    DataWalkerSupport::ComponentSet foundSet;
    for (const Data_Component *element : walked)
        for (const Data_Component_Link *link : scenario->getUpstreamLinks(element)) {
            Data_Component *source = link->source();
            // A source joined to several walked components is listed once, at the first of them.
            // The result therefore follows the order of the walk.
            if (source && source->componentType() == type && !foundSet.contains(source)) {
                found.append(source);
                foundSet.insert(source);
            }
        }
    return found;
}

QList<Data_Component_Catchment *>
DataWalker::listCatchments_UpstreamFromNodeOrConduit(const Data_Scenario *scenario, Data_Component *component,
                                                     bool includeLaterals)
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Catchment *> catchments;
    // The conversion is valid for each entry, because the search returns only components whose
    // type equals the one asked for.
    for (Data_Component *catchment : listComponents_UpstreamFromNodeOrConduit(
             scenario, component, ComponentType::Catchment, includeLaterals))
        catchments.append(catchment->toCatchment());
    return catchments;
}

QList<Data_Component_FlowInput *>
DataWalker::listFlowInputs_UpstreamFromNodeOrConduit(const Data_Scenario *scenario, Data_Component *component,
                                                     bool includeLaterals)
{
    CALL_TRACE_GUARD();
    QList<Data_Component_FlowInput *> flowInputs;
    for (Data_Component *flowInput : listComponents_UpstreamFromNodeOrConduit(
             scenario, component, ComponentType::FlowInput, includeLaterals))
        flowInputs.append(flowInput->toFlowInput());
    return flowInputs;
}

QList<Data_Component_Catchment *> DataWalker::listCatchments_ToFlowGage(const Data_Scenario *scenario,
                                                                        Data_Component_FlowGage *gage,
                                                                        bool includeLaterals)
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Catchment *> catchments;
    if (!gage)
        return catchments;
    DataWalkerSupport::ComponentSet listed;
    // Two gaged nodes on one line share the catchments above the upper one, so duplicates have to
    // be removed across all gaged components and not just within one walk.
    const auto add = [&catchments, &listed](Data_Component_Catchment *catchment) {
        if (!listed.contains(catchment)) {
            catchments.append(catchment);
            listed.insert(catchment);
        }
    };
    for (Data_Component *gaged : gage->gagedComponents()) {
        if (gaged && gaged->isCatchment()) {
            add(gaged->toCatchment());
        } else if (gaged && gaged->isNode()) {
            // A gaged catchment counts as itself, while a gaged node stands for all that drains to
            // it.
            for (Data_Component_Catchment *catchment :
                 listCatchments_UpstreamFromNodeOrConduit(scenario, gaged, includeLaterals))
                add(catchment);
        } else {
            qDebug() << "FlowGage connected to component type that is not yet finding upstream catchments";
        }
    }
    return catchments;
}

// ================================================================================================
// Shortest paths
// ================================================================================================

Maybe<QList<Data_Component *>>
DataWalker::getValidNodeConduitPathFromGroupOfComponents(QList<Data_Component *> group)
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> elements;
    // Everything that is not a node or conduit is dropped without failing, so a mixed selection
    // still works. The order is kept, because positions in this list decide ties later.
    for (Data_Component *component : std::as_const(group))
        if (component && (component->isNode() || component->isConduit()))
            elements.append(component);
    if (elements.isEmpty())
        return {};

    // The positions in the group of the elements not yet in the chain, each list ascending: the
    // element that attaches is the earliest of the few that touch an end of the chain.
    QHash<const Data_Component *, QList<qsizetype>> waiting;
    // The first element seeds the chain and does not wait. An element selected twice has two
    // positions and must find a place in the chain for each.
    for (qsizetype i = 1; i < elements.size(); ++i)
        waiting[elements.at(i)].append(i);
    qsizetype remaining = elements.size() - 1;

    QList<Data_Component *> chain{elements.first()};
    // Each round attaches one element to an end of the chain. Take the group N2, C1, N1, C2, where
    // C1 joins N1 and N2 and C2 joins N2 and N3. The chain grows N2, then C1 N2, then N1 C1 N2,
    // then N1 C1 N2 C2.
    while (remaining > 0) {
        Data_Component *front = chain.first();
        Data_Component *back = chain.last();
        Data_Component *next = nullptr;
        // One past the last position, so the first candidate that attaches is always taken as an
        // improvement.
        qsizetype nextPosition = elements.size();
        bool atFront = false;
        const auto consider = [&](Data_Component *candidate) {
            if (!candidate)
                return;
            const auto positions = waiting.constFind(candidate);
            if (positions == waiting.constEnd() || positions.value().first() >= nextPosition)
                return;
            // A candidate found at the back may touch the front as well, and then the front wins.
            // A chain of one element has the same front and back, so its first addition is always
            // put in front.
            const bool attachesAtFront = DataWalkerSupport::attachesToChainEnd(candidate, front);
            if (!attachesAtFront && !DataWalkerSupport::attachesToChainEnd(candidate, back))
                return;
            next = candidate;
            nextPosition = positions.value().first();
            atFront = attachesAtFront;
        };
        for (Data_Component *candidate : DataWalkerSupport::neighboursOfChainEnd(front))
            consider(candidate);
        for (Data_Component *candidate : DataWalkerSupport::neighboursOfChainEnd(back))
            consider(candidate);
        // Elements remain but none touches an end: the group is branched or has a gap, and no path
        // is returned.
        if (!next)
            return {};
        const auto positions = waiting.find(next);
        positions.value().removeFirst();
        if (positions.value().isEmpty())
            waiting.erase(positions);
        --remaining;
        if (atFront)
            chain.prepend(next);
        else
            chain.append(next);
    }

    // A lone conduit has no neighbour to tell its inner from its outer end, so both nodes are
    // added here, the downstream one first.
    if (chain.size() == 1 && chain.first()->isConduit()) {
        Data_Component_Conduit *conduit = chain.first()->toConduit();
        chain = {conduit->nodeDS(), conduit, conduit->nodeUS()};
    } else {
        // A finished chain starts and ends with a node. In the example above C2 is last and its
        // neighbour is N2, so N3 is added and the result is N1, C1, N2, C2, N3. A chain that
        // already ends in nodes is left as it is.
        if (chain.first()->isConduit())
            chain.prepend(DataWalkerSupport::outerNodeOfEndConduit(chain.first()->toConduit(), chain.at(1)));
        if (chain.last()->isConduit())
            chain.append(DataWalkerSupport::outerNodeOfEndConduit(chain.last()->toConduit(),
                                                                  chain.at(chain.size() - 2)));
    }
    // One check covers both ways of adding end nodes. Callers can thus rely on a returned chain
    // having no null entries.
    if (chain.contains(nullptr)) {
        qDebug() << "ERROR: a conduit of the selected path has no node at one of its ends";
        return {};
    }
    return chain;
}

Maybe<QList<Data_Component *>> DataWalker::getShortestPathBetweenComponents(Data_Component_Node *start,
                                                                            QList<Data_Component *> chain)
{
    CALL_TRACE_GUARD();
    if (chain.isEmpty() || !start)
        return {};
    const Data_Component *firstEnd = chain.first();
    const Data_Component *lastEnd = chain.last();
    // The route must not run along the chain it is to join, so the chain without its two ends is
    // barred. The qMin terms keep the range legal for short chains: with one element both
    // iterators meet at the end and nothing is barred.
    const DataWalkerSupport::ComponentSet inner(chain.cbegin() + qMin<qsizetype>(1, chain.size()),
                                                chain.cend() - qMin<qsizetype>(1, chain.size() - 1));

    // Records are addressed by index, not by pointer, because appending may move them. The index
    // also serves as the tie-break between equal distances.
    QList<DataWalkerSupport::RouteRecord> records;
    QHash<const Data_Component_Node *, qsizetype> recordOfNode;
    DataWalkerSupport::ComponentSet considered;
    DataWalkerSupport::RouteCandidateQueue candidates;
    qsizetype target = -1;

    Data_Component_Node *current = start;
    // The start has no record of its own at first, so -1 stands for it and its distance counts as
    // 0.
    qsizetype currentRecord = -1;
    while (true) {
        if (currentRecord >= 0)
            records[currentRecord].done = true;
        // Shortest-path search by settled nodes: each round looks at the conduits of the node
        // settled last, improves the routes to their far ends, and then settles the nearest node
        // still open.
        for (Data_Component_Conduit *conduit : current->listConduitsAll()) {
            if (inner.contains(conduit) || considered.contains(conduit))
                continue;
            // A conduit is used from the first of its nodes to be settled. From the other node it
            // would only lead back to one that is already final.
            considered.insert(conduit);
            Data_Component_Node *other = conduit->nodeUS() == current ? conduit->nodeDS() : conduit->nodeUS();
            if (!other)
                continue;
            const double distance =
                conduit->length() + (currentRecord >= 0 ? records.at(currentRecord).distance : 0.0);
            qsizetype record = recordOfNode.value(other, -1);
            if (record < 0) {
                record = records.size();
                records.append({current, other, conduit, distance, false});
                recordOfNode.insert(other, record);
                candidates.push({distance, record});
            } else if (distance < records.at(record).distance) {
                records[record].predecessor = current;
                records[record].conduit = conduit;
                records[record].distance = distance;
                candidates.push({distance, record});
            }
            if (other != firstEnd && other != lastEnd)
                continue;
            // The nearer end of the chain wins: a route to the other end found later but shorter
            // becomes the target.
            if (target < 0 || records.at(record).distance < records.at(target).distance)
                target = record;
        }
        // Nothing was recorded even from the start node, so it has no usable conduit and no route
        // exists.
        if (records.isEmpty())
            return {};
        qsizetype next = -1;
        while (!candidates.empty()) {
            const DataWalkerSupport::RouteCandidate candidate = candidates.top();
            candidates.pop();
            const DataWalkerSupport::RouteRecord &record = records.at(candidate.second);
            // Accepts an entry only if its node is still open and the distance is the current one,
            // which weeds out the entries left behind by improvements.
            if (!record.done && record.distance == candidate.first) {
                next = candidate.second;
                break;
            }
        }
        // Every reachable node is settled and no chain end was among those that stopped the
        // search, so the start is not connected to the chain.
        if (next < 0)
            return {};
        // The search stops when the target is settled, not when it is first seen. An end seen at
        // 40 over one long conduit may still be reached at 30 by several short ones.
        if (next == target)
            break;
        current = records.at(next).node;
        currentRecord = next;
    }

    // Back from the end of the chain to the start; a walk that does not get there within as many
    // steps as there are records is going round in circles.
    QList<Data_Component *> route{records.at(target).node};
    qsizetype record = target;
    for (qsizetype steps = 0;; ++steps) {
        if (steps == records.size()) {
            qDebug() << "ERROR: the shortest route does not lead back to the start node";
            return {};
        }
        const DataWalkerSupport::RouteRecord &step = records.at(record);
        // Conduit and predecessor are added in pairs, so the route alternates like the chain and
        // finishes with the start node.
        route.append(step.conduit);
        route.append(step.predecessor);
        if (step.predecessor == start)
            break;
        record = recordOfNode.value(step.predecessor, -1);
        if (record < 0) {
            qDebug() << "ERROR: the shortest route does not lead back to the start node";
            return {};
        }
    }

    // The chain's end node is already in the chain; kept here it would appear twice at the joint.
    route.removeFirst();
    if (records.at(target).node == lastEnd) {
        // For chain N1, C1, N2 and start S joined to N2 by C9, the route is C9, S and the result
        // N1, C1, N2, C9, S. A chain of one node is also handled here, since its first and last
        // ends are the same.
        chain.append(route);
        return chain;
    }
    // Joined at the first end, the route is turned to run from the start to the chain: with C9 at
    // N1 the result is S, C9, N1, C1, N2. The chain keeps its own direction in both cases, so the
    // start may be at either end of the result.
    std::reverse(route.begin(), route.end());
    route.append(chain);
    return route;
}
