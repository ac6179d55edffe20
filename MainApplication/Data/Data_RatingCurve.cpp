/*
 * Stores a stage-discharge table and reads discharges from it by linear interpolation. The setters
 * take what they are given without checking, and interpolateDischarge relies on the records being
 * in order of increasing elevation.
 */
#include "Data/Data_RatingCurve.h"

#include "CallTraceGuard.h"

#include <QDebug>

QString Data_RatingCurve::name() const
{
    CALL_TRACE_GUARD();
    return m_Name;
}

QList<Data_RatingCurveRecord> Data_RatingCurve::listRatingCurveRecords() const
{
    CALL_TRACE_GUARD();
    return m_ListRatingCurveRecords;
}

// Replaces the whole table; nothing is sorted or merged here.
void Data_RatingCurve::setRatingCurve(const QList<Data_RatingCurveRecord> &records)
{
    CALL_TRACE_GUARD();
    m_ListRatingCurveRecords = records;
}

RatingCurveRelativeTo Data_RatingCurve::relativeTo() const
{
    CALL_TRACE_GUARD();
    return m_RelativeTo;
}

void Data_RatingCurve::setRelativeTo(RatingCurveRelativeTo relativeTo)
{
    CALL_TRACE_GUARD();
    m_RelativeTo = relativeTo;
}

double Data_RatingCurve::interpolateDischarge(double elevation, qint32 *segmentIndex) const
{
    CALL_TRACE_GUARD();
    const QList<Data_RatingCurveRecord> &records = m_ListRatingCurveRecords;
    const qsizetype count = records.size();
    // One record gives no segment, so its discharge is not used. The early returns leave
    // segmentIndex unwritten, so the caller should give it a start value.
    if (count < 2)
        return 0.0;
    if (elevation < records.first().m_Elevation)
        return 0.0;

    qsizetype lower = -1;
    if (elevation > records.last().m_Elevation) {
        lower = count - 2;
    } else {
        for (qsizetype i = 1; i < count; ++i) {
            // Both ends count, so an elevation equal to an inner record is found in the segment
            // below it, and segmentIndex names that one.
            if (records.at(i - 1).m_Elevation <= elevation && elevation <= records.at(i).m_Elevation) {
                lower = i - 1;
                break;
            }
        }
    }
    if (lower < 0) {
        // Only a NaN elevation, in the table or asked for, brackets nothing.
        qDebug() << "ERROR: no rating curve segment of" << m_Name << "holds the elevation" << elevation;
        return 0.0;
    }
    if (segmentIndex)
        *segmentIndex = static_cast<qint32>(lower);

    const Data_RatingCurveRecord &low = records.at(lower);
    const Data_RatingCurveRecord &high = records.at(lower + 1);
    const double rise = high.m_Elevation - low.m_Elevation;
    if (rise == 0.0) {
        // Two records at one elevation: no slope to follow. The lower record holds at that
        // elevation; above the table the discharge stays at its last value.
        qDebug() << "ERROR: rating curve" << m_Name << "has two records at the elevation" << low.m_Elevation;
        return elevation > high.m_Elevation ? high.m_Discharge : low.m_Discharge;
    }
    // With the records (1.0, 0.0) and (2.0, 4.0), elevation 1.5 gives 0.0 + 0.5 / 1.0 * 4.0 = 2.0,
    // and elevation 3.0, above the table, gives 8.0.
    return low.m_Discharge + (elevation - low.m_Elevation) / rise * (high.m_Discharge - low.m_Discharge);
}
