#pragma once

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe_Material.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe_Record.h"

#include <QList>

// A pipe design catalog: one cross-section for every size, the materials and the sizes, smallest
// first. The record accessors take a record index; an index outside the records (or a record whose
// material index is outside the materials, as a damaged file may hold) gives a debug line and a
// neutral value (0, false or an empty text).
class Data_Catalog_Conduit_Pipe : public Data_Catalog_Conduit
{
public:
    Data_Catalog_Conduit_Pipe();

    CatalogType type() const override;
    qint64 numRecords() const override;

    CatalogGeometry geometry() const;

    void addRecord(qint64 materialIndex, const QString &nominalSize_PlanView,
                   const QString &nominalSize_DesignSheet, double dimension1, double dimension2,
                   double wallThickness, bool drawSchematically, double lengthMax, double slopeMin,
                   double slopeMax, double coverMin);

    qint64 materialIndex(qint64 index) const;
    QString materialNameFull(qint64 index) const;
    QString materialNameShort(qint64 index) const;
    double roughness(qint64 index) const;
    QString nominalSize_PlanView(qint64 index) const;
    QString nominalSize_DesignSheet(qint64 index) const;
    double dimension1(qint64 index) const;
    double dimension2(qint64 index) const;
    double wallThickness(qint64 index) const;
    bool drawSchematically(qint64 index) const;
    double lengthMax(qint64 index) const;
    double slopeMin(qint64 index) const;
    double slopeMax(qint64 index) const;
    double coverMin(qint64 index) const;

    // On a catalog of another geometry these show a critical pop-up, then return the value anyway.
    double ifCircular_Diameter(qint64 index) const;
    double ifCircular_Radius(qint64 index) const;
    double ifRectangular_Width(qint64 index) const;
    double ifRectangular_Height(qint64 index) const;

    CatalogGeometry m_Geometry = CatalogGeometry::Circular;
    QList<Data_Catalog_Conduit_Pipe_Material> m_ListMaterials;
    QList<Data_Catalog_Conduit_Pipe_Record> m_Records;

private:
    // Null, after a debug line naming the accessor, when the index lies outside the list.
    const Data_Catalog_Conduit_Pipe_Record *record(qint64 index, const char *accessor) const;
    const Data_Catalog_Conduit_Pipe_Record *recordOutsideRecords(qint64 index, const char *accessor) const;
    // One field of a record, or its empty value (0, false, an empty text) outside the records.
    template <typename Field>
    Field recordField(qint64 index, const char *accessor,
                      Field Data_Catalog_Conduit_Pipe_Record::*field) const
    {
        const Data_Catalog_Conduit_Pipe_Record *found = record(index, accessor);
        return found ? found->*field : Field();
    }
    const Data_Catalog_Conduit_Pipe_Material *material(qint64 index, const char *accessor) const;
    void checkGeometry(CatalogGeometry expected, const char *text) const;
    void reportWrongGeometry(const char *text) const;
};

// The sizes and slopes are read for every pipe many times in every design pass: inline.

inline const Data_Catalog_Conduit_Pipe_Record *Data_Catalog_Conduit_Pipe::record(qint64 index,
                                                                                 const char *accessor) const
{
    if (index >= 0 && index < m_Records.size())
        return &m_Records.at(index);
    return recordOutsideRecords(index, accessor);
}

inline void Data_Catalog_Conduit_Pipe::checkGeometry(CatalogGeometry expected, const char *text) const
{
    if (m_Geometry != expected)
        reportWrongGeometry(text);
}

inline CatalogType Data_Catalog_Conduit_Pipe::type() const
{
    CALL_TRACE_GUARD();
    return CatalogType::Conduit_Pipe;
}

inline qint64 Data_Catalog_Conduit_Pipe::numRecords() const
{
    CALL_TRACE_GUARD();
    return m_Records.size();
}

inline CatalogGeometry Data_Catalog_Conduit_Pipe::geometry() const
{
    CALL_TRACE_GUARD();
    return m_Geometry;
}

inline double Data_Catalog_Conduit_Pipe::dimension1(qint64 index) const
{
    CALL_TRACE_GUARD();
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_Dimension1);
}

inline double Data_Catalog_Conduit_Pipe::dimension2(qint64 index) const
{
    CALL_TRACE_GUARD();
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_Dimension2);
}

inline double Data_Catalog_Conduit_Pipe::wallThickness(qint64 index) const
{
    CALL_TRACE_GUARD();
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_WallThickness);
}

inline double Data_Catalog_Conduit_Pipe::lengthMax(qint64 index) const
{
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_LengthMax);
}

inline double Data_Catalog_Conduit_Pipe::slopeMin(qint64 index) const
{
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_SlopeMin);
}

inline double Data_Catalog_Conduit_Pipe::slopeMax(qint64 index) const
{
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_SlopeMax);
}

inline double Data_Catalog_Conduit_Pipe::coverMin(qint64 index) const
{
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_CoverMin);
}

inline double Data_Catalog_Conduit_Pipe::ifCircular_Diameter(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkGeometry(CatalogGeometry::Circular, "Checking diameter of a pipe that is not circular");
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_Dimension1);
}

inline double Data_Catalog_Conduit_Pipe::ifCircular_Radius(qint64 index) const
{
    CALL_TRACE_GUARD();
    return 0.5 * ifCircular_Diameter(index);
}

inline double Data_Catalog_Conduit_Pipe::ifRectangular_Width(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkGeometry(CatalogGeometry::Rectangular, "Checking width of a pipe that is not rectangular");
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_Dimension1);
}

inline double Data_Catalog_Conduit_Pipe::ifRectangular_Height(qint64 index) const
{
    CALL_TRACE_GUARD();
    checkGeometry(CatalogGeometry::Rectangular, "Checking height of a pipe that is not rectangular");
    return recordField(index, __func__, &Data_Catalog_Conduit_Pipe_Record::m_Dimension2);
}
