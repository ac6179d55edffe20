#pragma once

class Data_RatingCurve;
class Data_RatingCurveManager;

namespace SaveLoadManager::ReadWrite {

// Every rating curve by its old ID, each followed by its section; the curves themselves come
// from the declarations.
class RatingCurveManager
{
public:
    static bool exec(Data_RatingCurveManager *manager);
    static bool v4(Data_RatingCurveManager *manager);
};

// One rating curve; also the content of the rating-curve side file. Reading appends the records
// and refuses an unknown relative-to code.
class RatingCurve
{
public:
    static bool exec(Data_RatingCurve *curve);
    static bool v4(Data_RatingCurve *curve);
};

} // namespace SaveLoadManager::ReadWrite
