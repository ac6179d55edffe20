/*
 * Derives times, durations and the peak from a list of values and one fixed step in minutes.
 * Nothing is cached, so later changes to the public fields show in the next call; iterators point
 * back at this object and must not outlive it.
 */
#include "Timeseries/Timeseries.h"

#include "CallTraceGuard.h"

#include <QDebug>

Timeseries::Timeseries()
{
    CALL_TRACE_GUARD();
}

const QList<double> &Timeseries::values() const
{
    CALL_TRACE_GUARD();
    return m_Values;
}

qint32 Timeseries::timestep() const
{
    CALL_TRACE_GUARD();
    return m_Timestep;
}

qint32 Timeseries::numTimesteps() const
{
    CALL_TRACE_GUARD();
    return qint32(m_Values.size());
}

qint32 Timeseries::durationMinutes() const
{
    CALL_TRACE_GUARD();
    // 288 values at 5 minutes give 1440.
    return numTimesteps() * m_Timestep;
}

qint32 Timeseries::durationHours() const
{
    CALL_TRACE_GUARD();
    // Integer division drops the remainder: 18 values at 5 minutes are 90 minutes, returned as 1
    // hour.
    return numTimesteps() * m_Timestep / 60;
}

qint32 Timeseries::timeseriesType() const
{
    CALL_TRACE_GUARD();
    return m_TimeseriesType;
}

qint32 Timeseries::timeseriesUnits() const
{
    CALL_TRACE_GUARD();
    return m_TimeseriesUnits;
}

TimeseriesIterator Timeseries::begin() const
{
    CALL_TRACE_GUARD();
    return TimeseriesIterator(this, 0);
}

TimeseriesIterator Timeseries::end() const
{
    CALL_TRACE_GUARD();
    return TimeseriesIterator(this, m_Values.size());
}

// Logs only and does not stop the caller, which is why valueAtIndex tests the range again.
void Timeseries::checkIndexBounds(qint64 index) const
{
    CALL_TRACE_GUARD();
    if (index >= m_Values.size())
        qDebug() << "ERROR: index is greater than timeseries range";
    if (index < 0)
        qDebug() << "ERROR: index is less than 0";
}

qint32 Timeseries::timeAtIndex(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkIndexBounds(index);
    // The start of the interval: index 3 at a 5-minute step gives 15.
    return qint32(index * m_Timestep);
}

double Timeseries::valueAtIndex(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkIndexBounds(index);
    if (index < 0 || index >= m_Values.size())
        return 0.0;
    return m_Values.at(index);
}

TimeseriesIterator Timeseries::atIndex(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkIndexBounds(index);
    return TimeseriesIterator(this, index);
}

TimeseriesIterator Timeseries::peak() const
{
    CALL_TRACE_GUARD();
    double largest = 0.0;
    qint64 largestIndex = 0;
    for (qint64 i = 0; i < m_Values.size(); ++i) {
        // The strict comparison keeps the first of equal peaks. For an empty series the result
        // equals end() and must not be read.
        if (m_Values.at(i) > largest) {
            largest = m_Values.at(i);
            largestIndex = i;
        }
    }
    return TimeseriesIterator(this, largestIndex);
}
