/*
 * Holds the project-wide options as class-level values and gives them their defaults.
 * setDefaultOptions fills every member in one go, taking the units from the configuration where it
 * has them; the getters then return the current value without any check or conversion. Since there
 * is a single set of values, making or loading another project overwrites those of the one before.
 * A getter called before the first setDefaultOptions returns the zero, false or empty start value,
 * so the defaults have to be set before anything is calculated or drawn.
 */
#include "Data/Data_ProjectOptions.h"

#include "CallTraceGuard.h"
#include "ConfigManager.h"

// Zero, false and empty until the first project is made.
QString Data_ProjectOptions::s_CompanyName;
QString Data_ProjectOptions::s_ProjectName;
QString Data_ProjectOptions::s_ProjectFileID;
QString Data_ProjectOptions::s_AppendixNameForSWMTables;
UnitSystem Data_ProjectOptions::s_ProjectUnits_System = 0;
FlowUnits Data_ProjectOptions::s_ProjectUnits_Flow = 0;
LandSurfaceAreaUnits Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = 0;
SlopeUnits Data_ProjectOptions::s_ProjectUnits_Slope_Conduit = 0;
qint32 Data_ProjectOptions::s_PrecisionElevationCalculations = 0;
qint32 Data_ProjectOptions::s_PrecisionElevationPresentation = 0;
qint32 Data_ProjectOptions::s_PrecisionElevationProperties = 0;
qint32 Data_ProjectOptions::s_PrecisionSlopeCalculations = 0;
qint32 Data_ProjectOptions::s_PrecisionSlopePresentation = 0;
qint32 Data_ProjectOptions::s_PrecisionSlopeProperties = 0;
double Data_ProjectOptions::s_SlopeRoundingTolerance_LowerBound = 0.0;
double Data_ProjectOptions::s_SlopeRoundingTolerance_UpperBound = 0.0;
quint16 Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 0;
quint16 Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = 0;
quint16 Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = 0;
bool Data_ProjectOptions::s_Plan_ShowLabels = false;
double Data_ProjectOptions::s_Plan_LabelTextScale = 0.0;
double Data_ProjectOptions::s_Plan_IconWidth = 0.0;
quint16 Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 0;
qint32 Data_ProjectOptions::s_RequiredSWMStorage_TimeOfConcentration = 0;
qint32 Data_ProjectOptions::s_RequiredSWMStorage_StormDurationIncrement = 0;
bool Data_ProjectOptions::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration = false;
quint16 Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = 0;

// Overwrites every member, so values read from a project file must be assigned after this call or
// they are lost.
void Data_ProjectOptions::setDefaultOptions()
{
    CALL_TRACE_GUARD();
    // The three texts become "N/A" and not empty, so a test for an empty string does not recognise
    // a project that has not been named yet.
    s_CompanyName = QStringLiteral("N/A");
    s_ProjectName = QStringLiteral("N/A");
    s_ProjectFileID = QStringLiteral("N/A");
    s_AppendixNameForSWMTables = QStringLiteral("A");

    // The unit system is settled first because the fallbacks for flow and area below depend on it.
    // Without a configured system the project is metric.
    Maybe<UnitSystem> system = ConfigManager::getParam_DefaultUnitSystem();
    if (system.hasValue())
        s_ProjectUnits_System = system.value();
    else
        s_ProjectUnits_System = UnitSystems::Metric;
    // Taken from the final value, so a configured system and the metric fallback are treated
    // alike.
    const bool metric = s_ProjectUnits_System == UnitSystems::Metric;
    // A configured unit is taken as it is, even one of the other unit system.
    Maybe<FlowUnits> flow = ConfigManager::getParam_DefaultFlowUnits();
    // With a metric system and no configured flow unit this gives cubic metres per second; with
    // any other system it gives cubic feet per second.
    if (flow.hasValue())
        s_ProjectUnits_Flow = flow.value();
    else
        s_ProjectUnits_Flow =
            metric ? FlowUnitCodes::CubicMetresPerSecond : FlowUnitCodes::CubicFeetPerSecond;
    Maybe<LandSurfaceAreaUnits> area = ConfigManager::getParam_DefaultLandSurfaceAreaUnits();
    // Chosen apart from the flow unit: a configuration that names only the flow unit still gets
    // hectares or acres from the unit system.
    if (area.hasValue())
        s_ProjectUnits_LandSurfaceArea = area.value();
    else
        s_ProjectUnits_LandSurfaceArea =
            metric ? LandSurfaceAreaUnitCodes::Hectares : LandSurfaceAreaUnitCodes::Acres;

    // Percent in both unit systems; the configuration is not asked.
    s_ProjectUnits_Slope_Conduit = SlopeUnitCodes::Percent;
    // Two decimals make the last unit 0.01, so the drop checks allow half of that, 0.005.
    s_PrecisionElevationCalculations = 2;
    s_PrecisionElevationPresentation = 2;
    s_PrecisionElevationProperties = 2;
    // Slopes have a different precision for calculation, presentation and properties, while the
    // three elevation settings happen to be equal. Changing one of them does not reach the others.
    s_PrecisionSlopeCalculations = 3;
    s_PrecisionSlopePresentation = 1;
    s_PrecisionSlopeProperties = 4;
    // A fraction, not a percentage: 0.0005 is 0.05 %. A slope limited to at least 0.0050 still
    // passes at 0.0045.
    s_SlopeRoundingTolerance_LowerBound = 0.0005;
    // Slightly tighter than the lower side: a slope limited to at most 0.0500 still passes at
    // 0.0504.
    s_SlopeRoundingTolerance_UpperBound = 0.0004;
    // Leaves the choice between schematic and actual to the record of each pipe.
    s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 0;
    // Conduits start with the inner width only.
    s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = 1;
    s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = 1;
    s_Plan_ShowLabels = true;
    s_Plan_LabelTextScale = 1.0;
    s_Plan_IconWidth = 5.0;
    // Starts with method A of the modified rational calculation.
    s_RequiredSWMStorage_CalculationMethod = 0;
    s_RequiredSWMStorage_TimeOfConcentration = 10;
    s_RequiredSWMStorage_StormDurationIncrement = 1;
    s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration = false;
    // Lengths and slopes run from node centre to node centre until the user picks the inner walls.
    s_HowToCalculateConduitLengthAndSlope = 0;
}

// Returned by value: a caller that keeps the text does not see a later change of the option.
QString Data_ProjectOptions::companyName()
{
    CALL_TRACE_GUARD();
    return s_CompanyName;
}

QString Data_ProjectOptions::projectName()
{
    CALL_TRACE_GUARD();
    return s_ProjectName;
}

QString Data_ProjectOptions::projectFileID()
{
    CALL_TRACE_GUARD();
    return s_ProjectFileID;
}

QString Data_ProjectOptions::appendixNameForSWMTables()
{
    CALL_TRACE_GUARD();
    return s_AppendixNameForSWMTables;
}

// The unit system has no getter here, because its getter is inline in the header, as are those for
// elevation calculation precision, the lower slope tolerance and the conduit length method. A
// second definition here would not compile.
FlowUnits Data_ProjectOptions::projectUnits_Flow()
{
    CALL_TRACE_GUARD();
    return s_ProjectUnits_Flow;
}

LandSurfaceAreaUnits Data_ProjectOptions::projectUnits_LandSurfaceArea()
{
    CALL_TRACE_GUARD();
    return s_ProjectUnits_LandSurfaceArea;
}

// Reads the conduit slope unit, the one slope unit among these options.
SlopeUnits Data_ProjectOptions::projectUnits_Slope()
{
    CALL_TRACE_GUARD();
    return s_ProjectUnits_Slope_Conduit;
}

qint32 Data_ProjectOptions::precisionElevationPresentation()
{
    CALL_TRACE_GUARD();
    return s_PrecisionElevationPresentation;
}

qint32 Data_ProjectOptions::precisionElevationProperties()
{
    CALL_TRACE_GUARD();
    return s_PrecisionElevationProperties;
}

qint32 Data_ProjectOptions::precisionSlopeCalculations()
{
    CALL_TRACE_GUARD();
    return s_PrecisionSlopeCalculations;
}

qint32 Data_ProjectOptions::precisionSlopePresentation()
{
    CALL_TRACE_GUARD();
    return s_PrecisionSlopePresentation;
}

qint32 Data_ProjectOptions::precisionSlopeProperties()
{
    CALL_TRACE_GUARD();
    return s_PrecisionSlopeProperties;
}

// The allowance above a slope limit, as a fraction; the one below the limit is a separate value.
double Data_ProjectOptions::slopeRoundingTolerance_UpperBound()
{
    CALL_TRACE_GUARD();
    return s_SlopeRoundingTolerance_UpperBound;
}

quint16 Data_ProjectOptions::plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual()
{
    CALL_TRACE_GUARD();
    return s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual;
}

quint16 Data_ProjectOptions::plan_PhysicalComponentDrawMode_Conduit_WidthStyle()
{
    CALL_TRACE_GUARD();
    return s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle;
}

quint16 Data_ProjectOptions::plan_PhysicalComponentDrawMode_Node_WidthStyle()
{
    CALL_TRACE_GUARD();
    return s_Plan_PhysicalComponentDrawMode_Node_WidthStyle;
}

bool Data_ProjectOptions::plan_ShowLabels()
{
    CALL_TRACE_GUARD();
    return s_Plan_ShowLabels;
}

double Data_ProjectOptions::plan_LabelTextScale()
{
    CALL_TRACE_GUARD();
    return s_Plan_LabelTextScale;
}

double Data_ProjectOptions::plan_IconWidth()
{
    CALL_TRACE_GUARD();
    return s_Plan_IconWidth;
}

quint16 Data_ProjectOptions::requiredSWMStorage_CalculationMethod()
{
    CALL_TRACE_GUARD();
    return s_RequiredSWMStorage_CalculationMethod;
}

qint32 Data_ProjectOptions::requiredSWMStorage_TimeOfConcentration()
{
    CALL_TRACE_GUARD();
    return s_RequiredSWMStorage_TimeOfConcentration;
}

qint32 Data_ProjectOptions::requiredSWMStorage_StormDurationIncrement()
{
    CALL_TRACE_GUARD();
    return s_RequiredSWMStorage_StormDurationIncrement;
}

bool Data_ProjectOptions::requiredSWMStorage_UseHighestContributingTimeOfConcentration()
{
    CALL_TRACE_GUARD();
    return s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration;
}
