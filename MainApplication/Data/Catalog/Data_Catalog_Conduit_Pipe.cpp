/*
 * Fills a pipe catalog and answers questions about its sizes by record index, reporting bad
 * indexes instead of reading outside the lists. A plain field goes through recordField to record,
 * while material names and roughness take a second step in material, from the record to the
 * material it refers to. Each accessor passes its own __func__ down, so the debug line names the
 * accessor that was called and not the shared helper.
 */
#include "Data_Catalog_Conduit_Pipe.h"

#include "CallTraceGuard.h"
#include "PopUpMessageManager.h"

#include <QDebug>

Data_Catalog_Conduit_Pipe::Data_Catalog_Conduit_Pipe()
{
    CALL_TRACE_GUARD();
}

// Appends without checking or sorting: the new record's index is the old record count, and the
// caller has to add the sizes smallest first. The material index is stored even if no such
// material exists yet; it is tested only when a material is looked up.
void Data_Catalog_Conduit_Pipe::addRecord(qint64 materialIndex, const QString &nominalSize_PlanView,
                                          const QString &nominalSize_DesignSheet, double dimension1,
                                          double dimension2, double wallThickness, bool drawSchematically,
                                          double lengthMax, double slopeMin, double slopeMax, double coverMin)
{
    CALL_TRACE_GUARD();
    Data_Catalog_Conduit_Pipe_Record record;
    record.m_MaterialIndex = materialIndex;
    record.m_NominalSize_PlanView = nominalSize_PlanView;
    record.m_NominalSize_DesignSheet = nominalSize_DesignSheet;
    record.m_Dimension1 = dimension1;
    record.m_Dimension2 = dimension2;
    record.m_WallThickness = wallThickness;
    record.m_DrawSchematically = drawSchematically;
    record.m_LengthMax = lengthMax;
    record.m_SlopeMin = slopeMin;
    record.m_SlopeMax = slopeMax;
    record.m_CoverMin = coverMin;
    m_Records.append(record);
}

// The failure branch of record, kept out of the inline code so that the frequent, valid lookups
// stay short. The catalog name is filled in last, so a "%1" inside a name is not taken for a
// placeholder.
const Data_Catalog_Conduit_Pipe_Record *
Data_Catalog_Conduit_Pipe::recordOutsideRecords(qint64 index, const char *accessor) const
{
    qDebug().noquote() << QStringLiteral(
                              "ERROR: Data_Catalog_Conduit_Pipe::%1: record index %2 is outside the "
                              "%3 records of pipe catalog \"%4\".")
                              .arg(QLatin1String(accessor))
                              .arg(index)
                              .arg(m_Records.size())
                              .arg(m_Name);
    return nullptr;
}

// Two indexes are checked in turn, the record's and then the one stored in it. With 3 materials, a
// record holding material index 5 gives a debug line and null, which the callers turn into an
// empty text or 0. The pointer leads into m_ListMaterials, so it must not be kept across a change
// of that list.
const Data_Catalog_Conduit_Pipe_Material *Data_Catalog_Conduit_Pipe::material(qint64 index,
                                                                              const char *accessor) const
{
    const Data_Catalog_Conduit_Pipe_Record *found = record(index, accessor);
    if (!found)
        return nullptr;
    const qint64 materialIndex = found->m_MaterialIndex;
    if (materialIndex >= 0 && materialIndex < m_ListMaterials.size())
        return &m_ListMaterials.at(materialIndex);
    qDebug().noquote() << QStringLiteral(
                              "ERROR: Data_Catalog_Conduit_Pipe::%1: material index %2 of record %3 "
                              "is outside the %4 materials of pipe catalog \"%5\".")
                              .arg(QLatin1String(accessor))
                              .arg(materialIndex)
                              .arg(index)
                              .arg(m_ListMaterials.size())
                              .arg(m_Name);
    return nullptr;
}

// The file and line passed on are those of this helper whichever accessor failed, so the text has
// to say which value was asked for.
void Data_Catalog_Conduit_Pipe::reportWrongGeometry(const char *text) const
{
    PopUpMessageManager::popup(QStringLiteral("ERROR"), QString::fromLatin1(text),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
}

// The 0 returned for a bad index is also the index of the first material, so the result alone does
// not reveal the failure.
qint64 Data_Catalog_Conduit_Pipe::materialIndex(qint64 index) const
{
    CALL_TRACE_GUARD();
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_MaterialIndex);
}

QString Data_Catalog_Conduit_Pipe::materialNameFull(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe_Material *found = material(index, __func__);
    return found ? found->m_MaterialNameFull : QString();
}

QString Data_Catalog_Conduit_Pipe::materialNameShort(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe_Material *found = material(index, __func__);
    return found ? found->m_MaterialNameShort : QString();
}

double Data_Catalog_Conduit_Pipe::roughness(qint64 index) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe_Material *found = material(index, __func__);
    return found ? found->m_Roughness : 0.0;
}

QString Data_Catalog_Conduit_Pipe::nominalSize_PlanView(qint64 index) const
{
    CALL_TRACE_GUARD();
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_NominalSize_PlanView);
}

QString Data_Catalog_Conduit_Pipe::nominalSize_DesignSheet(qint64 index) const
{
    CALL_TRACE_GUARD();
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_NominalSize_DesignSheet);
}

bool Data_Catalog_Conduit_Pipe::drawSchematically(qint64 index) const
{
    CALL_TRACE_GUARD();
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_DrawSchematically);
}
