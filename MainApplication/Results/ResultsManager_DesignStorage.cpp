#include "Results/ResultsManager.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataWalker.h"
#include "ProgramManager.h"
#include "Results/DesignVerification.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManagerDesignVolumes.h"
#include "Results/ResultsManager_Internal.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <numeric>

// What the design's pipe sizing reads of the storage results: only the controlled-flows storm event,
// on a layout of storage groups found once while the drawing stays the same, and after a pipe grew
// only the groups holding it and the groups they discharge into.

namespace ResultsManager {

// The scenario whose pipes the design is sizing, and the layout of its storage groups, found at
// its first recomputation within the design's reads and kept while the drawing stays the same.
Data_Scenario *s_ResultsManagerDesignScenario = nullptr;
const Data_Scenario *s_ResultsManagerDesignGroupsScenario = nullptr;
QHash<const Data_Component_ControlDevice *, qsizetype> s_ResultsManagerDesignGroupOfOutflow;
QList<bool> s_ResultsManagerDesignGroupsResized;
const Result_ScenarioRationalStorageAndPeakFlows *s_ResultsManagerDesignResult = nullptr;
qint64 s_ResultsManagerDesignResultEvent = -1;
qsizetype s_ResultsManagerDesignResultEventCount = -1;
QList<ResultsManagerDesignVolumes> s_ResultsManagerDesignVolumes;
ResultsManagerDesignEvent s_ResultsManagerDesignEvent;

namespace {

QList<Result_StorageGroup *> s_ResultsManagerDesignGroups;
bool s_ResultsManagerDesignGroupsFound = false;
qint64 s_ResultsManagerDesignGroupSearches = 0;
// Beside the layout: the groups resized since the design's last result, which the next one works
// out again together with the groups they discharge into; the others keep their values from that
// result.
// The same groups as a list, so that bringing the result up to date visits only them.
QList<qsizetype> s_ResultsManagerDesignResizedGroups;
// Per group of the layout: the groups after it that one of its devices discharges into, and where
// its catchments start in an event's list of the groups' catchment flows.
QList<QList<qsizetype>> s_ResultsManagerDesignGroupsFed;
QList<qsizetype> s_ResultsManagerDesignFirstCatchmentFlows;
// Where each unit stands in the layout: its group, its index in the group's list and the unit's
// next place (-1 after the last). A group lists a unit once, and nearly every unit lies in one
// group: one hash entry per unit, to its first place.
struct ResultsManagerDesignUnitPlace
{
    qsizetype group = -1;
    qsizetype unit = -1;
    qsizetype next = -1;
};
QList<ResultsManagerDesignUnitPlace> s_ResultsManagerDesignUnitPlaces;
QHash<const Data_Component *, qsizetype> s_ResultsManagerDesignFirstUnitPlace;

// Which components form each group follows from the drawing alone, which the sizing leaves as it
// is: found once while the drawing stays the same.
void resultsManagerFindDesignLayout(Data_Scenario *scenario)
{
    if (!s_ResultsManagerDesignGroupsFound) {
        s_ResultsManagerDesignGroups = DataWalker::getStorageGroups(scenario);
        ++s_ResultsManagerDesignGroupSearches;
        s_ResultsManagerDesignGroupsFound = true;
        s_ResultsManagerDesignGroupsScenario = scenario;
        qsizetype places = 0;
        for (const Result_StorageGroup *group : std::as_const(s_ResultsManagerDesignGroups))
            places += group->m_ListNodesConduitsAndStorageAreas.size();
        s_ResultsManagerDesignUnitPlaces.reserve(places);
        s_ResultsManagerDesignFirstUnitPlace.reserve(places);
        // The last place of each unit so far, while the chains grow in the order of the groups.
        QHash<const Data_Component *, qsizetype> lastPlace;
        for (qsizetype g = 0; g < s_ResultsManagerDesignGroups.size(); ++g) {
            const Result_StorageGroup *group = s_ResultsManagerDesignGroups.at(g);
            for (qsizetype u = 0; u < group->m_ListNodesConduitsAndStorageAreas.size(); ++u) {
                const Data_Component *unit = group->m_ListNodesConduitsAndStorageAreas.at(u);
                const qsizetype place = s_ResultsManagerDesignUnitPlaces.size();
                s_ResultsManagerDesignUnitPlaces.append({g, u, -1});
                const auto first = s_ResultsManagerDesignFirstUnitPlace.constFind(unit);
                if (first == s_ResultsManagerDesignFirstUnitPlace.constEnd()) {
                    s_ResultsManagerDesignFirstUnitPlace.insert(unit, place);
                    continue;
                }
                // Rare: the unit lies in more than one group.
                s_ResultsManagerDesignUnitPlaces[lastPlace.value(unit, first.value())].next = place;
                lastPlace.insert(unit, place);
            }
            for (const Data_Component_ControlDevice *device : group->m_ListOutflowControls)
                if (!s_ResultsManagerDesignGroupOfOutflow.contains(device))
                    s_ResultsManagerDesignGroupOfOutflow.insert(device, g);
        }
        const qsizetype count = s_ResultsManagerDesignGroups.size();
        s_ResultsManagerDesignGroupsFed = QList<QList<qsizetype>>(count);
        s_ResultsManagerDesignFirstCatchmentFlows = QList<qsizetype>(count, 0);
        qsizetype firstCatchmentFlow = 0;
        for (qsizetype g = 0; g < count; ++g) {
            const Result_StorageGroup *group = s_ResultsManagerDesignGroups.at(g);
            s_ResultsManagerDesignFirstCatchmentFlows[g] = firstCatchmentFlow;
            firstCatchmentFlow += group->m_ListCatchments.size();
            // A group fed by one after it reads no level of it: the feeding group has none yet.
            for (const Data_Component_ControlDevice *inflow : group->m_ListInflowControls) {
                const qsizetype feeding = s_ResultsManagerDesignGroupOfOutflow.value(inflow, -1);
                if (feeding < 0 || feeding >= g)
                    continue;
                QList<qsizetype> &fed = s_ResultsManagerDesignGroupsFed[feeding];
                if (fed.isEmpty() || fed.last() != g)
                    fed.append(g);
            }
        }
        s_ResultsManagerDesignGroupsResized = QList<bool>(count, true);
        s_ResultsManagerDesignResizedGroups.resize(count);
        std::iota(s_ResultsManagerDesignResizedGroups.begin(), s_ResultsManagerDesignResizedGroups.end(),
                  qsizetype(0));
    }
}

} // namespace

// Marks no group as resized, visiting only those that are.
void resultsManagerClearDesignGroupsResized()
{
    CALL_TRACE_GUARD();
    for (qsizetype g : std::as_const(s_ResultsManagerDesignResizedGroups))
        s_ResultsManagerDesignGroupsResized[g] = false;
    s_ResultsManagerDesignResizedGroups.clear();
}

void resultsManagerForgetDesignLayout()
{
    qDeleteAll(s_ResultsManagerDesignGroups);
    s_ResultsManagerDesignGroups.clear();
    s_ResultsManagerDesignGroupsFound = false;
    s_ResultsManagerDesignGroupsScenario = nullptr;
    s_ResultsManagerDesignFirstUnitPlace.clear();
    s_ResultsManagerDesignGroupOfOutflow.clear();
    s_ResultsManagerDesignGroupsResized.clear();
    s_ResultsManagerDesignResizedGroups.clear();
    s_ResultsManagerDesignGroupsFed.clear();
    s_ResultsManagerDesignFirstCatchmentFlows.clear();
    s_ResultsManagerDesignResult = nullptr;
    s_ResultsManagerDesignVolumes.clear();
    s_ResultsManagerDesignUnitPlaces.clear();
    resultsManagerForgetDesignEvent();
}

void resultsManagerForgetDesignEvent()
{
    s_ResultsManagerDesignEvent = ResultsManagerDesignEvent();
}

// The design's last result of the scenario brought up to date in place of a new one: a new result
// would take every group's values from it but for the groups resized since and those fed by a group
// worked out again before them, which it works out as the new one would; its totals follow from the
// design's kept catchment flows, which have not changed. False when there is no such result to update.
bool resultsManagerUpdateDesignResultInPlace(const Data_Scenario *scenario, QList<ResultsManagerStormEvent> &events,
                                             qint64 designEvent, int increment)
{
    CALL_TRACE_GUARD();
    Result_ScenarioRationalStorageAndPeakFlows *result = s_ResultsManagerScenarioIndex.value(scenario, nullptr);
    if (!result || result != s_ResultsManagerDesignResult || designEvent != s_ResultsManagerDesignResultEvent ||
        designEvent < 0 || designEvent >= events.size() || !s_ResultsManagerDesignEvent.catchmentsKnown ||
        events.at(designEvent).record != s_ResultsManagerDesignEvent.record)
        return false;
    const QList<Result_StorageGroup *> groups = result->listStorageGroups();
    // Every group of the result took one entry per event when it was made, and none since.
    if (groups.size() != s_ResultsManagerDesignGroupsResized.size() ||
        groups.size() != s_ResultsManagerDesignVolumes.size() ||
        groups.size() != s_ResultsManagerDesignEvent.groupInflows.size() ||
        groups.size() != s_ResultsManagerDesignGroupsFed.size() ||
        groups.size() != s_ResultsManagerDesignFirstCatchmentFlows.size() ||
        (!groups.isEmpty() && s_ResultsManagerDesignResultEventCount != events.size()))
        return false;

    ResultsManagerStormEvent &event = events[designEvent];
    event.groupCatchmentFlows = s_ResultsManagerDesignEvent.groupCatchmentFlows;
    event.groupCatchmentCoefficients = s_ResultsManagerDesignEvent.groupCatchmentCoefficients;
    // The groups resized and those downstream of them, worked out in the order of the groups (a
    // group reads the discharges of the groups before it): a group is fed only by groups before it,
    // so taking the lowest index pending each time keeps that order. Only these groups are visited.
    static QList<bool> workedOutAgain;
    if (workedOutAgain.size() != groups.size())
        workedOutAgain = QList<bool>(groups.size(), false);
    static QList<qsizetype> pending;
    static QList<qsizetype> visited;
    pending.clear();
    visited.clear();
    for (qsizetype g : std::as_const(s_ResultsManagerDesignResizedGroups))
        if (!workedOutAgain.at(g)) {
            workedOutAgain[g] = true;
            pending.append(g);
            std::push_heap(pending.begin(), pending.end(), std::greater<>());
        }
    while (!pending.isEmpty()) {
        std::pop_heap(pending.begin(), pending.end(), std::greater<>());
        const qsizetype g = pending.takeLast();
        visited.append(g);
        resultsManagerCalculateGroupEvent(result, groups.at(g), int(designEvent), event,
                                          s_ResultsManagerDesignFirstCatchmentFlows.at(g), nullptr,
                                          &s_ResultsManagerDesignVolumes[g],
                                          &s_ResultsManagerDesignEvent.groupInflows[g], increment, g);
        for (qsizetype fed : std::as_const(s_ResultsManagerDesignGroupsFed.at(g)))
            if (!workedOutAgain.at(fed)) {
                workedOutAgain[fed] = true;
                pending.append(fed);
                std::push_heap(pending.begin(), pending.end(), std::greater<>());
            }
    }
    for (qsizetype g : std::as_const(visited))
        workedOutAgain[g] = false;
    resultsManagerClearDesignGroupsResized();
    return true;
}

void resultsManagerCalculateDesignStorage(Data_Scenario *scenario)
{
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return;
    resultsManagerFindDesignLayout(scenario);
    resultsManagerCalculateStorageAndPeakFlows(project, {scenario}, &s_ResultsManagerDesignGroups);
}

} // namespace ResultsManager

void ResultsManager::invalidateRationalStorageAndPeakFlows(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    s_ResultsManagerStaleScenarios.insert(scenario, scenario);
    // Nothing says which groups moved: the design's next result works out every one.
    if (scenario == s_ResultsManagerDesignScenario) {
        s_ResultsManagerDesignResult = nullptr;
        for (ResultsManagerDesignVolumes &volumes : s_ResultsManagerDesignVolumes)
            volumes.forgetLevels();
    }
}

void ResultsManager::invalidateDesignStorageOfResized(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    if (!s_ResultsManagerDesignScenario)
        return;
    // Before the first result of the design's reads the scenario is stale already.
    const auto first = s_ResultsManagerDesignFirstUnitPlace.constFind(conduit);
    if (first == s_ResultsManagerDesignFirstUnitPlace.constEnd())
        return;
    for (qsizetype place = first.value(); place >= 0; place = s_ResultsManagerDesignUnitPlaces.at(place).next) {
        const ResultsManagerDesignUnitPlace &at = s_ResultsManagerDesignUnitPlaces.at(place);
        if (!s_ResultsManagerDesignGroupsResized.at(at.group)) {
            s_ResultsManagerDesignGroupsResized[at.group] = true;
            s_ResultsManagerDesignResizedGroups.append(at.group);
        }
        if (at.group < s_ResultsManagerDesignVolumes.size())
            s_ResultsManagerDesignVolumes[at.group].unitResized(at.unit);
    }
    s_ResultsManagerStaleScenarios.insert(s_ResultsManagerDesignScenario, s_ResultsManagerDesignScenario);
}

void ResultsManager::beginDesignStorageReads(Data_Scenario *scenario, bool sameDrawing)
{
    CALL_TRACE_GUARD();
    endDesignStorageReads();
    if (!sameDrawing || scenario != s_ResultsManagerDesignGroupsScenario)
        resultsManagerForgetDesignLayout();
    s_ResultsManagerDesignScenario = scenario;
    invalidateRationalStorageAndPeakFlows(scenario);
}

void ResultsManager::forgetDesignResults()
{
    CALL_TRACE_GUARD();
    // The beginning of the reads marked the scenario's storage to be worked out again.
    s_ResultsManagerDesignResult = nullptr;
    s_ResultsManagerDesignVolumes.clear();
    // Every group counts as resized, as when the layout was found.
    s_ResultsManagerDesignGroupsResized.fill(true);
    s_ResultsManagerDesignResizedGroups.resize(s_ResultsManagerDesignGroupsResized.size());
    std::iota(s_ResultsManagerDesignResizedGroups.begin(), s_ResultsManagerDesignResizedGroups.end(), qsizetype(0));
    resultsManagerForgetDesignEvent();
}

const QList<Result_StorageGroup *> &ResultsManager::designStorageGroups()
{
    CALL_TRACE_GUARD();
    if (s_ResultsManagerDesignScenario)
        resultsManagerFindDesignLayout(s_ResultsManagerDesignScenario);
    return s_ResultsManagerDesignGroups;
}

qint64 ResultsManager::designStorageGroupSearches()
{
    CALL_TRACE_GUARD();
    return s_ResultsManagerDesignGroupSearches;
}

void ResultsManager::verifyDesignStorageGroups()
{
    CALL_TRACE_GUARD();
    if (!DesignVerification::isEnabled() || !s_ResultsManagerDesignScenario || !s_ResultsManagerDesignGroupsFound)
        return;
    const QList<Result_StorageGroup *> found = DataWalker::getStorageGroups(s_ResultsManagerDesignScenario);
    qsizetype differing = found.size() == s_ResultsManagerDesignGroups.size() ? -1 : 0;
    for (qsizetype g = 0; g < found.size() && differing < 0; ++g) {
        const Result_StorageGroup *now = found.at(g);
        const Result_StorageGroup *kept = s_ResultsManagerDesignGroups.at(g);
        if (now->m_ListOutflowControls != kept->m_ListOutflowControls ||
            now->m_ListInflowControls != kept->m_ListInflowControls ||
            now->m_ListNodesConduitsAndStorageAreas != kept->m_ListNodesConduitsAndStorageAreas ||
            now->m_ListCatchments != kept->m_ListCatchments ||
            now->m_ListConstantFlowInputs != kept->m_ListConstantFlowInputs)
            differing = g;
    }
    qDeleteAll(found);
    if (differing >= 0)
        qFatal("DESIGN VERIFICATION FAILED (storage groups): group %lld of %lld kept from the last run differs "
               "from the drawing's %lld groups",
               static_cast<long long>(differing), static_cast<long long>(s_ResultsManagerDesignGroups.size()),
               static_cast<long long>(found.size()));
}

void ResultsManager::endDesignStorageReads()
{
    CALL_TRACE_GUARD();
    if (!s_ResultsManagerDesignScenario)
        return;
    // What was worked out for the design alone is not left to any other reader.
    invalidateRationalStorageAndPeakFlows(s_ResultsManagerDesignScenario);
    s_ResultsManagerDesignScenario = nullptr;
}
