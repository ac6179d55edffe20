// The catalog sections: pipe and manhole/catchbasin catalogs, custom node types and their
// linework, their bytes, their round trips, the forms of older files and the refusal of codes and
// indexes the program could not use; and the four side-file kinds.
#include "Application/AppDataSandbox.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "DefaultCatalogs.h"
#include "NewProject.h"
#include "Plan/PlanManager.h"
#include "ProgramManager.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/CatalogDump.h"
#include "SaveLoad/FileBytes.h"
#include "SaveLoad/FileOperation.h"
#include "SaveLoad/MovedValues.h"
#include "SaveLoad/ReadWrite_CatalogManager.h"
#include "SaveLoad/ReadWrite_PointerDeclarations.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "SectionReader.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace SaveLoadManager;

namespace {

// The first point becomes a move-to and the others line-tos, so the path is one open subpath. An
// empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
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

// A path as QDataStream lays it down, worked out element by element.
void pathBytes(FileBytes &b, const QPainterPath &path)
{
    // The element count comes first, and an empty path ends right there: four zero bytes, with
    // neither a subpath start nor a fill rule behind them. Records without linework depend on this
    // short form.
    b.i32(path.elementCount());
    if (path.isEmpty())
        return;
    // Ends up as the index of the last move-to, where the current subpath begins. For the box of
    // editedNodeCatalog the elements are move, line, line, closing line, move, line, so the value
    // written is 4.
    int start = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        b.i32(e.type).f64(e.x).f64(e.y);
        if (e.type == QPainterPath::MoveToElement)
            start = i;
    }
    b.i32(start).i32(path.fillRule());
}

// One catalog of each kind with every field away from its default.
Data_Catalog_Conduit_Pipe *editedPipeCatalog()
{
    // The catalog is allocated with new and passed on as a raw pointer: the caller must wrap it,
    // as goldenBytes does, or place it in a catalog manager's list, as roundTrip does.
    auto *catalog = new Data_Catalog_Conduit_Pipe();
    // The ñ lies outside ASCII, so a change in how text is encoded shows up in the byte
    // comparison.
    catalog->m_Name = QStringLiteral("Box ñ");
    catalog->m_Geometry = CatalogGeometry::Rectangular;
    // The second material has a null name, which goldenBytes expects as nullText() and not as an
    // ordinary text. A writer that merged null strings with other text would fail there.
    catalog->m_ListMaterials = {{QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013},
                                {QString(), QStringLiteral(""), 0.024}};
    // The first argument is an index into m_ListMaterials. This record points at the second
    // material and the next one at the first, so an index that was replaced by the record's own
    // position, 0 and 1, would be noticed.
    catalog->addRecord(1, QStringLiteral("1200x900"), QStringLiteral("1.2 x 0.9"), 1.2, 0.9, 0.15, true, 80.5,
                       0.001, 0.12, 0.6);
    // The design sheet size is null here. The last four numbers are the limits (largest length,
    // smallest and largest slope, smallest cover), which the section stores apart from the rest of
    // the record.
    catalog->addRecord(0, QStringLiteral("1800x1200"), QString(), 1.8, 1.2, 0.2, false, 120.0, 0.0025, 0.08,
                       1.5);
    return catalog;
}

Data_Catalog_Node_ManholeAndCatchbasin *editedNodeCatalog()
{
    auto *catalog = new Data_Catalog_Node_ManholeAndCatchbasin();
    catalog->m_Name = QStringLiteral("Vaults");
    // Custom has the code 2 in the section. It is accepted for this kind of catalog but refused
    // for a pipe catalog, as refusedCatalogs checks.
    catalog->m_Geometry = CatalogGeometry::Custom;
    catalog->m_ListMaterials = {{QStringLiteral("Precast"), QStringLiteral("PC")},
                                {QStringLiteral("Brick"), QString()}};
    // The three switches of this catalog are false, true, false and come out as the bytes 0 1 0,
    // so exchanging the middle one with a neighbour changes the bytes.
    catalog->m_ShowMaterialInLabel = false;
    catalog->m_ShowNominalSizeInLabel = true;
    catalog->m_ListMinDrops = {{45.0, 0.03}, {90.0, 0.06}, {180.0, 0.09}};
    catalog->m_MaxNodeDrop = 1.75;
    catalog->m_AllowDropToExceedMinDrop = false;
    catalog->m_Linework_AllSizes = polyline({{-0.5, 0.0}, {0.5, 0.0}});
    // 3 is the highest rotation the reader accepts; refusedCatalogs has a row showing that 4 is
    // refused.
    catalog->m_DefaultRotationIfSinglePipe = 3;
    catalog->addRecord(1, QStringLiteral("V-1"), 1.5, 2.5, 0.2, 0.9, 0.0, 0.3);
    // Closing the three-point path adds a fourth element, a line back to (-0.75, -1.25). The move
    // to the origin then opens a second subpath, so the stored subpath start is not simply 0.
    QPainterPath box = polyline({{-0.75, -1.25}, {0.75, -1.25}, {0.75, 1.25}});
    box.closeSubpath();
    box.moveTo(0.0, 0.0);
    box.lineTo(0.25, 0.25);
    // This must come before V-2 is added, because last() has to be V-1. V-2 deliberately stays
    // without linework, so both the full and the short path form appear in one section.
    catalog->m_ListRecords.last().m_Linework = box;
    catalog->addRecord(0, QStringLiteral("V-2"), 2.0, 3.0, 0.25, 1.2, 0.0, 0.3);
    return catalog;
}

// Runs one section writer against a memory buffer, with no project behind the operation, and
// returns the bytes. The inner block ends the operation before the buffer's data is taken, so
// whatever its destructor does comes first.
template <typename Write> QByteArray writeSection(Write write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        const FileOperation operation(&buffer, Mode::Write, nullptr);
        // A refused write and a broken stream both yield an empty array, which then fails the
        // caller's comparison with the expected bytes.
        if (!write() || !Buffer::streamOk())
            return QByteArray();
    }
    return buffer.data();
}

// A pipe catalog section as files of each minor version lay it down: one material and one record.
QByteArray pipeSectionBytes(int minor, quint16 geometry = 1, quint64 materialIndex = 0)
{
    FileBytes b;
    // Up to minor 9 a unit code stands between the name and the geometry. The newer layout goes
    // straight on, so a reader with the wrong version is two bytes off from here.
    b.text("Box");
    if (minor <= 9)
        b.u16(2);
    b.u16(geometry).u64(1).text("Concrete").text("CONC").f64(0.013);
    // One record follows. The default materialIndex 0 names the only material; the refusal rows
    // pass 1, or all bits set, to point outside the list.
    b.u64(1).u64(materialIndex).text("1200x900").text("1.2x0.9").f64(1.2).f64(0.9).f64(0.15).byte(1);
    // From minor 5 the four limits follow the record. The values differ from the record defaults,
    // so olderPipeCatalogs can tell limits that were read from limits that were left alone.
    if (minor >= 5)
        b.f64(80.0).f64(0.002).f64(0.1).f64(0.9);
    return b;
}

// A manhole/catchbasin catalog section: one material, two records, one drop record.
QByteArray nodeSectionBytes(int minor, quint16 geometry = 1, quint16 rotation = 2, quint64 materialIndex = 0)
{
    FileBytes b;
    b.text("MH");
    if (minor <= 9)
        b.u16(2);
    b.u16(geometry).u64(1).text("Precast").text("PC").u64(2);
    // The two records differ in nominal size and first dimension: "1200" with 1.2, then "1500"
    // with 1.2 + 0.3 = 1.5. Both use the same material index.
    for (int r = 0; r < 2; ++r)
        b.u64(materialIndex)
            .text(r ? "1500" : "1200")
            .f64(1.2 + r * 0.3)
            .f64(0.0)
            .f64(0.1)
            .f64(0.6)
            .f64(0.0)
            .f64(0.3);
    // One drop record, 180 degrees with 0.03, and then the maximum drop 1.5, which differs from
    // the default 2.4.
    if (minor >= 6)
        b.u64(1).f64(180.0).f64(0.03).f64(1.5);
    // The fields of minor 13 stand at the end in a fixed order: three switches, the linework for
    // all sizes, the rotation, then one linework for each record. The first record's is empty and
    // the second's is not, so a reader that mishandles the bare count 0 loses its place.
    if (minor >= 13) {
        b.byte(0).byte(1).byte(0);
        pathBytes(b, polyline({{0.0, -1.0}, {0.0, 1.0}}));
        b.u16(rotation);
        pathBytes(b, QPainterPath());
        pathBytes(b, polyline({{1.0, 0.0}, {-1.0, 0.0}}));
    }
    return b;
}

} // namespace

// The tests come at the format from two sides. Objects built in memory are written and compared
// with bytes assembled by hand, and bytes assembled by hand are read back into objects. Reading
// runs through global state in SaveLoadManager, such as the version and the pointer list, which is
// why each test starts from a reset.
class tst_CatalogSections : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    // Holds the side files of one test. A new folder is made for each test, so names such as
    // "a.mv_catalog" can be reused without meeting an earlier file.
    std::unique_ptr<QTemporaryDir> m_Folder;

    QString path(const QString &name) const
    {
        return m_Folder->filePath(name);
    }

    // A file that cannot be opened gives an empty array, so a missing file appears as a failed
    // comparison in the test that asked for it.
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // QVERIFY returns only from the function it stands in, so after a failed open the calling test
    // still runs on, although it is already marked as failed. The file is closed when the helper
    // ends, before the caller loads it.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Nothing is returned; the caller fetches the project through ProgramManager::activeProject().
    void newProject(bool imperial)
    {
        createNewProjectIn(*m_Sandbox, imperial);
    }

    // The object table and the catalog manager section of a project, written and read back into a
    // new project as a project file carries them.
    static QByteArray writeCatalogs(Data_Project *project)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The pointer list is global and outlives an operation. Clearing it keeps objects declared
        // by an earlier write or read out of this one.
        s_PointerRecordList.clear();
        {
            const FileOperation operation(&buffer, Mode::Write, project);
            // The declarations must go before the catalogs: custom node types refer to catalogs by
            // id, and an id is resolved only if its object has been declared. readCatalogs runs
            // the two sections in the same order.
            if (!ReadWrite::PointerDeclarations::exec(project) ||
                !ReadWrite::CatalogManager::exec(project->catalogManager()) || !Buffer::streamOk())
                return QByteArray();
        }
        return buffer.data();
    }

    static std::unique_ptr<Data_Project> readCatalogs(const QByteArray &bytes)
    {
        auto project = std::make_unique<Data_Project>();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Entries left by writeCatalogs would otherwise still be in the list, and ids could
        // resolve to objects of the source project instead of the one being read.
        s_PointerRecordList.clear();
        const FileOperation operation(&buffer, Mode::Read, project.get());
        // These bytes have no version header, so the minor version the sections branch on is set
        // by hand to the current one.
        s_FileVersion_Minor = Version::Minor;
        // Leftover bytes count as failure too. A section that reads too little therefore gives
        // null here, even if each step reported success.
        if (!ReadWrite::PointerDeclarations::exec(project.get()) ||
            !ReadWrite::CatalogManager::exec(project->catalogManager()) || Buffer::bytesLeft() != 0)
            return nullptr;
        return project;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row. The sandbox is in
    // place before the managers are reset.
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        m_Folder = std::make_unique<QTemporaryDir>();
        ProgramManager::reset();
        SaveLoadManager::reset();
        PlanManager::deactivate();
    }

    // Runs after a failed test as well. The managers are reset while the folder and the sandbox
    // still exist; those two go last, in the reverse order of their creation.
    void cleanup()
    {
        ProgramManager::reset();
        SaveLoadManager::reset();
        PlanManager::deactivate();
        m_Folder.reset();
        m_Sandbox.reset();
    }

    // The bytes of both catalog kinds, worked out value by value.
    void goldenBytes()
    {
        std::unique_ptr<Data_Catalog_Conduit_Pipe> pipe(editedPipeCatalog());
        FileBytes expectedPipe;
        expectedPipe.text("Box ñ")
            .u16(1)
            .u64(2)
            .text("Concrete")
            .text("CONC")
            .f64(0.013)
            .nullText()
            .text("")
            .f64(0.024);
        // Two records, each starting with its material index, 1 and then 0. The byte after the
        // three dimensions is the draw-schematically switch.
        expectedPipe.u64(2)
            .u64(1)
            .text("1200x900")
            .text("1.2 x 0.9")
            .f64(1.2)
            .f64(0.9)
            .f64(0.15)
            .byte(1)
            .u64(0)
            .text("1800x1200")
            .nullText()
            .f64(1.8)
            .f64(1.2)
            .f64(0.2)
            .byte(0);
        // The limits are not stored inside the records: they follow after the last one, four
        // values for each record in record order. Versions before minor 5 simply end before this
        // block.
        expectedPipe.f64(80.5).f64(0.001).f64(0.12).f64(0.6).f64(120.0).f64(0.0025).f64(0.08).f64(1.5);
        // Comparing as hex text makes a mismatch readable in the test log.
        QCOMPARE(
            writeSection([&] { return ReadWrite::Catalogs::Catalog_Conduit_Pipe::exec(pipe.get()); }).toHex(),
            expectedPipe.bytes().toHex());

        std::unique_ptr<Data_Catalog_Node_ManholeAndCatchbasin> node(editedNodeCatalog());
        FileBytes expectedNode;
        // No unit code follows the name, since the current version has dropped it; the 2 is the
        // custom geometry. The last count is that of the records.
        expectedNode.text("Vaults").u16(2).u64(2).text("Precast").text("PC").text("Brick").nullText().u64(2);
        expectedNode.u64(1).text("V-1").f64(1.5).f64(2.5).f64(0.2).f64(0.9).f64(0.0).f64(0.3);
        expectedNode.u64(0).text("V-2").f64(2.0).f64(3.0).f64(0.25).f64(1.2).f64(0.0).f64(0.3);
        // Three pairs of angle and drop, followed by the maximum drop 1.75 that closes the fields
        // of minor 6.
        expectedNode.u64(3).f64(45.0).f64(0.03).f64(90.0).f64(0.06).f64(180.0).f64(0.09).f64(1.75);
        expectedNode.byte(0).byte(1).byte(0);
        // All sizes: move to (-0.5, 0), line to (0.5, 0); subpath start 0, odd-even fill.
        expectedNode.i32(2).i32(0).f64(-0.5).f64(0.0).i32(1).f64(0.5).f64(0.0).i32(0).i32(0);
        // The rotation stands between the linework shared by all sizes and the linework of the
        // single records.
        expectedNode.u16(3);
        // Record V-1: a closed box (its closing line back to the start) and a tick starting at 5.
        expectedNode.i32(6)
            .i32(0)
            .f64(-0.75)
            .f64(-1.25)
            .i32(1)
            .f64(0.75)
            .f64(-1.25)
            .i32(1)
            .f64(0.75)
            .f64(1.25)
            .i32(1)
            .f64(-0.75)
            .f64(-1.25)
            .i32(0)
            .f64(0.0)
            .f64(0.0)
            .i32(1)
            .f64(0.25)
            .f64(0.25)
            .i32(4)
            .i32(0);
        // Record V-2: no linework.
        expectedNode.i32(0);
        QCOMPARE(writeSection([&] {
                     return ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(node.get());
                 }).toHex(),
                 expectedNode.bytes().toHex());
    }

    // An empty catalog: two counts of 0, and for a manhole catalog the v13 fields without lineworks.
    void emptyCatalogs()
    {
        // Only the name is set, so the expected bytes also pin down the constructor's defaults:
        // maximum drop 2.4, all three switches on, rotation 0.
        Data_Catalog_Node_ManholeAndCatchbasin node;
        node.m_Name = QStringLiteral("E");
        const QByteArray bytes =
            writeSection([&] { return ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(&node); });
        // The zero counts are those of materials, records and drop records. As there are no
        // records, nothing follows the rotation.
        QCOMPARE(bytes.toHex(), FileBytes()
                                    .text("E")
                                    .u16(0)
                                    .u64(0)
                                    .u64(0)
                                    .u64(0)
                                    .f64(2.4)
                                    .byte(1)
                                    .byte(1)
                                    .byte(1)
                                    .i32(0)
                                    .u16(0)
                                    .bytes()
                                    .toHex());
        // The reader presents the bytes as a section of minor 13 and has to stay alive while exec
        // runs, as exec is given only the catalog.
        const SectionReader reader(bytes, 13);
        Data_Catalog_Node_ManholeAndCatchbasin read;
        QVERIFY(ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(&read));
        QCOMPARE(reader.bytesLeft(), 0);
        QCOMPARE(CatalogDump::node(&read), CatalogDump::node(&node));
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("imperial");
        QTest::addColumn<bool>("edited");
        QTest::newRow("new metric") << false << false;
        QTest::newRow("new imperial") << true << false;
        QTest::newRow("edited metric") << false << true;
        QTest::newRow("edited imperial") << true << true;
    }

    // Every catalog and custom node type of a project comes back field by field, and the read
    // project writes the same bytes again.
    void roundTrip()
    {
        QFETCH(bool, imperial);
        QFETCH(bool, edited);
        PopUpRecorder recorder;
        newProject(imperial);
        Data_Project *project = ProgramManager::activeProject();
        QVERIFY(project);
        Data_CatalogManager *catalogs = project->catalogManager();
        // The edited rows index into the custom node types, so a new project has to bring some
        // along; an empty list would also make the comparison meaningless.
        QVERIFY(!catalogs->m_ListCustomNodeTypes.isEmpty());
        if (edited) {
            // Putting the catalog first moves the other pipe catalogs up by one. Custom node types
            // refer to catalogs by pointer, so their references must still name the same catalogs
            // after the round trip.
            catalogs->m_ListCatalogs_Conduit_Pipe.prepend(editedPipeCatalog());
            catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.append(editedNodeCatalog());
            catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.append(
                imperial ? DefaultCatalogs::Imperial::getNewCatalog_Node()
                         : DefaultCatalogs::Metric::getNewCatalog_Node());
            Data_CustomNodeType vault;
            vault.m_ShortName = QStringLiteral("VLT");
            vault.m_Hotkey = QString();
            // Two catalogs were just appended, so size() - 2 is the edited one and size() - 1 the
            // default one. With n catalogs before, the edited one is at index n.
            vault.m_DefaultNodeCatalog = catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(
                catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size() - 2);
            vault.m_Linework = polyline({{0.1, 0.2}, {0.3, 0.4}});
            // Inserting at 1 shifts the later types, so index 3 in the next statement is the type
            // that was at index 2. It needs at least three types in the new project.
            catalogs->m_ListCustomNodeTypes.insert(1, vault);
            catalogs->m_ListCustomNodeTypes[3].m_DefaultDownstreamPipeCatalog =
                catalogs->m_ListCatalogs_Conduit_Pipe.first();
        }
        // Taken before anything is written, so a writer that altered the project would be caught
        // as well.
        const QStringList before = CatalogDump::manager(catalogs);

        const QByteArray first = writeCatalogs(project);
        QVERIFY(!first.isEmpty());
        std::unique_ptr<Data_Project> reopened = readCatalogs(first);
        QVERIFY(reopened);
        QCOMPARE(CatalogDump::manager(reopened->catalogManager()), before);
        // Only the lengths are compared. The references are written from object pointers, and the
        // catalogs of the reopened project are different objects.
        QCOMPARE(writeCatalogs(reopened.get()).size(), first.size());
        QVERIFY(recorder.messages.isEmpty());
    }

    // A default catalog that is no catalog of the file, or of the wrong kind, is written as 0 and
    // read back as none; so is a null one.
    void customNodeTypeCatalogsAreLenient()
    {
        Data_Project project;
        project.scenarioManager()->m_ListScenarios.append(new Data_Scenario());
        Data_CatalogManager *catalogs = project.catalogManager();
        auto *node = new Data_Catalog_Node_ManholeAndCatchbasin();
        auto *pipe = new Data_Catalog_Conduit_Pipe();
        catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.append(node);
        catalogs->m_ListCatalogs_Conduit_Pipe.append(pipe);
        // A live object that is in none of the project's lists and is therefore not declared. It
        // stands in for a catalog that a type still points at after its removal.
        Data_Catalog_Node_ManholeAndCatchbasin deleted;
        Data_CustomNodeType a;
        a.m_ShortName = QStringLiteral("A");
        a.m_DefaultNodeCatalog = &deleted;
        // A manhole catalog in the pipe slot: the object is declared in the file, but its kind is
        // wrong, so it too must come back as none.
        a.m_DefaultDownstreamPipeCatalog = node;
        Data_CustomNodeType b;
        b.m_ShortName = QStringLiteral("B");
        b.m_DefaultNodeCatalog = node;
        b.m_DefaultDownstreamPipeCatalog = pipe;
        Data_CustomNodeType c;
        catalogs->m_ListCustomNodeTypes = {a, b, c};

        const QByteArray bytes = writeCatalogs(&project);
        QVERIFY(!bytes.isEmpty());
        std::unique_ptr<Data_Project> read = readCatalogs(bytes);
        QVERIFY(read);
        // The first three lines of the dump precede the custom node types and are skipped. In
        // "node 0 pipe 0" the numbers are positions in the catalog lists, so type B found both of
        // its catalogs again.
        QCOMPARE(CatalogDump::manager(read->catalogManager()).mid(3),
                 QStringList({"type A| none none path[] fill 0", "type B| node 0 pipe 0 path[] fill 0",
                              "type | none none path[] fill 0"}));

        // The same type read from a file that never declared its catalogs.
        FileBytes undeclared;
        // The ids belong to real catalogs, but the pointer list is cleared before reading, so
        // neither can be resolved. The read must still succeed and leave both references null,
        // with the texts around them intact.
        undeclared.text("X").text("Q").id(node).id(pipe).i32(0);
        const SectionReader reader(undeclared, 13);
        s_PointerRecordList.clear();
        Data_CustomNodeType type;
        QVERIFY(ReadWrite::Catalogs::CustomNodeType::exec(&type));
        QCOMPARE(type.m_Hotkey, QStringLiteral("Q"));
        QVERIFY(!type.m_DefaultNodeCatalog);
        QVERIFY(!type.m_DefaultDownstreamPipeCatalog);
    }

    // A project of the current version without custom node types keeps none: the count 0 is read
    // and no default set is built.
    void noCustomNodeTypes()
    {
        Data_Project project;
        project.scenarioManager()->m_ListScenarios.append(new Data_Scenario());
        project.catalogManager()->m_ListCatalogs_Conduit_Pipe.append(new Data_Catalog_Conduit_Pipe());
        const QByteArray bytes = writeCatalogs(&project);
        // The count of custom node types is the last thing in the section, so with no types the
        // bytes end in eight zero bytes.
        QVERIFY(bytes.endsWith(FileBytes().u64(0).bytes()));
        std::unique_ptr<Data_Project> read = readCatalogs(bytes);
        QVERIFY(read);
        QVERIFY(read->catalogManager()->m_ListCustomNodeTypes.isEmpty());
        QVERIFY(!s_CatalogManagerToUpgrade);
    }

    void olderPipeCatalogs_data()
    {
        // The rows sit on both sides of each change in the layout: 4 and 5 for the limits, 9 and
        // 10 for the unit code.
        QTest::addColumn<int>("minor");
        QTest::newRow("0") << 0;
        QTest::newRow("4") << 4;
        QTest::newRow("5") << 5;
        QTest::newRow("9: the last with a unit code") << 9;
        QTest::newRow("10") << 10;
        QTest::newRow("13") << 13;
    }

    // Limits come from the file from minor 5 on; before, every record has the record defaults.
    void olderPipeCatalogs()
    {
        QFETCH(int, minor);
        const SectionReader reader(pipeSectionBytes(minor), minor);
        Data_Catalog_Conduit_Pipe catalog;
        QVERIFY(ReadWrite::Catalogs::Catalog_Conduit_Pipe::exec(&catalog));
        // Nothing may be left over. A reader that overlooked the four limits would still fill the
        // other fields correctly, and only this check would show it.
        QCOMPARE(reader.bytesLeft(), 0);
        QCOMPARE(catalog.m_Name, QStringLiteral("Box"));
        QCOMPARE(catalog.m_Geometry, CatalogGeometry::Rectangular);
        QCOMPARE(catalog.m_ListMaterials.size(), 1);
        QCOMPARE(catalog.m_ListMaterials.first().m_Roughness, 0.013);
        QCOMPARE(catalog.m_Records.size(), 1);
        const Data_Catalog_Conduit_Pipe_Record &record = catalog.m_Records.first();
        QCOMPARE(record.m_NominalSize_DesignSheet, QStringLiteral("1.2x0.9"));
        QCOMPARE(record.m_Dimension2, 0.9);
        QVERIFY(record.m_DrawSchematically);
        // Each pair gives the value in the bytes and then the record's default, for example 80
        // read from minor 5 on and 100 before that.
        QCOMPARE(record.m_LengthMax, minor >= 5 ? 80.0 : 100.0);
        QCOMPARE(record.m_SlopeMin, minor >= 5 ? 0.002 : 0.005);
        QCOMPARE(record.m_SlopeMax, minor >= 5 ? 0.1 : 0.05);
        QCOMPARE(record.m_CoverMin, minor >= 5 ? 0.9 : 1.2);
    }

    void olderNodeCatalogs_data()
    {
        // 5 and 6 enclose the arrival of the drop records, 12 and 13 that of the switches and
        // lineworks; 9 still has the unit code.
        QTest::addColumn<int>("minor");
        QTest::newRow("0") << 0;
        QTest::newRow("5") << 5;
        QTest::newRow("6") << 6;
        QTest::newRow("9") << 9;
        QTest::newRow("12") << 12;
        QTest::newRow("13") << 13;
    }

    // Before 6: no drop records and a maximum drop of 2.4; before 13: labels show both, drops may
    // exceed the minimum, no lineworks and the default rotation 0.
    void olderNodeCatalogs()
    {
        QFETCH(int, minor);
        const SectionReader reader(nodeSectionBytes(minor), minor);
        Data_Catalog_Node_ManholeAndCatchbasin catalog;
        QVERIFY(ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(&catalog));
        QCOMPARE(reader.bytesLeft(), 0);
        QCOMPARE(catalog.m_Name, QStringLiteral("MH"));
        QCOMPARE(catalog.m_ListRecords.size(), 2);
        QCOMPARE(catalog.m_ListRecords.at(1).m_Dimension1, 1.5);
        QCOMPARE(catalog.m_ListRecords.at(1).m_MinAllowableInnerSeparationBetweenPipes, 0.3);
        QCOMPARE(catalog.m_ListMinDrops.size(), minor >= 6 ? 1 : 0);
        QCOMPARE(catalog.m_MaxNodeDrop, minor >= 6 ? 1.5 : 2.4);
        const bool v13 = minor >= 13;
        // The bytes of minor 13 turn this switch off, while older files leave the constructor's
        // true. The nominal size switch is on either way.
        QCOMPARE(catalog.m_ShowMaterialInLabel, !v13);
        QCOMPARE(catalog.m_ShowNominalSizeInLabel, true);
        QCOMPARE(catalog.m_AllowDropToExceedMinDrop, !v13);
        QCOMPARE(catalog.m_DefaultRotationIfSinglePipe, quint16(v13 ? 2 : 0));
        QCOMPARE(catalog.m_Linework_AllSizes.elementCount(), v13 ? 2 : 0);
        // Empty in every version: older files have no linework, and minor 13 stores a bare count
        // of 0 for this record.
        QVERIFY(catalog.m_ListRecords.at(0).m_Linework.isEmpty());
        QCOMPARE(catalog.m_ListRecords.at(1).m_Linework,
                 v13 ? polyline({{1.0, 0.0}, {-1.0, 0.0}}) : QPainterPath());
    }

    void refusedCatalogs_data()
    {
        // Each row changes one value of a sound section, apart from the sound rows themselves and
        // the one that combines the highest geometry with the highest rotation.
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("pipe sound") << true << pipeSectionBytes(13) << true;
        QTest::newRow("pipe circular") << true << pipeSectionBytes(13, 0) << true;
        // Geometry 2 is a known code, but a pipe catalog may not use it, so the limit depends on
        // the kind of catalog.
        QTest::newRow("pipe custom") << true << pipeSectionBytes(13, 2) << false;
        QTest::newRow("pipe geometry 7") << true << pipeSectionBytes(13, 7) << false;
        // The section has one material, so index 1 is the first one past the end. This catches a
        // comparison that allows the index to equal the count.
        QTest::newRow("pipe material past the list") << true << pipeSectionBytes(13, 1, 1) << false;
        // All 64 bits set reads as -1 in a signed integer. A check against the upper end alone
        // would let it through after such a conversion.
        QTest::newRow("pipe material negative") << true << pipeSectionBytes(13, 1, ~quint64(0)) << false;
        QTest::newRow("node sound") << false << nodeSectionBytes(13) << true;
        QTest::newRow("node custom, facing the pipe") << false << nodeSectionBytes(13, 2, 3) << true;
        QTest::newRow("node geometry 3") << false << nodeSectionBytes(13, 3) << false;
        QTest::newRow("node rotation 4") << false << nodeSectionBytes(13, 1, 4) << false;
        QTest::newRow("node material past the list") << false << nodeSectionBytes(13, 1, 2, 1) << false;
        QTest::newRow("node material negative") << false << nodeSectionBytes(13, 1, 2, ~quint64(0)) << false;
    }

    void refusedCatalogs()
    {
        QFETCH(bool, pipe);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        const SectionReader reader(bytes, 13);
        // Has to be registered before the read. Qt Test also fails the test if the announced
        // message never comes, so this checks the logging as well as silencing it.
        if (!accepted)
            QTest::ignoreMessage(QtDebugMsg, "ERROR: A catalog of the file is out of range.");
        if (pipe) {
            Data_Catalog_Conduit_Pipe catalog;
            QCOMPARE(ReadWrite::Catalogs::Catalog_Conduit_Pipe::exec(&catalog), accepted);
        } else {
            Data_Catalog_Node_ManholeAndCatchbasin catalog;
            QCOMPARE(ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(&catalog), accepted);
        }
    }

    // ---- Side files

    void landUseFile()
    {
        PopUpRecorder recorder;
        Data_LandUseManager manager;
        manager.m_Records = {{QStringLiteral("Roof"), 0.9}, {QString(), 0.25}};
        QVERIFY(SaveLoadManager::saveFile_LandUse(path("a.mv_landuse"), &manager));
        // A side file starts with the version and a code for its kind, 1 for land use, followed by
        // the count and the records.
        QCOMPARE(
            fileBytes(path("a.mv_landuse")).toHex(),
            FileBytes().version().u16(1).u64(2).text("Roof").f64(0.9).nullText().f64(0.25).bytes().toHex());
        Data_LandUseManager target;
        // Loading adds to what is there: one record kept and two read make three, with the old one
        // still first.
        target.m_Records = {{QStringLiteral("Kept"), 0.5}};
        QVERIFY(SaveLoadManager::loadFile_LandUse(path("a.mv_landuse"), &target));
        QCOMPARE(target.m_Records.size(), 3);
        QCOMPARE(target.m_Records.at(1).m_LandUseName, QStringLiteral("Roof"));
        QVERIFY(target.m_Records.at(2).m_LandUseName.isNull());
        QCOMPARE(target.m_Records.at(2).m_RunoffCoef, 0.25);
        QVERIFY(recorder.messages.isEmpty());

        // A file cut inside its last record appends nothing.
        const QByteArray bytes = fileBytes(path("a.mv_landuse"));
        // Cutting one byte damages only the last coefficient. The first record is still complete,
        // yet the target must stay at three records, so the loader may not append as it reads.
        writeFile(path("cut.mv_landuse"), bytes.left(bytes.size() - 1));
        QVERIFY(!SaveLoadManager::loadFile_LandUse(path("cut.mv_landuse"), &target));
        QCOMPARE(target.m_Records.size(), 3);
        QVERIFY(recorder.contains(QStringLiteral("ERROR: Land Use file could not be loaded.")));
    }

    void idfFile()
    {
        PopUpRecorder recorder;
        Data_Storm_IDFRecord first;
        first.m_Name = QStringLiteral("5-year");
        first.m_A = 1500.0;
        first.m_B = 6.5;
        first.m_C = 0.8;
        first.m_RModifier = QStringLiteral("R*1.1");
        first.m_IdfEquation = Data_Storm_IDFRecord::Equation_AOverTPowC;
        first.m_IdfEquationTimeUnit = Data_Storm_IDFRecord::TimeUnit_Hours;
        Data_Storm_IDFRecord second;
        second.m_Name = QStringLiteral("100-year");
        second.m_A = 4000.0;
        QVERIFY(SaveLoadManager::saveFile_IDF(path("a.mv_idf"), {&first, &second}));
        // Kind 2 is IDF data. The second record sets only its name and first coefficient, so its
        // remaining values show the defaults: zeros, a null modifier, and 1 for both equation and
        // time unit.
        const QByteArray expected = FileBytes()
                                        .version()
                                        .u16(2)
                                        .u64(2)
                                        .text("5-year")
                                        .f64(1500.0)
                                        .f64(6.5)
                                        .f64(0.8)
                                        .text("R*1.1")
                                        .u16(0)
                                        .u16(2)
                                        .text("100-year")
                                        .f64(4000.0)
                                        .f64(0.0)
                                        .f64(0.0)
                                        .nullText()
                                        .u16(1)
                                        .u16(1);
        QCOMPARE(fileBytes(path("a.mv_idf")).toHex(), expected.toHex());

        // The loader creates the records and the caller owns them, hence the qDeleteAll at the end
        // of the test.
        QList<Data_Storm_IDFRecord *> records;
        QVERIFY(SaveLoadManager::loadFile_IDF(path("a.mv_idf"), &records));
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0)->m_RModifier, QStringLiteral("R*1.1"));
        QCOMPARE(records.at(0)->m_IdfEquationTimeUnit, quint16(Data_Storm_IDFRecord::TimeUnit_Hours));
        QCOMPARE(records.at(1)->m_A, 4000.0);
        QCOMPARE(records.at(1)->m_IdfEquation, quint16(Data_Storm_IDFRecord::Equation_AOverTPlusBPowC));

        // A record with a time unit the editor does not know refuses the whole file.
        QByteArray damaged = expected;
        // The last byte belongs to the time unit of the second record. The first record stays
        // valid, so the unchanged count of 2 below shows that it was not added on its own.
        damaged[damaged.size() - 1] = 3;
        writeFile(path("bad.mv_idf"), damaged);
        QTest::ignoreMessage(QtDebugMsg, "ERROR: An IDF record of the file is out of range.");
        QVERIFY(!SaveLoadManager::loadFile_IDF(path("bad.mv_idf"), &records));
        QCOMPARE(records.size(), 2);
        QVERIFY(recorder.contains(QStringLiteral("ERROR: IDF Data file could not be loaded.")));
        qDeleteAll(records);
    }

    void catalogFile_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("pipe catalog") << true;
        QTest::newRow("manhole/catchbasin catalog") << false;
    }

    void catalogFile()
    {
        QFETCH(bool, pipe);
        PopUpRecorder recorder;
        // The casts give both branches the common base type, which the conditional operator needs
        // here.
        std::unique_ptr<Data_Catalog> catalog(pipe ? static_cast<Data_Catalog *>(editedPipeCatalog())
                                                   : static_cast<Data_Catalog *>(editedNodeCatalog()));
        QVERIFY(SaveLoadManager::saveFile_Catalog(path("a.mv_catalog"), catalog.get()));
        // The same catalog is written as a bare section and compared with the file. Side files
        // thus share the section layout, preceded by version, kind 3 and the catalog type, 0 for
        // pipes and 1 for manholes.
        const QByteArray section = writeSection([&] {
            return pipe ? ReadWrite::Catalogs::Catalog_Conduit_Pipe::exec(
                              Data_Catalog::toCatalog_Conduit_Pipe(catalog.get()))
                        : ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(
                              Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog.get()));
        });
        QCOMPARE(fileBytes(path("a.mv_catalog")).toHex(),
                 FileBytes().version().u16(3).u16(pipe ? 0 : 1).append(section).bytes().toHex());

        Data_Catalog *read = nullptr;
        QVERIFY(SaveLoadManager::loadFile_Catalog(path("a.mv_catalog"), &read));
        // The loaded catalog belongs to the caller. It is wrapped before the checks, because a
        // failed QVERIFY leaves the function at once.
        std::unique_ptr<Data_Catalog> owned(read);
        QVERIFY(read);
        // Checked ahead of the dumps, which convert the catalog to its concrete kind.
        QCOMPARE(read->type(), catalog->type());
        if (pipe)
            QCOMPARE(CatalogDump::pipe(Data_Catalog::toCatalog_Conduit_Pipe(read)),
                     CatalogDump::pipe(Data_Catalog::toCatalog_Conduit_Pipe(catalog.get())));
        else
            QCOMPARE(CatalogDump::node(Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(read)),
                     CatalogDump::node(Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog.get())));
        QVERIFY(recorder.messages.isEmpty());
    }

    void refusedCatalogFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString notLoaded = QStringLiteral("ERROR: Catalog file could not be loaded.");
        // Only 0 and 1 are catalog types. The section behind the code is sound, so the refusal is
        // due to the type alone.
        QTest::newRow("catalog type 2")
            << FileBytes().version().u16(3).u16(2).append(pipeSectionBytes(13)).bytes() << notLoaded;
        QTest::newRow("pipe catalog cut short")
            << FileBytes().version().u16(3).u16(0).append(pipeSectionBytes(13).chopped(1)).bytes()
            << notLoaded;
        QTest::newRow("custom pipe catalog")
            << FileBytes().version().u16(3).u16(0).append(pipeSectionBytes(13, 2)).bytes() << notLoaded;
        // The kind code 1 in the header marks another sort of side file, and the user gets a
        // message of its own for that.
        QTest::newRow("a land-use file")
            << FileBytes().version().u16(1).u64(0).bytes()
            << QStringLiteral("ERROR: Catalog file could not be loaded. Incorrect file type.");
    }

    // The out-parameter stays null and nothing is left to free.
    void refusedCatalogFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        PopUpRecorder recorder;
        writeFile(path("bad.mv_catalog"), bytes);
        // A non-null value that is never dereferenced. Starting from null would not show whether
        // the loader resets the pointer itself on failure.
        Data_Catalog *read = reinterpret_cast<Data_Catalog *>(quintptr(1));
        QVERIFY(!SaveLoadManager::loadFile_Catalog(path("bad.mv_catalog"), &read));
        QVERIFY(!read);
        // One message per refusal: a second pop-up from a deeper level would fail here.
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().text, message);
    }

    // A catalog side file of minor 9 skips the unit code; the catalog keeps the constructor's
    // values for what the version lacks (the drop limits move only in project files).
    void olderCatalogFile()
    {
        PopUpRecorder recorder;
        // The version in the header must match the layout of the section: both say minor 9, so the
        // unit code is present and the fields of minor 13 are not.
        writeFile(path("old.mv_catalog"),
                  FileBytes().version(1, 9, 0).u16(3).u16(1).append(nodeSectionBytes(9)));
        Data_Catalog *read = nullptr;
        QVERIFY(SaveLoadManager::loadFile_Catalog(path("old.mv_catalog"), &read));
        std::unique_ptr<Data_Catalog> owned(read);
        const auto *node = Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(read);
        QCOMPARE(node->m_ListRecords.size(), 2);
        // Minor 9 already has drop records, so this one comes from the file, while the rotation
        // and the switch below keep the constructor's values.
        QCOMPARE(node->m_ListMinDrops.size(), 1);
        QCOMPARE(node->m_DefaultRotationIfSinglePipe, quint16(0));
        QVERIFY(node->m_AllowDropToExceedMinDrop);
        QVERIFY(recorder.messages.isEmpty());
    }

    void ratingCurveFile()
    {
        PopUpRecorder recorder;
        Data_RatingCurve curve;
        curve.m_Name = QStringLiteral("Weir");
        curve.setRatingCurve({{100.0, 0.0}, {100.5, 0.125}});
        curve.setRelativeTo(RatingCurveRelativeToCodes::AbsoluteElevation);
        QVERIFY(SaveLoadManager::saveFile_RatingCurve(path("a.mv_ratingcurve"), &curve));
        // Kind 4, the name, two pairs of numbers with the discharge second, and at the end the
        // relative-to code 1 for an absolute elevation.
        QCOMPARE(fileBytes(path("a.mv_ratingcurve")).toHex(), FileBytes()
                                                                  .version()
                                                                  .u16(4)
                                                                  .text("Weir")
                                                                  .u64(2)
                                                                  .f64(100.0)
                                                                  .f64(0.0)
                                                                  .f64(100.5)
                                                                  .f64(0.125)
                                                                  .u16(1)
                                                                  .bytes()
                                                                  .toHex());
        // Unlike land use, loading a rating curve replaces the target: the name set here must be
        // gone afterwards.
        Data_RatingCurve read;
        read.m_Name = QStringLiteral("Replaced");
        QVERIFY(SaveLoadManager::loadFile_RatingCurve(path("a.mv_ratingcurve"), &read));
        QCOMPARE(read.m_Name, QStringLiteral("Weir"));
        QCOMPARE(read.m_ListRatingCurveRecords.size(), 2);
        QCOMPARE(read.m_ListRatingCurveRecords.at(1).m_Discharge, 0.125);
        QCOMPARE(read.m_RelativeTo, RatingCurveRelativeTo(1));

        // An unknown relative-to code leaves the curve as it was.
        QByteArray damaged = fileBytes(path("a.mv_ratingcurve"));
        // The relative-to code is the last field, so by the time 2 turns out to be unknown the
        // name and the pairs have been read. The target must still be untouched, so they cannot go
        // straight into it.
        damaged[damaged.size() - 1] = 2;
        writeFile(path("bad.mv_ratingcurve"), damaged);
        Data_RatingCurve kept;
        kept.m_Name = QStringLiteral("Kept");
        QTest::ignoreMessage(QtDebugMsg, "ERROR: Unknown rating curve relative-to code.");
        QVERIFY(!SaveLoadManager::loadFile_RatingCurve(path("bad.mv_ratingcurve"), &kept));
        QCOMPARE(kept.m_Name, QStringLiteral("Kept"));
        QVERIFY(kept.m_ListRatingCurveRecords.isEmpty());
        QVERIFY(recorder.contains(QStringLiteral("ERROR: Rating Curve file could not be loaded.")));
    }
};

// Registers the class with the test program. As the Q_OBJECT class is defined in a .cpp file, its
// moc file has to be included here, after the class.
MORNVALE_TEST(tst_CatalogSections);
#include "tst_CatalogSections.moc"
