#pragma once

#include <QPainterPath>
#include <QString>

// One structure size; lengths in metres. Which dimensions count depends on the catalog's
// geometry: a circular size uses dimension 1 as its diameter, a rectangular one both lengths, and
// a custom one only its largest pipe and its linework.
struct Data_Catalog_Node_ManholeAndCatchbasin_Record
{
    qint64 m_MaterialIndex = 0;
    QString m_NominalSize;
    double m_Dimension1 = 0.0;
    double m_Dimension2 = 0.0;
    double m_WallThickness = 0.0;
    double m_MaxAllowablePipeOuterDiameter1 = 0.0;
    double m_MaxAllowablePipeOuterDiameter2 = 0.0;
    double m_MinAllowableInnerSeparationBetweenPipes = 0.0;
    QPainterPath m_Linework; // node-local, centre at the origin, facing +x
};
