/*
 * Translates values between the user's units and the internal ones, and supplies the matching unit
 * text and number of decimals. The role selects the rule; the unit then comes from the project's
 * unit system or, for land area, flow and slope, from that quantity's own option. Options are read
 * on each call, so a changed option takes effect at once and internal values need no change. The
 * last method stands apart: it checks and repairs the stored default units for new projects.
 */
#include "UnitsManager.h"

#include "CallTraceGuard.h"
#include "ConfigManager.h"
#include "Data/Data_ProjectOptions.h"
#include "Maybe.h"
#include "PopUpMessageManager.h"

namespace {

// The factors are the doubles the program has always used; several are not the naive derivation
// (39.370078740157474 is 1 / (0.3048 / 12), not 12 / 0.3048), and results must match bit for bit.
constexpr double k_MetresPerFoot = 0.3048;
// Each direction has its own constant and multiplies by it, so a value converted there and back
// can differ in its last bits. Change the two of a pair together.
constexpr double k_FeetPerMetre = 3.280839895013123;
constexpr double k_MetresPerMillimetre = 0.001;
constexpr double k_MillimetresPerMetre = 1000.0;
constexpr double k_MetresPerInch = 0.025400000000000002;
constexpr double k_InchesPerMetre = 39.370078740157474;
constexpr double k_HectaresPerSquareMetre = 0.0001;
constexpr double k_SquareMetresPerHectare = 10000.0;
// Land area is held in hectares, so this is 0.3048 * 0.3048 * 0.0001.
constexpr double k_HectaresPerSquareFoot = 9.290304e-06;
constexpr double k_SquareFeetPerHectare = 107639.1041670972;
// One acre is 43560 square feet, and 43560 * 9.290304e-06 gives 0.40468564224.
constexpr double k_HectaresPerAcre = 0.40468564224000003;
constexpr double k_AcresPerHectare = 2.471053814671653;
constexpr double k_SquareMetresPerSquareFoot = 0.09290304000000002;
constexpr double k_SquareFeetPerSquareMetre = 10.76391041670972;
constexpr double k_CubicMetresPerCubicFoot = 0.02831684659200001;
constexpr double k_CubicFeetPerCubicMetre = 35.31466672148858;
constexpr double k_CubicMetresPerLitre = 0.001;
constexpr double k_LitresPerCubicMetre = 1000.0;
// A US gallon is 0.003785411784 cubic metres; divided by 60 seconds this is about 6.30902e-05.
constexpr double k_CubicMetresPerSecondPerGpm = 6.309019639999999e-05;
constexpr double k_GpmPerCubicMetrePerSecond = 15850.323141488907;
constexpr double k_MetresPerMillimetreOfRain = 0.001;
// The square root of 0.3048, not 0.3048 itself: in Q = C * L * H^1.5 the coefficient carries
// length to the power 0.5 per second. An imperial 3.33 becomes about 1.84.
constexpr double k_WeirCoefImperialToMetric = 0.55208694967369;
constexpr double k_WeirCoefMetricToImperial = 1.81130889000555;

bool isMetric()
{
    return Data_ProjectOptions::projectUnits_System() == UnitSystems::Metric;
}

// Not the negation of isMetric(): a system outside both codes makes both false, and the
// conversions that depend on the system then leave the value alone.
bool isImperial()
{
    return Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial;
}

// Metric or imperial text; a unit system outside its codes has none.
QString bySystem(const QString &metric, const QString &imperial)
{
    if (isMetric())
        return metric;
    if (isImperial())
        return imperial;
    return QString();
}

} // namespace

// Internal values are in metres, square metres, cubic metres and seconds, with land area in
// hectares and slope as rise over run. Where no case applies, the value comes back unchanged.
double UnitsManager::convertUnitsFromUserToInternal(double value, UnitRole role)
{
    CALL_TRACE_GUARD();
    switch (role) {
    // Velocity shares the length factor because both systems count in seconds: 10 ft/s becomes
    // 3.048 m/s.
    case UnitRoles::Elevation:
    case UnitRoles::PlanCoordinate:
    case UnitRoles::Length:
    case UnitRoles::Velocity:
        return isImperial() ? value * k_MetresPerFoot : value;
    case UnitRoles::OrificeDiameter:
    case UnitRoles::CatalogDimension:
        // Metric needs scaling here as well, since users enter millimetres: 300 mm becomes 0.3 m
        // and 12 in becomes 0.3048 m.
        if (isMetric())
            return value * k_MetresPerMillimetre;
        return isImperial() ? value * k_MetresPerInch : value;
    case UnitRoles::LandArea:
        // Follows the land area option, not the unit system.
        switch (Data_ProjectOptions::projectUnits_LandSurfaceArea()) {
        case LandSurfaceAreaUnitCodes::SquareMetres:
            return value * k_HectaresPerSquareMetre;
        case LandSurfaceAreaUnitCodes::SquareFeet:
            return value * k_HectaresPerSquareFoot;
        case LandSurfaceAreaUnitCodes::Acres:
            return value * k_HectaresPerAcre;
        // Hectares, the internal unit, end here and pass through.
        default:
            return value;
        }
    // Held in square metres, unlike LandArea: 100 square feet become about 9.29.
    case UnitRoles::Area:
        return isImperial() ? value * k_SquareMetresPerSquareFoot : value;
    case UnitRoles::Volume:
        return isImperial() ? value * k_CubicMetresPerCubicFoot : value;
    case UnitRoles::Flow:
        // Per-second units can use the plain volume factors: 100 L/s becomes 0.1 cubic metres per
        // second. Gallons per minute need their own factor for the minute. Cubic metres per second
        // take the default.
        switch (Data_ProjectOptions::projectUnits_Flow()) {
        case FlowUnitCodes::LitresPerSecond:
            return value * k_CubicMetresPerLitre;
        case FlowUnitCodes::CubicFeetPerSecond:
            return value * k_CubicMetresPerCubicFoot;
        case FlowUnitCodes::GallonsPerMinute:
            return value * k_CubicMetresPerSecondPerGpm;
        default:
            return value;
        }
    case UnitRoles::Slope:
        switch (Data_ProjectOptions::projectUnits_Slope()) {
        case SlopeUnitCodes::RunOverRise:
            // A slope of 4 H:V becomes 0.25. In IEEE arithmetic 0 turns into infinity, which the
            // reverse conversion turns back into 0.
            return 1.0 / value;
        case SlopeUnitCodes::Percent:
            return value / 100.0;
        default:
            return value;
        }
    case UnitRoles::WeirCoefficient:
        return isImperial() ? value * k_WeirCoefImperialToMetric : value;
    default:
        return value;
    }
}

// Mirrors convertUnitsFromUserToInternal case by case with the reciprocal factors. A role or unit
// added to one must be added to the other, or edited values would drift each time they are shown
// and stored.
double UnitsManager::convertUnitsFromInternalToUser(double value, UnitRole role)
{
    CALL_TRACE_GUARD();
    switch (role) {
    case UnitRoles::Elevation:
    case UnitRoles::PlanCoordinate:
    case UnitRoles::Length:
    case UnitRoles::Velocity:
        return isImperial() ? value * k_FeetPerMetre : value;
    case UnitRoles::OrificeDiameter:
    case UnitRoles::CatalogDimension:
        // Metres become millimetres or inches: 0.3 m is shown as 300 mm.
        if (isMetric())
            return value * k_MillimetresPerMetre;
        return isImperial() ? value * k_InchesPerMetre : value;
    case UnitRoles::LandArea:
        switch (Data_ProjectOptions::projectUnits_LandSurfaceArea()) {
        case LandSurfaceAreaUnitCodes::SquareMetres:
            return value * k_SquareMetresPerHectare;
        case LandSurfaceAreaUnitCodes::SquareFeet:
            return value * k_SquareFeetPerHectare;
        case LandSurfaceAreaUnitCodes::Acres:
            return value * k_AcresPerHectare;
        // Internal hectares are already the user's unit here.
        default:
            return value;
        }
    case UnitRoles::Area:
        return isImperial() ? value * k_SquareFeetPerSquareMetre : value;
    case UnitRoles::Volume:
        return isImperial() ? value * k_CubicFeetPerCubicMetre : value;
    case UnitRoles::Flow:
        switch (Data_ProjectOptions::projectUnits_Flow()) {
        case FlowUnitCodes::LitresPerSecond:
            return value * k_LitresPerCubicMetre;
        case FlowUnitCodes::CubicFeetPerSecond:
            return value * k_CubicFeetPerCubicMetre;
        case FlowUnitCodes::GallonsPerMinute:
            return value * k_GpmPerCubicMetrePerSecond;
        default:
            return value;
        }
    case UnitRoles::Slope:
        switch (Data_ProjectOptions::projectUnits_Slope()) {
        case SlopeUnitCodes::RunOverRise:
            // The reciprocal is its own inverse, so both directions use the same expression: 0.25
            // is shown as 4.
            return 1.0 / value;
        case SlopeUnitCodes::Percent:
            // 0.02 is shown as 2 percent.
            return value * 100.0;
        default:
            return value;
        }
    // Held in millimetres, so metric passes through and only imperial scales: 25.4 mm gives 1 in.
    case UnitRoles::RainfallDepth:
        // Two steps, millimetres to metres to inches, as the rational constants expect.
        return isImperial() ? value * k_MetresPerMillimetreOfRain * k_InchesPerMetre : value;
    case UnitRoles::WeirCoefficient:
        return isImperial() ? value * k_WeirCoefMetricToImperial : value;
    default:
        return value;
    }
}

// The text must name the unit that convertUnitsFromInternalToUser produces for the same role and
// options. Roles without a text, such as WeirCoefficient, and codes outside the known ones give an
// empty string.
QString UnitsManager::unitString(UnitRole role)
{
    CALL_TRACE_GUARD();
    switch (role) {
    case UnitRoles::Elevation:
    case UnitRoles::PlanCoordinate:
    case UnitRoles::Length:
        return bySystem(QStringLiteral("m"), QStringLiteral("ft"));
    case UnitRoles::OrificeDiameter:
    case UnitRoles::CatalogDimension:
    case UnitRoles::RainfallDepth:
        return bySystem(QStringLiteral("mm"), QStringLiteral("in"));
    case UnitRoles::LandArea:
        switch (Data_ProjectOptions::projectUnits_LandSurfaceArea()) {
        case LandSurfaceAreaUnitCodes::SquareMetres:
            return QStringLiteral("m²");
        // Hectares have a case here although the conversions leave them to the default, because
        // the text must still name them.
        case LandSurfaceAreaUnitCodes::Hectares:
            return QStringLiteral("ha");
        case LandSurfaceAreaUnitCodes::SquareFeet:
            return QStringLiteral("ft²");
        case LandSurfaceAreaUnitCodes::Acres:
            return QStringLiteral("ac");
        default:
            return QString();
        }
    // AreaText takes the same text as Area, but the conversions have no case for it and return its
    // values unchanged.
    case UnitRoles::Area:
    case UnitRoles::AreaText:
        return bySystem(QStringLiteral("m²"), QStringLiteral("ft²"));
    case UnitRoles::Volume:
        return bySystem(QStringLiteral("m³"), QStringLiteral("ft³"));
    case UnitRoles::Flow:
        switch (Data_ProjectOptions::projectUnits_Flow()) {
        case FlowUnitCodes::LitresPerSecond:
            return QStringLiteral("L/s");
        case FlowUnitCodes::CubicMetresPerSecond:
            return QStringLiteral("cms");
        case FlowUnitCodes::CubicFeetPerSecond:
            return QStringLiteral("cfs");
        case FlowUnitCodes::GallonsPerMinute:
            return QStringLiteral("gpm");
        default:
            return QString();
        }
    // Separate from Length, whose conversion factor it shares, because the text differs.
    case UnitRoles::Velocity:
        return bySystem(QStringLiteral("m/s"), QStringLiteral("ft/s"));
    // Minutes in either unit system.
    case UnitRoles::Time:
        return QStringLiteral("min");
    case UnitRoles::Slope:
        switch (Data_ProjectOptions::projectUnits_Slope()) {
        case SlopeUnitCodes::RiseOverRun:
            return QStringLiteral("V:H");
        case SlopeUnitCodes::RunOverRise:
            return QStringLiteral("H:V");
        case SlopeUnitCodes::Percent:
            return QStringLiteral("%");
        default:
            return QString();
        }
    case UnitRoles::Angle:
        return QStringLiteral("°");
    case UnitRoles::RainfallIntensityText:
        return bySystem(QStringLiteral("mm/hr"), QStringLiteral("in/hr"));
    default:
        return QString();
    }
}

// Number of decimals for a role. Each recognised case returns directly; a break means that no
// precision is defined and leads to the popup and 0 at the end.
unsigned int UnitsManager::unitPrecision(UnitRole role)
{
    CALL_TRACE_GUARD();
    // Tested only by the roles whose precision needs a known system; the first group answers
    // without it.
    const bool knownSystem = isMetric() || isImperial();
    switch (role) {
    case UnitRoles::Elevation:
    case UnitRoles::Length:
    case UnitRoles::Velocity:
    case UnitRoles::Time:
    case UnitRoles::Slope:
    case UnitRoles::Coefficient2Decimals:
    case UnitRoles::Angle:
    case UnitRoles::RainfallIntensityText:
    case UnitRoles::WeirCoefficient:
        return 2;
    case UnitRoles::PlanCoordinate:
        return 4;
    case UnitRoles::OrificeDiameter:
    case UnitRoles::Area:
    case UnitRoles::AreaText:
        if (knownSystem)
            return 2;
        break;
    case UnitRoles::CatalogDimension:
        // Millimetres get one decimal and inches two, as an inch is 25.4 times as long.
        if (knownSystem)
            return isMetric() ? 1 : 2;
        break;
    case UnitRoles::LandArea:
        // No default here: an unknown code drops to the break and is reported. The larger units
        // get more decimals, since 0.001 ha is still 10 square metres.
        switch (Data_ProjectOptions::projectUnits_LandSurfaceArea()) {
        case LandSurfaceAreaUnitCodes::SquareMetres:
        case LandSurfaceAreaUnitCodes::SquareFeet:
            return 1;
        case LandSurfaceAreaUnitCodes::Hectares:
        case LandSurfaceAreaUnitCodes::Acres:
            return 3;
        }
        break;
    case UnitRoles::Volume:
        return 1;
    case UnitRoles::Flow:
        // Decimals follow the size of the unit: 0.001 cubic metres per second is 1 L/s, so that
        // unit needs three where L/s has one. Unknown codes are reported here too.
        switch (Data_ProjectOptions::projectUnits_Flow()) {
        case FlowUnitCodes::LitresPerSecond:
        case FlowUnitCodes::GallonsPerMinute:
            return 1;
        case FlowUnitCodes::CubicMetresPerSecond:
            return 3;
        case FlowUnitCodes::CubicFeetPerSecond:
            return 2;
        }
        break;
    case UnitRoles::Coefficient3Decimals:
        return 3;
    default:
        break;
    }
    PopUpMessageManager::popup(QStringLiteral("ERROR"),
                               QStringLiteral("Unit role precision not set: ") + QString::number(role),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
    return 0;
}

// Returns true only when all three defaults were stored and the flow and area units fit the
// system. With metric, cubic feet per second and hectares stored, the flow becomes cubic metres
// per second, hectares stay and the result is false.
bool UnitsManager::checkIfDefaultUnitsAreValid()
{
    CALL_TRACE_GUARD();
    // All three are read before the first setter runs, so the checks judge what was stored and not
    // what this function writes.
    Maybe<UnitSystem> storedSystem = ConfigManager::getParam_DefaultUnitSystem();
    Maybe<FlowUnits> storedFlow = ConfigManager::getParam_DefaultFlowUnits();
    Maybe<LandSurfaceAreaUnits> storedArea = ConfigManager::getParam_DefaultLandSurfaceAreaUnits();
    bool replaced = false;

    // A file that cannot be written changes nothing here: the corrected units still hold for
    // the project about to be made.
    UnitSystem system = UnitSystems::Metric;
    if (storedSystem.hasValue()) {
        // A stored system is taken as it is; flow and area are then measured against it, so it has
        // to be settled first.
        system = storedSystem.value();
    } else {
        replaced = true;
        ConfigManager::setParam_DefaultUnitSystem(system);
    }
    // Any system other than Metric is handled as imperial from here on.
    const bool metric = system == UnitSystems::Metric;

    // The fallback for the system, kept unless a stored unit of the same system replaces it.
    FlowUnits flow = metric ? FlowUnitCodes::CubicMetresPerSecond : FlowUnitCodes::CubicFeetPerSecond;
    if (storedFlow.hasValue()) {
        const FlowUnits stored = storedFlow.value();
        const bool metricFlow =
            stored == FlowUnitCodes::LitresPerSecond || stored == FlowUnitCodes::CubicMetresPerSecond;
        // Compares two flags, so it accepts metric with metric and imperial with imperial: gallons
        // per minute pass under an imperial system, while L/s gives way to cubic feet per second.
        if (metricFlow == metric)
            flow = stored;
        else
            replaced = true;
    } else {
        replaced = true;
    }
    // Written back even when unchanged, unlike the system, which is written only when it was
    // absent.
    ConfigManager::setParam_DefaultFlowUnits(flow);

    LandSurfaceAreaUnits area = metric ? LandSurfaceAreaUnitCodes::Hectares : LandSurfaceAreaUnitCodes::Acres;
    if (storedArea.hasValue()) {
        const LandSurfaceAreaUnits stored = storedArea.value();
        const bool metricArea =
            stored == LandSurfaceAreaUnitCodes::SquareMetres || stored == LandSurfaceAreaUnitCodes::Hectares;
        // Same rule as for flow: acres under a metric system are replaced by hectares, square
        // metres are kept.
        if (metricArea == metric)
            area = stored;
        else
            replaced = true;
    } else {
        replaced = true;
    }
    ConfigManager::setParam_DefaultLandSurfaceAreaUnits(area);

    // False tells the caller that at least one default was missing or did not fit; the
    // replacements have been passed to ConfigManager by then.
    return !replaced;
}
