/*
 * A position in a series, held as a pointer and an index. Time and value are looked up in the
 * series on each call, so the series must outlive the iterator.
 */
#include "Timeseries/TimeseriesIterator.h"

#include "CallTraceGuard.h"
#include "Timeseries/Timeseries.h"

TimeseriesIterator::TimeseriesIterator(const Timeseries *timeseries, qint64 index)
    : m_Timeseries(CALL_TRACE_INIT(timeseries)), m_Index(index)
{
}

qint32 TimeseriesIterator::currentIndex() const
{
    CALL_TRACE_GUARD();
    return qint32(m_Index);
}

qint32 TimeseriesIterator::time() const
{
    CALL_TRACE_GUARD();
    // The 64-bit index widens the product before it is narrowed: step 5 at index 3 gives 15.
    return qint32(m_Timeseries->m_Timestep * m_Index);
}

double TimeseriesIterator::value() const
{
    CALL_TRACE_GUARD();
    return m_Timeseries->m_Values[m_Index];
}

TimeseriesIterator &TimeseriesIterator::operator++()
{
    CALL_TRACE_GUARD();
    ++m_Index;
    return *this;
}

TimeseriesIterator &TimeseriesIterator::operator--()
{
    CALL_TRACE_GUARD();
    --m_Index;
    return *this;
}

bool TimeseriesIterator::operator==(const TimeseriesIterator &other) const
{
    CALL_TRACE_GUARD();
    // Equal indexes in two different series are not equal positions.
    return m_Timeseries == other.m_Timeseries && m_Index == other.m_Index;
}

bool TimeseriesIterator::operator!=(const TimeseriesIterator &other) const
{
    CALL_TRACE_GUARD();
    return m_Timeseries != other.m_Timeseries || m_Index != other.m_Index;
}
