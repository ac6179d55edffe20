#pragma once

#include "Timeseries/Timeseries.h"

#include <QSharedPointer>

namespace RainfallDistributions {

// Chicago design-storm hyetograph of the IDF curve i = a / (t + b)^c (t in minutes): intensities in
// the curve's unit at a step of timestepMinutes over durationHours (a remainder shorter than one
// step is dropped). Every window centred on the peak carries the curve's depth for its duration;
// the peak lies at peakRatio of the duration. Expects whole durations and steps of at least 1 and
// a peak ratio strictly between 0 and 1.
QSharedPointer<Timeseries> chicago(qint32 durationHours, qint32 timestepMinutes, double peakRatio, double a,
                                   double b, double c);

} // namespace RainfallDistributions
