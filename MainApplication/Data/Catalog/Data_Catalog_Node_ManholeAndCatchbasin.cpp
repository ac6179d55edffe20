/*
 * Holds the sizes, materials and minimum drops of a manhole and catchbasin catalog and answers
 * questions about them. Size accessors take a record index and go through record, or through
 * material for the names, and turn a null result into a neutral value after a debug line. The
 * accessors starting with "if" first call checkGeometry, which reports a mismatch but does not
 * stop the read. The drop table is separate from the sizes: it is searched by angle and applies to
 * the whole catalog.
 */
#include "Data_Catalog_Node_ManholeAndCatchbasin.h"

#include "CallTraceGuard.h"
#include "General/Compare.h"
#include "PopUpMessageManager.h"

#include <QDebug>

namespace {

// An angle this close below a row's end angle already belongs to the next row.
constexpr double EndAngleTolerance = 0.005;

} // namespace

Data_Catalog_Node_ManholeAndCatchbasin::Data_Catalog_Node_ManholeAndCatchbasin()
{
    CALL_TRACE_GUARD();
}

// Callers test this value before Data_Catalog::toCatalog_Node_ManholeAndCatchbasin, whose cast
// checks nothing, so no other catalog class may return the same one.
CatalogType Data_Catalog_Node_ManholeAndCatchbasin::type() const
{
    CALL_TRACE_GUARD();
    return CatalogType::Node_ManholeAndCatchbasin;
}

qint64 Data_Catalog_Node_ManholeAndCatchbasin::numRecords() const
{
    CALL_TRACE_GUARD();
    return m_ListRecords.size();
}

CatalogGeometry Data_Catalog_Node_ManholeAndCatchbasin::geometry() const
{
    CALL_TRACE_GUARD();
    return m_Geometry;
}

bool Data_Catalog_Node_ManholeAndCatchbasin::showMaterialInLabel() const
{
    return m_ShowMaterialInLabel;
}

bool Data_Catalog_Node_ManholeAndCatchbasin::showNominalSizeInLabel() const
{
    return m_ShowNominalSizeInLabel;
}

double Data_Catalog_Node_ManholeAndCatchbasin::maxNodeDrop() const
{
    return m_MaxNodeDrop;
}

bool Data_Catalog_Node_ManholeAndCatchbasin::allowDropToExceedMinDrop() const
{
    return m_AllowDropToExceedMinDrop;
}

quint16 Data_Catalog_Node_ManholeAndCatchbasin::defaultRotationIfSinglePipe() const
{
    return m_DefaultRotationIfSinglePipe;
}

QPainterPath Data_Catalog_Node_ManholeAndCatchbasin::linework_AllSizes() const
{
    return m_Linework_AllSizes;
}

// Takes the first row whose end angle lies beyond the given angle by more than the tolerance, so
// the rows must be in ascending order of end angle. With rows ending at 45 and 90, an angle of 30
// uses the first row, while 44.998 is within 0.005 of 45 and already uses the second.
double Data_Catalog_Node_ManholeAndCatchbasin::minDrop(double angle) const
{
    // A catalog without drop rows is accepted here without a debug line, unlike in the two
    // accessors below, and asks for no drop.
    if (m_ListMinDrops.isEmpty())
        return 0.0;
    for (const Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord &row : m_ListMinDrops)
        if (Compare::Float::isGreaterThan(row.m_EndAngle, angle, EndAngleTolerance))
            return row.m_MinDrop;
    // Angles at or past the last end angle use the last row: with rows ending at 45 and 90, an
    // angle of 120 gets the drop of the row ending at 90.
    return m_ListMinDrops.last().m_MinDrop;
}

// Gives the drop that applies to the smallest angles, as the rows ascend. The emptiness test has
// to come first, because first() on an empty list is not allowed.
double Data_Catalog_Node_ManholeAndCatchbasin::minDropOfFirstDropRecord() const
{
    if (!m_ListMinDrops.isEmpty())
        return m_ListMinDrops.first().m_MinDrop;
    qDebug().noquote() << QStringLiteral(
                              "ERROR: Data_Catalog_Node_ManholeAndCatchbasin::minDropOfFirstDropRecord: "
                              "catalog \"%1\" has no drop records.")
                              .arg(m_Name);
    return 0.0;
}

// The upper end of the angles the table covers; minDrop still answers beyond it, with the last
// row. The 0 for an empty table comes with a debug line, since it could pass for a real angle.
double Data_Catalog_Node_ManholeAndCatchbasin::endAngleOfLastDropRecord() const
{
    if (!m_ListMinDrops.isEmpty())
        return m_ListMinDrops.last().m_EndAngle;
    qDebug().noquote() << QStringLiteral(
                              "ERROR: Data_Catalog_Node_ManholeAndCatchbasin::endAngleOfLastDropRecord: "
                              "catalog \"%1\" has no drop records.")
                              .arg(m_Name);
    return 0.0;
}

// Appends one size without checking it, so its index is the record count before the call. What the
// dimensions and the two pipe diameter limits mean depends on the catalog's geometry: a circular
// catalog is read through the first of each, a rectangular one through both. The linework is not
// among the parameters, so the new record keeps its default until it is set separately.
void Data_Catalog_Node_ManholeAndCatchbasin::addRecord(qint64 materialIndex, const QString &nominalSize,
                                                       double dimension1, double dimension2,
                                                       double wallThickness,
                                                       double maxAllowablePipeOuterDiameter1,
                                                       double maxAllowablePipeOuterDiameter2,
                                                       double minAllowableInnerSeparationBetweenPipes)
{
    CALL_TRACE_GUARD();
    Data_Catalog_Node_ManholeAndCatchbasin_Record record;
    record.m_MaterialIndex = materialIndex;
    record.m_NominalSize = nominalSize;
    record.m_Dimension1 = dimension1;
    record.m_Dimension2 = dimension2;
    record.m_WallThickness = wallThickness;
    record.m_MaxAllowablePipeOuterDiameter1 = maxAllowablePipeOuterDiameter1;
    record.m_MaxAllowablePipeOuterDiameter2 = maxAllowablePipeOuterDiameter2;
    record.m_MinAllowableInnerSeparationBetweenPipes = minAllowableInnerSeparationBetweenPipes;
    m_ListRecords.append(record);
}

// The single bounds check for the size records; a negative index is caught as well as one past the
// end. The result points into m_ListRecords and may dangle once a record is added, so callers read
// their field at once and do not keep it.
const Data_Catalog_Node_ManholeAndCatchbasin_Record *
Data_Catalog_Node_ManholeAndCatchbasin::record(qint64 index, const char *accessor) const
{
    if (index >= 0 && index < m_ListRecords.size())
        return &m_ListRecords.at(index);
    qDebug().noquote() << QStringLiteral(
                              "ERROR: Data_Catalog_Node_ManholeAndCatchbasin::%1: record index %2 is "
                              "outside the %3 records of catalog \"%4\".")
                              .arg(QLatin1String(accessor))
                              .arg(index)
                              .arg(m_ListRecords.size())
                              .arg(m_Name);
    return nullptr;
}

// A bad record index is already reported by record, so this returns null without a second message.
// The material index stored in the record is then checked on its own: with 2 materials, index 2 is
// the first one refused.
const Data_Catalog_Node_ManholeAndCatchbasin_Material *
Data_Catalog_Node_ManholeAndCatchbasin::material(qint64 index, const char *accessor) const
{
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, accessor);
    if (!found)
        return nullptr;
    const qint64 materialIndex = found->m_MaterialIndex;
    if (materialIndex >= 0 && materialIndex < m_ListMaterials.size())
        return &m_ListMaterials.at(materialIndex);
    qDebug().noquote() << QStringLiteral(
                              "ERROR: Data_Catalog_Node_ManholeAndCatchbasin::%1: material index %2 of "
                              "record %3 is outside the %4 materials of catalog \"%5\".")
                              .arg(QLatin1String(accessor))
                              .arg(materialIndex)
                              .arg(index)
                              .arg(m_ListMaterials.size())
                              .arg(m_Name);
    return nullptr;
}

// Only reports: it returns normally after the pop-up, and the caller goes on to read the field. A
// wrong geometry together with a bad index therefore gives both a pop-up and a debug line.
void Data_Catalog_Node_ManholeAndCatchbasin::checkGeometry(CatalogGeometry expected, const char *text) const
{
    if (m_Geometry != expected)
        PopUpMessageManager::popup(QStringLiteral("ERROR"), QString::fromLatin1(text),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
}

// A bad index gives 0, which is also a valid material index, so callers that must tell the two
// apart compare the index with numRecords first.
qint64 Data_Catalog_Node_ManholeAndCatchbasin::materialIndex(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_MaterialIndex : 0;
}

QString Data_Catalog_Node_ManholeAndCatchbasin::materialNameFull(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin_Material *found = material(index, __func__);
    return found ? found->m_MaterialNameFull : QString();
}

QString Data_Catalog_Node_ManholeAndCatchbasin::materialNameShort(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin_Material *found = material(index, __func__);
    return found ? found->m_MaterialNameShort : QString();
}

QString Data_Catalog_Node_ManholeAndCatchbasin::nominalSize(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_NominalSize : QString();
}

// Reads the raw field for any geometry without a pop-up; the accessors starting with "if" read the
// same field but insist on the geometry that gives it its meaning.
double Data_Catalog_Node_ManholeAndCatchbasin::dimension1(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_Dimension1 : 0.0;
}

double Data_Catalog_Node_ManholeAndCatchbasin::dimension2(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_Dimension2 : 0.0;
}

double Data_Catalog_Node_ManholeAndCatchbasin::wallThickness(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_WallThickness : 0.0;
}

double Data_Catalog_Node_ManholeAndCatchbasin::minAllowableInnerSeparationBetweenPipes(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_MinAllowableInnerSeparationBetweenPipes : 0.0;
}

// Outside the records the path is empty, so drawing it shows nothing.
QPainterPath Data_Catalog_Node_ManholeAndCatchbasin::linework(qint64 index) const
{
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_Linework : QPainterPath();
}

double Data_Catalog_Node_ManholeAndCatchbasin::ifCircular_Diameter(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkGeometry(CatalogGeometry::Circular, "Checking diameter of a MH/CB that is not circular");
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_Dimension1 : 0.0;
}

// Goes through the diameter, so a wrong geometry pops up once and the debug line for a bad index
// names ifCircular_Diameter. A diameter of 1.2 gives 0.6.
double Data_Catalog_Node_ManholeAndCatchbasin::ifCircular_Radius(qint64 index) const
{
    CALL_TRACE_GUARD();
    return 0.5 * ifCircular_Diameter(index);
}

// A circular structure has one limit for its whole wall, kept in the first of the two limit
// fields; the second is not consulted.
double Data_Catalog_Node_ManholeAndCatchbasin::ifCircular_MaxAllowablePipeOuterDiameter(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkGeometry(CatalogGeometry::Circular, "Checking max pipe diameter of a MH/CB that is not circular");
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_MaxAllowablePipeOuterDiameter1 : 0.0;
}

// Length 1 is the first dimension, which the pop-up text calls the width; length 2 is the second,
// called the length there. The two must keep matching the limits along length 1 and length 2
// below.
double Data_Catalog_Node_ManholeAndCatchbasin::ifRectangular_Length1(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkGeometry(CatalogGeometry::Rectangular, "Checking width of a MH/CB that is not rectangular");
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_Dimension1 : 0.0;
}

double Data_Catalog_Node_ManholeAndCatchbasin::ifRectangular_Length2(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkGeometry(CatalogGeometry::Rectangular, "Checking length of a MH/CB that is not rectangular");
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_Dimension2 : 0.0;
}

double Data_Catalog_Node_ManholeAndCatchbasin::ifRectangular_MaxAllowablePipeOuterDiameterAlongLength1(
    qint64 index) const
{
    CALL_TRACE_GUARD();
    checkGeometry(CatalogGeometry::Rectangular,
                  "Checking max pipe diameter (width) of a MH/CB that is not rectangular");
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_MaxAllowablePipeOuterDiameter1 : 0.0;
}

// The only accessor here that reads the second limit field, which has a meaning of its own just
// for rectangular structures.
double Data_Catalog_Node_ManholeAndCatchbasin::ifRectangular_MaxAllowablePipeOuterDiameterAlongLength2(
    qint64 index) const
{
    CALL_TRACE_GUARD();
    checkGeometry(CatalogGeometry::Rectangular,
                  "Checking max pipe diameter (length) of a MH/CB that is not rectangular");
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_MaxAllowablePipeOuterDiameter2 : 0.0;
}

// Custom shapes share the first limit field with circular ones, so only the geometry check tells
// the two accessors apart.
double Data_Catalog_Node_ManholeAndCatchbasin::ifCustom_MaxAllowablePipeOuterDiameter(qint64 index) const
{
    checkGeometry(CatalogGeometry::Custom, "Checking max pipe diameter of a MH/CB that is not custom");
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *found = record(index, __func__);
    return found ? found->m_MaxAllowablePipeOuterDiameter1 : 0.0;
}
