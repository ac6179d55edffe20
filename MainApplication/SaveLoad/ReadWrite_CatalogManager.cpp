/*
 * Moves the catalogs and custom node types between memory and the project stream. Each exec gives
 * Section::exec a table of version parts that work on one object, later parts adding values the
 * earlier ones do not hold. The field_ helpers serve both directions, while most lists have a
 * writing and a reading branch that must name the same values in the same order. Catalogs must
 * stand in the manager's lists before a read; custom node types are created here from a stored
 * count. Once its parts have run, a catalog is tested by isValid, whether it was read or written.
 */
#include "SaveLoad/ReadWrite_CatalogManager.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Data_CatalogManager.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/MovedValues.h"
#include "SaveLoad/Reference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>

using namespace SaveLoadManager::Buffer;

namespace {

// The least bytes an entry of each list takes on the stream (a string takes at least its length).
constexpr quint64 k_CatalogNodeMaterialBytes = 4 + 4;
// Material index, the length of an empty nominal size, and six reals: 8 + 4 + 48 = 60 bytes. The
// linework is not counted, because v13 stores it apart from the record.
constexpr quint64 k_CatalogNodeRecordBytes = 8 + 4 + 6 * 8;
constexpr quint64 k_CatalogDropRecordBytes = 8 + 8;
constexpr quint64 k_CatalogPipeMaterialBytes = 4 + 4 + 8;
// Index, two string lengths, three reals and one bool make 8 + 4 + 4 + 24 + 1 = 41 bytes. The four
// limits are left out, since v5 stores them after the whole record list.
constexpr quint64 k_CatalogPipeRecordBytes = 8 + 4 + 4 + 3 * 8 + 1;
// Follows the order of CustomNodeType::v13: two strings, two catalog references of 8 bytes, and 4
// bytes for the linework, 28 in all. A change to that layout has to be carried over to this sum.
constexpr quint64 k_CatalogCustomNodeTypeBytes = 4 + 4 + 8 + 8 + 4;

// Files up to this minor version carried a distance unit code after the catalog's name.
constexpr int k_CatalogLastMinorWithUnitCode = 9;

// The limits a pipe record read from its first seven values starts with.
constexpr double k_CatalogPipeRecordLengthMax = 100.0;
constexpr double k_CatalogPipeRecordSlopeMin = 0.005;
constexpr double k_CatalogPipeRecordSlopeMax = 0.05;
constexpr double k_CatalogPipeRecordCoverMin = 1.2;

// Takes the old code off the stream and drops it; writing adds nothing in its place. A minor 9
// file gives up two bytes here, a minor 10 file none. Were they left unread, the geometry would be
// taken from the unit code and every later value would start two bytes too early.
void catalogSkipUnitCode()
{
    CALL_TRACE_GUARD();
    if (SaveLoadManager::isReading() &&
        SaveLoadManager::s_FileVersion_Minor <= k_CatalogLastMinorWithUnitCode) {
        quint16 userUnitsDistance = 0;
        bufferTake_quint16(__LINE__, "userUnitsDistance", &userUnitsDistance);
    }
}

// Passes the enum through a 16-bit local, so one call serves both directions; when writing, the
// same code is simply cast back. A code read from a file is stored without a range test here,
// which is why the geometry may be relied on only after isValid has accepted it.
void catalogGeometry(CatalogGeometry *geometry)
{
    CALL_TRACE_GUARD();
    quint16 code = quint16(*geometry);
    field_quint16(__LINE__, "(quint16)m_Geometry", &code, "geometry");
    *geometry = CatalogGeometry(code);
}

// The result is false in every case, so that isValid can end in "tests || catalogRefuse()": the
// message is logged only when a test has failed, and the refusal is also the return value.
bool catalogRefuse()
{
    CALL_TRACE_GUARD();
    qDebug().noquote() << QStringLiteral("ERROR: A catalog of the file is out of range.");
    return false;
}

// Record i's material index names one of the catalog's materials.
template <typename Records>
bool catalogMaterialIndexesOk(const Records &records, qsizetype materials,
                              SaveLoadManager::FieldDomains::Field field)
{
    CALL_TRACE_GUARD();
    // The index is judged against the number of materials in the same catalog, so the material
    // list must be complete before this runs. The first refused record ends the search, and a
    // catalog without records passes.
    for (const auto &record : records)
        if (!SaveLoadManager::FieldDomains::accepts(field, record.m_MaterialIndex, materials))
            return false;
    return true;
}

} // namespace

// ---- Catalog manager

bool SaveLoadManager::ReadWrite::CatalogManager::exec(Data_CatalogManager *manager)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_CatalogManager>(__LINE__, manager, {{0, &v0}, {13, &v13}},
                                              &updateOlderFileVersionOnRead);
}

// Walks the lists as they stand and creates nothing. No count or kind is stored between entries,
// so a read depends on both lists holding the same catalogs in the same order as when written,
// node catalogs first and pipe catalogs after them.
bool SaveLoadManager::ReadWrite::CatalogManager::v0(Data_CatalogManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("CATALOG MANAGER v0"), __LINE__);
    for (Data_Catalog_Node_ManholeAndCatchbasin *catalog :
         std::as_const(manager->m_ListCatalogs_Node_ManholeAndCatchbasin))
        if (!Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(catalog))
            return Section::fail(__LINE__);
    for (Data_Catalog_Conduit_Pipe *catalog : std::as_const(manager->m_ListCatalogs_Conduit_Pipe))
        if (!Catalogs::Catalog_Conduit_Pipe::exec(catalog))
            return Section::fail(__LINE__);
    return true;
}

// Unlike the catalogs, the types are preceded by their count. A read first appends that many blank
// entries, and the loop shared with writing then fills them: a count of 3 gives three blanks and
// three sections. That loop starts at the first entry of the list, so the list has to be empty
// when a read begins.
bool SaveLoadManager::ReadWrite::CatalogManager::v13(Data_CatalogManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("CATALOG MANAGER v13"), __LINE__);
    QList<Data_CustomNodeType> &types = manager->m_ListCustomNodeTypes;
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "m_ListCustomNodeTypes.size()", quint64(types.size()));
    } else {
        quint64 count = 0;
        // The count comes from the file and sizes the reserve below, so it is taken together with
        // the least size of an entry, and a refusal leaves the list as it was.
        if (!bufferTake_count(__LINE__, "numCustomNodeTypes", k_CatalogCustomNodeTypeBytes, &count))
            return false;
        types.reserve(types.size() + qsizetype(count));
        for (quint64 i = 0; i < count; ++i)
            types.append(Data_CustomNodeType());
    }
    for (Data_CustomNodeType &type : types)
        if (!Catalogs::CustomNodeType::exec(&type))
            return Section::fail(__LINE__);
    return true;
}

// Remembers the manager and builds nothing itself. The test is on the file version and not on an
// empty list, so a minor 13 file that stores no custom node types does not ask for the defaults,
// while a minor 12 file does.
void SaveLoadManager::ReadWrite::CatalogManager::updateOlderFileVersionOnRead(Data_CatalogManager *manager)
{
    CALL_TRACE_GUARD();
    // The layer section builds the default custom node types from the first layer's catalogs.
    if (s_FileVersion_Minor < 13)
        s_CatalogManagerToUpgrade = manager;
}

// ---- Linework

bool SaveLoadManager::ReadWrite::LineworkTable::exec(QPainterPath *path)
{
    CALL_TRACE_GUARD();
    // There is no part before 13, so linework is asked for from the v13 parts of its owners; an
    // older file has no bytes for it.
    return Section::exec<QPainterPath>(__LINE__, path, {{13, &v13}});
}

bool SaveLoadManager::ReadWrite::LineworkTable::v13(QPainterPath *path)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" LINEWORK TABLE v13"), __LINE__);
    field_QPainterPath(__LINE__, "m_Path", path);
    return true;
}

// ---- Manhole/catchbasin catalog

bool SaveLoadManager::ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(
    Data_Catalog_Node_ManholeAndCatchbasin *catalog)
{
    CALL_TRACE_GUARD();
    // The order of the parts matters: v0 creates the records, and v13 then walks them to attach
    // their linework.
    if (!Section::exec<Data_Catalog_Node_ManholeAndCatchbasin>(__LINE__, catalog,
                                                               {{0, &v0}, {6, &v6}, {13, &v13}}))
        return false;
    // Validation waits until here because the values it tests come from different parts, the
    // geometry and indexes from v0 and the rotation from v13. For invalid values, a write asks
    // refuseWrite first and goes on to Section::fail if that yields false; a read skips the middle
    // term and takes the result of Section::fail.
    return isValid(catalog) || (isWriting() && Buffer::refuseWrite("values", "lie outside their ranges")) ||
           Section::fail(__LINE__);
}

// Name and geometry go through two-way helpers. The two lists are split by direction because a
// read has to create its entries. The writing branch returns early, and what follows it is the
// reading counterpart, which must stay in step with it value by value.
bool SaveLoadManager::ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::v0(
    Data_Catalog_Node_ManholeAndCatchbasin *catalog)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CATALOG: NODE MH/CB v0"), __LINE__);
    field_QString(__LINE__, "m_Name", &catalog->m_Name);
    catalogSkipUnitCode();
    catalogGeometry(&catalog->m_Geometry);
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "m_ListMaterials.size()", quint64(catalog->m_ListMaterials.size()));
        for (const Data_Catalog_Node_ManholeAndCatchbasin_Material &material :
             std::as_const(catalog->m_ListMaterials)) {
            bufferAdd_QString(__LINE__, "m_MaterialNameFull", material.m_MaterialNameFull);
            bufferAdd_QString(__LINE__, "m_MaterialNameShort", material.m_MaterialNameShort);
        }
        bufferAdd_quint64(__LINE__, "m_ListRecords.size()", quint64(catalog->m_ListRecords.size()));
        for (const Data_Catalog_Node_ManholeAndCatchbasin_Record &record :
             std::as_const(catalog->m_ListRecords)) {
            // The linework of the record is not written with it; v13 appends it later in this same
            // record order.
            bufferAdd_quint64(__LINE__, "m_MaterialIndex", quint64(record.m_MaterialIndex));
            bufferAdd_QString(__LINE__, "m_NominalSize", record.m_NominalSize);
            bufferAdd_qreal(__LINE__, "m_Dimension1", record.m_Dimension1);
            bufferAdd_qreal(__LINE__, "m_Dimension2", record.m_Dimension2);
            bufferAdd_qreal(__LINE__, "m_WallThickness", record.m_WallThickness);
            bufferAdd_qreal(__LINE__, "m_MaxAllowablePipeOuterDiameter1",
                            record.m_MaxAllowablePipeOuterDiameter1);
            bufferAdd_qreal(__LINE__, "m_MaxAllowablePipeOuterDiameter2",
                            record.m_MaxAllowablePipeOuterDiameter2);
            bufferAdd_qreal(__LINE__, "m_MinAllowableInnerSeparationBetweenPipes",
                            record.m_MinAllowableInnerSeparationBetweenPipes);
        }
        return true;
    }
    quint64 count = 0;
    if (!bufferTake_count(__LINE__, "numMaterials", k_CatalogNodeMaterialBytes, &count))
        return false;
    // Testing the stream on each pass ends the loop soon after the data runs out, instead of
    // appending blank materials up to the stored count.
    for (quint64 i = 0; i < count && streamOk(); ++i) {
        Data_Catalog_Node_ManholeAndCatchbasin_Material material;
        bufferTake_QString(__LINE__, "m_MaterialNameFull", &material.m_MaterialNameFull);
        bufferTake_QString(__LINE__, "m_MaterialNameShort", &material.m_MaterialNameShort);
        catalog->m_ListMaterials.append(material);
    }
    if (!bufferTake_count(__LINE__, "numRecords", k_CatalogNodeRecordBytes, &count))
        return false;
    for (quint64 i = 0; i < count && streamOk(); ++i) {
        Data_Catalog_Node_ManholeAndCatchbasin_Record record;
        quint64 materialIndex = 0;
        bufferTake_quint64(__LINE__, "m_MaterialIndex", &materialIndex);
        // The index travels as an unsigned 64-bit number and regains its sign here: -1 is written
        // as 18446744073709551615 and comes back as -1. Whether it names a material is decided
        // later by isValid.
        record.m_MaterialIndex = qint64(materialIndex);
        bufferTake_QString(__LINE__, "m_NominalSize", &record.m_NominalSize);
        bufferTake_qreal(__LINE__, "m_Dimension1", &record.m_Dimension1);
        bufferTake_qreal(__LINE__, "m_Dimension2", &record.m_Dimension2);
        bufferTake_qreal(__LINE__, "m_WallThickness", &record.m_WallThickness);
        bufferTake_qreal(__LINE__, "m_MaxAllowablePipeOuterDiameter1",
                         &record.m_MaxAllowablePipeOuterDiameter1);
        bufferTake_qreal(__LINE__, "m_MaxAllowablePipeOuterDiameter2",
                         &record.m_MaxAllowablePipeOuterDiameter2);
        bufferTake_qreal(__LINE__, "m_MinAllowableInnerSeparationBetweenPipes",
                         &record.m_MinAllowableInnerSeparationBetweenPipes);
        // The position in this list is part of the format, because v13 hands out linework by
        // position. Skipping or sorting records here would give them the linework of others.
        catalog->m_ListRecords.append(record);
    }
    return true;
}

// Stores the minimum drops as a counted list of angle and drop pairs, 16 bytes each, followed by
// the maximum drop. That last value lies outside the two branches because one two-way call covers
// it, and it must stay behind the list.
bool SaveLoadManager::ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::v6(
    Data_Catalog_Node_ManholeAndCatchbasin *catalog)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CATALOG: NODE MH/CB v6"), __LINE__);
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "m_ListMinDrops.size()", quint64(catalog->m_ListMinDrops.size()));
        for (const Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord &drop :
             std::as_const(catalog->m_ListMinDrops)) {
            bufferAdd_qreal(__LINE__, "m_EndAngle", drop.m_EndAngle);
            bufferAdd_qreal(__LINE__, "m_MinDrop", drop.m_MinDrop);
        }
    } else {
        quint64 count = 0;
        if (!bufferTake_count(__LINE__, "numMinDrops", k_CatalogDropRecordBytes, &count))
            return false;
        for (quint64 i = 0; i < count && streamOk(); ++i) {
            Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord drop;
            bufferTake_qreal(__LINE__, "m_EndAngle", &drop.m_EndAngle);
            bufferTake_qreal(__LINE__, "m_MinDrop", &drop.m_MinDrop);
            catalog->m_ListMinDrops.append(drop);
        }
    }
    field_qreal(__LINE__, "m_MaxNodeDrop", &catalog->m_MaxNodeDrop);
    return true;
}

// Needs the records that v0 made, since their number alone tells how many linework tables follow.
// A catalog with 3 records has four on the stream: the one for all sizes, then, after the default
// rotation, one for each record.
bool SaveLoadManager::ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::v13(
    Data_Catalog_Node_ManholeAndCatchbasin *catalog)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CATALOG: NODE MH/CB v13"), __LINE__);
    field_bool(__LINE__, "m_ShowMaterialInLabel", &catalog->m_ShowMaterialInLabel);
    field_bool(__LINE__, "m_ShowNominalSizeInLabel", &catalog->m_ShowNominalSizeInLabel);
    field_bool(__LINE__, "m_AllowDropToExceedMinDrop", &catalog->m_AllowDropToExceedMinDrop);
    if (!LineworkTable::exec(&catalog->m_Linework_AllSizes))
        return Section::fail(__LINE__);
    field_quint16(__LINE__, "m_DefaultRotationIfSinglePipe", &catalog->m_DefaultRotationIfSinglePipe,
                  "defaultRotationIfSinglePipe");
    // One per record of v0, in record order, without a count.
    for (Data_Catalog_Node_ManholeAndCatchbasin_Record &record : catalog->m_ListRecords)
        if (!LineworkTable::exec(&record.m_Linework))
            return Section::fail(__LINE__);
    return true;
}

// Tests the finished catalog without changing it. For a file older than minor 13 no rotation was
// read, so the value tested is the one the object already had. The tests stop at the first
// refusal, and catalogRefuse then logs one message for the catalog.
bool SaveLoadManager::ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::isValid(
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog)
{
    CALL_TRACE_GUARD();
    using Field = FieldDomains::Field;
    return (FieldDomains::accepts(Field::NodeCatalogGeometry, qint64(catalog->m_Geometry)) &&
            FieldDomains::accepts(Field::NodeCatalogDefaultRotation,
                                  catalog->m_DefaultRotationIfSinglePipe) &&
            catalogMaterialIndexesOk(catalog->m_ListRecords, catalog->m_ListMaterials.size(),
                                     Field::NodeCatalogMaterialIndex)) ||
           catalogRefuse();
}

// ---- Pipe catalog

bool SaveLoadManager::ReadWrite::Catalogs::Catalog_Conduit_Pipe::exec(Data_Catalog_Conduit_Pipe *catalog)
{
    CALL_TRACE_GUARD();
    // The limits in v5 belong to records that v0 appends, so v0 has to run first. A file below
    // minor 5 has no such limits, and its records keep the starting values set in v0.
    if (!Section::exec<Data_Catalog_Conduit_Pipe>(__LINE__, catalog, {{0, &v0}, {5, &v5}}))
        return false;
    return isValid(catalog) || (isWriting() && Buffer::refuseWrite("values", "lie outside their ranges")) ||
           Section::fail(__LINE__);
}

// Follows the pattern of the node catalog's v0, but a material also has a roughness, and a record
// has two nominal sizes, one for the plan view and one for the design sheet. The length, slope and
// cover limits are not written here; v5 carries them.
bool SaveLoadManager::ReadWrite::Catalogs::Catalog_Conduit_Pipe::v0(Data_Catalog_Conduit_Pipe *catalog)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CATALOG: CONDUIT PIPE v0"), __LINE__);
    field_QString(__LINE__, "m_Name", &catalog->m_Name);
    catalogSkipUnitCode();
    catalogGeometry(&catalog->m_Geometry);
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "m_ListMaterials.size()", quint64(catalog->m_ListMaterials.size()));
        for (const Data_Catalog_Conduit_Pipe_Material &material : std::as_const(catalog->m_ListMaterials)) {
            bufferAdd_QString(__LINE__, "m_MaterialNameFull", material.m_MaterialNameFull);
            bufferAdd_QString(__LINE__, "m_MaterialNameShort", material.m_MaterialNameShort);
            bufferAdd_qreal(__LINE__, "m_Roughness", material.m_Roughness);
        }
        bufferAdd_quint64(__LINE__, "m_Records.size()", quint64(catalog->m_Records.size()));
        for (const Data_Catalog_Conduit_Pipe_Record &record : std::as_const(catalog->m_Records)) {
            bufferAdd_quint64(__LINE__, "m_MaterialIndex", quint64(record.m_MaterialIndex));
            bufferAdd_QString(__LINE__, "m_NominalSize_PlanView", record.m_NominalSize_PlanView);
            bufferAdd_QString(__LINE__, "m_NominalSize_DesignSheet", record.m_NominalSize_DesignSheet);
            bufferAdd_qreal(__LINE__, "m_Dimension1", record.m_Dimension1);
            bufferAdd_qreal(__LINE__, "m_Dimension2", record.m_Dimension2);
            bufferAdd_qreal(__LINE__, "m_WallThickness", record.m_WallThickness);
            bufferAdd_bool(__LINE__, "m_DrawSchematically", record.m_DrawSchematically);
        }
        return true;
    }
    quint64 count = 0;
    if (!bufferTake_count(__LINE__, "numMaterials", k_CatalogPipeMaterialBytes, &count))
        return false;
    for (quint64 i = 0; i < count && streamOk(); ++i) {
        Data_Catalog_Conduit_Pipe_Material material;
        bufferTake_QString(__LINE__, "m_MaterialNameFull", &material.m_MaterialNameFull);
        bufferTake_QString(__LINE__, "m_MaterialNameShort", &material.m_MaterialNameShort);
        bufferTake_qreal(__LINE__, "m_Roughness", &material.m_Roughness);
        catalog->m_ListMaterials.append(material);
    }
    if (!bufferTake_count(__LINE__, "numRecords", k_CatalogPipeRecordBytes, &count))
        return false;
    // One record is one pass, in stored order. v5 later matches its limits to the records by
    // position, so this order must be kept.
    for (quint64 i = 0; i < count && streamOk(); ++i) {
        Data_Catalog_Conduit_Pipe_Record record;
        quint64 materialIndex = 0;
        bufferTake_quint64(__LINE__, "m_MaterialIndex", &materialIndex);
        record.m_MaterialIndex = qint64(materialIndex);
        bufferTake_QString(__LINE__, "m_NominalSize_PlanView", &record.m_NominalSize_PlanView);
        bufferTake_QString(__LINE__, "m_NominalSize_DesignSheet", &record.m_NominalSize_DesignSheet);
        bufferTake_qreal(__LINE__, "m_Dimension1", &record.m_Dimension1);
        bufferTake_qreal(__LINE__, "m_Dimension2", &record.m_Dimension2);
        bufferTake_qreal(__LINE__, "m_WallThickness", &record.m_WallThickness);
        bufferTake_bool(__LINE__, "m_DrawSchematically", &record.m_DrawSchematically);
        // Files before the limits moved into the records leave these; v5 overwrites them.
        record.m_LengthMax = k_CatalogPipeRecordLengthMax;
        record.m_SlopeMin = k_CatalogPipeRecordSlopeMin;
        record.m_SlopeMax = k_CatalogPipeRecordSlopeMax;
        record.m_CoverMin = k_CatalogPipeRecordCoverMin;
        catalog->m_Records.append(record);
    }
    return true;
}

// Adds four reals, 32 bytes, to each record that v0 left in the list: 3 records take 96 bytes. As
// no count is stored, a record added or dropped between the two parts would shift everything read
// after it.
bool SaveLoadManager::ReadWrite::Catalogs::Catalog_Conduit_Pipe::v5(Data_Catalog_Conduit_Pipe *catalog)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CATALOG: CONDUIT PIPE v5"), __LINE__);
    // One group per record of v0, in record order, without a count.
    for (Data_Catalog_Conduit_Pipe_Record &record : catalog->m_Records) {
        field_qreal(__LINE__, "m_LengthMax", &record.m_LengthMax);
        field_qreal(__LINE__, "m_SlopeMin", &record.m_SlopeMin);
        field_qreal(__LINE__, "m_SlopeMax", &record.m_SlopeMax);
        field_qreal(__LINE__, "m_CoverMin", &record.m_CoverMin);
    }
    return true;
}

// Runs after v0 and, where the file has it, v5. The limits themselves are not tested here; only
// the geometry and the material indexes can cause a refusal.
bool SaveLoadManager::ReadWrite::Catalogs::Catalog_Conduit_Pipe::isValid(
    const Data_Catalog_Conduit_Pipe *catalog)
{
    CALL_TRACE_GUARD();
    // Pipe catalogs are never custom.
    using Field = FieldDomains::Field;
    return (FieldDomains::accepts(Field::PipeCatalogGeometry, qint64(catalog->m_Geometry)) &&
            catalogMaterialIndexesOk(catalog->m_Records, catalog->m_ListMaterials.size(),
                                     Field::PipeCatalogMaterialIndex)) ||
           catalogRefuse();
}

// ---- Custom node type

bool SaveLoadManager::ReadWrite::Catalogs::CustomNodeType::exec(Data_CustomNodeType *type)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_CustomNodeType>(__LINE__, type, {{13, &v13}});
}

// Stores the two strings, the two default catalogs as references, and then the linework. The
// catalogs go through typed locals, because the members can hold either kind of catalog while each
// reference is for one kind.
bool SaveLoadManager::ReadWrite::Catalogs::CustomNodeType::v13(Data_CustomNodeType *type)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CATALOG: CUSTOM NODE TYPE v13"), __LINE__);
    field_QString(__LINE__, "m_ShortName", &type->m_ShortName);
    field_QString(__LINE__, "m_Hotkey", &type->m_Hotkey);
    // A catalog of the other kind is no default of this one: it is written, and read, as none.
    Data_Catalog_Node_ManholeAndCatchbasin *nodeCatalog =
        type->m_DefaultNodeCatalog &&
                type->m_DefaultNodeCatalog->type() == CatalogType::Node_ManholeAndCatchbasin
            ? Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(type->m_DefaultNodeCatalog)
            : nullptr;
    Data_Catalog_Conduit_Pipe *pipeCatalog =
        type->m_DefaultDownstreamPipeCatalog &&
                type->m_DefaultDownstreamPipeCatalog->type() == CatalogType::Conduit_Pipe
            ? Data_Catalog::toCatalog_Conduit_Pipe(type->m_DefaultDownstreamPipeCatalog)
            : nullptr;
    Reference::lenient<Data_Catalog_Node_ManholeAndCatchbasin>(__LINE__, "m_DefaultNodeCatalog", &nodeCatalog,
                                                               "oldNodeCatalog");
    Reference::lenient<Data_Catalog_Conduit_Pipe>(__LINE__, "m_DefaultDownstreamPipeCatalog", &pipeCatalog,
                                                  "oldPipeCatalog");
    // The members change only on a read. When writing, a default catalog of the other kind goes
    // out as none, but the type in memory keeps it.
    if (isReading()) {
        type->m_DefaultNodeCatalog = nodeCatalog;
        type->m_DefaultDownstreamPipeCatalog = pipeCatalog;
    }
    if (!LineworkTable::exec(&type->m_Linework))
        return Section::fail(__LINE__);
    return true;
}
