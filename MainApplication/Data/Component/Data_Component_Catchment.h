#pragma once

#include "Data/Component/Data_Component.h"

#include <QList>
#include <QPointF>

class Data_Storm_IDFRecord;

// A drainage area of the network: what the rational method needs of it (area, runoff coefficient,
// time of concentration), the area each project land use covers in it, and the link through which
// it drains.
class Data_Component_Catchment : public Data_Component
{
public:
    Data_Component_Catchment();
    ~Data_Component_Catchment() override;

    QPointF position() const;
    void setPosition(const QPointF &position);
    // Hectares.
    double area() const;
    void setArea(double area);
    double runoffCoef_Raw() const;
    void setRunoffCoef(double runoffCoef);
    // Minutes.
    double timeOfConcentration() const;
    void setTimeOfConcentration(double timeOfConcentration);
    // One area in hectares per project land use, in the order of the land-use list.
    QList<double> listLandUseAreas() const;
    void setLandUseAreas(const QList<double> &areas);
    // Set: the user enters area and coefficient; clear: the land-use editor derives them.
    bool flag_AreaAndRunoffCoefSetManually() const;
    void setFlag_AreaAndRunoffCoefSetManually(bool set);

    Data_Component_Link *link() const;
    // The link's target, null without a link.
    Data_Component *outlet() const;

    // The raw coefficient through the record's adjustment equation; the raw one when the equation
    // is invalid or no record is given.
    double runoffCoef_Adjusted(const Data_Storm_IDFRecord *record) const;

    // Written by the assign-link command and the project file reader; the scenario owns the link.
    Data_Component_Link *m_Link;

private:
    static constexpr quint32 flag_AreaAndRunoffCoefSetManuallyBit = 0x1;

    QPointF m_Position;
    double m_Area;
    double m_RunoffCoef;
    double m_TimeOfConcentration;
    QList<double> m_ListLandUseAreas;
    quint32 m_Flags;
};
