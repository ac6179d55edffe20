#pragma once

#include "Data/Data_LandUseRecord.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The project's land uses in table order; a catchment keeps one area per land use in this order.
// The land-use dialog and the project file reader write the records directly.
class Data_LandUseManager
{
public:
    Data_LandUseManager();

    qint64 numRecords() const;
    // An index outside the table gives an empty name or 0.0 and a debug line.
    QString landUseName(qint64 index) const;
    double runoffCoef(qint64 index) const;
    // One 0.0 per land use: the area list of a new catchment.
    QList<double> getListOfBlankAreas() const;

    QList<Data_LandUseRecord> m_Records;

private:
    bool isIndexInTable(qint64 index) const;
};
