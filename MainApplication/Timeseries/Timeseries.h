#pragma once

#include "Timeseries/TimeseriesIterator.h"

#include <QList>
#include <QtGlobal>

// Equally spaced values: value i belongs to the interval from i * step to (i + 1) * step minutes.
// The producer appends the values and sets the step and the codes directly.
class Timeseries
{
public:
    Timeseries();

    const QList<double> &values() const;
    qint32 timestep() const;
    qint32 numTimesteps() const;
    qint32 durationMinutes() const;
    qint32 durationHours() const;
    qint32 timeseriesType() const;
    qint32 timeseriesUnits() const;

    TimeseriesIterator begin() const;
    TimeseriesIterator end() const;

    // The lookups below log an index outside the series and go on.
    void checkIndexBounds(qint64 index) const;
    qint32 timeAtIndex(qint64 index) const;
    double valueAtIndex(qint64 index) const;
    TimeseriesIterator atIndex(qint64 index) const;

    // First occurrence of the largest value; index 0 when no value exceeds 0.
    TimeseriesIterator peak() const;

    QList<double> m_Values;
    qint32 m_Timestep = 0;
    // 0 for a rainfall hyetograph, the only kind produced.
    qint32 m_TimeseriesType = 0;
    qint32 m_TimeseriesUnits = 0;
};
