#pragma once

#include "Data/Data_RatingCurveRecord.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// How a rating curve's elevations are meant; written to the project file as it is.
using RatingCurveRelativeTo = quint16;
namespace RatingCurveRelativeToCodes {
enum : RatingCurveRelativeTo
{
    HeadAboveInvert = 0,
    AbsoluteElevation = 1,
};
} // namespace RatingCurveRelativeToCodes

// A named stage-discharge table that rating-curve control devices share. The editor and the
// project file reader write the members directly; the editor keeps the elevations increasing.
class Data_RatingCurve
{
public:
    QString name() const;
    QList<Data_RatingCurveRecord> listRatingCurveRecords() const;
    void setRatingCurve(const QList<Data_RatingCurveRecord> &records);
    RatingCurveRelativeTo relativeTo() const;
    void setRelativeTo(RatingCurveRelativeTo relativeTo);

    // Linear between the records that bracket the elevation, extended along the last segment
    // above the table, 0.0 below it. segmentIndex receives the lower record of the segment used.
    double interpolateDischarge(double elevation, qint32 *segmentIndex = nullptr) const;

    QString m_Name;
    QList<Data_RatingCurveRecord> m_ListRatingCurveRecords;
    RatingCurveRelativeTo m_RelativeTo = RatingCurveRelativeToCodes::HeadAboveInvert;
};
