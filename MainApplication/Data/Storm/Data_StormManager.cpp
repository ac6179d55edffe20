/*
 * Keeps the project's rainfall records, the two indexes that pick the sizing events, and the
 * Chicago storm settings. Both event lookups go through recordAt, which checks the stored index
 * against the list at each call. Changing the list does not adjust the indexes, so a lookup can
 * come back null and callers must test for it. The default records come from one of two tables,
 * chosen by the project's unit system.
 */
#include "Data/Storm/Data_StormManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"

#include <QDebug>

namespace {

// Coefficients of i = a / (t + b)^c. The metric 2-year event at t = 10 minutes gives 647.7 /
// 14^0.784, about 81.8 mm/h.
struct DefaultEvent
{
    const char *name;
    double a;
    double b;
    double c;
};

// A in mm/h, t in minutes.
const DefaultEvent k_DefaultEventsMetric[] = {
    {"2-year", 647.7, 4.0, 0.784},   {"5-year", 929.6, 4.0, 0.798},   {"10-year", 1021.0, 3.0, 0.787},
    {"25-year", 1100.0, 2.0, 0.776}, {"50-year", 1488.0, 3.0, 0.803}, {"100-year", 1770.0, 4.0, 0.82},
};

// A in in/h, t in minutes.
const DefaultEvent k_DefaultEventsImperial[] = {
    {"2-year", 28.5, 9.5, 0.78},   {"5-year", 35.2, 9.8, 0.79},   {"10-year", 40.8, 10.0, 0.8},
    {"25-year", 48.6, 10.2, 0.81}, {"50-year", 54.9, 10.4, 0.82}, {"100-year", 61.7, 10.6, 0.83},
};

} // namespace

Data_StormManager::Data_StormManager()
{
    CALL_TRACE_GUARD();
}

Data_StormManager::~Data_StormManager()
{
    CALL_TRACE_GUARD();
    qDeleteAll(m_ListRecords_IDF);
}

// The list is returned by value, but its pointers are still the manager's records: callers must
// not delete them, and they dangle after removeAllRecords_IDF.
QList<Data_Storm_IDFRecord *> Data_StormManager::listRecords_IDF() const
{
    CALL_TRACE_GUARD();
    return m_ListRecords_IDF;
}

int Data_StormManager::numStorms() const
{
    CALL_TRACE_GUARD();
    return static_cast<int>(m_ListRecords_IDF.size());
}

Data_Storm_IDFRecord *Data_StormManager::recordAt(qint64 index) const
{
    // With six records 0 to 5 pass. The default index 1 fails until the list holds two records, so
    // an empty list gives null for both events.
    if (index < 0 || index >= m_ListRecords_IDF.size()) {
        qDebug() << "ERROR: minor system event index" << index << "outside the" << m_ListRecords_IDF.size()
                 << "rainfall records";
        return nullptr;
    }
    return m_ListRecords_IDF.at(index);
}

Data_Storm_IDFRecord *Data_StormManager::minorSystemEvent_UncontrolledFlows_IdfRecord() const
{
    CALL_TRACE_GUARD();
    return recordAt(m_MinorSystemIDFRecordIndex_UncontrolledFlows);
}

// The stored number, unchecked: it may lie outside the list.
qint64 Data_StormManager::minorSystemEvent_UncontrolledFlows_IdfIndex() const
{
    CALL_TRACE_GUARD();
    return m_MinorSystemIDFRecordIndex_UncontrolledFlows;
}

Data_Storm_IDFRecord *Data_StormManager::minorSystemEvent_ControlledFlows_IdfRecord() const
{
    CALL_TRACE_GUARD();
    return recordAt(m_MinorSystemIDFRecordIndex_ControlledFlows);
}

qint64 Data_StormManager::minorSystemEvent_ControlledFlows_IdfIndex() const
{
    CALL_TRACE_GUARD();
    return m_MinorSystemIDFRecordIndex_ControlledFlows;
}

int Data_StormManager::chicagoDistribution_DurationHours() const
{
    CALL_TRACE_GUARD();
    return m_ChicagoDistribution_DurationHours;
}

int Data_StormManager::chicagoDistribution_TimestepMinutes() const
{
    CALL_TRACE_GUARD();
    return m_ChicagoDistribution_TimestepMinutes;
}

double Data_StormManager::chicagoDistribution_PeakRatio() const
{
    CALL_TRACE_GUARD();
    return m_ChicagoDistribution_PeakRatio;
}

void Data_StormManager::addRecord_IDF(Data_Storm_IDFRecord *record)
{
    CALL_TRACE_GUARD();
    m_ListRecords_IDF.append(record);
}

void Data_StormManager::removeAllRecords_IDF()
{
    CALL_TRACE_GUARD();
    qDeleteAll(m_ListRecords_IDF);
    // qDeleteAll frees the records but leaves their pointers in the list; without the clear the
    // destructor would delete them again.
    m_ListRecords_IDF.clear();
}

// Appends without clearing, so a second call leaves twelve records. On an empty list the default
// index 1 then picks "5-year".
void Data_StormManager::setDefaultIDFRecords()
{
    CALL_TRACE_GUARD();
    const bool metric = Data_ProjectOptions::projectUnits_System() == UnitSystems::Metric;
    // Both tables must have the same number of rows: only then does the conditional yield an array
    // that the loop can walk, and otherwise this does not compile.
    for (const DefaultEvent &event : metric ? k_DefaultEventsMetric : k_DefaultEventsImperial) {
        Data_Storm_IDFRecord *record = new Data_Storm_IDFRecord;
        record->setName(QString::fromLatin1(event.name));
        record->setIdfEquation(Data_Storm_IDFRecord::Equation_AOverTPlusBPowC);
        record->setIdfEquationTimeUnit(Data_Storm_IDFRecord::TimeUnit_Minutes);
        // Already in minutes: stored as they are.
        record->m_A = event.a;
        record->m_B = event.b;
        record->m_C = event.c;
        // From here the manager owns the record.
        addRecord_IDF(record);
    }
}
