// The upgrades that give a project read from an older file what the current data model needs:
// design and drop limits moved into the catalogs, control devices attached to their conduit, and
// the default custom node types with their two new catalogs.
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "SaveLoad/CatalogDump.h"
#include "SaveLoad/MovedValues.h"
#include "SaveLoad/OlderFileUpgrades.h"
#include "SaveLoad/OlderProjectWriter.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/ProjectFileLayout.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QtTest>

#include <memory>

using namespace SaveLoadManager;

namespace {

// Gives each record the limits length 100, slope 0.005 to 0.05 and cover 1.2, all different from
// the moved values set in init(), so a test can tell an upgraded record from an untouched one.
// Diameters grow by 0.1: three records get 0.3, 0.4 and 0.5.
Data_Catalog_Conduit_Pipe *pipeCatalog(int records)
{
    auto *catalog = new Data_Catalog_Conduit_Pipe();
    catalog->m_ListMaterials.append({QStringLiteral("PVC"), QStringLiteral("PVC"), 0.013});
    for (int i = 0; i < records; ++i)
        catalog->addRecord(0, QString::number(i), QString::number(i), 0.3 + i * 0.1, 0.0, 0.01, false, 100.0,
                           0.005, 0.05, 1.2);
    return catalog;
}

// Adds one record per length, with the second dimension half the first, so 1.2 becomes 1.2 by 0.6.
// Neither the drop rows nor the maximum drop are set here, so a catalog that no upgrade touches
// shows an empty list and the class default of 2.4.
Data_Catalog_Node_ManholeAndCatchbasin *nodeCatalog(CatalogGeometry geometry, QList<double> lengths)
{
    auto *catalog = new Data_Catalog_Node_ManholeAndCatchbasin();
    catalog->m_Geometry = geometry;
    catalog->m_ListMaterials.append({QStringLiteral("Precast"), QStringLiteral("PC")});
    for (double length : lengths)
        catalog->addRecord(0, QString::number(length), length, length / 2.0, 0.1, 0.6, 0.3, 0.2);
    return catalog;
}

Data_Component_Node *addNode(Data_Scenario *scenario)
{
    auto *node = new Data_Component_Node();
    scenario->addComponent(node);
    return node;
}

// The connection is made on both sides: the conduit points at its end nodes and each node is told
// of the conduit. With one side missing, the network could not be followed from a node to its
// conduits. Call order counts in controlDevices(), which adds its first outgoing conduit before
// its second.
Data_Component_Conduit *addConduit(Data_Scenario *scenario, Data_Component_Node *us, Data_Component_Node *ds)
{
    auto *conduit = new Data_Component_Conduit();
    conduit->m_NodeUS = us;
    conduit->m_NodeDS = ds;
    us->attachConduit(conduit);
    ds->attachConduit(conduit);
    scenario->addComponent(conduit);
    return conduit;
}

// Registers the link twice with the scenario: as a component of its own and as a link into its
// target. The source is known only through the link's own pointer, so addDevice() stores the
// returned link in the device itself.
Data_Component_Link *addLink(Data_Scenario *scenario, Data_Component *source, Data_Component *target)
{
    auto *link = new Data_Component_Link();
    link->m_Source = source;
    link->m_Target = target;
    scenario->addComponent(link);
    scenario->addLink(link, target);
    return link;
}

// A device whose one downstream link discharges into the target.
Data_Component_ControlDevice *addDevice(Data_Scenario *scenario, Data_Component *target)
{
    auto *device = new Data_Component_ControlDevice();
    scenario->addComponent(device);
    // The target may be a node or another device, since both are components.
    device->m_Link = addLink(scenario, device, target);
    return device;
}

// Builds the expected lineworks as one polyline through the points in the order given. An empty
// list gives an empty path.
QPainterPath path(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath result;
    bool first = true;
    for (const QPointF &point : points) {
        // A QPainterPath starts at the origin, so without the initial moveTo the outline would
        // gain a line from (0, 0) to its first point.
        if (first)
            result.moveTo(point);
        else
            result.lineTo(point);
        first = false;
    }
    // Closing adds the edge back to the first point, so the square outlines below need four points
    // and not five.
    if (closed)
        result.closeSubpath();
    return result;
}

// Reports success without reading anything, so a component section read through it takes up no
// bytes for fields of its own.
bool upgradesTestHeaderOnly(Data_Component *)
{
    return true;
}

} // namespace

// The upgrades take their input from globals: the minor version of the file, the current project
// and the values lifted out of the older layer rules. Some tests set these by hand and call one
// upgrade directly; wholeFiles() and catalogsOfEveryKindFiles() go through ProjectFile::read
// instead. Each threshold is tested with the last version that is upgraded and the first one that
// is left alone.
class tst_OlderFileUpgrades : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so no row sees what
    // another left in the globals. The reset comes first so that it cannot undo the values set
    // after it. Those values differ from what pipeCatalog() and nodeCatalog() give, which makes an
    // overwrite visible.
    void init()
    {
        SaveLoadManager::reset();
        MovedValue_v5_ConduitLengthMaxFromLayerRulesToPipeCatalogRecord = 90.0;
        MovedValue_v5_ConduitSlopeMinFromLayerRulesToPipeCatalogRecord = 0.004;
        MovedValue_v5_ConduitSlopeMaxFromLayerRulesToPipeCatalogRecord = 0.15;
        MovedValue_v5_ConduitCoverMinFromLayerRulesToPipeCatalogRecord = 1.5;
        MovedValue_v6_MinNodeDropFromLayerRulesToNodeCatalogRecord = 0.03;
        MovedValue_v6_MaxNodeDropFromLayerRulesToNodeCatalogRecord = 3.0;
    }

    // The tests point s_Project at a project on their own stack, which is gone by the time this
    // runs. Clearing it here also covers a test that returned early at a failed comparison.
    void cleanup()
    {
        s_Project = nullptr;
        s_FileVersion_Minor = 0;
    }

    // The rows sit on both sides of two thresholds: pipe limits move for minor 4 and older, drop
    // limits for minor 5 and older. Minor 5 thus has to change the node catalog and leave the pipe
    // catalog as it was.
    void catalogLimits_data()
    {
        QTest::addColumn<int>("minor");
        QTest::newRow("4: design and drop limits") << 4;
        QTest::newRow("5: drop limits only") << 5;
        QTest::newRow("6: nothing") << 6;
    }

    void catalogLimits()
    {
        QFETCH(int, minor);
        Data_Project project;
        Data_CatalogManager *catalogs = project.catalogManager();
        catalogs->m_ListCatalogs_Conduit_Pipe.append(pipeCatalog(3));
        catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.append(
            nodeCatalog(CatalogGeometry::Circular, {1.2}));
        s_FileVersion_Minor = minor;
        updateOlderFileVersionOnRead_Catalogs(&project);

        // All three records are checked, because the one set of limits from the layer rules has to
        // reach each record of the catalog and not just the first.
        for (const Data_Catalog_Conduit_Pipe_Record &record :
             catalogs->m_ListCatalogs_Conduit_Pipe.first()->m_Records) {
            QCOMPARE(record.m_LengthMax, minor <= 4 ? 90.0 : 100.0);
            QCOMPARE(record.m_SlopeMin, minor <= 4 ? 0.004 : 0.005);
            QCOMPARE(record.m_SlopeMax, minor <= 4 ? 0.15 : 0.05);
            QCOMPARE(record.m_CoverMin, minor <= 4 ? 1.5 : 1.2);
        }
        const Data_Catalog_Node_ManholeAndCatchbasin *node =
            catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.first();
        QCOMPARE(node->m_MaxNodeDrop, minor <= 5 ? 3.0 : 2.4);
        // The upgrade turns the single minimum drop of the layer rules into one row that ends at
        // 180 degrees, so it holds for every bend angle. An untouched catalog still has no rows.
        QCOMPARE(node->m_ListMinDrops.size(), minor <= 5 ? 1 : 0);
        if (minor <= 5) {
            QCOMPARE(node->m_ListMinDrops.first().m_EndAngle, 180.0);
            QCOMPARE(node->m_ListMinDrops.first().m_MinDrop, 0.03);
        }
    }

    // The "Headwall" and "Stub" catalogs built for an older file already hold their own drop row
    // and keep it, alone, with their own maximum drop.
    void builtCatalogsKeepTheirDrops()
    {
        Data_Project project;
        auto *scenario = new Data_Scenario();
        project.scenarioManager()->m_ListScenarios.append(scenario);
        Data_CatalogManager *catalogs = project.catalogManager();
        auto *manhole = nodeCatalog(CatalogGeometry::Circular, {1.2});
        catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.append(manhole);
        catalogs->m_ListCatalogs_Conduit_Pipe.append(pipeCatalog(1));
        // One catalog may serve all three node kinds. It must still get its drop row once, which
        // the size check on the manhole catalog below confirms.
        MovedValue_v13_ManholeCatalogFromLayer = manhole;
        MovedValue_v13_CatchbasinCatalogFromLayer = manhole;
        MovedValue_v13_DoubleCatchbasinCatalogFromLayer = manhole;
        MovedValue_v13_PipeCatalogFromLayer = catalogs->m_ListCatalogs_Conduit_Pipe.first();
        // Minor 5 is old enough for both upgrades: the custom node types come with minor 13 and
        // the drop limits with minor 6.
        s_FileVersion_Minor = 5;
        s_Project = &project;
        // This order is the point of the test. The first call adds the two new catalogs to the
        // manager, so the second one finds them in the same list as the file's own catalog and has
        // to pass them over.
        updateOlderFileVersionOnRead_CustomNodeTypes(catalogs);
        updateOlderFileVersionOnRead_Catalogs(&project);
        QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), 3);
        QCOMPARE(manhole->m_ListMinDrops.size(), 1);
        QCOMPARE(manhole->m_MaxNodeDrop, 3.0);
        // Index 0 is the manhole catalog and the built ones follow it. A second drop row, a
        // minimum of 0.03 or a maximum of 3.0 here would mean that the layer's limits had been
        // applied to them as well.
        for (int i = 1; i <= 2; ++i) {
            const Data_Catalog_Node_ManholeAndCatchbasin *built =
                catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(i);
            QCOMPARE(built->m_ListMinDrops.size(), 1);
            QCOMPARE(built->m_ListMinDrops.first().m_MinDrop, 0.0);
            QCOMPARE(built->m_MaxNodeDrop, 2.4);
        }
    }

    void controlDevices_data()
    {
        QTest::addColumn<int>("minor");
        QTest::newRow("5") << 5;
        QTest::newRow("6") << 6;
    }

    // The expected rule: a device that discharges into a node goes to the first conduit leaving
    // that node, or to an entering one if none leaves. A device that is fed by a link, is already
    // attached, discharges into another device or has no link stays as it was.
    void controlDevices()
    {
        QFETCH(int, minor);
        Data_Project project;
        auto *scenario = new Data_Scenario();
        project.scenarioManager()->m_ListScenarios.append(scenario);
        Data_Component_Node *twoOut = addNode(scenario);
        Data_Component_Node *below1 = addNode(scenario);
        Data_Component_Node *below2 = addNode(scenario);
        Data_Component_Node *above = addNode(scenario);
        // This conduit enters the node and is attached before the two that leave it. An upgrade
        // that simply took the node's first conduit would pick this one and fail the check on
        // toTwoOut.
        Data_Component_Conduit *in = addConduit(scenario, above, twoOut);
        Data_Component_Conduit *first = addConduit(scenario, twoOut, below1);
        Data_Component_Conduit *second = addConduit(scenario, twoOut, below2);
        Data_Component_Node *onlyIn = addNode(scenario);
        Data_Component_Conduit *entering = addConduit(scenario, below2, onlyIn);
        Data_Component_Node *alone = addNode(scenario);

        Data_Component_ControlDevice *toTwoOut = addDevice(scenario, twoOut);
        Data_Component_ControlDevice *toOnlyIn = addDevice(scenario, onlyIn);
        Data_Component_ControlDevice *toAlone = addDevice(scenario, alone);
        Data_Component_ControlDevice *fed = addDevice(scenario, twoOut);
        // The link into the device is the only difference from toTwoOut, which has the same target
        // and does get a conduit.
        addLink(scenario, below1, fed);
        Data_Component_ControlDevice *attached = addDevice(scenario, twoOut);
        // Attached to the second outgoing conduit on purpose: if the upgrade overwrote existing
        // attachments, the result would be the first one.
        attached->setAttachedToConduit(second);
        Data_Component_ControlDevice *intoDevice = addDevice(scenario, toAlone);
        // Its m_Link is never set, so the upgrade also has to cope with a device that leads
        // nowhere.
        auto *unlinked = new Data_Component_ControlDevice();
        scenario->addComponent(unlinked);

        s_FileVersion_Minor = minor;
        updateOlderFileVersionOnRead_ControlDevices(&project);
        const bool upgraded = minor <= 5;
        QCOMPARE(toTwoOut->attachedToConduit(), upgraded ? first : nullptr);
        QCOMPARE(toOnlyIn->attachedToConduit(), upgraded ? entering : nullptr);
        QCOMPARE(toAlone->attachedToConduit(), nullptr);
        QCOMPARE(fed->attachedToConduit(), nullptr);
        QCOMPARE(attached->attachedToConduit(), second);
        QCOMPARE(intoDevice->attachedToConduit(), nullptr);
        QCOMPARE(unlinked->attachedToConduit(), nullptr);
        Q_UNUSED(in);
    }

    // Two new catalogs and seven types from the layer's catalogs; the nodes of the former headwall
    // and stub types take the new catalogs in every scenario.
    void defaultCustomNodeTypes()
    {
        Data_Project project;
        auto *base = new Data_Scenario();
        auto *other = new Data_Scenario();
        project.scenarioManager()->m_ListScenarios = {base, other};
        Data_CatalogManager *catalogs = project.catalogManager();
        auto *manhole = nodeCatalog(CatalogGeometry::Circular, {1.2});
        auto *catchbasin = nodeCatalog(CatalogGeometry::Rectangular, {0.6});
        auto *doubleCatchbasin = nodeCatalog(CatalogGeometry::Rectangular, {0.6, 1.2});
        Data_Catalog_Conduit_Pipe *pipe = pipeCatalog(2);
        catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin = {manhole, catchbasin, doubleCatchbasin};
        catalogs->m_ListCatalogs_Conduit_Pipe = {pipe};
        MovedValue_v13_ManholeCatalogFromLayer = manhole;
        MovedValue_v13_CatchbasinCatalogFromLayer = catchbasin;
        MovedValue_v13_DoubleCatchbasinCatalogFromLayer = doubleCatchbasin;
        MovedValue_v13_PipeCatalogFromLayer = pipe;
        // The former headwall node is in the second scenario and the stub node in the first, so an
        // upgrade that handled only one scenario would miss one of them.
        Data_Component_Node *headwallNode = addNode(other);
        // The index counts through the seven default types in the order checked below: MH 0, CB 1,
        // DCB 2, CBMH 3, DCBMH 4, HW 5, STUB 6.
        headwallNode->setCustomNodeTypeIndex(5);
        headwallNode->setCatalog(manhole);
        // The index 3 lies beyond the single record of the new headwall catalog. It has to go back
        // to 0 together with the change of catalog, or the node would point at a record that does
        // not exist.
        headwallNode->setCatalogIndex(3);
        Data_Component_Node *stubNode = addNode(base);
        stubNode->setCustomNodeTypeIndex(6);
        Data_Component_Node *manholeNode = addNode(base);
        // Type 4 is the last one before the headwall, so this node must keep the catalog it has.
        manholeNode->setCustomNodeTypeIndex(4);
        manholeNode->setCatalog(manhole);
        manholeNode->setCatalogIndex(0);

        s_FileVersion_Minor = 12;
        s_Project = &project;
        updateOlderFileVersionOnRead_CustomNodeTypes(catalogs);

        // The three catalogs of the file keep positions 0 to 2, and Headwall and Stub are appended
        // at 3 and 4. The type lines below refer to catalogs by these positions.
        QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), 5);
        const QPainterPath none;
        const QString headwall = CatalogDump::path(path({{1.0, -1.0}, {0.0, -0.5}, {0.0, 0.5}, {1.0, 1.0}}));
        const QString stub = CatalogDump::path(path({{-0.3, -0.3}, {0.0, -0.3}, {0.0, 0.3}, {-0.3, 0.3}}));
        // Comparing the text dump covers all the dumped fields at once. The maximum drop
        // 2.3999999999999999 is 2.4 written with 17 significant digits.
        QCOMPARE(
            CatalogDump::node(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(3)),
            QStringList(
                {"node catalog Headwall geometry 2 labels 00 max drop 2.3999999999999999 exceed 0 rotation 2",
                 "  all sizes " + CatalogDump::path(none), "  material Concrete|CONC", "  drop 180 0",
                 "  record 0 HW-A 0 0 0 10 0 10 " + headwall}));
        QCOMPARE(
            CatalogDump::node(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(4)),
            QStringList(
                {"node catalog Stub geometry 2 labels 00 max drop 2.3999999999999999 exceed 0 rotation 2",
                 "  all sizes " + CatalogDump::path(none), "  material |", "  drop 180 0",
                 "  record 0 STUB-A 0 0 0 10 0 10 " + stub}));
        const QString square =
            CatalogDump::path(path({{-0.3, -0.3}, {0.3, -0.3}, {0.3, 0.3}, {-0.3, 0.3}}, true));
        // The outline is 0.6 by 1.2, and the line at y = 0 splits it into two boxes of 0.6 by 0.6.
        // The explicit moveTo starts that line as a subpath of its own.
        QPainterPath twoBoxes = path({{-0.3, -0.6}, {0.3, -0.6}, {0.3, 0.6}, {-0.3, 0.6}}, true);
        twoBoxes.moveTo(-0.3, 0.0);
        twoBoxes.lineTo(0.3, 0.0);
        // The custom node types are the last lines of the dump, one per type, so the final seven
        // lines are exactly the new types.
        QCOMPARE(CatalogDump::manager(catalogs).mid(CatalogDump::manager(catalogs).size() - 7),
                 QStringList({"type MH|M node 0 pipe 0 " + CatalogDump::path(none),
                              "type CB|C node 1 pipe 0 " + CatalogDump::path(none),
                              "type DCB|D node 2 pipe 0 " + CatalogDump::path(none),
                              "type CBMH|B node 0 pipe 0 " + square,
                              "type DCBMH|H node 0 pipe 0 " + CatalogDump::path(twoBoxes),
                              "type HW|W node 3 pipe 0 " + CatalogDump::path(none),
                              "type STUB|T node 4 pipe 0 " + CatalogDump::path(none)}));
        // The rectangular double catchbasin shows the wall between its boxes, across dimension 1.
        QCOMPARE(doubleCatchbasin->m_ListRecords.at(0).m_Linework, path({{0.3, 0.0}, {-0.3, 0.0}}));
        // The wall runs half of dimension 1 to either side of the centre: the record of length 1.2
        // gets 0.6 to -0.6, the one of 0.6 above gets 0.3 to -0.3.
        QCOMPARE(doubleCatchbasin->m_ListRecords.at(1).m_Linework, path({{0.6, 0.0}, {-0.6, 0.0}}));
        // This catalog is rectangular too, but it serves the single catchbasin, so shape alone
        // must not bring a dividing wall.
        QVERIFY(catchbasin->m_ListRecords.at(0).m_Linework.isEmpty());

        QCOMPARE(headwallNode->catalog(), catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(3));
        QCOMPARE(headwallNode->catalogIndex(), qint64(0));
        QCOMPARE(stubNode->catalog(), catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(4));
        QCOMPARE(stubNode->catalogIndex(), qint64(0));
        QCOMPARE(manholeNode->catalog(), manhole);
    }

    // Minor 4 and 5 need the drop limits and the default types, 12 only the types, and 13 neither.
    void wholeFiles_data()
    {
        QTest::addColumn<int>("minor");
        QTest::newRow("4") << 4;
        QTest::newRow("5") << 5;
        QTest::newRow("12") << 12;
        QTest::newRow("13") << 13;
    }

    // Read through the project file: the defaults are built once, from the first of two layers,
    // and the file's catalog takes the drop limits of the last layer read.
    void wholeFiles()
    {
        QFETCH(int, minor);
        // Reading these component kinds then succeeds without any field data. The registration is
        // global, and the reset in init() comes before the next test.
        for (quint16 type = ComponentType::Catchment; type <= ComponentType::ConduitLabel; ++type)
            if (type != ComponentType::FlowGage)
                ReadWrite::Component::setKindSection(type, &upgradesTestHeaderOnly, 0);
        ProjectFileLayout layout = ProjectFileLayout::network();
        layout.minor = minor;
        layout.manholeCatalogs = {0xD1, 0xD3};
        // With two layers, building the defaults once per layer would give six node catalogs and
        // fourteen types instead of the four and seven expected below.
        layout.layers = {0xC1, 0xC2};
        QBuffer buffer;
        buffer.setData(layout.bytes());
        buffer.open(QIODevice::ReadOnly);
        Data_Project project;
        QVERIFY(ProjectFile::read(&buffer, &project));
        // A read can succeed and still stop early. No bytes left over shows that the reader and
        // the layout agree on the length of the file for this version.
        QCOMPARE(buffer.bytesAvailable(), 0);
        const Data_CatalogManager *catalogs = project.catalogManager();
        const bool older = minor < 13;
        QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), older ? 4 : 2);
        QCOMPARE(catalogs->m_ListCustomNodeTypes.size(), older ? 7 : 1);
        if (older) {
            QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(2)->m_Name,
                     QStringLiteral("Headwall"));
            QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(3)->m_Name,
                     QStringLiteral("Stub"));
            QCOMPARE(catalogs->m_ListCustomNodeTypes.at(2).m_DefaultNodeCatalog,
                     catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.first());
            QCOMPARE(catalogs->m_ListCustomNodeTypes.at(6).m_DefaultDownstreamPipeCatalog,
                     catalogs->m_ListCatalogs_Conduit_Pipe.first());
        }
        // The second catalog of the file; the built ones come after it, at 2 and 3.
        const Data_Catalog_Node_ManholeAndCatchbasin *fromFile =
            catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(1);
        QCOMPARE(fromFile->m_ListMinDrops.size(), minor <= 5 ? 1 : 0);
        if (minor <= 5)
            QCOMPARE(fromFile->m_ListMinDrops.first().m_MinDrop, 0.03);
        // Holds for minor 4 and 5 as well, where the drop upgrade also runs: the built catalog
        // keeps its single row and gains no second one.
        if (older)
            QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(2)->m_ListMinDrops.size(), 1);
        QCOMPARE(project.layerManager()->m_ListLayers.size(), 2);
    }

    // The expected values change after minor 4, after 5 and at 13. Minor 0 expects the same as 4,
    // and 7 and 8 the same as 12; those rows check that the bytes of each version are read to the
    // end with the same result.
    void catalogsOfEveryKindFiles_data()
    {
        QTest::addColumn<int>("minor");
        for (int minor : {0, 4, 5, 7, 8, 12, 13})
            QTest::addRow("%d", minor) << minor;
    }

    // The catalogs as each older version wrote them, read through the project file: what the file
    // carries comes back, the rest takes the record defaults and the upgrades. The layer names the
    // rectangular catalog for all three node kinds, so it is the double catchbasin one too.
    void catalogsOfEveryKindFiles()
    {
        QFETCH(int, minor);
        // The same description supplies the bytes for each version and the values compared below,
        // so expected numbers need not be repeated for fields that come back unchanged.
        const OlderProjectWriter::EveryKind file;
        QBuffer buffer;
        buffer.setData(file.layout(minor).bytes());
        buffer.open(QIODevice::ReadOnly);
        Data_Project project;
        QVERIFY(ProjectFile::read(&buffer, &project));
        QCOMPARE(buffer.bytesAvailable(), 0);
        const Data_CatalogManager *catalogs = project.catalogManager();

        QCOMPARE(catalogs->m_ListCatalogs_Conduit_Pipe.size(), 1);
        const Data_Catalog_Conduit_Pipe *pipes = catalogs->m_ListCatalogs_Conduit_Pipe.first();
        QCOMPARE(pipes->m_Name, QStringLiteral("Storm Sewer"));
        QCOMPARE(pipes->m_ListMaterials.size(), 2);
        QCOMPARE(pipes->m_ListMaterials.at(1).m_MaterialNameShort, QStringLiteral("CONC"));
        QCOMPARE(pipes->m_ListMaterials.at(1).m_Roughness, 0.015);
        QCOMPARE(pipes->m_Records.size(), 5);
        // Each record has a length of its own, so records read in the wrong order or given one
        // shared value would show.
        const QList<double> lengths{110.0, 120.0, 130.0, 140.0, 150.0};
        for (qsizetype i = 0; i < pipes->m_Records.size(); ++i) {
            const Data_Catalog_Conduit_Pipe_Record &record = pipes->m_Records.at(i);
            QCOMPARE(record.m_MaterialIndex, qint64(i < 2 ? 0 : 1));
            QCOMPARE(record.m_Dimension1, file.pipeCatalog.records.at(i).dimension1);
            QCOMPARE(record.m_DrawSchematically, i == 2 || i == 3);
            // Minor 4 and older: the first layer's limits; later files carry them per record.
            QCOMPARE(record.m_LengthMax, minor <= 4 ? 90.0 : lengths.at(i));
            QCOMPARE(record.m_SlopeMin, minor <= 4 ? 0.004 : file.pipeCatalog.records.at(i).slopeMin);
            QCOMPARE(record.m_SlopeMax, minor <= 4 ? 0.15 : file.pipeCatalog.records.at(i).slopeMax);
            QCOMPARE(record.m_CoverMin, minor <= 4 ? 1.5 : file.pipeCatalog.records.at(i).coverMin);
        }

        const bool older = minor < 13;
        QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), older ? 3 : 1);
        const Data_Catalog_Node_ManholeAndCatchbasin *boxes =
            catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.first();
        QCOMPARE(boxes->m_Name, QStringLiteral("Precast Boxes"));
        QCOMPARE(boxes->m_Geometry, CatalogGeometry::Rectangular);
        QCOMPARE(boxes->m_ListMaterials.size(), 2);
        QCOMPARE(boxes->m_ListMaterials.at(1).m_MaterialNameFull, QStringLiteral("Brick"));
        QCOMPARE(boxes->m_ListRecords.size(), 3);
        QCOMPARE(boxes->m_ListRecords.at(1).m_NominalSize, QStringLiteral("1500x1200"));
        QCOMPARE(boxes->m_ListRecords.at(2).m_MaxAllowablePipeOuterDiameter1, 1.05);
        QCOMPARE(boxes->m_ListRecords.at(2).m_MinAllowableInnerSeparationBetweenPipes, 0.35);
        // Minor 5 and older: one drop record from the layer rules.
        QCOMPARE(boxes->m_MaxNodeDrop, minor <= 5 ? 3.0 : 1.8);
        QCOMPARE(boxes->m_ListMinDrops.size(), minor <= 5 ? 1 : 3);
        QCOMPARE(boxes->m_ListMinDrops.last().m_EndAngle, 180.0);
        // The 0.025 differs from the 0.03 set in init(), so it can only pass if the read replaced
        // the global with the value from the file.
        QCOMPARE(boxes->m_ListMinDrops.last().m_MinDrop, minor <= 5 ? 0.025 : 0.06);
        // The file of minor 13 stores the opposite of the default for these three flags, so a flag
        // that was skipped while reading would keep its default and fail.
        QCOMPARE(boxes->m_ShowMaterialInLabel, older);
        QCOMPARE(boxes->m_ShowNominalSizeInLabel, older);
        QCOMPARE(boxes->m_AllowDropToExceedMinDrop, older);
        QCOMPARE(int(boxes->m_DefaultRotationIfSinglePipe), older ? 0 : 2);
        QCOMPARE(CatalogDump::path(boxes->m_Linework_AllSizes),
                 CatalogDump::path(older ? QPainterPath() : path({{-0.5, -0.5}, {0.5, 0.5}})));
        // Older files: a rectangular double catchbasin shows its dividing wall across its length.
        const QList<QPainterPath> written{path({{0.6, 0.0}, {-0.6, 0.0}}), QPainterPath(),
                                          path({{0.25, -0.6}, {0.25, 0.6}})};
        const QList<double> lengthsOfBoxes{1.2, 1.5, 1.8};
        // For the first record, the stored linework and the built wall are the same line, 0.6 to
        // -0.6. The other two tell the cases apart: the second is stored empty but gets a wall
        // from 0.75 to -0.75 in an older file, and the third is stored as a line across the other
        // direction.
        for (qsizetype i = 0; i < 3; ++i) {
            const double half = lengthsOfBoxes.at(i) / 2.0;
            QCOMPARE(CatalogDump::path(boxes->m_ListRecords.at(i).m_Linework),
                     CatalogDump::path(older ? path({{half, 0.0}, {-half, 0.0}}) : written.at(i)));
        }

        // Both branches end with seven types of the same names in the same order, built for older
        // files and read from the file at minor 13. Only the fields checked below show which of
        // the two happened.
        const QList<Data_CustomNodeType> &types = catalogs->m_ListCustomNodeTypes;
        QCOMPARE(types.size(), 7);
        const QStringList names{"MH", "CB", "DCB", "CBMH", "DCBMH", "HW", "STUB"};
        for (qsizetype i = 0; i < types.size(); ++i)
            QCOMPARE(types.at(i).m_ShortName, names.at(i));
        if (older) {
            QCOMPARE(types.at(2).m_DefaultNodeCatalog, boxes);
            QCOMPARE(types.at(4).m_DefaultDownstreamPipeCatalog, pipes);
            QCOMPARE(types.at(5).m_DefaultNodeCatalog,
                     catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(1));
        } else {
            QCOMPARE(types.at(3).m_Hotkey, QStringLiteral("B"));
            QCOMPARE(types.at(2).m_DefaultNodeCatalog, boxes);
            // A type may be stored without a pipe catalog or without a node catalog, and the
            // missing one has to come back as null. The built types have both here, so this also
            // shows that the upgrade did not replace the stored ones.
            QVERIFY(!types.at(2).m_DefaultDownstreamPipeCatalog);
            QVERIFY(!types.at(5).m_DefaultNodeCatalog);
            QCOMPARE(types.at(5).m_DefaultDownstreamPipeCatalog, pipes);
            QCOMPARE(CatalogDump::path(types.at(3).m_Linework),
                     CatalogDump::path(path({{-0.3, -0.3}, {0.3, -0.3}, {0.3, 0.3}})));
        }
    }

    // A circular double catchbasin keeps its lineworks; a file of minor 13 gets nothing.
    void noLineworkOrNothing()
    {
        Data_Project project;
        project.scenarioManager()->m_ListScenarios.append(new Data_Scenario());
        Data_CatalogManager *catalogs = project.catalogManager();
        auto *circular = nodeCatalog(CatalogGeometry::Circular, {1.2});
        catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin = {circular};
        MovedValue_v13_ManholeCatalogFromLayer = circular;
        MovedValue_v13_CatchbasinCatalogFromLayer = circular;
        MovedValue_v13_DoubleCatchbasinCatalogFromLayer = circular;
        // Without a pipe catalog from the layer, the seven types are still built and just carry no
        // default pipe catalog.
        MovedValue_v13_PipeCatalogFromLayer = nullptr;
        s_Project = &project;
        // The version that needs no upgrade has to go first, because both calls share one project.
        // After the run for minor 0 the lists would already be filled, and the checks for an empty
        // type list and a single catalog could not hold.
        s_FileVersion_Minor = 13;
        updateOlderFileVersionOnRead_CustomNodeTypes(catalogs);
        QVERIFY(catalogs->m_ListCustomNodeTypes.isEmpty());
        QCOMPARE(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), 1);
        s_FileVersion_Minor = 0;
        updateOlderFileVersionOnRead_CustomNodeTypes(catalogs);
        QCOMPARE(catalogs->m_ListCustomNodeTypes.size(), 7);
        // The dividing wall belongs to rectangular double catchbasins only, so the record of this
        // circular one stays without linework although the upgrade ran.
        QVERIFY(circular->m_ListRecords.first().m_Linework.isEmpty());
        QVERIFY(!catalogs->m_ListCustomNodeTypes.first().m_DefaultDownstreamPipeCatalog);
    }
};

MORNVALE_TEST(tst_OlderFileUpgrades);
#include "tst_OlderFileUpgrades.moc"
