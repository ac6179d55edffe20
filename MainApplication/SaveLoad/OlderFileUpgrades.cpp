/*
 * Brings the data of an older project file up to the present form, in three steps that each test
 * s_FileVersion_Minor. The limits and catalogs they hand on come from the MovedValue variables,
 * which must therefore be filled before a step runs. The custom node type step also builds two
 * catalogs with a drop row of their own; the catalog step knows them by that row and leaves them
 * alone. The control device step only links objects the project already holds.
 */
#include "SaveLoad/OlderFileUpgrades.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "SaveLoad/MovedValues.h"
#include "SaveLoad/SaveLoadState.h"

#include <QPainterPath>

namespace {

// The indexes of the default custom node types that take the two new catalogs.
constexpr qint32 k_UpgradeHeadwallNodeType = 5;
// 5 and 6 are the places of HW and STUB among the seven types appended below, counted from MH at
// 0. They fit only while that order stands and the list starts empty.
constexpr qint32 k_UpgradeStubNodeType = 6;

// The path stays open: four points give three segments, and a caller that wants an outline closes
// it. An empty list gives an empty path.
QPainterPath upgradePolyline(std::initializer_list<QPointF> points)
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    bool first = true;
    for (const QPointF &point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

// A one-size custom catalog of the headwall and stub kind.
Data_Catalog_Node_ManholeAndCatchbasin *
upgradeEndCatalog(const QString &name, const Data_Catalog_Node_ManholeAndCatchbasin_Material &material,
                  const QString &nominalSize, const QPainterPath &linework)
{
    CALL_TRACE_GUARD();
    // The caller takes over the new catalog and must put it in a manager's list.
    auto *catalog = new Data_Catalog_Node_ManholeAndCatchbasin();
    catalog->setName(name);
    catalog->m_Geometry = CatalogGeometry::Custom;
    catalog->m_ListMaterials.append(material);
    catalog->m_ShowMaterialInLabel = false;
    catalog->m_ShowNominalSizeInLabel = false;
    catalog->m_MaxNodeDrop = 2.4;
    catalog->m_AllowDropToExceedMinDrop = false;
    // This row is also what makes the catalog step skip the catalog, so it must not be left out.
    catalog->m_ListMinDrops.append({180.0, 0.0});
    // 2: face away from the pipe.
    catalog->m_DefaultRotationIfSinglePipe = 2;
    catalog->addRecord(0, nominalSize, 0.0, 0.0, 0.0, 10.0, 0.0, 10.0);
    // With one record in the catalog, last() is the one addRecord has just made, so the linework
    // must be set after it.
    catalog->m_ListRecords.last().m_Linework = linework;
    return catalog;
}

} // namespace

void SaveLoadManager::updateOlderFileVersionOnRead_Catalogs(Data_Project *project)
{
    CALL_TRACE_GUARD();
    Data_CatalogManager *catalogs = project->catalogManager();
    // The two version tests overlap: a file of minor 4 passes both, one of minor 5 only the
    // second, and one of minor 6 neither. Every record of every pipe catalog gets the same four
    // limits.
    if (s_FileVersion_Minor <= 4)
        for (Data_Catalog_Conduit_Pipe *catalog : std::as_const(catalogs->m_ListCatalogs_Conduit_Pipe))
            for (Data_Catalog_Conduit_Pipe_Record &record : catalog->m_Records) {
                record.m_LengthMax = MovedValue_v5_ConduitLengthMaxFromLayerRulesToPipeCatalogRecord;
                record.m_SlopeMin = MovedValue_v5_ConduitSlopeMinFromLayerRulesToPipeCatalogRecord;
                record.m_SlopeMax = MovedValue_v5_ConduitSlopeMaxFromLayerRulesToPipeCatalogRecord;
                record.m_CoverMin = MovedValue_v5_ConduitCoverMinFromLayerRulesToPipeCatalogRecord;
            }
    if (s_FileVersion_Minor <= 5)
        for (Data_Catalog_Node_ManholeAndCatchbasin *catalog :
             std::as_const(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin)) {
            // Such files carry no drop table; a catalog that has one is a "Headwall" or "Stub"
            // built for the file with its own limits, which a second 180-degree row would break.
            if (!catalog->m_ListMinDrops.isEmpty())
                continue;
            catalog->m_MaxNodeDrop = MovedValue_v6_MaxNodeDropFromLayerRulesToNodeCatalogRecord;
            catalog->m_ListMinDrops.append(
                {180.0, MovedValue_v6_MinNodeDropFromLayerRulesToNodeCatalogRecord});
        }
}

void SaveLoadManager::updateOlderFileVersionOnRead_ControlDevices(Data_Project *project)
{
    CALL_TRACE_GUARD();
    if (s_FileVersion_Minor > 5)
        return;
    for (Data_Scenario *scenario : project->scenarioManager()->listScenarios())
        for (Data_Component_ControlDevice *device : scenario->listControlDevices()) {
            // Only a device with a downstream link alone and no conduit there yet is changed, so
            // an attachment already made is kept.
            if (device->linkConfiguration(scenario) != LinkConfigurationCodes::DownstreamOnly ||
                device->downstreamAttachedToConduit())
                continue;
            Data_Component *location = device->downstreamControlLocation();
            if (!location || !location->isNode())
                continue;
            const Data_Component_Node *node = location->toNode();
            // List order decides among several conduits; a node with none on either side leaves
            // the device unattached.
            const QList<Data_Component_Conduit *> downstream = node->listConduitsDS();
            const QList<Data_Component_Conduit *> upstream = node->listConduitsUS();
            if (!downstream.isEmpty())
                device->setAttachedToConduit(downstream.first());
            else if (!upstream.isEmpty())
                device->setAttachedToConduit(upstream.first());
        }
}

void SaveLoadManager::updateOlderFileVersionOnRead_CustomNodeTypes(Data_CatalogManager *manager)
{
    CALL_TRACE_GUARD();
    if (s_FileVersion_Minor >= 13)
        return;
    Data_Catalog_Node_ManholeAndCatchbasin *headwall = upgradeEndCatalog(
        QStringLiteral("Headwall"), {QStringLiteral("Concrete"), QStringLiteral("CONC")},
        QStringLiteral("HW-A"), upgradePolyline({{1.0, -1.0}, {0.0, -0.5}, {0.0, 0.5}, {1.0, 1.0}}));
    manager->m_ListCatalogs_Node_ManholeAndCatchbasin.append(headwall);
    Data_Catalog_Node_ManholeAndCatchbasin *stub =
        upgradeEndCatalog(QStringLiteral("Stub"), {QString(), QString()}, QStringLiteral("STUB-A"),
                          upgradePolyline({{-0.3, -0.3}, {0.0, -0.3}, {0.0, 0.3}, {-0.3, 0.3}}));
    manager->m_ListCatalogs_Node_ManholeAndCatchbasin.append(stub);

    Data_Catalog *manhole = MovedValue_v13_ManholeCatalogFromLayer;
    Data_Catalog *pipe = MovedValue_v13_PipeCatalogFromLayer;
    QPainterPath square = upgradePolyline({{-0.3, -0.3}, {0.3, -0.3}, {0.3, 0.3}, {-0.3, 0.3}});
    // Four points draw three sides; closing adds the fourth.
    square.closeSubpath();
    QPainterPath twoBoxes = upgradePolyline({{-0.3, -0.6}, {0.3, -0.6}, {0.3, 0.6}, {-0.3, 0.6}});
    twoBoxes.closeSubpath();
    // After the close, a new subpath draws the dividing line at y = 0 across the 0.6 by 1.2
    // outline, which makes two boxes of 0.6 by 0.6.
    twoBoxes.moveTo(-0.3, 0.0);
    twoBoxes.lineTo(0.3, 0.0);
    // The place in this list is the type index that nodes store, so a type put in between would
    // shift HW and STUB away from 5 and 6.
    manager->m_ListCustomNodeTypes.append(
        {Data_CustomNodeType(QStringLiteral("MH"), QStringLiteral("M"), manhole, pipe),
         Data_CustomNodeType(QStringLiteral("CB"), QStringLiteral("C"),
                             MovedValue_v13_CatchbasinCatalogFromLayer, pipe),
         Data_CustomNodeType(QStringLiteral("DCB"), QStringLiteral("D"),
                             MovedValue_v13_DoubleCatchbasinCatalogFromLayer, pipe),
         Data_CustomNodeType(QStringLiteral("CBMH"), QStringLiteral("B"), manhole, pipe, square),
         Data_CustomNodeType(QStringLiteral("DCBMH"), QStringLiteral("H"), manhole, pipe, twoBoxes),
         Data_CustomNodeType(QStringLiteral("HW"), QStringLiteral("W"), headwall, pipe),
         Data_CustomNodeType(QStringLiteral("STUB"), QStringLiteral("T"), stub, pipe)});

    // A double catchbasin shows the wall between its two boxes.
    Data_Catalog_Node_ManholeAndCatchbasin *doubleCatchbasin =
        MovedValue_v13_DoubleCatchbasinCatalogFromLayer;
    // The linework is replaced in every record of a rectangular catalog. With m_Dimension1 at 1.2
    // the line runs from (0.6, 0) to (-0.6, 0).
    if (doubleCatchbasin && doubleCatchbasin->m_Geometry == CatalogGeometry::Rectangular)
        for (Data_Catalog_Node_ManholeAndCatchbasin_Record &record : doubleCatchbasin->m_ListRecords)
            record.m_Linework =
                upgradePolyline({{record.m_Dimension1 / 2.0, 0.0}, {-record.m_Dimension1 / 2.0, 0.0}});

    // Without a project the catalogs and types are still added; only the nodes are not reached.
    if (!s_Project)
        return;
    for (Data_Scenario *scenario : s_Project->scenarioManager()->listScenarios())
        for (Data_Component_Node *node : scenario->listNodes()) {
            // Index 0 is the one record of either new catalog. Nodes of other types keep the
            // catalog they have.
            if (node->customNodeTypeIndex() == k_UpgradeHeadwallNodeType) {
                node->setCatalog(headwall);
                node->setCatalogIndex(0);
            } else if (node->customNodeTypeIndex() == k_UpgradeStubNodeType) {
                node->setCatalog(stub);
                node->setCatalogIndex(0);
            }
        }
}
