#include "Formulas/RainfallDistributions.h"

#include "CallTraceGuard.h"

#include <QList>

#include <cmath>

QSharedPointer<Timeseries> RainfallDistributions::chicago(qint32 durationHours, qint32 timestepMinutes,
                                                          double peakRatio, double a, double b, double c)
{
    CALL_TRACE_GUARD();
    const qint32 step = timestepMinutes;
    const double r = peakRatio;
    const qint32 totalMinutes = 60 * durationHours;
    const qint32 count = totalMinutes / step;
    const double x = double(totalMinutes) * r / double(step);
    // Nearest block, halves upwards.
    const qint32 peakBlock = qint32(std::ceil(x) - x <= x - std::floor(x) ? std::ceil(x) : std::floor(x));
    const qint32 peakTime = peakBlock * step;

    // Depth from each time point to the exact peak (before it) or from the exact peak to one step
    // earlier (after it); the point one step beyond the storm closes the last block.
    QList<double> cumulative(count + 2, 0.0);
    for (qint32 j = 0; j <= count + 1; ++j) {
        const qint32 t = j * step;
        if (t < peakTime) {
            const double u = double(peakTime - t) - double(step) * (1.0 - r);
            cumulative[j] = a * u / std::pow(u / r + b, c);
        } else if (t > peakTime) {
            const double u = double(t - peakTime) - double(step) * r;
            cumulative[j] = a * u / std::pow(u / (1.0 - r) + b, c);
        }
    }

    QSharedPointer<Timeseries> series(new Timeseries());
    series->m_Timestep = step;
    series->m_TimeseriesType = 0;
    series->m_TimeseriesUnits = 0;
    series->m_Values.reserve(count);
    for (qint32 k = 1; k <= count; ++k) {
        const qint32 t = k * step;
        if (t < peakTime)
            series->m_Values.append((cumulative[k - 1] - cumulative[k]) / double(step));
        else if (t == peakTime)
            series->m_Values.append((cumulative[k - 1] + cumulative[k + 1]) / double(step));
        else
            series->m_Values.append((cumulative[k + 1] - cumulative[k]) / double(step));
    }
    return series;
}
