/*
 * Turns the text a user types into a number the project can store, or into a reason for refusing
 * it. A caller picks a domain, from the field table through field() or from a unit role through
 * ofUnitRole(), and hands it to read(), which parses, rounds, converts to internal units and only
 * then tests the limits through accepts(). When read() returns a refusal, refusalText() or
 * refusalReason() words it, and needs the same domain and text to do so. Both tables are constant,
 * so the functions keep no state between calls.
 */
#include "SaveLoad/NumberDomains.h"

#include "CallTraceGuard.h"
#include "General/Rounding.h"
#include "UnitsManager.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <iterator>

namespace {

using NumberDomain = SaveLoadManager::NumberDomains::Domain;
using NumberDomainRow = SaveLoadManager::NumberDomains::Row;
using NumberFieldRow = SaveLoadManager::NumberDomains::FieldRow;
// The mustBe texts in the table below spell these two limits out as 1e12 and 1e9, so changing a
// constant means changing the texts with it.
constexpr double k_NumberDomainsLargest = SaveLoadManager::NumberDomains::k_LargestMagnitude;
constexpr double k_NumberDomainsCoordinate = SaveLoadManager::NumberDomains::k_LargestPlanCoordinate;

// In the order of Domain.
constexpr NumberDomainRow k_NumberDomainTable[] = {
    {NumberDomain::AnyFinite, -std::numeric_limits<double>::max(), true, std::numeric_limits<double>::max(), true,
     "must be a finite number"},
    {NumberDomain::Finite, -k_NumberDomainsLargest, true, k_NumberDomainsLargest, true,
     "must be a number between -1e12 and 1e12"},
    {NumberDomain::PlanCoordinate, -k_NumberDomainsCoordinate, true, k_NumberDomainsCoordinate, true,
     "must be a plan coordinate between -1e9 and 1e9 m"},
    {NumberDomain::NonNegative, 0.0, true, k_NumberDomainsLargest, true, "must be 0 or more (at most 1e12)"},
    {NumberDomain::Positive, 0.0, false, k_NumberDomainsLargest, true,
     "must be more than 0 (at most 1e12)"},
    {NumberDomain::Fraction, 0.0, true, 1.0, true, "must lie between 0 and 1"},
    {NumberDomain::Angle, -360.0, false, 360.0, false, "must lie between -360 and 360 degrees"},
};

// The rows set the array's length, so a new domain without a row fails here instead of making
// row() read past the end.
static_assert(std::size(k_NumberDomainTable) == std::size_t(NumberDomain::Count), "one row per domain");

// Catches what the count can't: two rows exchanged, or one domain entered twice in place of
// another. Either leaves some row i holding a domain whose number isn't i.
constexpr bool numberDomainTableInOrder()
{
    for (std::size_t i = 0; i < std::size(k_NumberDomainTable); ++i)
        if (std::size_t(k_NumberDomainTable[i].domain) != i)
            return false;
    return true;
}

static_assert(numberDomainTableInOrder(), "rows in the order of Domain");

// Every typed number and its domain. The properties fields are checked in internal units, after
// the conversion; a form whose own check gives an "Input Error" keeps it, and its domain here is
// what the reader lets reach that check. Catalog table cells are named "table:column".
constexpr NumberFieldRow k_NumberFieldTable[] = {
    // Properties panel.
    {"PropertiesPanel_Catchment", "lineEdit_Area", "Area", NumberDomain::NonNegative},
    {"PropertiesPanel_Catchment", "lineEdit_RunoffCoef", "Runoff Coef.", NumberDomain::Fraction},
    {"PropertiesPanel_Catchment", "lineEdit_TimeOfConc", "Time of Conc.", NumberDomain::Positive},
    {"PropertiesPanel_Conduit", "lineEdit_Length", "Length", NumberDomain::Positive},
    {"PropertiesPanel_Conduit", "lineEdit_BottomUS", "Bottom (US)", NumberDomain::Finite},
    {"PropertiesPanel_Conduit", "lineEdit_BottomDS", "Bottom (DS)", NumberDomain::Finite},
    {"PropertiesPanel_Conduit", "lineEdit_InvertUS", "Invert (US)", NumberDomain::Finite},
    {"PropertiesPanel_Conduit", "lineEdit_InvertDS", "Invert (DS)", NumberDomain::Finite},
    {"PropertiesPanel_Conduit", "lineEdit_ObvertUS", "Obvert (US)", NumberDomain::Finite},
    {"PropertiesPanel_Conduit", "lineEdit_ObvertDS", "Obvert (DS)", NumberDomain::Finite},
    {"PropertiesPanel_Conduit", "lineEdit_TopUS", "Top (US)", NumberDomain::Finite},
    {"PropertiesPanel_Conduit", "lineEdit_TopDS", "Top (DS)", NumberDomain::Finite},
    {"PropertiesPanel_Conduit", "lineEdit_MinCoverUS", "Min. Cover (US)", NumberDomain::NonNegative},
    {"PropertiesPanel_Conduit", "lineEdit_MinCoverDS", "Min. Cover (DS)", NumberDomain::NonNegative},
    // A pipe runs downhill: a slope of 0 or less has no capacity to design with.
    {"PropertiesPanel_Conduit", "lineEdit_Slope", "Slope", NumberDomain::Positive},
    {"PropertiesPanel_Conduit", "lineEdit_TargetSlope", "Target Slope", NumberDomain::Positive},
    {"PropertiesPanel_ControlDevice", "lineEdit_ConstantDischarge", "Constant Discharge",
     NumberDomain::NonNegative},
    {"PropertiesPanel_ControlDevice", "lineEdit_Invert", "Invert", NumberDomain::Finite},
    {"PropertiesPanel_ControlDevice", "lineEdit_RelativeInvertElevationAdjustment", "Invert adjustment",
     NumberDomain::Finite},
    {"PropertiesPanel_ControlDevice", "lineEdit_Diameter", "Diameter", NumberDomain::Positive},
    {"PropertiesPanel_ControlDevice", "lineEdit_Width", "Width", NumberDomain::Positive},
    {"PropertiesPanel_ControlDevice", "lineEdit_Height", "Height", NumberDomain::Positive},
    {"PropertiesPanel_ControlDevice", "lineEdit_WeirCoef", "Weir Coef.", NumberDomain::Positive},
    {"PropertiesPanel_ControlDevice", "lineEdit_OrificeCoef", "Orifice Coef.", NumberDomain::Positive},
    {"PropertiesPanel_ControlDevice", "lineEdit_FixedOverflowElevation", "Overflow Elevation",
     NumberDomain::Finite},
    {"PropertiesPanel_ControlDevice", "lineEdit_RelativeOverflowElevationAdjustment", "Overflow adjustment",
     NumberDomain::Finite},
    {"PropertiesPanel_FlowInput", "lineEdit_Flow", "Flow", NumberDomain::Finite},
    {"PropertiesPanel_Node", "lineEdit_Invert", "Invert", NumberDomain::Finite},
    {"PropertiesPanel_Node", "lineEdit_Top", "Top", NumberDomain::Finite},
    {"PropertiesPanel_Node", "lineEdit_PositionX", "Position (X)", NumberDomain::PlanCoordinate},
    {"PropertiesPanel_Node", "lineEdit_PositionY", "Position (Y)", NumberDomain::PlanCoordinate},
    {"PropertiesPanel_Node", "lineEdit_Rotation", "Rotation", NumberDomain::Angle},
    {"PropertiesPanel_StorageArea", "lineEdit_Bottom", "Bottom", NumberDomain::Finite},
    {"PropertiesPanel_StorageArea", "lineEdit_RelativeBottomElevationAdjustment", "Bottom +/-",
     NumberDomain::Finite},
    // Manhole/catchbasin catalog editor.
    {"Form_Catalog_Node_ManholeAndCatchbasin", "lineEdit_MaxDrop", "Maximum drop", NumberDomain::Finite},
    {"Form_Catalog_Node_ManholeAndCatchbasin", "tableWidget_Drops:EndAngle", "End angle", NumberDomain::Finite},
    {"Form_Catalog_Node_ManholeAndCatchbasin", "tableWidget_Drops:MinDrop", "Minimum drop",
     NumberDomain::Finite},
    {"Form_Catalog_Node_ManholeAndCatchbasin", "tableWidget_Records:Dimension1", "Dimension 1",
     NumberDomain::Finite},
    {"Form_Catalog_Node_ManholeAndCatchbasin", "tableWidget_Records:Dimension2", "Dimension 2",
     NumberDomain::Finite},
    {"Form_Catalog_Node_ManholeAndCatchbasin", "tableWidget_Records:WallThickness", "Wall thickness",
     NumberDomain::Finite},
    {"Form_Catalog_Node_ManholeAndCatchbasin", "tableWidget_Records:MaxPipeOuterWidth1",
     "Maximum pipe width 1", NumberDomain::Finite},
    {"Form_Catalog_Node_ManholeAndCatchbasin", "tableWidget_Records:MaxPipeOuterWidth2",
     "Maximum pipe width 2", NumberDomain::Finite},
    {"Form_Catalog_Node_ManholeAndCatchbasin", "tableWidget_Records:MinSeparation", "Minimum separation",
     NumberDomain::Finite},
    // Pipe catalog editor.
    {"Form_Catalog_Conduit_Pipe", "tableWidget_Materials:Roughness", "Roughness", NumberDomain::Finite},
    {"Form_Catalog_Conduit_Pipe", "tableWidget_Records:Dimension1", "Dimension 1", NumberDomain::Finite},
    {"Form_Catalog_Conduit_Pipe", "tableWidget_Records:Dimension2", "Dimension 2", NumberDomain::Finite},
    {"Form_Catalog_Conduit_Pipe", "tableWidget_Records:WallThickness", "Wall thickness", NumberDomain::Finite},
    {"Form_Catalog_Conduit_Pipe", "tableWidget_Records:MaxLength", "Maximum length", NumberDomain::Finite},
    {"Form_Catalog_Conduit_Pipe", "tableWidget_Records:MinSlope", "Minimum slope", NumberDomain::Finite},
    {"Form_Catalog_Conduit_Pipe", "tableWidget_Records:MaxSlope", "Maximum slope", NumberDomain::Finite},
    {"Form_Catalog_Conduit_Pipe", "tableWidget_Records:MinCover", "Minimum cover", NumberDomain::Finite},
    // Stage-storage and rating curve tables: their own checks order the rows.
    {"Form_StageStorageTable", "tableWidget_StageStorage:Elevation", "Elevation", NumberDomain::Finite},
    {"Form_StageStorageTable", "tableWidget_StageStorage:Area", "Area", NumberDomain::Finite},
    {"Form_RatingCurveEditor", "tableWidget:Elevation", "Elevation", NumberDomain::Finite},
    {"Form_RatingCurveEditor", "tableWidget:Discharge", "Discharge", NumberDomain::Finite},
    // Linework of a node type, around the node's centre: drawn on the plan.
    {"Form_LineworkEditor", "tableWidget:X", "X", NumberDomain::PlanCoordinate},
    {"Form_LineworkEditor", "tableWidget:Y", "Y", NumberDomain::PlanCoordinate},
    // Image editors: plan positions.
    {"Form_ImageEditor_AddedManually", "lineEdit_PositionX", "Position X", NumberDomain::PlanCoordinate},
    {"Form_ImageEditor_AddedManually", "lineEdit_PositionY", "Position Y", NumberDomain::PlanCoordinate},
    {"Form_ImageSync", "lineEdit_BotLeftX", "Bottom left X", NumberDomain::PlanCoordinate},
    {"Form_ImageSync", "lineEdit_BotLeftY", "Bottom left Y", NumberDomain::PlanCoordinate},
    {"Form_ImageSync", "lineEdit_TopRightX", "Top right X", NumberDomain::PlanCoordinate},
    {"Form_ImageSync", "lineEdit_TopRightY", "Top right Y", NumberDomain::PlanCoordinate},
    // Every other field of a form takes AnyFinite through FormFields::readFiniteNumber, and its
    // own check decides the rest.
};

} // namespace

// A direct index, so the domain must be one of the real ones; Count is one past the last row.
const NumberDomainRow &SaveLoadManager::NumberDomains::row(Domain domain)
{
    CALL_TRACE_GUARD();
    return k_NumberDomainTable[std::size_t(domain)];
}

bool SaveLoadManager::NumberDomains::accepts(Domain domain, double value)
{
    CALL_TRACE_GUARD();
    const Row &limits = row(domain);
    if (!std::isfinite(value))
        return false;
    const bool aboveLowest = limits.lowestIncluded ? value >= limits.lowest : value > limits.lowest;
    const bool belowHighest = limits.highestIncluded ? value <= limits.highest : value < limits.highest;
    return aboveLowest && belowHighest;
}

// Both coordinates have to pass; one out of range refuses the whole position.
bool SaveLoadManager::NumberDomains::acceptsPlanPosition(double x, double y)
{
    CALL_TRACE_GUARD();
    return accepts(Domain::PlanCoordinate, x) && accepts(Domain::PlanCoordinate, y);
}

// The table has no end marker, so a walk over it needs fieldTableSize() for its length.
const NumberFieldRow *SaveLoadManager::NumberDomains::fieldTable()
{
    CALL_TRACE_GUARD();
    return k_NumberFieldTable;
}

qsizetype SaveLoadManager::NumberDomains::fieldTableSize()
{
    CALL_TRACE_GUARD();
    return qsizetype(std::size(k_NumberFieldTable));
}

// Searches row by row for an exact, case-sensitive match of both names. The window is part of the
// key because field names repeat: lineEdit_Invert belongs to the control device panel and to the
// node panel. A table cell is looked up as "table:column", for example "tableWidget:X". The result
// points into the constant table, and null means that the field has no row, so callers must test
// for it.
const NumberFieldRow *SaveLoadManager::NumberDomains::field(const QString &windowName, const QString &fieldName)
{
    CALL_TRACE_GUARD();
    for (const FieldRow &row : k_NumberFieldTable)
        if (windowName == QLatin1String(row.window) && fieldName == QLatin1String(row.field))
            return &row;
    return nullptr;
}

// Picks a domain from the kind of quantity alone. The split between Positive and NonNegative
// decides whether 0 is allowed: a Length of 0 is refused, an Area of 0 is not. The field table can
// be looser than this for a particular field, as with the catalog dimensions, which are Finite
// there and NonNegative here.
NumberDomain SaveLoadManager::NumberDomains::ofUnitRole(quint16 unitRole)
{
    CALL_TRACE_GUARD();
    switch (unitRole) {
    case UnitRoles::PlanCoordinate:
        return Domain::PlanCoordinate;
    case UnitRoles::Length:
    case UnitRoles::OrificeDiameter:
    case UnitRoles::Time:
    case UnitRoles::Slope:
    case UnitRoles::WeirCoefficient:
        return Domain::Positive;
    case UnitRoles::CatalogDimension:
    case UnitRoles::LandArea:
    case UnitRoles::Area:
    case UnitRoles::Volume:
    case UnitRoles::Velocity:
    case UnitRoles::RainfallDepth:
        return Domain::NonNegative;
    case UnitRoles::Coefficient3Decimals:
        return Domain::Fraction;
    case UnitRoles::Angle:
        return Domain::Angle;
    // Roles not listed above, and numbers that match no role, may be negative and are held only to
    // the general magnitude limit.
    default:
        return Domain::Finite;
    }
}

// Writes *value only when it returns None, so after any refusal the caller's old number is still
// there; value must point to a double. A negative decimals skips the rounding and a negative
// unitRole skips the conversion. The steps run from the form of the text to its size, so each
// refusal names the first thing that went wrong.
SaveLoadManager::NumberDomains::Refusal SaveLoadManager::NumberDomains::read(const QString &text, Domain domain, double *value, int decimals,
                                           int unitRole)
{
    CALL_TRACE_GUARD();
    // The C locale fixes the decimal point as a dot whatever the user's system is set to.
    QLocale locale = QLocale::c();
    // With separators rejected, "1,000" is refused as not a number instead of being read as 1000.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const QString trimmed = text.trimmed();
    double number = locale.toDouble(trimmed, &ok);
    if (!ok) {
        // A number in the reader's notation that it still refuses lies beyond a double's range:
        // it gives an infinity when too large, 0 when too near to 0.
        static const QRegularExpression s_Notation(
            QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
        // Separates text that isn't a number from a number a double can't hold. Empty text and
        // "12abc" don't match and stop here; "1e999" and "1e-999" match and go on to the next
        // line.
        if (!s_Notation.match(trimmed).hasMatch())
            return Refusal::NotANumber;
        // isinf() is true for either sign, so "-1e999" overflows as well. What remains was too
        // near to 0, such as "1e-999".
        return std::isinf(number) ? Refusal::Overflows : Refusal::Underflows;
    }
    // The parser can succeed on words such as "inf" and "nan"; they count as text here, not as
    // numbers that are too large.
    if (!std::isfinite(number))
        return Refusal::NotANumber;
    // Rounding comes before the conversion so that decimals counts places in the unit the user
    // typed. The other way round, it would cut digits from the internal value.
    if (decimals >= 0)
        number = Round::floatNearest(number, decimals);
    if (unitRole >= 0)
        number = UnitsManager::convertUnitsFromUserToInternal(number, UnitRole(unitRole));
    // Conversion can push a large finite number past a double's range. Tested before accepts(),
    // this is reported as too large; accepts() would fail it too, but as outside the domain.
    if (!std::isfinite(number))
        return Refusal::Overflows;
    // The limits apply to the converted number, so the same typed digits can pass in one unit and
    // fail in another.
    if (!accepts(domain, number))
        return Refusal::OutsideDomain;
    *value = number;
    return Refusal::None;
}

// Builds the full sentence for the user around refusalReason(). With the label Length and the text
// abc it gives: Length kept its value: "abc" is not a number. For None the result is an empty
// string, without the label.
QString SaveLoadManager::NumberDomains::refusalText(Refusal refusal, Domain domain, const QString &label, const QString &text)
{
    CALL_TRACE_GUARD();
    if (refusal == Refusal::None)
        return QString();
    return label + QStringLiteral(" kept its value: ") + refusalReason(refusal, domain, text) + QLatin1Char('.');
}

// Gives the reason without label or full stop, for use inside a longer message. The domain matters
// only for OutsideDomain, where the row's mustBe text completes the sentence: an Angle typed as
// 400 ends with "the value must lie between -360 and 360 degrees".
QString SaveLoadManager::NumberDomains::refusalReason(Refusal refusal, Domain domain, const QString &text)
{
    CALL_TRACE_GUARD();
    // Quotes what was typed, not the rounded or converted number, so users recognise their own
    // input; it is trimmed just as read() trims it.
    const QString typed = QLatin1Char('"') + text.trimmed() + QLatin1Char('"');
    switch (refusal) {
    case Refusal::None:
        return QString();
    case Refusal::NotANumber:
        return typed + QStringLiteral(" is not a number");
    case Refusal::Overflows:
        return typed + QStringLiteral(" is too large");
    case Refusal::Underflows:
        // Small here means too near to 0, not far below it: "-1e-999" gets this text, while
        // "-1e999" is called too large.
        return typed + QStringLiteral(" is too small");
    case Refusal::OutsideDomain:
        return typed + QStringLiteral(" is refused: the value ") + QLatin1String(row(domain).mustBe);
    }
    // Reached only by a number cast to Refusal that matches no enumerator; every named refusal has
    // returned in the switch.
    return QString();
}
