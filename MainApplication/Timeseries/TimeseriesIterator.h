#pragma once

#include <QtGlobal>

class Timeseries;

// Walks a series from begin up to, not including, end; value() reads without a bounds check.
class TimeseriesIterator
{
public:
    TimeseriesIterator(const Timeseries *timeseries, qint64 index);

    qint32 currentIndex() const;
    qint32 time() const;
    double value() const;

    TimeseriesIterator &operator++();
    TimeseriesIterator &operator--();
    bool operator==(const TimeseriesIterator &other) const;
    bool operator!=(const TimeseriesIterator &other) const;

private:
    const Timeseries *m_Timeseries;
    qint64 m_Index;
};
