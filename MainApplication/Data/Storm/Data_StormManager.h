#pragma once

#include <QList>
#include <QtGlobal>

class Data_Storm_IDFRecord;

// The project's design storm events, the events used for sizing the storm sewer and the Chicago
// design-storm settings. Owns its records; the IDF editor and the project file reader write the
// members directly.
class Data_StormManager
{
public:
    Data_StormManager();
    ~Data_StormManager();
    Data_StormManager(const Data_StormManager &) = delete;
    Data_StormManager &operator=(const Data_StormManager &) = delete;

    QList<Data_Storm_IDFRecord *> listRecords_IDF() const;
    int numStorms() const;
    // Null, with a debug line, while the stored index lies outside the list.
    Data_Storm_IDFRecord *minorSystemEvent_UncontrolledFlows_IdfRecord() const;
    qint64 minorSystemEvent_UncontrolledFlows_IdfIndex() const;
    Data_Storm_IDFRecord *minorSystemEvent_ControlledFlows_IdfRecord() const;
    qint64 minorSystemEvent_ControlledFlows_IdfIndex() const;
    int chicagoDistribution_DurationHours() const;
    int chicagoDistribution_TimestepMinutes() const;
    double chicagoDistribution_PeakRatio() const;

    // Takes ownership.
    void addRecord_IDF(Data_Storm_IDFRecord *record);
    // Deletes every record; the indexes and the Chicago settings stay as they are.
    void removeAllRecords_IDF();
    // Appends the six default events of the project's unit system.
    void setDefaultIDFRecords();

    QList<Data_Storm_IDFRecord *> m_ListRecords_IDF;
    // The defaults point at "5-year", the second default event.
    qint64 m_MinorSystemIDFRecordIndex_UncontrolledFlows = 1;
    qint64 m_MinorSystemIDFRecordIndex_ControlledFlows = 1;
    bool m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled = true;
    qint32 m_ChicagoDistribution_DurationHours = 3;
    qint32 m_ChicagoDistribution_TimestepMinutes = 5;
    // Position of the peak as a fraction of the duration.
    double m_ChicagoDistribution_PeakRatio = 0.333;

private:
    Data_Storm_IDFRecord *recordAt(qint64 index) const;
};
