/*
 * Decides whether a code or index stored in a project file may be used, by testing it against one
 * constant row per field. Callers come in through accepts() or readAccepts(), which fetch the row
 * with domain(), branch on its kind and end in refuse() when the value fails. Fixed ranges come
 * from the row, while an index is measured against a list size the caller supplies, so the list
 * must be known before the check. The table's order is proved at compile time, which lets a field
 * serve directly as an array index.
 */
#include "SaveLoad/FieldDomains.h"

#include "CallTraceGuard.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/SaveLoadState.h"

#include <QDebug>

#include <limits>

namespace {

using Domain = SaveLoadManager::FieldDomains::Domain;
using Field = SaveLoadManager::FieldDomains::Field;
using Kind = SaveLoadManager::FieldDomains::Kind;

// The commands and the panels' size lists hold a record index as an int.
constexpr qint64 k_FieldDomainLargestRecordIndex = std::numeric_limits<qint32>::max();

// In the order of Field; domain() checks the order once.
constexpr Domain k_FieldDomainTable[] = {
    // The header's version and type: the file operation's own checks decide (a newer version, a
    // file of another kind).
    {Field::FileVersionMajor, "FILE VERSION", "Version::Major", Kind::Any, 0, 0, nullptr},
    {Field::FileVersionMinor, "FILE VERSION", "Version::Minor", Kind::Any, 0, 0, nullptr},
    {Field::FileVersionPatch, "FILE VERSION", "Version::Patch", Kind::Any, 0, 0, nullptr},
    {Field::FileType, "FILE TYPE", "(quint16)s_FileType", Kind::Any, 0, 0, nullptr},
    {Field::DeclaredComponentType, "COMPONENTS", "(quint16)component->componentType()", Kind::Codes, 1, 11,
     nullptr},
    {Field::OptionsUnitSystem, "PROJECT OPTIONS v0", "s_ProjectUnits_System", Kind::Codes, 0, 1, nullptr},
    {Field::OptionsFlowUnits, "PROJECT OPTIONS v0", "s_ProjectUnits_Flow", Kind::Codes, 0, 3, nullptr},
    {Field::OptionsSlopeUnits, "PROJECT OPTIONS v0", "s_ProjectUnits_Slope_Conduit", Kind::Codes, 0, 2,
     nullptr},
    {Field::OptionsPrecisionElevationCalculations, "PROJECT OPTIONS v0", "s_PrecisionElevationCalculations",
     Kind::Codes, 0, 10, nullptr},
    {Field::OptionsPrecisionElevationPresentation, "PROJECT OPTIONS v0", "s_PrecisionElevationPresentation",
     Kind::Codes, 0, 10, nullptr},
    {Field::OptionsPrecisionElevationProperties, "PROJECT OPTIONS v0", "s_PrecisionElevationProperties",
     Kind::Codes, 0, 10, nullptr},
    {Field::OptionsPrecisionSlopeCalculations, "PROJECT OPTIONS v0", "s_PrecisionSlopeCalculations",
     Kind::Codes, 0, 10, nullptr},
    {Field::OptionsPrecisionSlopePresentation, "PROJECT OPTIONS v0", "s_PrecisionSlopePresentation",
     Kind::Codes, 0, 10, nullptr},
    {Field::OptionsPrecisionSlopeProperties, "PROJECT OPTIONS v0", "s_PrecisionSlopeProperties", Kind::Codes,
     0, 10, nullptr},
    {Field::OptionsConduitSchematicOrActual, "PROJECT OPTIONS v0",
     "s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual", Kind::Codes, 0, 2, nullptr},
    {Field::OptionsConduitWidthStyle, "PROJECT OPTIONS v0",
     "s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle", Kind::Codes, 0, 2, nullptr},
    {Field::OptionsNodeWidthStyle, "PROJECT OPTIONS v0", "s_Plan_PhysicalComponentDrawMode_Node_WidthStyle",
     Kind::Codes, 0, 2, nullptr},
    {Field::OptionsStorageMethod, "PROJECT OPTIONS v1", "s_RequiredSWMStorage_CalculationMethod", Kind::Codes,
     0, 2, nullptr},
    // Minutes; the storage calculation takes any whole number.
    {Field::OptionsStorageTimeOfConcentration, "PROJECT OPTIONS v1",
     "s_RequiredSWMStorage_TimeOfConcentration", Kind::Codes, std::numeric_limits<qint32>::min(),
     std::numeric_limits<qint32>::max(), nullptr},
    {Field::OptionsStorageDurationIncrement, "PROJECT OPTIONS v1",
     "s_RequiredSWMStorage_StormDurationIncrement", Kind::Codes, 1, std::numeric_limits<qint32>::max(),
     nullptr},
    {Field::OptionsLengthAndSlope, "PROJECT OPTIONS v8", "s_HowToCalculateConduitLengthAndSlope", Kind::Codes,
     0, 1, nullptr},
    {Field::OptionsLandSurfaceAreaUnits, "PROJECT OPTIONS v10", "s_ProjectUnits_LandSurfaceArea", Kind::Codes,
     0, 3, nullptr},
    {Field::ConduitCatalogIndex, "CONDUIT v0", "conduit->m_CatalogIndex", Kind::RecordIndex, 0,
     k_FieldDomainLargestRecordIndex, "the records of the conduit's pipe catalog"},
    {Field::ConduitLockedElevationTypeUS, "CONDUIT v8", "(quint16)conduit->m_LockedElevationTypeUS",
     Kind::Codes, 0, 4, nullptr},
    {Field::ConduitLockedElevationTypeDS, "CONDUIT v8", "(quint16)conduit->m_LockedElevationTypeDS",
     Kind::Codes, 0, 4, nullptr},
    {Field::ControlDeviceControlType, "CONTROL DEVICE v0", "(quint16)controlDevice->m_ControlType",
     Kind::Codes, 0, 3, nullptr},
    {Field::ControlDeviceOrificeGeometry, "CONTROL DEVICE v0", "(quint16)controlDevice->m_OrificeGeometry",
     Kind::Codes, 0, 1, nullptr},
    {Field::ControlDeviceOrificeOrientation, "CONTROL DEVICE v0",
     "(quint16)controlDevice->m_OrificeOrientation", Kind::Codes, 0, 1, nullptr},
    {Field::ControlDeviceWeirGeometry, "CONTROL DEVICE v0", "(quint16)controlDevice->m_WeirGeometry",
     Kind::Codes, 0, 0, nullptr},
    {Field::ControlDeviceInvertRelativeTo, "CONTROL DEVICE v1", "(quint16)controlDevice->m_InvertRelativeTo",
     Kind::Codes, 0, 2, nullptr},
    {Field::ControlDeviceOverflowRelativeTo, "CONTROL DEVICE v1",
     "(quint16)controlDevice->m_OverflowRelativeTo", Kind::Codes, 0, 2, nullptr},
    {Field::ImageAddedMethod, "IMAGE v11", "(quint16)image->m_ImageAddedMethod", Kind::Codes, 0, 1, nullptr},
    {Field::NodeCatalogIndex, "NODE v0", "node->m_CatalogIndex", Kind::RecordIndex, 0,
     k_FieldDomainLargestRecordIndex, "the records of the node's catalog"},
    {Field::NodeCategory, "NODE v13", "(quint16)node->m_NodeCategory", Kind::Codes, 0, 1, nullptr},
    // Checked once the custom node types are read, after the scenarios; for regular nodes only (a
    // lateral connection point is of no type, and deleting a type leaves its index as it is).
    {Field::NodeCustomNodeTypeIndex, "NODE v13", "node->m_CustomNodeTypeIndex", Kind::Index, 0, 0,
     "the project's custom node types"},
    {Field::StorageAreaBottomRelativeTo, "STORAGE v1", "(quint16)storageArea->m_BottomRelativeTo",
     Kind::Codes, 0, 3, nullptr},
    {Field::NodeLabelPositionType, "NODE LABEL v12", "(quint16)nodeLabel->m_PositionType", Kind::Codes, 0, 1,
     nullptr},
    {Field::NodeLabelAlignment, "NODE LABEL v12", "(quint16)nodeLabel->m_AutomaticPositionAlignment",
     Kind::Codes, 0, 7, nullptr},
    {Field::ConduitLabelPositionType, "CONDUIT LABEL v12", "(quint16)conduitLabel->m_PositionType",
     Kind::Codes, 0, 1, nullptr},
    {Field::NodeCatalogGeometry, "CATALOG: NODE MH/CB v0", "(quint16)m_Geometry", Kind::Codes, 0, 2, nullptr},
    {Field::NodeCatalogMaterialIndex, "CATALOG: NODE MH/CB v0", "m_MaterialIndex", Kind::Index, 0, 0,
     "the catalog's materials"},
    {Field::NodeCatalogDefaultRotation, "CATALOG: NODE MH/CB v13", "m_DefaultRotationIfSinglePipe",
     Kind::Codes, 0, 3, nullptr},
    {Field::PipeCatalogGeometry, "CATALOG: CONDUIT PIPE v0", "(quint16)m_Geometry", Kind::Codes, 0, 1,
     nullptr},
    {Field::PipeCatalogMaterialIndex, "CATALOG: CONDUIT PIPE v0", "m_MaterialIndex", Kind::Index, 0, 0,
     "the catalog's materials"},
    // The unit code handed back to the drawing program as it gave it.
    {Field::ExportObjectDrawingUnits, "AUTOCAD IMAGE EXPORT OBJECT v11", "m_DrawingUnits", Kind::Codes, 0,
     std::numeric_limits<quint16>::max(), nullptr},
    {Field::StormIndexUncontrolledFlows, "STORM MANAGER v0", "m_MinorSystemIDFRecordIndex_UncontrolledFlows",
     Kind::IndexOrEmptyList, 0, 0, "the rainfall records"},
    {Field::StormIndexControlledFlows, "STORM MANAGER v0", "m_MinorSystemIDFRecordIndex_ControlledFlows",
     Kind::IndexOrEmptyList, 0, 0, "the rainfall records"},
    // What the rainfall editor accepts and the storm builder can hold; the time step also stays
    // within the duration.
    {Field::StormChicagoDurationHours, "STORM MANAGER v0", "m_ChicagoDistribution_DurationHours", Kind::Codes,
     1, 72, nullptr},
    {Field::StormChicagoTimestepMinutes, "STORM MANAGER v0", "m_ChicagoDistribution_TimestepMinutes",
     Kind::Codes, 1, 72 * 60, nullptr},
    {Field::IdfEquation, "IDF RECORD v0", "idfEquation", Kind::Codes, 0, 1, nullptr},
    {Field::IdfEquationTimeUnit, "IDF RECORD v0", "idfEquationTimeUnit", Kind::Codes, 1, 2, nullptr},
    {Field::RatingCurveRelativeTo, "RATING CURVE v4", "m_RelativeTo", Kind::Codes, 0, 1, nullptr},
};

// The array takes its length from its rows, and Count equals the number of fields before it, so a
// field added without a row stops the build here.
static_assert(std::size(k_FieldDomainTable) == std::size_t(Field::Count), "one row per field");

// The size check can't see two swapped rows. With Minor ahead of Major, row 0 would hold field 1
// and this returns false.
constexpr bool fieldDomainTableInOrder()
{
    for (std::size_t i = 0; i < std::size(k_FieldDomainTable); ++i)
        if (std::size_t(k_FieldDomainTable[i].field) != i)
            return false;
    return true;
}

// A misplaced row would make domain() apply one field's limits to another; evaluating the check in
// the compiler rules that out at no cost to the lookups.
static_assert(fieldDomainTableInOrder(), "rows in the order of Field");

} // namespace

// Indexes the table by the field's number, without a search or a bounds test. The field must be a
// real one: Count, or a number cast from outside the enum, would read past the last row. The row
// lives as long as the program, so callers may keep the reference.
const SaveLoadManager::FieldDomains::Domain &SaveLoadManager::FieldDomains::domain(Field field)
{
    CALL_TRACE_GUARD();
    return k_FieldDomainTable[std::size_t(field)];
}

// Gives a pointer to the first row without a length; a caller walking the rows stops at
// Field::Count, which the assertion above ties to the table's size.
const SaveLoadManager::FieldDomains::Domain *SaveLoadManager::FieldDomains::table()
{
    CALL_TRACE_GUARD();
    return k_FieldDomainTable;
}

// Checks fields whose limits stand in the row, both ends included: a DeclaredComponentType of 11
// passes, while 0 and 12 are refused. The qint64 parameter holds signed and unsigned 32-bit values
// unchanged, so a quint32 of 4294967295 isn't mistaken for -1 and fails a record index's limit of
// 2147483647.
bool SaveLoadManager::FieldDomains::accepts(Field field, qint64 value)
{
    CALL_TRACE_GUARD();
    const Domain &row = domain(field);
    switch (row.kind) {
    case Kind::Codes:
    case Kind::RecordIndex:
        return (value >= row.lowest && value <= row.highest) || refuse(row, value);
    case Kind::Any:
        return true;
    // The limits 0 and 0 in the index rows are only fillers. Testing against them would pass index
    // 0 of an empty list and turn away index 1 of a long one, so without a list size these kinds
    // are refused for any value.
    case Kind::Index:
    case Kind::IndexOrEmptyList:
        break;
    }
    // An index needs the size of its list.
    return refuse(row, value);
}

// Checks an index against the size its list has at the time of the call. With 3 materials, 0 to 2
// pass and 3 is refused; with an empty list a plain Index has no valid value, not even 0. Fields
// of other kinds go to the two-argument form and listSize is ignored.
bool SaveLoadManager::FieldDomains::accepts(Field field, qint64 value, qint64 listSize)
{
    CALL_TRACE_GUARD();
    const Domain &row = domain(field);
    // Has to come before the range test, which no value can pass when listSize is 0. Even a
    // negative index gets through here, so code using the index must look at the list's size
    // first.
    if (row.kind == Kind::IndexOrEmptyList && listSize == 0)
        return true;
    if (row.kind != Kind::Index && row.kind != Kind::IndexOrEmptyList)
        return accepts(field, value);
    // The lower bound matters because the value is signed: -1 is below any list size.
    return (value >= 0 && value < listSize) || refuse(row, value);
}

// Wraps accepts() for code that runs in both directions. The order counts: accepts() logs the
// failure first, and isWriting() then keeps refuseWrite() from being called during a read, where
// the result is simply false.
bool SaveLoadManager::FieldDomains::readAccepts(Field field, qint64 value)
{
    CALL_TRACE_GUARD();
    return accepts(field, value) || (isWriting() && Buffer::refuseWrite(domain(field).name, "lies outside its domain"));
}

// The list-size form for index fields. An IndexOrEmptyList field with an empty list passes in
// accepts(), so neither the log nor refuseWrite() is reached for it.
bool SaveLoadManager::FieldDomains::readAccepts(Field field, qint64 value, qint64 listSize)
{
    CALL_TRACE_GUARD();
    return accepts(field, value, listSize) ||
           (isWriting() && Buffer::refuseWrite(domain(field).name, "lies outside its domain"));
}

// Returns false every time, so that it can close an || chain and log only when the test before it
// failed. It changes no state: stopping the read is up to the caller.
bool SaveLoadManager::FieldDomains::refuse(const Domain &row, qint64 value)
{
    CALL_TRACE_GUARD();
    // Without noquote() QDebug would put quotation marks round each string.
    qDebug().noquote() << QStringLiteral("ERROR: A value of the file lies outside its domain:")
                       << QLatin1String(row.section) << QLatin1String(row.name) << value;
    return false;
}
