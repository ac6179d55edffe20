#pragma once

#include <QString>

// One surface type of the project's land-use table.
class Data_LandUseRecord
{
public:
    QString m_LandUseName;
    double m_RunoffCoef = 0.0;
};
