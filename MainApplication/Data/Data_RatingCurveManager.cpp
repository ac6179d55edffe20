/*
 * Owns the rating curves through plain pointers: a curve taken out of the list beforehand is left
 * for its remover to delete.
 */
#include "Data/Data_RatingCurveManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_RatingCurve.h"

Data_RatingCurveManager::Data_RatingCurveManager()
{
    CALL_TRACE_GUARD();
}

Data_RatingCurveManager::~Data_RatingCurveManager()
{
    CALL_TRACE_GUARD();
    qDeleteAll(m_ListRatingCurves);
}

QList<Data_RatingCurve *> Data_RatingCurveManager::listRatingCurves() const
{
    CALL_TRACE_GUARD();
    return m_ListRatingCurves;
}
