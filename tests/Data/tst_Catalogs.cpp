// Catalogs feed every pipe and manhole size the design picks: ownership by the manager, the record
// accessors (also on damaged indexes), the geometry warnings and the minimum-drop lookup.
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Data_CatalogManager.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {

// Catalogs that log their destruction, to see what the manager frees and in which order.
class LoggedPipeCatalog : public Data_Catalog_Conduit_Pipe
{
public:
    // The log is borrowed, so it must outlive the catalog: the destructor still writes to it.
    LoggedPipeCatalog(QStringList *log, const QString &tag) : m_Log(log), m_Tag(tag) {}
    ~LoggedPipeCatalog() override
    {
        // The base destructor is virtual, so deleting through a base pointer reaches this line
        // too. The tags therefore stand in the log in the order of the deletes, and a catalog that
        // was not freed leaves no tag.
        m_Log->append(m_Tag);
    }

private:
    // Not owned; several catalogs write to the same list, which is what makes their order
    // comparable.
    QStringList *m_Log;
    QString m_Tag;
};

// A second logged class is needed because the manager keeps node and pipe catalogs in separately
// typed lists.
class LoggedNodeCatalog : public Data_Catalog_Node_ManholeAndCatchbasin
{
public:
    // As with the pipe version, the list behind the pointer has to live until the catalog is
    // destroyed.
    LoggedNodeCatalog(QStringList *log, const QString &tag) : m_Log(log), m_Tag(tag) {}
    ~LoggedNodeCatalog() override
    {
        m_Log->append(m_Tag);
    }

private:
    QStringList *m_Log;
    QString m_Tag;
};

// The bound is absolute, so it also works when the expected value is 0.0, where a relative
// comparison would accept nothing but an exact zero. It leaves room for rounding in derived values
// such as a radius computed from a diameter.
bool near(double a, double b)
{
    return qAbs(a - b) <= 1e-12;
}

// Pipe catalog with one material and one record: d1 0.3048, d2 0.15 so that every accessor's
// field is told apart.
void fillPipeCatalog(Data_Catalog_Conduit_Pipe &catalog, CatalogGeometry geometry)
{
    catalog.setName("Test");
    catalog.m_Geometry = geometry;
    // This becomes material 0, the one that the record below names in its first argument. The
    // index tests rely on there being exactly one material.
    catalog.m_ListMaterials.append({"Concrete", "CONC", 0.013});
    // After the two names come dimension 1, dimension 2, wall thickness, the draw-schematically
    // flag, maximum length, minimum slope, maximum slope and minimum cover. The flag is true so
    // that it differs from the false expected for a bad index.
    catalog.addRecord(0, "300mm", "300", 0.3048, 0.15, 0.05, true, 100.0, 0.005, 0.05, 1.2);
}

// Node catalog with one material and one record of distinct values.
void fillNodeCatalog(Data_Catalog_Node_ManholeAndCatchbasin &catalog, CatalogGeometry geometry)
{
    catalog.setName("Test");
    catalog.m_Geometry = geometry;
    catalog.m_ListMaterials.append(Data_Catalog_Node_ManholeAndCatchbasin_Material{"Concrete", "CONC"});
    // After the name come dimension 1, dimension 2 and wall thickness, then the largest pipe
    // diameter along length 1 (0.85) and along length 2 (0.6), and last the smallest separation
    // between pipes (0.3). The circular and custom limits are read from the 0.85 as well.
    catalog.addRecord(0, "1200mm DIA.", 1.2192, 1.5, 0.127, 0.85, 0.6, 0.3);
}

using PipeAccessor = std::function<QVariant(const Data_Catalog_Conduit_Pipe &, qint64)>;
using NodeAccessor = std::function<QVariant(const Data_Catalog_Node_ManholeAndCatchbasin &, qint64)>;

// Maps an accessor's name to a call of it, so that a data row can choose the accessor by text. The
// result is wrapped in a QVariant because the accessors return text, numbers and a flag. A row's
// name must match a key exactly: looking up an unknown name gives an empty function, and calling
// that throws.
const QHash<QString, PipeAccessor> &pipeAccessors()
{
    using C = Data_Catalog_Conduit_Pipe;
    // Built on the first call and shared by the later ones, which is why the function can return a
    // reference.
    static const QHash<QString, PipeAccessor> accessors = {
        {"materialIndex", [](const C &c, qint64 i) { return QVariant(c.materialIndex(i)); }},
        {"materialNameFull", [](const C &c, qint64 i) { return QVariant(c.materialNameFull(i)); }},
        {"materialNameShort", [](const C &c, qint64 i) { return QVariant(c.materialNameShort(i)); }},
        {"roughness", [](const C &c, qint64 i) { return QVariant(c.roughness(i)); }},
        {"nominalSize_PlanView", [](const C &c, qint64 i) { return QVariant(c.nominalSize_PlanView(i)); }},
        {"nominalSize_DesignSheet",
         [](const C &c, qint64 i) { return QVariant(c.nominalSize_DesignSheet(i)); }},
        {"dimension1", [](const C &c, qint64 i) { return QVariant(c.dimension1(i)); }},
        {"dimension2", [](const C &c, qint64 i) { return QVariant(c.dimension2(i)); }},
        {"wallThickness", [](const C &c, qint64 i) { return QVariant(c.wallThickness(i)); }},
        {"drawSchematically", [](const C &c, qint64 i) { return QVariant(c.drawSchematically(i)); }},
        {"lengthMax", [](const C &c, qint64 i) { return QVariant(c.lengthMax(i)); }},
        {"slopeMin", [](const C &c, qint64 i) { return QVariant(c.slopeMin(i)); }},
        {"slopeMax", [](const C &c, qint64 i) { return QVariant(c.slopeMax(i)); }},
        {"coverMin", [](const C &c, qint64 i) { return QVariant(c.coverMin(i)); }},
        {"ifCircular_Diameter", [](const C &c, qint64 i) { return QVariant(c.ifCircular_Diameter(i)); }},
        {"ifCircular_Radius", [](const C &c, qint64 i) { return QVariant(c.ifCircular_Radius(i)); }},
        {"ifRectangular_Width", [](const C &c, qint64 i) { return QVariant(c.ifRectangular_Width(i)); }},
        {"ifRectangular_Height", [](const C &c, qint64 i) { return QVariant(c.ifRectangular_Height(i)); }},
    };
    return accessors;
}

// The same lookup for node catalogs. The key "linework elements" is not a method name: the
// linework is reduced to its element count, so that an empty outline can be compared as the
// integer 0.
const QHash<QString, NodeAccessor> &nodeAccessors()
{
    using C = Data_Catalog_Node_ManholeAndCatchbasin;
    static const QHash<QString, NodeAccessor> accessors = {
        {"materialIndex", [](const C &c, qint64 i) { return QVariant(c.materialIndex(i)); }},
        {"materialNameFull", [](const C &c, qint64 i) { return QVariant(c.materialNameFull(i)); }},
        {"materialNameShort", [](const C &c, qint64 i) { return QVariant(c.materialNameShort(i)); }},
        {"nominalSize", [](const C &c, qint64 i) { return QVariant(c.nominalSize(i)); }},
        {"dimension1", [](const C &c, qint64 i) { return QVariant(c.dimension1(i)); }},
        {"dimension2", [](const C &c, qint64 i) { return QVariant(c.dimension2(i)); }},
        {"wallThickness", [](const C &c, qint64 i) { return QVariant(c.wallThickness(i)); }},
        {"minAllowableInnerSeparationBetweenPipes",
         [](const C &c, qint64 i) { return QVariant(c.minAllowableInnerSeparationBetweenPipes(i)); }},
        {"linework elements", [](const C &c, qint64 i) { return QVariant(c.linework(i).elementCount()); }},
        {"ifCircular_Diameter", [](const C &c, qint64 i) { return QVariant(c.ifCircular_Diameter(i)); }},
        {"ifCircular_Radius", [](const C &c, qint64 i) { return QVariant(c.ifCircular_Radius(i)); }},
        {"ifCircular_MaxAllowablePipeOuterDiameter",
         [](const C &c, qint64 i) { return QVariant(c.ifCircular_MaxAllowablePipeOuterDiameter(i)); }},
        {"ifRectangular_Length1", [](const C &c, qint64 i) { return QVariant(c.ifRectangular_Length1(i)); }},
        {"ifRectangular_Length2", [](const C &c, qint64 i) { return QVariant(c.ifRectangular_Length2(i)); }},
        {"ifRectangular_MaxAllowablePipeOuterDiameterAlongLength1",
         [](const C &c, qint64 i) {
             return QVariant(c.ifRectangular_MaxAllowablePipeOuterDiameterAlongLength1(i));
         }},
        {"ifRectangular_MaxAllowablePipeOuterDiameterAlongLength2",
         [](const C &c, qint64 i) {
             return QVariant(c.ifRectangular_MaxAllowablePipeOuterDiameterAlongLength2(i));
         }},
        {"ifCustom_MaxAllowablePipeOuterDiameter",
         [](const C &c, qint64 i) { return QVariant(c.ifCustom_MaxAllowablePipeOuterDiameter(i)); }},
    };
    return accessors;
}

// The geometry a geometry-testing accessor expects, so that index tests raise no pop-up.
CatalogGeometry expectedGeometry(const QString &accessor)
{
    // The choice rests on the prefix alone: "ifRectangular_Width" gives Rectangular and
    // "ifCustom_MaxAllowablePipeOuterDiameter" gives Custom.
    if (accessor.startsWith("ifRectangular"))
        return CatalogGeometry::Rectangular;
    if (accessor.startsWith("ifCustom"))
        return CatalogGeometry::Custom;
    // Covers the "ifCircular" accessors and also those without a geometry in their name, such as
    // "dimension1", for which the index tests expect no pop-up either.
    return CatalogGeometry::Circular;
}

// The expected value's type picks the comparison, so a row has to carry 0.0 and not 0 for an
// accessor that returns a double. By default a failed check returns from this helper only, and the
// calling test goes on with its next line.
void compareValue(const QVariant &got, const QVariant &expected)
{
    if (expected.typeId() == QMetaType::Double) {
        QCOMPARE(got.typeId(), int(QMetaType::Double));
        QVERIFY2(near(got.toDouble(), expected.toDouble()),
                 qPrintable(QString("got %1, expected %2").arg(got.toDouble()).arg(expected.toDouble())));
    } else {
        // Text, flags and integers have no rounding, so they are compared without a tolerance.
        QCOMPARE(got, expected);
    }
}

} // namespace

// Qt Test runs the private slots, and a slot ending in "_data" supplies the rows for the test of
// the same name. Each test builds its own catalogs, so the tests do not depend on their order;
// they share just the constant accessor tables.
class tst_Catalogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Lists are written as tags ("N1 - N2 N1": catalog N1, a null entry, N2, N1 again).
    void managerFreesEachCatalogOnce_data()
    {
        QTest::addColumn<QString>("nodeList");
        QTest::addColumn<QString>("pipeList");
        // The tags in the order in which the destructors are expected to run.
        QTest::addColumn<QString>("freed");
        // How many list entries repeat an earlier catalog, which is also how many debug lines the
        // manager is expected to write.
        QTest::addColumn<int>("repeats");
        QTest::newRow("empty") << ""
                               << ""
                               << "" << 0;
        QTest::newRow("both lists, node catalogs first") << "N1 N2 N3"
                                                         << "P1 P2"
                                                         << "N1 N2 N3 P1 P2" << 0;
        // Nulls stand at the start, in the middle and at the end of a list; they must neither stop
        // the loop over it nor write a debug line.
        QTest::newRow("null entries skipped") << "- N1 - N2"
                                              << "P1 - -"
                                              << "N1 N2 P1" << 0;
        // Five entries name three catalogs: the second N1 and the second P1 are the two repeats.
        // Each catalog is freed at its first place in the list, which gives "N1 N2 P1".
        QTest::newRow("a catalog listed twice is freed once") << "N1 N2 N1"
                                                              << "P1 P1"
                                                              << "N1 N2 P1" << 2;
    }

    void managerFreesEachCatalogOnce()
    {
        QFETCH(QString, nodeList);
        QFETCH(QString, pipeList);
        QFETCH(QString, freed);
        QFETCH(int, repeats);
        // Declared before the catalogs are made and still alive when the manager is deleted, as
        // their destructors write to it.
        QStringList log;
        // Holds the one object made for each tag, so that a repeated tag appends the same pointer
        // again and not a second catalog.
        QHash<QString, Data_Catalog *> made;
        // On the heap so that the test decides when the destructor runs and can read the log
        // afterwards.
        auto *manager = new Data_CatalogManager;
        // Skipping empty parts makes an empty text give no tags; without it, the "empty" row would
        // yield one tag with no characters and create a catalog for it.
        for (const QString &tag : nodeList.split(' ', Qt::SkipEmptyParts)) {
            if (tag == "-") {
                manager->m_ListCatalogs_Node_ManholeAndCatchbasin.append(nullptr);
                continue;
            }
            if (!made.contains(tag))
                made.insert(tag, new LoggedNodeCatalog(&log, tag));
            // The map holds base pointers, so the catalog is cast back to the type of this list.
            // This works because the N tags and P tags do not overlap between the two lists.
            manager->m_ListCatalogs_Node_ManholeAndCatchbasin.append(
                Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(made.value(tag)));
        }
        for (const QString &tag : pipeList.split(' ', Qt::SkipEmptyParts)) {
            if (tag == "-") {
                manager->m_ListCatalogs_Conduit_Pipe.append(nullptr);
                continue;
            }
            if (!made.contains(tag))
                made.insert(tag, new LoggedPipeCatalog(&log, tag));
            manager->m_ListCatalogs_Conduit_Pipe.append(
                Data_Catalog::toCatalog_Conduit_Pipe(made.value(tag)));
        }
        // A default node type points at catalogs without owning them.
        Data_CustomNodeType type;
        // In the "empty" row there is no N1 or P1, and value() gives null for both pointers. In
        // the other rows the type points at catalogs that the lists already hold, so freeing them
        // through the type as well would put additional tags in the log.
        type.m_DefaultNodeCatalog = made.value("N1");
        type.m_DefaultDownstreamPipeCatalog = made.value("P1");
        manager->m_ListCustomNodeTypes.append(type);

        // One call covers one message, hence the loop. The calls must come before the delete that
        // causes the messages, and a message that is announced but does not arrive fails the test.
        for (int repeat = 0; repeat < repeats; ++repeat)
            QTest::ignoreMessage(QtDebugMsg,
                                 QRegularExpression("^ERROR: Data_CatalogManager: a catalog is listed"));
        delete manager;
        // Compares number and order at once: a leaked catalog shortens the text, a second delete
        // or another order changes it.
        QCOMPARE(log.join(' '), freed);
    }

    // Takes the three lists, then changes the manager's own lists and checks that the lists taken
    // before stay as they were. The copies are shallow: the catalog lists hold the same pointers
    // as the manager, not new catalogs.
    void listsAreCopies()
    {
        Data_CatalogManager manager;
        auto *pipe = new Data_Catalog_Conduit_Pipe;
        auto *node = new Data_Catalog_Node_ManholeAndCatchbasin;
        manager.m_ListCatalogs_Conduit_Pipe.append(pipe);
        manager.m_ListCatalogs_Node_ManholeAndCatchbasin.append(node);
        Data_CustomNodeType type;
        type.m_ShortName = "MH";
        manager.m_ListCustomNodeTypes.append(type);

        const QList<Data_Catalog_Conduit_Pipe *> pipes = manager.listCatalogs_Conduit_Pipe();
        const QList<Data_Catalog_Node_ManholeAndCatchbasin *> nodes =
            manager.listCatalogs_Node_ManholeAndCatchbasin();
        const QList<Data_CustomNodeType> types = manager.listCustomNodeTypes();
        // The manager owns this one from here on and frees it in its destructor, together with the
        // first pipe catalog.
        manager.m_ListCatalogs_Conduit_Pipe.append(new Data_Catalog_Conduit_Pipe);
        // Taking the node catalog out of the list passes its ownership to the test, which deletes
        // it below. If it stayed in the list, the manager would delete it a second time.
        manager.m_ListCatalogs_Node_ManholeAndCatchbasin.removeFirst();
        // Custom node types are held by value, so the copied list must keep "MH" while the
        // manager's entry becomes "CB".
        manager.m_ListCustomNodeTypes.first().m_ShortName = "CB";
        delete node;

        QCOMPARE(pipes.size(), 1);
        QCOMPARE(pipes.first(), pipe);
        QCOMPARE(nodes.size(), 1);
        // The catalog is already deleted here, so the pointer is only compared and must not be
        // followed.
        QCOMPARE(nodes.first(), node);
        QCOMPARE(types.first().shortName(), QString("MH"));
        // A new call sees the manager's present state, the first pipe catalog and the added one;
        // this shows that the size of 1 above comes from the copy.
        QCOMPARE(manager.listCatalogs_Conduit_Pipe().size(), 2);
    }

    void customNodeTypeStartsEmpty()
    {
        // Default construction has to set both catalog pointers to null, as a caller cannot tell
        // an uninitialised pointer from a real catalog.
        const Data_CustomNodeType type;
        QVERIFY(type.shortName().isEmpty());
        QVERIFY(type.hotkey().isEmpty());
        QVERIFY(type.linework().isEmpty());
        QCOMPARE(type.defaultNodeCatalog(), nullptr);
        QCOMPARE(type.defaultDownstreamPipeCatalog(), nullptr);
    }

    void typesAndCasts()
    {
        // Both casts take null and hand it back, so a caller may cast first and test for null
        // afterwards.
        QCOMPARE(Data_Catalog::toCatalog_Conduit_Pipe(nullptr), nullptr);
        QCOMPARE(Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(nullptr), nullptr);

        Data_Catalog_Conduit_Pipe pipe;
        Data_Catalog_Node_ManholeAndCatchbasin node;
        Data_Catalog *asPipe = &pipe;
        Data_Catalog *asNode = &node;
        // Fixes the numbers behind the type values, 0 for pipe and 1 for node, so reordering the
        // enumeration fails here.
        QCOMPARE(quint16(asPipe->type()), quint16(0));
        QCOMPARE(quint16(asNode->type()), quint16(1));
        // The cast must return the very same object, hence the comparison of addresses.
        QCOMPARE(Data_Catalog::toCatalog_Conduit_Pipe(asPipe), &pipe);
        QCOMPARE(Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(asNode), &node);

        // Set through the base pointer and read through the derived object, which shows that both
        // use one name.
        asNode->setName("Manhole");
        QCOMPARE(node.name(), QString("Manhole"));
        // Called through the base pointer, the count must come from the pipe catalog's own
        // records: 0 now, and 1 once the record has been added.
        QCOMPARE(asPipe->numRecords(), 0);
        fillPipeCatalog(pipe, CatalogGeometry::Circular);
        QCOMPARE(asPipe->numRecords(), 1);
    }

    void newCatalogsStartEmpty()
    {
        const Data_Catalog_Conduit_Pipe pipe;
        QVERIFY(pipe.name().isEmpty());
        // Geometry 0 is the circular one, so a new catalog answers the circular accessors without
        // a pop-up; nodeRecords relies on this.
        QCOMPARE(quint16(pipe.geometry()), quint16(0));
        QVERIFY(pipe.m_ListMaterials.isEmpty());
        QVERIFY(pipe.m_Records.isEmpty());

        const Data_Catalog_Node_ManholeAndCatchbasin node;
        QCOMPARE(quint16(node.geometry()), quint16(0));
        QVERIFY(node.m_ListMaterials.isEmpty());
        QVERIFY(node.m_ListRecords.isEmpty());
        QVERIFY(node.m_ListMinDrops.isEmpty());
        QVERIFY(node.showMaterialInLabel());
        QVERIFY(node.showNominalSizeInLabel());
        // These defaults are not zero values: both label parts are shown, the drop may exceed the
        // minimum, and the largest node drop is 2.4. Catalogs that leave these settings alone
        // depend on them.
        QCOMPARE(node.maxNodeDrop(), 2.4);
        QVERIFY(node.allowDropToExceedMinDrop());
        QVERIFY(node.linework_AllSizes().isEmpty());
        QCOMPARE(node.defaultRotationIfSinglePipe(), quint16(0));
    }

    void pipeRecords()
    {
        Data_Catalog_Conduit_Pipe catalog;
        catalog.m_ListMaterials.append({"PVC", "PVC", 0.011});
        catalog.m_ListMaterials.append({"Concrete", "CONC", 0.013});
        // Record 0 uses material 1 and record 1 uses material 0, so an accessor that took the
        // record index for the material index would return the wrong material.
        catalog.addRecord(1, "600mm DIA.", "600", 0.6096, 0.0, 0.0953, false, 90.0, 0.004, 0.06, 1.5);
        catalog.addRecord(0, "250mm DIA.", "250", 0.254, 0.0, 0.0076, true, 100.0, 0.005, 0.05, 1.2);
        catalog.addRecord(1, "675mm DIA.", "675", 0.6858, 0.0, 0.1016, false, 100.0, 0.005, 0.05, 1.2);

        QCOMPARE(catalog.numRecords(), 3);
        // Insertion order: the last record added has the last index.
        QCOMPARE(catalog.nominalSize_PlanView(2), QString("675mm DIA."));
        QCOMPARE(catalog.materialIndex(0), 1);
        QCOMPARE(catalog.nominalSize_PlanView(0), QString("600mm DIA."));
        QCOMPARE(catalog.nominalSize_DesignSheet(0), QString("600"));
        QCOMPARE(catalog.dimension1(0), 0.6096);
        QCOMPARE(catalog.dimension2(0), 0.0);
        QCOMPARE(catalog.wallThickness(0), 0.0953);
        QCOMPARE(catalog.drawSchematically(0), false);
        QCOMPARE(catalog.drawSchematically(1), true);
        QCOMPARE(catalog.lengthMax(0), 90.0);
        QCOMPARE(catalog.slopeMin(0), 0.004);
        QCOMPARE(catalog.slopeMax(0), 0.06);
        QCOMPARE(catalog.coverMin(0), 1.5);
        // Records sharing a material share its names and roughness.
        QCOMPARE(catalog.roughness(0), 0.013);
        // Record 2 has no material 2 to fall back on, as there are only two materials: the lookup
        // must go from record 2 to its material index 1, and from there to the roughness 0.013.
        QCOMPARE(catalog.roughness(2), 0.013);
        QCOMPARE(catalog.materialNameFull(2), QString("Concrete"));
        QCOMPARE(catalog.materialNameShort(0), QString("CONC"));
        // Record 1 leads to material 0, so the roughness is 0.011, not the 0.013 of material 1.
        QCOMPARE(catalog.roughness(1), 0.011);
        QCOMPARE(catalog.materialNameShort(1), QString("PVC"));
    }

    void nodeRecords()
    {
        Data_Catalog_Node_ManholeAndCatchbasin catalog;
        catalog.m_ListMaterials.append(Data_Catalog_Node_ManholeAndCatchbasin_Material{"Concrete", "CONC"});
        catalog.m_ListMaterials.append(Data_Catalog_Node_ManholeAndCatchbasin_Material{"Precast", "PRE"});
        // As in pipeRecords, record and material order are crossed: record 0 names material 1,
        // "Precast", and record 1 names material 0, "Concrete".
        catalog.addRecord(1, "1200mm DIA.", 1.2192, 0.0, 0.127, 0.85, 0.0, 0.3);
        catalog.addRecord(0, "1500mm DIA.", 1.524, 0.0, 0.171, 1.0, 0.0, 0.35);

        QCOMPARE(catalog.numRecords(), 2);
        QCOMPARE(catalog.materialIndex(0), 1);
        QCOMPARE(catalog.materialNameFull(0), QString("Precast"));
        QCOMPARE(catalog.materialNameShort(1), QString("CONC"));
        QCOMPARE(catalog.nominalSize(1), QString("1500mm DIA."));
        QCOMPARE(catalog.dimension1(1), 1.524);
        QCOMPARE(catalog.wallThickness(1), 0.171);
        QCOMPARE(catalog.minAllowableInnerSeparationBetweenPipes(1), 0.35);
        // addRecord takes no linework, so a record starts with an empty outline.
        QVERIFY(catalog.linework(1).isEmpty());

        PopUpRecorder recorder;
        // Half of dimension 1: 1.2192 / 2 = 0.6096. The geometry was not set in this test, so the
        // default circular one is what keeps the recorder empty.
        QCOMPARE(catalog.ifCircular_Radius(0), 0.6096);
        QCOMPARE(catalog.ifCircular_MaxAllowablePipeOuterDiameter(1), 1.0);
        QVERIFY(recorder.messages.isEmpty());
    }

    // Every geometry-testing accessor on each geometry: the stored value always comes back, with one
    // critical pop-up when the geometry is not the expected one.
    void pipeGeometryChecks_data()
    {
        QTest::addColumn<QString>("accessor");
        // Written as a number and cast in the test: 0 is circular and 1 is rectangular.
        QTest::addColumn<int>("geometry");
        QTest::addColumn<double>("expected");
        // The text of the expected pop-up; an empty text means that none may appear.
        QTest::addColumn<QString>("message");
        const QString notCircular = "Checking diameter of a pipe that is not circular";
        QTest::newRow("diameter, circular") << "ifCircular_Diameter" << 0 << 0.3048 << "";
        // The record stores a diameter of 0.3048, and the accessor halves it to 0.1524.
        QTest::newRow("radius, circular") << "ifCircular_Radius" << 0 << 0.1524 << "";
        QTest::newRow("diameter, rectangular") << "ifCircular_Diameter" << 1 << 0.3048 << notCircular;
        // The value is still half of dimension 1, although the shape is rectangular, and the
        // warning speaks of the diameter for the radius too.
        QTest::newRow("radius, rectangular") << "ifCircular_Radius" << 1 << 0.1524 << notCircular;
        QTest::newRow("width, rectangular") << "ifRectangular_Width" << 1 << 0.3048 << "";
        QTest::newRow("height, rectangular") << "ifRectangular_Height" << 1 << 0.15 << "";
        QTest::newRow("width, circular")
            << "ifRectangular_Width" << 0 << 0.3048 << "Checking width of a pipe that is not rectangular";
        QTest::newRow("height, circular")
            << "ifRectangular_Height" << 0 << 0.15 << "Checking height of a pipe that is not rectangular";
    }

    void pipeGeometryChecks()
    {
        QFETCH(QString, accessor);
        QFETCH(int, geometry);
        QFETCH(double, expected);
        QFETCH(QString, message);
        Data_Catalog_Conduit_Pipe catalog;
        fillPipeCatalog(catalog, CatalogGeometry(geometry));
        // Must exist before the accessor is called, so that the pop-up is recorded for the checks
        // below.
        PopUpRecorder recorder;
        compareValue(pipeAccessors().value(accessor)(catalog, 0), expected);
        if (message.isEmpty()) {
            QVERIFY(recorder.messages.isEmpty());
        } else {
            // Exactly one: an accessor that builds on another checking accessor, as a radius could
            // on the diameter, must not warn twice.
            QCOMPARE(recorder.messages.size(), 1);
            QCOMPARE(recorder.messages.first().title, QString("ERROR"));
            QCOMPARE(recorder.messages.first().text, message);
            QCOMPARE(recorder.messages.first().level, 3);
        }
    }

    void nodeGeometryChecks_data()
    {
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("geometry");
        QTest::addColumn<QString>("message");
        // One accessor with the geometry it is meant for; the message is the warning expected on
        // the other two geometries.
        struct Row
        {
            const char *accessor;
            double expected;
            int geometry;
            const char *message;
        };
        const Row rows[] = {
            {"ifCircular_Diameter", 1.2192, 0, "Checking diameter of a MH/CB that is not circular"},
            {"ifCircular_Radius", 0.6096, 0, "Checking diameter of a MH/CB that is not circular"},
            {"ifCircular_MaxAllowablePipeOuterDiameter", 0.85, 0,
             "Checking max pipe diameter of a MH/CB that is not circular"},
            {"ifRectangular_Length1", 1.2192, 1, "Checking width of a MH/CB that is not rectangular"},
            {"ifRectangular_Length2", 1.5, 1, "Checking length of a MH/CB that is not rectangular"},
            {"ifRectangular_MaxAllowablePipeOuterDiameterAlongLength1", 0.85, 1,
             "Checking max pipe diameter (width) of a MH/CB that is not rectangular"},
            {"ifRectangular_MaxAllowablePipeOuterDiameterAlongLength2", 0.6, 1,
             "Checking max pipe diameter (length) of a MH/CB that is not rectangular"},
            {"ifCustom_MaxAllowablePipeOuterDiameter", 0.85, 2,
             "Checking max pipe diameter of a MH/CB that is not custom"},
        };
        for (const Row &row : rows) {
            // Crosses the 8 accessors with geometries 0 circular, 1 rectangular and 2 custom. That
            // makes 24 rows: 8 where the geometry fits and no pop-up is expected, and 16 with a
            // warning.
            for (int geometry = 0; geometry <= 2; ++geometry) {
                const QString tag = QString("%1 on geometry %2").arg(row.accessor).arg(geometry);
                // Both branches of the choice, and the accessor's name, are turned into QString
                // because the value streamed into a row must have the type declared for its
                // column.
                QTest::newRow(qPrintable(tag))
                    << QString(row.accessor) << row.expected << geometry
                    << (geometry == row.geometry ? QString() : QString(row.message));
            }
        }
    }

    void nodeGeometryChecks()
    {
        QFETCH(QString, accessor);
        QFETCH(double, expected);
        QFETCH(int, geometry);
        QFETCH(QString, message);
        Data_Catalog_Node_ManholeAndCatchbasin catalog;
        fillNodeCatalog(catalog, CatalogGeometry(geometry));
        PopUpRecorder recorder;
        // The stored value is expected whatever the geometry: ifCircular_Diameter gives 1.2192 on
        // a rectangular catalog too, and only the pop-up differs.
        compareValue(nodeAccessors().value(accessor)(catalog, 0), expected);
        if (message.isEmpty()) {
            QVERIFY(recorder.messages.isEmpty());
        } else {
            QCOMPARE(recorder.messages.size(), 1);
            QCOMPARE(recorder.messages.first().title, QString("ERROR"));
            QCOMPARE(recorder.messages.first().text, message);
            QCOMPARE(recorder.messages.first().level, 3);
        }
    }

    // Drop tables as "end:drop end:drop ...".
    void minDrop_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("expected");
        // One row up to 180 degrees. At exactly 180 no row ends beyond the angle, and the last
        // row's drop, 0.03, is used all the same.
        const QString single = "180:0.03";
        QTest::newRow("single row, straight") << single << 0.0 << 0.03;
        QTest::newRow("single row, 90") << single << 90.0 << 0.03;
        QTest::newRow("single row, 180") << single << 180.0 << 0.03;
        // The first row that ends beyond the angle by more than a small tolerance gives the drop.
        // An angle equal to an end therefore belongs to the next row: 45 gives 0.06, not 0.03.
        const QString three = "45:0.03 90:0.06 180:0.09";
        QTest::newRow("below first end") << three << 44.99 << 0.03;
        QTest::newRow("just outside tolerance below 45") << three << 44.994 << 0.03;
        // The distance to the end at 45 is 0.004, which counts as having reached it, so the second
        // row applies. In the row above, the distance of 0.006 is too large and the first row
        // still applies.
        QTest::newRow("within tolerance below 45") << three << 44.996 << 0.06;
        QTest::newRow("at first end") << three << 45.0 << 0.06;
        QTest::newRow("at second end") << three << 90.0 << 0.09;
        QTest::newRow("at last end, no row qualifies") << three << 180.0 << 0.09;
        QTest::newRow("beyond the table") << three << 200.0 << 0.09;
        // There is no lower limit: -5 lies before the first end and takes the first row's drop.
        QTest::newRow("negative angle") << three << -5.0 << 0.03;
        QTest::newRow("empty table") << "" << 30.0 << 0.0;
    }

    void minDrop()
    {
        QFETCH(QString, table);
        QFETCH(double, angle);
        QFETCH(double, expected);
        Data_Catalog_Node_ManholeAndCatchbasin catalog;
        // An empty text gives no parts, so the "empty table" row leaves the list empty. Otherwise
        // "45:0.03" is split at the colon into the end angle 45.0 and the drop 0.03.
        for (const QString &row : table.split(' ', Qt::SkipEmptyParts))
            catalog.m_ListMinDrops.append(
                {row.section(':', 0, 0).toDouble(), row.section(':', 1, 1).toDouble()});
        QCOMPARE(catalog.minDrop(angle), expected);
    }

    void firstAndLastDropRecords()
    {
        Data_Catalog_Node_ManholeAndCatchbasin catalog;
        // The name is needed for the debug lines expected below, which quote the catalog they
        // complain about.
        catalog.setName("Box");
        // The last end is 170 and not 180, so an accessor that merely assumed a full half turn
        // would fail.
        catalog.m_ListMinDrops = {{45.0, 0.03}, {90.0, 0.06}, {170.0, 0.09}};
        QCOMPARE(catalog.minDropOfFirstDropRecord(), 0.03);
        QCOMPARE(catalog.endAngleOfLastDropRecord(), 170.0);

        // A damaged file may leave the table empty.
        catalog.m_ListMinDrops.clear();
        // Announced before the call that writes it. The pattern holds the accessor's name, so the
        // two calls cannot satisfy each other's expectation.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^ERROR: .*minDropOfFirstDropRecord: catalog \"Box\" "
                                                "has no drop records"));
        QCOMPARE(catalog.minDropOfFirstDropRecord(), 0.0);
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^ERROR: .*endAngleOfLastDropRecord: catalog \"Box\" "
                                                "has no drop records"));
        QCOMPARE(catalog.endAngleOfLastDropRecord(), 0.0);
    }

    // Indexes outside the records, or records whose material index is outside the materials, give
    // a debug line and a neutral value instead of reading outside the lists.
    void pipeIndexesOutsideLists_data()
    {
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<QVariant>("neutral");
        // True for accessors that go on from the record to the material list and so can fail at a
        // second index. materialIndex is not one of them: it returns the stored number without
        // looking the material up.
        QTest::addColumn<bool>("readsMaterial");
        const QVariant zero(0.0);
        // Braces are needed: with round brackets the line would declare a function and not a
        // variable.
        const QVariant noText{QString()};
        const QList<std::tuple<QString, QVariant, bool>> rows = {
            {"materialIndex", QVariant(qint64(0)), false},
            {"materialNameFull", noText, true},
            {"materialNameShort", noText, true},
            {"roughness", zero, true},
            {"nominalSize_PlanView", noText, false},
            {"nominalSize_DesignSheet", noText, false},
            {"dimension1", zero, false},
            {"dimension2", zero, false},
            {"wallThickness", zero, false},
            {"drawSchematically", QVariant(false), false},
            {"lengthMax", zero, false},
            {"slopeMin", zero, false},
            {"slopeMax", zero, false},
            {"coverMin", zero, false},
            {"ifCircular_Diameter", zero, false},
            {"ifCircular_Radius", zero, false},
            {"ifRectangular_Width", zero, false},
            {"ifRectangular_Height", zero, false},
        };
        for (const auto &[accessor, neutral, readsMaterial] : rows)
            QTest::newRow(qPrintable(accessor)) << accessor << neutral << readsMaterial;
    }

    void pipeIndexesOutsideLists()
    {
        QFETCH(QString, accessor);
        QFETCH(QVariant, neutral);
        QFETCH(bool, readsMaterial);
        Data_Catalog_Conduit_Pipe catalog;
        // The geometry fits the accessor, so the only complaint to expect is the debug line about
        // the index, and the check for no pop-ups at the end has a meaning.
        fillPipeCatalog(catalog, expectedGeometry(accessor));
        const PipeAccessor read = pipeAccessors().value(accessor);
        PopUpRecorder recorder;
        // One before the first record, one past the only record, and 2 to the power of 40. The low
        // 32 bits of the last are all zero, so an index cut down to 32 bits would become 0 and
        // wrongly read the existing record.
        for (const qint64 index : {qint64(-1), qint64(1), qint64(1) << 40}) {
            QTest::ignoreMessage(
                QtDebugMsg, QRegularExpression(QString("^ERROR: .*: record index %1 is outside the 1 records "
                                                       "of pipe catalog \"Test\"")
                                                   .arg(index)));
            compareValue(read(catalog, index), neutral);
        }
        if (readsMaterial) {
            // Now the record index is valid and only the material index is wrong: 3, with a single
            // material in the list. It is written straight into the record to imitate damaged
            // data.
            catalog.m_Records.first().m_MaterialIndex = 3;
            QTest::ignoreMessage(
                QtDebugMsg, QRegularExpression("^ERROR: .*: material index 3 of record 0 is outside the 1 "
                                               "materials"));
            compareValue(read(catalog, 0), neutral);
        }
        QVERIFY(recorder.messages.isEmpty());
    }

    void nodeIndexesOutsideLists_data()
    {
        QTest::addColumn<QString>("accessor");
        // The value expected in place of a read. Its type matters as well: compareValue insists on
        // a double where this is a double, while the linework row uses the integer 0.
        QTest::addColumn<QVariant>("neutral");
        QTest::addColumn<bool>("readsMaterial");
        const QVariant zero(0.0);
        const QVariant noText{QString()};
        const QList<std::tuple<QString, QVariant, bool>> rows = {
            {"materialIndex", QVariant(qint64(0)), false},
            {"materialNameFull", noText, true},
            {"materialNameShort", noText, true},
            {"nominalSize", noText, false},
            {"dimension1", zero, false},
            {"dimension2", zero, false},
            {"wallThickness", zero, false},
            {"minAllowableInnerSeparationBetweenPipes", zero, false},
            {"linework elements", QVariant(0), false},
            {"ifCircular_Diameter", zero, false},
            {"ifCircular_Radius", zero, false},
            {"ifCircular_MaxAllowablePipeOuterDiameter", zero, false},
            {"ifRectangular_Length1", zero, false},
            {"ifRectangular_Length2", zero, false},
            {"ifRectangular_MaxAllowablePipeOuterDiameterAlongLength1", zero, false},
            {"ifRectangular_MaxAllowablePipeOuterDiameterAlongLength2", zero, false},
            {"ifCustom_MaxAllowablePipeOuterDiameter", zero, false},
        };
        for (const auto &[accessor, neutral, readsMaterial] : rows)
            QTest::newRow(qPrintable(accessor)) << accessor << neutral << readsMaterial;
    }

    void nodeIndexesOutsideLists()
    {
        QFETCH(QString, accessor);
        QFETCH(QVariant, neutral);
        QFETCH(bool, readsMaterial);
        Data_Catalog_Node_ManholeAndCatchbasin catalog;
        fillNodeCatalog(catalog, expectedGeometry(accessor));
        const NodeAccessor read = nodeAccessors().value(accessor);
        PopUpRecorder recorder;
        // The same three indexes as for pipes; the message must show the index in full, so a
        // shortened 2 to the power of 40 would not match the pattern either.
        for (const qint64 index : {qint64(-1), qint64(1), qint64(1) << 40}) {
            QTest::ignoreMessage(
                QtDebugMsg, QRegularExpression(QString("^ERROR: .*: record index %1 is outside the 1 records "
                                                       "of catalog \"Test\"")
                                                   .arg(index)));
            compareValue(read(catalog, index), neutral);
        }
        if (readsMaterial) {
            // A negative material index, where the pipe test uses one past the end; a check
            // against the upper limit alone would let it through.
            catalog.m_ListRecords.first().m_MaterialIndex = -2;
            QTest::ignoreMessage(
                QtDebugMsg, QRegularExpression("^ERROR: .*: material index -2 of record 0 is outside the 1 "
                                               "materials"));
            compareValue(read(catalog, 0), neutral);
        }
        QVERIFY(recorder.messages.isEmpty());
    }

    // A wrong geometry and a bad index together: the warning still shows, and nothing is read.
    void geometryMismatchWithBadIndex()
    {
        Data_Catalog_Node_ManholeAndCatchbasin node;
        // Custom for the node and circular for the pipe, so that both rectangular accessors called
        // below meet the wrong geometry.
        fillNodeCatalog(node, CatalogGeometry::Custom);
        Data_Catalog_Conduit_Pipe pipe;
        fillPipeCatalog(pipe, CatalogGeometry::Circular);
        PopUpRecorder recorder;
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^ERROR: .*ifRectangular_Length2: record index 5"));
        // Without the bad index this accessor would return 1.5 in spite of the wrong geometry, so
        // 0.0 shows that the record was not read.
        QCOMPARE(node.ifRectangular_Length2(5), 0.0);
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^ERROR: .*ifRectangular_Height: record index 7"));
        QCOMPARE(pipe.ifRectangular_Height(7), 0.0);
        // One pop-up from each call, recorded in call order, so entry 0 is the node's and entry 1
        // the pipe's. The debug line does not take the place of the pop-up.
        QCOMPARE(recorder.messages.size(), 2);
        QCOMPARE(recorder.messages.at(0).text, QString("Checking length of a MH/CB that is not rectangular"));
        QCOMPARE(recorder.messages.at(1).text, QString("Checking height of a pipe that is not rectangular"));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header; without it the class would lack its meta-object code and the program would not
// link.
MORNVALE_TEST(tst_Catalogs);
#include "tst_Catalogs.moc"
