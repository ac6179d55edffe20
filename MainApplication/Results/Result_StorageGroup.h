#pragma once

#include <QList>

class Data_Component;
class Data_Component_Catchment;
class Data_Component_ControlDevice;
class Data_Component_FlowInput;

// One storage group of a scenario: the devices its water leaves through, the devices of other
// groups that discharge into it, what holds its water and what flows straight into that. The
// per-storm-event lists are filled by the storage calculation. It owns none of the components.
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
