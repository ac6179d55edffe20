#pragma once

// One stage of a rating curve, in internal units.
class Data_RatingCurveRecord
{
public:
    // A head above the device's invert or an absolute elevation, as the curve says.
    double m_Elevation = 0.0;
    double m_Discharge = 0.0;
};
