#pragma once

#include "CallTraceGuard.h"

#include "UnitsManager.h"

#include <QString>
#include <QtGlobal>

// Options of the open project as a whole. There is one open project, so they are class-level;
// the dialogs and the project file reader assign the members directly.
class Data_ProjectOptions
{
public:
    // Every member to its default; the units follow the configuration file.
    static void setDefaultOptions();

    static QString companyName();
    static QString projectName();
    static QString projectFileID();
    static QString appendixNameForSWMTables();
    static UnitSystem projectUnits_System();
    static FlowUnits projectUnits_Flow();
    static LandSurfaceAreaUnits projectUnits_LandSurfaceArea();
    static SlopeUnits projectUnits_Slope();
    static qint32 precisionElevationCalculations();
    static qint32 precisionElevationPresentation();
    static qint32 precisionElevationProperties();
    static qint32 precisionSlopeCalculations();
    static qint32 precisionSlopePresentation();
    static qint32 precisionSlopeProperties();
    static double slopeRoundingTolerance_LowerBound();
    static double slopeRoundingTolerance_UpperBound();
    static quint16 plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual();
    static quint16 plan_PhysicalComponentDrawMode_Conduit_WidthStyle();
    static quint16 plan_PhysicalComponentDrawMode_Node_WidthStyle();
    static bool plan_ShowLabels();
    static double plan_LabelTextScale();
    static double plan_IconWidth();
    static quint16 requiredSWMStorage_CalculationMethod();
    static qint32 requiredSWMStorage_TimeOfConcentration();
    static qint32 requiredSWMStorage_StormDurationIncrement();
    static bool requiredSWMStorage_UseHighestContributingTimeOfConcentration();
    static quint16 howToCalculateConduitLengthAndSlope();

    static QString s_CompanyName;
    static QString s_ProjectName;
    static QString s_ProjectFileID;
    static QString s_AppendixNameForSWMTables;
    static UnitSystem s_ProjectUnits_System;
    static FlowUnits s_ProjectUnits_Flow;
    static LandSurfaceAreaUnits s_ProjectUnits_LandSurfaceArea;
    static SlopeUnits s_ProjectUnits_Slope_Conduit;
    // Decimals kept for elevations in the design; the drop checks allow half a unit of the last.
    static qint32 s_PrecisionElevationCalculations;
    static qint32 s_PrecisionElevationPresentation;
    static qint32 s_PrecisionElevationProperties;
    static qint32 s_PrecisionSlopeCalculations;
    static qint32 s_PrecisionSlopePresentation;
    static qint32 s_PrecisionSlopeProperties;
    // How far a slope (as a fraction) may lie below or above its limit and still pass.
    static double s_SlopeRoundingTolerance_LowerBound;
    static double s_SlopeRoundingTolerance_UpperBound;
    // 0 as the pipe record says, 1 all schematic, 2 all at their dimensions.
    static quint16 s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual;
    // 0 inner and outer, 1 inner only, 2 outer only.
    static quint16 s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle;
    static quint16 s_Plan_PhysicalComponentDrawMode_Node_WidthStyle;
    static bool s_Plan_ShowLabels;
    static double s_Plan_LabelTextScale;
    // Plan units; 5.0 shows as 100 %.
    static double s_Plan_IconWidth;
    // 0 modified rational A, 1 method B, 2 Chicago storm (method C).
    static quint16 s_RequiredSWMStorage_CalculationMethod;
    static qint32 s_RequiredSWMStorage_TimeOfConcentration;
    static qint32 s_RequiredSWMStorage_StormDurationIncrement;
    static bool s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration;
    // 0 node centre to node centre, 1 inner wall to inner wall.
    static quint16 s_HowToCalculateConduitLengthAndSlope;
};

// Read by every length, slope and rounding of the design: inline.
inline UnitSystem Data_ProjectOptions::projectUnits_System()
{
    CALL_TRACE_GUARD();
    return s_ProjectUnits_System;
}

inline qint32 Data_ProjectOptions::precisionElevationCalculations()
{
    CALL_TRACE_GUARD();
    return s_PrecisionElevationCalculations;
}

inline double Data_ProjectOptions::slopeRoundingTolerance_LowerBound()
{
    CALL_TRACE_GUARD();
    return s_SlopeRoundingTolerance_LowerBound;
}

inline quint16 Data_ProjectOptions::howToCalculateConduitLengthAndSlope()
{
    CALL_TRACE_GUARD();
    return s_HowToCalculateConduitLengthAndSlope;
}
