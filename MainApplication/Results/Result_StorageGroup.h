#pragma once

#include <QList>

class Data_Component;
class Data_Component_Catchment;
class Data_Component_ControlDevice;
class Data_Component_FlowInput;
class Data_Scenario;

// One storage group of a scenario: the devices its water leaves through, the devices of other
// groups that discharge into it, what holds its water and what flows straight into that. The
// per-storm-event lists (entry e for the storm event at position e) are filled by the storage
// calculation. It has no setters: the storage-group walk and the storage calculation write the
// members directly. It owns none of the components.
class Result_StorageGroup
{
public:
    Result_StorageGroup() = default;
    Result_StorageGroup(const Result_StorageGroup &) = delete;
    Result_StorageGroup &operator=(const Result_StorageGroup &) = delete;

    QList<Data_Component_ControlDevice *> listComponents_OutflowControls() const;
    QList<Data_Component_ControlDevice *> listComponents_InflowControls() const;
    QList<Data_Component *> listComponents_NodesConduitsAndStorageAreas() const;
    QList<Data_Component_Catchment *> listComponents_Catchments() const;
    QList<Data_Component_FlowInput *> listComponents_ConstantFlowInputs() const;
    QList<double> listResults_HWL() const;
    QList<double> listResults_UnmitigatedInflow() const;
    QList<double> listResults_ControlledDischarge() const;
    QList<double> listResults_StorageRequired() const;
    QList<double> listResults_StorageProvided() const;
    QList<int> listResults_CriticalStormDuration() const;

    // The device's discharge at the event's high water level when it is one of the outflow
    // controls (0 while that level is not known yet); found tells whether it is.
    double result_DischargeFromOutflowControl(const Data_Component_ControlDevice *device, int event,
                                              bool *found) const;
    double calculateControlledDischarge(double elevation) const;
    // The sum, in the order of the list, of what each unit stores below the elevation.
    double calculateStorageVolume(double elevation) const;
    double calculateStorageVolumeOfUnit(Data_Component *unit, double elevation) const;
    // The lowest invert and the lowest overflow elevation of the outflow controls; 0 and 0 without
    // outflow controls. The scenario is not needed: the devices know their own elevations.
    void calculateLowestOutflowControlInvertAndOverflowElevation(const Data_Scenario *scenario,
                                                                 double *invert,
                                                                 double *overflowElevation) const;
    bool isAdequateStorageProvided(int event) const;
    QList<double> listResults_Overflow() const;
    QList<double> listResults_MitigatedOutflow() const;

    QList<Data_Component_ControlDevice *> m_ListOutflowControls;
    QList<Data_Component_ControlDevice *> m_ListInflowControls;
    QList<Data_Component *> m_ListNodesConduitsAndStorageAreas;
    QList<Data_Component_Catchment *> m_ListCatchments;
    QList<Data_Component_FlowInput *> m_ListConstantFlowInputs;
    QList<double> m_ListHighWaterLevels;
    QList<double> m_ListUnmitigatedInflows;
    QList<double> m_ListControlledDischarges;
    QList<double> m_ListStorageRequired;
    QList<double> m_ListStorageProvided;
    QList<int> m_ListCriticalStormDurations;
};
