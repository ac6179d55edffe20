#pragma once

#include <QList>

class Data_RatingCurve;

// The project's rating curves in list order. The rating curve dialog and the project file reader
// write the list directly; the curves still in the list when the project goes are deleted with it.
class Data_RatingCurveManager
{
public:
    Data_RatingCurveManager();
    ~Data_RatingCurveManager();
    Data_RatingCurveManager(const Data_RatingCurveManager &) = delete;
    Data_RatingCurveManager &operator=(const Data_RatingCurveManager &) = delete;

    QList<Data_RatingCurve *> listRatingCurves() const;

    QList<Data_RatingCurve *> m_ListRatingCurves;
};
