#pragma once

#include "ComponentPath.h"
#include "Maybe.h"
#include "SewerPath.h"

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <functional>

class Data_Component;
class Data_Component_Catchment;
class Data_Component_Conduit;
class Data_Component_ControlDevice;
class Data_Component_FlowGage;
class Data_Component_FlowInput;
class Data_Component_Link;
class Data_Component_Node;
class Data_Scenario;
class Result_StorageGroup;

// Walks over one scenario's drainage network. Nothing here changes the network; every list holds
// non-owning pointers and its order is part of the function's contract (the design, the results and
// the workbook process components in exactly that order).
//
// The orders are those of plain lists searched front to back; membership is answered by hashes kept
// beside the lists, so every walk is linear in the part of the network it visits.
namespace DataWalker {

// Ends a path at a component after the start; null never ends one.
using PathCondition = bool (*)(Data_Component *component);

// ---- Basic moves ------------------------------------------------------------------------------

// The links leaving a node, storage area or control device that lead to a node, a control device,
// or a storage area that drains to more than storage areas.
QList<Data_Component_Link *> getValidPathLinksDS(Data_Component *component);
// The links into a node, storage area or control device that come from a node, a storage area, or a
// control device that is not linked downstream only. Links from catchments, flow inputs and flow
// gauges bring flow but no path.
QList<Data_Component_Link *> getValidPathLinksUS(Data_Component *component, const Data_Scenario *scenario);

// The non-lateral nodes (lateral ones too when asked) without a conduit in the direction, in the
// scenario's component order; links are not looked at.
QList<Data_Component_Node *> listNodes_AtEnd(const Data_Scenario *scenario, PathDirection direction,
                                             bool includeLaterals);
QList<Data_Component_Node *> listNodes_UpstreamEnd(const Data_Scenario *scenario, bool includeLaterals);
QList<Data_Component_Node *> listNodes_DownstreamEnd(const Data_Scenario *scenario, bool includeLaterals);
// Ends with links considered: nodes, storage areas (upstream only) and control devices (downstream
// only), in the scenario's component order.
QList<Data_Component *> listComponents_AtEnd(const Data_Scenario *scenario, PathDirection direction,
                                             bool includeLaterals);
// The same among some of the scenario's components, in their order.
QList<Data_Component *> listComponents_AtEnd(const Data_Scenario *scenario,
                                             const QList<Data_Component *> &components,
                                             PathDirection direction, bool includeLaterals);
QList<Data_Component *> listComponents_UpstreamEnd(const Data_Scenario *scenario, bool includeLaterals);
QList<Data_Component *> listComponents_DownstreamEnd(const Data_Scenario *scenario, bool includeLaterals);

// What a storage area or control device is linked to: the sources of its links in, then what it
// discharges into. Empty for other kinds.
QList<Data_Component *> getAllLinkedComponentsFromRelativeComponent(const Data_Scenario *scenario,
                                                                    Data_Component *component);

// Depth-first search upstream of start that stops at, and appends to result, every component whose
// type code is wanted. Components in visited (grown by the search) are not entered again; the start
// itself is never marked visited.
void getFirstUpstreamComponentsOfGivenType(const Data_Scenario *scenario, Data_Component *start,
                                           QList<quint16> wantedTypes, QList<Data_Component *> &result,
                                           QList<Data_Component *> &visited, bool followLaterals);

// ---- Rational design order --------------------------------------------------------------------

// Every conduit that drains to a downstream end, upstream conduits first: each conduit comes after
// the conduits that drain into it through conduits, laterals and links.
QList<Data_Component_Conduit *> getWalkthroughList_RationalDesignSheet_NEW(const Data_Scenario *scenario);

// What that walk did, part by part of a scenario whose parts share nothing. The walk keeps two
// stacks and takes a conduit while there is one, else a link; what taking an item pushes depends on
// its own part alone, so each part's steps are those of a walk of that part alone, and how the parts'
// steps interleave follows from each part's pushes. Two walks whose parts push alike list their
// conduits in the same slots.
struct RationalWalkTrace
{
    // The part of a component, from 0; null when the whole walk is one part.
    std::function<qsizetype(const Data_Component *)> partOf;
    // Counts the walk's error reports instead of showing them.
    bool quiet = false;
    qsizetype reports = 0;
    // A component of no part was met: the steps say nothing.
    bool strayComponent = false;
    // Per part: its downstream ends in order, and per step three numbers: the step's kind (0 an
    // end, 1 a conduit taken, 2 a link taken), the conduits and the links it pushed. Left empty, no
    // step is noted (the reports are still counted).
    QList<QList<const Data_Component *>> ends;
    QList<QList<qint32>> steps;
};
// The same walk, noting its steps; the trace's lists are sized to its parts by the caller. From the
// given downstream ends alone when there are some: a part's own ends walk that part alone, as a
// scenario holding only it would.
QList<Data_Component_Conduit *>
getWalkthroughList_RationalDesignSheet_NEW(const Data_Scenario *scenario, RationalWalkTrace *trace,
                                           const QList<Data_Component *> *ends = nullptr);

// ---- Walkthrough lists from components --------------------------------------------------------

// Everything reached from the start components in the direction, in the order reached; catchments,
// flow inputs and flow gauges are never listed.
QList<Data_Component *> getWalkthroughList_StartingFromComponents(const Data_Scenario *scenario,
                                                                  QList<Data_Component *> startComponents,
                                                                  PathDirection direction,
                                                                  bool includeLaterals);
QList<Data_Component *> getWalkthroughList_StartingFromComponent(const Data_Scenario *scenario,
                                                                 Data_Component *component,
                                                                 PathDirection direction,
                                                                 bool includeLaterals);
// The list above cut after the first component following the start at which stop holds: the
// walk goes no further than that.
QList<Data_Component *> getWalkthroughList_StartingFromComponentUntil(const Data_Scenario *scenario,
                                                                      Data_Component *component,
                                                                      PathDirection direction,
                                                                      bool includeLaterals,
                                                                      PathCondition stop);
// The distinct catchments (type 1) or flow inputs (type 5) linked into the upstream walkthrough list
// of a node or conduit; any other type gives nothing.
QList<Data_Component *> listComponents_UpstreamFromNodeOrConduit(const Data_Scenario *scenario,
                                                                 Data_Component *component, quint16 type,
                                                                 bool includeLaterals);
QList<Data_Component_Catchment *> listCatchments_UpstreamFromNodeOrConduit(const Data_Scenario *scenario,
                                                                           Data_Component *component,
                                                                           bool includeLaterals);
QList<Data_Component_FlowInput *> listFlowInputs_UpstreamFromNodeOrConduit(const Data_Scenario *scenario,
                                                                           Data_Component *component,
                                                                           bool includeLaterals);
// The distinct catchments that drain to what the gauge measures.
QList<Data_Component_Catchment *>
listCatchments_ToFlowGage(const Data_Scenario *scenario, Data_Component_FlowGage *gage, bool includeLaterals);

// ---- Shortest paths ---------------------------------------------------------------------------

// The group's nodes and conduits as one chain of alternating nodes and conduits with a node at each
// end; no value when they do not form one chain.
Maybe<QList<Data_Component *>> getValidNodeConduitPathFromGroupOfComponents(QList<Data_Component *> group);
// The chain extended by the shortest route through the conduits from start to one of its ends,
// never running along the chain; no value for an empty chain or when no end can be reached.
Maybe<QList<Data_Component *>> getShortestPathBetweenComponents(Data_Component_Node *start,
                                                                QList<Data_Component *> chain);

// ---- Paths by condition -----------------------------------------------------------------------

// One path per branch leaving the start (a node or conduit), each ending where the condition holds
// or the network ends. Steps through nodes and conduits only.
QList<SewerPath> getFirstOrderPathsFromComponentBasedOnCondition(Data_Component *start,
                                                                 PathDirection direction,
                                                                 PathCondition condition);
// The reachable network cut into paths at the components where the condition holds.
QList<SewerPath> getAllPathsFromComponentBasedOnCondition(Data_Component *start, PathDirection direction,
                                                          PathCondition condition);
// Upstream only, through conduits (lateral ones included), nodes, control devices and storage
// areas, across links.
QList<ComponentPath> getFirstOrderPathsFromComponentBasedOnCondition_NEW(const Data_Scenario *scenario,
                                                                         Data_Component *start,
                                                                         PathCondition condition);
QList<ComponentPath> getAllPathsFromComponentBasedOnCondition_NEW(const Data_Scenario *scenario,
                                                                  Data_Component *start,
                                                                  PathCondition condition);

// ---- Storage groups ---------------------------------------------------------------------------

// What one control device's group reads upstream of it: its storage units and the devices that
// discharge into it, each in the order first met.
struct StorageGroupRead
{
    QList<Data_Component *> units;
    QList<Data_Component_ControlDevice *> inflows;
};
using StorageGroupReads = QHash<const Data_Component_ControlDevice *, StorageGroupRead>;

// The storage groups the scenario's control devices form, each after the groups that discharge
// into it. The groups are new; the caller owns and deletes them. A device found in keptReads takes
// its read from there (the caller knows nothing upstream of it changed since); every device's read
// is left in reads.
QList<Result_StorageGroup *> getStorageGroups(const Data_Scenario *scenario,
                                              const StorageGroupReads *keptReads = nullptr,
                                              StorageGroupReads *reads = nullptr);

} // namespace DataWalker
