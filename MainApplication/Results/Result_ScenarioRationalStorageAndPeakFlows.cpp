/*
 * Keeps one scenario's total flows and storage groups and sums the groups into figures per storm
 * event: storage provided and required, controlled discharge, overflow and mitigated total. Both
 * constructors size the totals, obtain the groups and then index their outflow controls, which the
 * lookups by device depend on. The values are filled in from outside afterwards, so the queries
 * work from whatever is there and read a missing entry as zero. The sums have one entry per storm
 * event of the open project, whatever the length of the stored lists.
 */
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Storm/Data_StormManager.h"
#include "DataWalker.h"
#include "ProgramManager.h"
#include "Results/Result_StorageGroup.h"

#include <QSet>

#include <algorithm>

namespace {
// Without an open project the count is 0, so the sums over storm events come back empty instead of
// failing.
int scenarioResultNumStorms()
{
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->stormManager()->numStorms() : 0;
}
} // namespace

// A negative event count is raised to 0, since a list cannot be built with a negative size.
Result_ScenarioRationalStorageAndPeakFlows::Result_ScenarioRationalStorageAndPeakFlows(
    const Data_Scenario *scenario, int numStormEvents)
    : m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs(CALL_TRACE_INIT(std::max(0, numStormEvents)),
                                                             0.0),
      m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs(std::max(0, numStormEvents), 0.0),
      m_Scenario(scenario)
{
    // The groups from the walk belong to this object from here on and are deleted in the
    // destructor. The index is built from this list, so it has to come second.
    m_ListStorageGroups = DataWalker::getStorageGroups(scenario);
    indexOutflowControls();
}

// Makes new group objects but shares the component pointers, which groups do not own. The
// per-event lists of the new groups stay empty, so the caller has to calculate them or, as copy()
// does, carry them over.
Result_ScenarioRationalStorageAndPeakFlows::Result_ScenarioRationalStorageAndPeakFlows(
    const Data_Scenario *scenario, int numStormEvents, const QList<Result_StorageGroup *> &layout)
    : m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs(CALL_TRACE_INIT(std::max(0, numStormEvents)),
                                                             0.0),
      m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs(std::max(0, numStormEvents), 0.0),
      m_Scenario(scenario)
{
    m_ListStorageGroups.reserve(layout.size());
    for (const Result_StorageGroup *source : layout) {
        auto *group = new Result_StorageGroup;
        group->m_ListOutflowControls = source->m_ListOutflowControls;
        group->m_ListInflowControls = source->m_ListInflowControls;
        group->m_ListNodesConduitsAndStorageAreas = source->m_ListNodesConduitsAndStorageAreas;
        group->m_ListCatchments = source->m_ListCatchments;
        group->m_ListConstantFlowInputs = source->m_ListConstantFlowInputs;
        m_ListStorageGroups.append(group);
    }
    indexOutflowControls();
}

// Needs m_ListStorageGroups to be complete and runs once per object, at the end of construction.
// Outflow controls added to a group later are not found by peakDischargeFromControlDevice or
// groupOfOutflowControl.
void Result_ScenarioRationalStorageAndPeakFlows::indexOutflowControls()
{
    // QHash::insert would replace an earlier entry, so the contains test is what keeps the first
    // group: a device listed by groups 0 and 2 stays with group 0.
    for (const Result_StorageGroup *group : m_ListStorageGroups)
        for (const Data_Component_ControlDevice *device : group->m_ListOutflowControls)
            if (!m_GroupOfOutflowControl.contains(device))
                m_GroupOfOutflowControl.insert(device, group);
}

Result_ScenarioRationalStorageAndPeakFlows::~Result_ScenarioRationalStorageAndPeakFlows()
{
    CALL_TRACE_GUARD();
    qDeleteAll(m_ListStorageGroups);
}

// Builds on the layout constructor, so the members match this object's groups even if the drawing
// has changed since. That constructor leaves out the per-event lists, which are copied here one by
// one; a new per-event list in the group has to be added here too, or copies would lose it.
Result_ScenarioRationalStorageAndPeakFlows *Result_ScenarioRationalStorageAndPeakFlows::copy() const
{
    CALL_TRACE_GUARD();
    // The event count of 0 is enough because both total lists are replaced right after.
    auto *copied = new Result_ScenarioRationalStorageAndPeakFlows(m_Scenario, 0, m_ListStorageGroups);
    copied->m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs =
        m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs;
    copied->m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs =
        m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs;
    // The layout constructor appends one group per source group in the same order, so position g
    // names the same group on both sides.
    for (qsizetype g = 0; g < m_ListStorageGroups.size(); ++g) {
        const Result_StorageGroup *source = m_ListStorageGroups.at(g);
        Result_StorageGroup *group = copied->m_ListStorageGroups.at(g);
        group->m_ListHighWaterLevels = source->m_ListHighWaterLevels;
        group->m_ListUnmitigatedInflows = source->m_ListUnmitigatedInflows;
        group->m_ListControlledDischarges = source->m_ListControlledDischarges;
        group->m_ListStorageRequired = source->m_ListStorageRequired;
        group->m_ListStorageProvided = source->m_ListStorageProvided;
        group->m_ListCriticalStormDurations = source->m_ListCriticalStormDurations;
    }
    return copied;
}

const Data_Scenario *Result_ScenarioRationalStorageAndPeakFlows::scenario() const
{
    CALL_TRACE_GUARD();
    return m_Scenario;
}

QList<double>
Result_ScenarioRationalStorageAndPeakFlows::listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs() const
{
    CALL_TRACE_GUARD();
    return m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs;
}

QList<double>
Result_ScenarioRationalStorageAndPeakFlows::listTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs()
    const
{
    CALL_TRACE_GUARD();
    return m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs;
}

// The list is a copy but the groups are not: they stay owned by this object and are gone once it
// is deleted.
QList<Result_StorageGroup *> Result_ScenarioRationalStorageAndPeakFlows::listStorageGroups() const
{
    CALL_TRACE_GUARD();
    return m_ListStorageGroups;
}

// Tells whether there are groups at all, not whether their values have been calculated.
bool Result_ScenarioRationalStorageAndPeakFlows::hasMitigatedFlows() const
{
    CALL_TRACE_GUARD();
    return !m_ListStorageGroups.isEmpty();
}

double Result_ScenarioRationalStorageAndPeakFlows::peakDischargeFromControlDevice(
    int event, const Data_Component_ControlDevice *device) const
{
    CALL_TRACE_GUARD();
    const Result_StorageGroup *group = m_GroupOfOutflowControl.value(device, nullptr);
    if (!group)
        return 0.0;
    // The group demands a place to write this, but the answer is not used: the index was built
    // from that group's own outflow controls.
    bool found = false;
    return group->result_DischargeFromOutflowControl(device, event, &found);
}

const Result_StorageGroup *Result_ScenarioRationalStorageAndPeakFlows::groupOfOutflowControl(
    const Data_Component_ControlDevice *device) const
{
    CALL_TRACE_GUARD();
    return m_GroupOfOutflowControl.value(device, nullptr);
}

// Groups whose list is shorter add zero for the events they lack: with two events, groups holding
// {5, 7} and {3} give {8, 7}.
QList<double> Result_ScenarioRationalStorageAndPeakFlows::listTotalStorageProvided() const
{
    CALL_TRACE_GUARD();
    QList<double> totals(scenarioResultNumStorms(), 0.0);
    for (const Result_StorageGroup *group : m_ListStorageGroups)
        for (qsizetype e = 0; e < totals.size(); ++e)
            totals[e] += group->m_ListStorageProvided.value(e, 0.0);
    return totals;
}

// Comparing these totals with the provided ones can hide a shortfall: groups that provide 10 and 2
// but require 5 and 4 total 12 against 9, though the second is short. isAdequateStorageProvided
// therefore compares group by group.
QList<double> Result_ScenarioRationalStorageAndPeakFlows::listTotalStorageRequired() const
{
    CALL_TRACE_GUARD();
    QList<double> totals(scenarioResultNumStorms(), 0.0);
    for (const Result_StorageGroup *group : m_ListStorageGroups)
        for (qsizetype e = 0; e < totals.size(); ++e)
            totals[e] += group->m_ListStorageRequired.value(e, 0.0);
    return totals;
}

// Collects the outflow controls of all groups first and removes inflow controls afterwards,
// because a group may feed one that stands earlier or later in the list.
QList<Data_Component_ControlDevice *>
Result_ScenarioRationalStorageAndPeakFlows::listUltimateOutletControls() const
{
    CALL_TRACE_GUARD();
    QList<Data_Component_ControlDevice *> outlets;
    for (const Result_StorageGroup *group : m_ListStorageGroups)
        outlets.append(group->m_ListOutflowControls);
    for (const Result_StorageGroup *group : m_ListStorageGroups)
        for (Data_Component_ControlDevice *inflow : group->m_ListInflowControls)
            outlets.removeOne(inflow);
    return outlets;
}

// The three pointers are used without a check, so none may be null. Entries past the n-th keep
// what they held.
void Result_ScenarioRationalStorageAndPeakFlows::getMitigatedFlowResults(QList<double> *total,
                                                                         QList<double> *controlled,
                                                                         QList<double> *overflow) const
{
    CALL_TRACE_GUARD();
    const int n = scenarioResultNumStorms();
    for (QList<double> *list : {total, controlled, overflow})
        while (list->size() < n)
            list->append(0.0);

    // A device that discharges into another group only moves water within the system, and counting
    // it would count that water twice. If group A passes 4 to group B and B lets out 6, the
    // controlled flow is 6, not 10.
    QSet<const Data_Component_ControlDevice *> inflows;
    for (const Result_StorageGroup *group : m_ListStorageGroups)
        for (const Data_Component_ControlDevice *inflow : group->m_ListInflowControls)
            inflows.insert(inflow);
    QList<const Data_Component_ControlDevice *> outlets;
    for (const Result_StorageGroup *group : m_ListStorageGroups)
        for (const Data_Component_ControlDevice *device : group->m_ListOutflowControls)
            if (!inflows.contains(device))
                outlets.append(device);

    // Each call works out a group's whole overflow list, so it is done once per group here and not
    // again for each event.
    QList<QList<double>> groupOverflows;
    groupOverflows.reserve(m_ListStorageGroups.size());
    for (const Result_StorageGroup *group : m_ListStorageGroups)
        groupOverflows.append(group->listResults_Overflow());

    for (int e = 0; e < n; ++e) {
        double overflowSum = 0.0;
        for (const QList<double> &groupOverflow : groupOverflows)
            overflowSum += groupOverflow.value(e, 0.0);
        (*overflow)[e] = overflowSum;

        double controlledSum = 0.0;
        for (const Data_Component_ControlDevice *device : outlets)
            controlledSum += peakDischargeFromControlDevice(e, device);
        (*controlled)[e] = controlledSum;

        // Flow that bypasses the groups is added in full. The sum is then capped at the flow of
        // all catchments and flow inputs: controlled 3, overflow 2 and uncontrolled 4 make 9, but
        // with an unmitigated total of 8 the result is 8.
        const double uncontrolled =
            m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs.value(e, 0.0);
        const double all = m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs.value(e, 0.0);
        (*total)[e] = std::min(controlledSum + overflowSum + uncontrolled, all);
    }
}

// One group that falls short is enough to mark an event as inadequate, whatever the others have to
// spare. Without groups each event counts as adequate.
QList<bool> Result_ScenarioRationalStorageAndPeakFlows::isAdequateStorageProvided() const
{
    CALL_TRACE_GUARD();
    QList<bool> adequate(scenarioResultNumStorms(), true);
    for (qsizetype e = 0; e < adequate.size(); ++e)
        for (const Result_StorageGroup *group : m_ListStorageGroups)
            if (!group->isAdequateStorageProvided(int(e)))
                adequate[e] = false;
    return adequate;
}
