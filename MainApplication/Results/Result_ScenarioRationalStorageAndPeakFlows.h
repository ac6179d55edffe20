#pragma once

#include <QHash>
#include <QList>

class Data_Component_ControlDevice;
class Data_Scenario;
class Result_StorageGroup;

// The rational storage and peak flow results of one scenario: its total peak flows per storm event
// (entry e for the storm event at position e) and its storage groups, which it owns. It has no
// setters: the storage calculation adds to the total lists directly.
class Result_ScenarioRationalStorageAndPeakFlows
{
public:
    // Both total lists start as numStormEvents zeros; the groups come from the storage-group walk.
    Result_ScenarioRationalStorageAndPeakFlows(const Data_Scenario *scenario, int numStormEvents);
    // The same on groups of the same members as layout's, without walking the scenario again.
    Result_ScenarioRationalStorageAndPeakFlows(const Data_Scenario *scenario, int numStormEvents,
                                               const QList<Result_StorageGroup *> &layout);
    ~Result_ScenarioRationalStorageAndPeakFlows();
    // A copy of its own, groups and values, for the caller to delete: what an undo puts back.
    Result_ScenarioRationalStorageAndPeakFlows *copy() const;
    Result_ScenarioRationalStorageAndPeakFlows(const Result_ScenarioRationalStorageAndPeakFlows &) = delete;
    Result_ScenarioRationalStorageAndPeakFlows &
    operator=(const Result_ScenarioRationalStorageAndPeakFlows &) = delete;

    const Data_Scenario *scenario() const;
    QList<double> listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs() const;
    QList<double> listTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs() const;
    QList<Result_StorageGroup *> listStorageGroups() const;

    bool hasMitigatedFlows() const;
    // The discharge at the event's high water level of the first group the device leaves; 0 when it
    // leaves none.
    double peakDischargeFromControlDevice(int event, const Data_Component_ControlDevice *device) const;
    // The first group the device leaves, or null.
    const Result_StorageGroup *groupOfOutflowControl(const Data_Component_ControlDevice *device) const;
    // One entry per storm event of the open project, summed over the groups.
    QList<double> listTotalStorageProvided() const;
    QList<double> listTotalStorageRequired() const;
    // The outflow controls that are no group's inflow control: where the water leaves the system.
    QList<Data_Component_ControlDevice *> listUltimateOutletControls() const;
    // Sets the first n entries (n storm events of the open project) of each list, lengthening it
    // with zeros when needed.
    void getMitigatedFlowResults(QList<double> *total, QList<double> *controlled,
                                 QList<double> *overflow) const;
    QList<bool> isAdequateStorageProvided() const;

    QList<double> m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs;
    QList<double> m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs;

private:
    void indexOutflowControls();

    const Data_Scenario *m_Scenario;
    QList<Result_StorageGroup *> m_ListStorageGroups;
    // The first group each device leaves, so that discharges are found without asking every group.
    QHash<const Data_Component_ControlDevice *, const Result_StorageGroup *> m_GroupOfOutflowControl;
};
