#pragma once

#include "Data/Catalog/Data_Catalog_Node.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin_Material.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin_Record.h"

#include <QList>
#include <QPainterPath>

// A manhole/catchbasin design catalog: the sizes of one family of structures with their
// materials and the family's design rules (minimum drops by deflection angle, maximum drop,
// single-pipe rotation, label contents, linework). The record accessors take a record index; an
// index outside the records (or a record whose material index is outside the materials, as a
// damaged file may hold) gives a debug line and a neutral value (0, an empty text or path).
class Data_Catalog_Node_ManholeAndCatchbasin : public Data_Catalog_Node
{
public:
    Data_Catalog_Node_ManholeAndCatchbasin();

    CatalogType type() const override;
    qint64 numRecords() const override;

    CatalogGeometry geometry() const;
    bool showMaterialInLabel() const;
    bool showNominalSizeInLabel() const;
    double maxNodeDrop() const;
    bool allowDropToExceedMinDrop() const;
    quint16 defaultRotationIfSinglePipe() const;
    QPainterPath linework_AllSizes() const;

    // Minimum drop across a node for a deflection angle in degrees; 0 without a drop table.
    double minDrop(double angle) const;
    // 0 after a debug line when the drop table is empty.
    double minDropOfFirstDropRecord() const;
    double endAngleOfLastDropRecord() const;

    void addRecord(qint64 materialIndex, const QString &nominalSize, double dimension1, double dimension2,
                   double wallThickness, double maxAllowablePipeOuterDiameter1,
                   double maxAllowablePipeOuterDiameter2, double minAllowableInnerSeparationBetweenPipes);

    qint64 materialIndex(qint64 index) const;
    QString materialNameFull(qint64 index) const;
    QString materialNameShort(qint64 index) const;
    QString nominalSize(qint64 index) const;
    double dimension1(qint64 index) const;
    double dimension2(qint64 index) const;
    double wallThickness(qint64 index) const;
    double minAllowableInnerSeparationBetweenPipes(qint64 index) const;
    QPainterPath linework(qint64 index) const;

    // On a catalog of another geometry these show a critical pop-up, then return the value anyway.
    double ifCircular_Diameter(qint64 index) const;
    double ifCircular_Radius(qint64 index) const;
    double ifCircular_MaxAllowablePipeOuterDiameter(qint64 index) const;
    double ifRectangular_Length1(qint64 index) const;
    double ifRectangular_Length2(qint64 index) const;
    double ifRectangular_MaxAllowablePipeOuterDiameterAlongLength1(qint64 index) const;
    double ifRectangular_MaxAllowablePipeOuterDiameterAlongLength2(qint64 index) const;
    double ifCustom_MaxAllowablePipeOuterDiameter(qint64 index) const;

    CatalogGeometry m_Geometry = CatalogGeometry::Circular;
    QList<Data_Catalog_Node_ManholeAndCatchbasin_Material> m_ListMaterials;
    QList<Data_Catalog_Node_ManholeAndCatchbasin_Record> m_ListRecords;
    bool m_ShowMaterialInLabel = true;
    bool m_ShowNominalSizeInLabel = true;
    QList<Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord> m_ListMinDrops;
    double m_MaxNodeDrop = 2.4;
    bool m_AllowDropToExceedMinDrop = true;
    QPainterPath m_Linework_AllSizes;
    // 0 face downstream, 1 face upstream, 2 face away from the pipe, 3 face towards the pipe.
    quint16 m_DefaultRotationIfSinglePipe = 0;

private:
    // Null, after a debug line naming the accessor, when the index lies outside the list.
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *record(qint64 index, const char *accessor) const;
    const Data_Catalog_Node_ManholeAndCatchbasin_Material *material(qint64 index, const char *accessor) const;
    void checkGeometry(CatalogGeometry expected, const char *text) const;
};
