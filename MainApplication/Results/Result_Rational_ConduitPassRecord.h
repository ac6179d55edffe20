#pragma once

#include "UnitsManager.h"

#include <QtGlobal>

class Data_Catalog;
class Data_Storm_IDFRecord;

// One conduit's design-sheet flows as a pass of the automated design worked them out, with what
// they followed from besides the drawing and the catalogs (which stay the same while the design
// keeps its passes): the storm record and unit system, how lengths are taken, the sums of what flows
// in, the pipe's size and its slope. A pass of a later run that comes to the same inputs bit for bit
// takes the flows over. Without a size the results could use (null catalog) it is never taken.
class Result_Rational_ConduitPassRecord
{
public:
    const Data_Storm_IDFRecord *m_Record = nullptr;
    const Data_Catalog *m_SizeCatalog = nullptr;
    qint64 m_SizeIndex = -1;
    UnitSystem m_Units = UnitSystems::Metric;
    bool m_NominalLength = false;
    double m_CumAxR = 0.0;
    double m_TimeMax = 0.0;
    double m_CumConstantFlow = 0.0;
    double m_Slope = 0.0;
    double m_TimeTotal = 0.0;
    double m_FlowFull = 0.0;
    double m_FlowActual = 0.0;
    double m_FlowRatio = 0.0;
    double m_VelocityFull = 0.0;
    double m_VelocityActual = 0.0;
};
