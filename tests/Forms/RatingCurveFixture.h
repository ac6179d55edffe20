/*
 * Lets a test put a rating curve into the active project and read the stored curves back as plain
 * pairs that compare with ==. A project must be open before the first and last helpers run.
 */
#pragma once

#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "ProgramManager.h"

#include <QList>
#include <QPair>

using CurvePoints = QList<QPair<double, double>>;

// A curve of (elevation, discharge) points in internal units, appended to the project's curves.
inline Data_RatingCurve *addProjectCurve(const QString &name, RatingCurveRelativeTo relativeTo,
                                         const CurvePoints &points)
{
    auto *curve = new Data_RatingCurve;
    curve->m_Name = name;
    curve->m_RelativeTo = relativeTo;
    for (const auto &point : points)
        curve->m_ListRatingCurveRecords.append({point.first, point.second});
    // The list holds the raw pointer, so the returned curve and the project's curve are the same
    // object.
    ProgramManager::activeProject()->ratingCurveManager()->m_ListRatingCurves.append(curve);
    return curve;
}

inline CurvePoints curvePoints(const Data_RatingCurve *curve)
{
    CurvePoints points;
    for (const Data_RatingCurveRecord &record : curve->m_ListRatingCurveRecords)
        points.append({record.m_Elevation, record.m_Discharge});
    return points;
}

// Returned by reference: edits reach the project, and the reference is valid only while that
// project stays open.
inline QList<Data_RatingCurve *> &projectCurves()
{
    return ProgramManager::activeProject()->ratingCurveManager()->m_ListRatingCurves;
}
