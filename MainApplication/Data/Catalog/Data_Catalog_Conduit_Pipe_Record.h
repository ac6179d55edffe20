#pragma once

#include <QString>

// One pipe size with its design criteria; lengths in metres, slopes in m/m.
struct Data_Catalog_Conduit_Pipe_Record
{
    qint64 m_MaterialIndex = 0;
    QString m_NominalSize_PlanView;
    QString m_NominalSize_DesignSheet;
    double m_Dimension1 = 0.0; // inner diameter, or inner width of a rectangular pipe
    double m_Dimension2 = 0.0; // inner height of a rectangular pipe
    double m_WallThickness = 0.0;
    bool m_DrawSchematically = false;
    double m_LengthMax = 0.0;
    double m_SlopeMin = 0.0;
    double m_SlopeMax = 0.0;
    double m_CoverMin = 0.0;
};
