#pragma once

#include <QList>

class Data_Scenario;
class Result_StorageGroup;

// The rational storage results of one scenario; it owns the scenario's storage groups.
class Result_ScenarioRationalStorageAndPeakFlows
{
public:
    Result_ScenarioRationalStorageAndPeakFlows(const Data_Scenario *scenario, int numStormEvents);
    ~Result_ScenarioRationalStorageAndPeakFlows();
    Result_ScenarioRationalStorageAndPeakFlows(const Result_ScenarioRationalStorageAndPeakFlows &) = delete;
    Result_ScenarioRationalStorageAndPeakFlows &
    operator=(const Result_ScenarioRationalStorageAndPeakFlows &) = delete;

    QList<Result_StorageGroup *> listStorageGroups() const;

private:
    QList<Result_StorageGroup *> m_ListStorageGroups;
    int m_NumStormEvents;
};
