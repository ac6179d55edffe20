/*
 * Flattens a catalog manager into lines of text, so that two managers with equal contents at
 * different addresses give equal lists. manager() walks the node catalogs, the pipe catalogs and
 * the custom node types; node() and pipe() write a heading line for a catalog and indented lines
 * for what it holds. catalogName() turns the catalog pointers of a type into list positions.
 * Numbers and linework go through number() and path(), which keep full precision.
 */
#pragma once

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Data_CatalogManager.h"

#include <QPainterPath>
#include <QStringList>

// Every field of the catalogs and custom node types, one line each, in a fixed order; catalogs
// are named by their kind and position, never by address.
namespace CatalogDump {

inline QString number(double value)
{
    // Seventeen significant digits tell any two different finite doubles apart, so a value that is
    // off by one bit changes the line. The price is that 0.1 prints as 0.10000000000000001, while
    // 0.5 stays 0.5.
    return QString::number(value, 'g', 17);
}

inline QString path(const QPainterPath &path)
{
    QStringList elements;
    // The element type is printed as its number: a move to (0, 0) and a line to (0.5, 0) with the
    // default fill give "path[0:0,0 1:0.5,0] fill 0". An empty path gives "path[] fill 0".
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        elements << QString::number(element.type) + ":" + number(element.x) + "," + number(element.y);
    }
    return "path[" + elements.join(' ') + "] fill " + QString::number(path.fillRule());
}

inline QStringList pipe(const Data_Catalog_Conduit_Pipe *catalog)
{
    QStringList d;
    d << "pipe catalog " + catalog->m_Name + " geometry " + QString::number(quint16(catalog->m_Geometry));
    for (const Data_Catalog_Conduit_Pipe_Material &m : catalog->m_ListMaterials)
        d << "  material " + m.m_MaterialNameFull + "|" + m.m_MaterialNameShort + " " + number(m.m_Roughness);
    // Records name their material by index, so the material lines above must stay in list order
    // for that number to mean anything.
    for (const Data_Catalog_Conduit_Pipe_Record &r : catalog->m_Records)
        d << "  record " + QString::number(r.m_MaterialIndex) + " " + r.m_NominalSize_PlanView + "|" +
                 r.m_NominalSize_DesignSheet + " " + number(r.m_Dimension1) + " " + number(r.m_Dimension2) +
                 " " + number(r.m_WallThickness) + " " + QString::number(r.m_DrawSchematically) + " " +
                 number(r.m_LengthMax) + " " + number(r.m_SlopeMin) + " " + number(r.m_SlopeMax) + " " +
                 number(r.m_CoverMin);
    return d;
}

inline QStringList node(const Data_Catalog_Node_ManholeAndCatchbasin *catalog)
{
    QStringList d;
    // The two label settings stand side by side without a space, material first: 1 and 0 read
    // "labels 10".
    d << "node catalog " + catalog->m_Name + " geometry " + QString::number(quint16(catalog->m_Geometry)) +
             " labels " + QString::number(catalog->m_ShowMaterialInLabel) +
             QString::number(catalog->m_ShowNominalSizeInLabel) + " max drop " +
             number(catalog->m_MaxNodeDrop) + " exceed " +
             QString::number(catalog->m_AllowDropToExceedMinDrop) + " rotation " +
             QString::number(catalog->m_DefaultRotationIfSinglePipe);
    d << "  all sizes " + path(catalog->m_Linework_AllSizes);
    for (const Data_Catalog_Node_ManholeAndCatchbasin_Material &m : catalog->m_ListMaterials)
        d << "  material " + m.m_MaterialNameFull + "|" + m.m_MaterialNameShort;
    for (const Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord &drop : catalog->m_ListMinDrops)
        d << "  drop " + number(drop.m_EndAngle) + " " + number(drop.m_MinDrop);
    for (const Data_Catalog_Node_ManholeAndCatchbasin_Record &r : catalog->m_ListRecords)
        d << "  record " + QString::number(r.m_MaterialIndex) + " " + r.m_NominalSize + " " +
                 number(r.m_Dimension1) + " " + number(r.m_Dimension2) + " " + number(r.m_WallThickness) +
                 " " + number(r.m_MaxAllowablePipeOuterDiameter1) + " " +
                 number(r.m_MaxAllowablePipeOuterDiameter2) + " " +
                 number(r.m_MinAllowableInnerSeparationBetweenPipes) + " " + path(r.m_Linework);
    return d;
}

// "node 2", "pipe 0" or "none"; "foreign" for a catalog the manager does not hold.
inline QString catalogName(const Data_CatalogManager *manager, const Data_Catalog *catalog)
{
    if (!catalog)
        return QStringLiteral("none");
    // Compares pointers, not contents: two catalogs with equal fields still get different
    // positions. Both lists count from 0, so the prefix is what keeps them apart.
    for (qsizetype i = 0; i < manager->m_ListCatalogs_Node_ManholeAndCatchbasin.size(); ++i)
        if (manager->m_ListCatalogs_Node_ManholeAndCatchbasin.at(i) == catalog)
            return "node " + QString::number(i);
    for (qsizetype i = 0; i < manager->m_ListCatalogs_Conduit_Pipe.size(); ++i)
        if (manager->m_ListCatalogs_Conduit_Pipe.at(i) == catalog)
            return "pipe " + QString::number(i);
    return QStringLiteral("foreign");
}

inline QStringList manager(const Data_CatalogManager *manager)
{
    QStringList d;
    for (const Data_Catalog_Node_ManholeAndCatchbasin *catalog :
         manager->m_ListCatalogs_Node_ManholeAndCatchbasin)
        d << node(catalog);
    for (const Data_Catalog_Conduit_Pipe *catalog : manager->m_ListCatalogs_Conduit_Pipe)
        d << pipe(catalog);
    // Catalog headings carry no index, so "node 1" in a type line means the second node heading
    // above. A type T2 with hotkey C, no node catalog, the first pipe catalog and no linework
    // reads "type T2|C none pipe 0 path[] fill 0".
    for (const Data_CustomNodeType &type : manager->m_ListCustomNodeTypes)
        d << "type " + type.m_ShortName + "|" + type.m_Hotkey + " " +
                 catalogName(manager, type.m_DefaultNodeCatalog) + " " +
                 catalogName(manager, type.m_DefaultDownstreamPipeCatalog) + " " + path(type.m_Linework);
    return d;
}

} // namespace CatalogDump
