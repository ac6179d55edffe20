// Every new project designs with these catalogs: each one is compared field by field with the
// reference tables in fixtures/, and the imperial and inch-based sizes are checked against the exact
// foot and inch conversions.
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "DefaultCatalogs.h"
#include "Support/TestRegistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Both factors are exact by definition and agree with each other: 12 × 0.0254 = 0.3048.
constexpr double MetresPerFoot = 0.3048;
constexpr double MetresPerInch = 0.0254;

using PipeBuilder = std::function<Data_Catalog_Conduit_Pipe *()>;
using NodeBuilder = std::function<Data_Catalog_Node_ManholeAndCatchbasin *()>;

// Maps the builder names used in the reference table to the functions themselves. The namespace is
// part of the key, since the metric and imperial builders share function names. Each function
// returns a new catalog that the caller has to delete; the tests put it in a unique_ptr.
const QHash<QString, PipeBuilder> &pipeBuilders()
{
    namespace M = DefaultCatalogs::Metric;
    namespace I = DefaultCatalogs::Imperial;
    // Built once, on the first call, which lets the function return a reference. A builder added
    // here also needs its lines in the reference table, or referenceCoversEveryBuilder fails.
    static const QHash<QString, PipeBuilder> builders = {
        {"Metric::getDefaultCatalog_StormSewer", M::getDefaultCatalog_StormSewer},
        {"Imperial::getDefaultCatalog_StormSewer", I::getDefaultCatalog_StormSewer},
        {"Metric::getDefaultCatalog_BoxCulvert", M::getDefaultCatalog_BoxCulvert},
        {"Imperial::getDefaultCatalog_BoxCulvert", I::getDefaultCatalog_BoxCulvert},
        {"Metric::getDefaultCatalog_Pipe_CSP", M::getDefaultCatalog_Pipe_CSP},
        {"Metric::getDefaultCatalog_Pipe_HDPE", M::getDefaultCatalog_Pipe_HDPE},
        {"Metric::getNewCatalog_Pipe", M::getNewCatalog_Pipe},
        {"Imperial::getNewCatalog_Pipe", I::getNewCatalog_Pipe},
    };
    return builders;
}

// The same arrangement for nodes. The two maps share no key, which is how sizesMatchTheirNames
// tells from the name alone whether to build a pipe or a node catalog.
const QHash<QString, NodeBuilder> &nodeBuilders()
{
    namespace M = DefaultCatalogs::Metric;
    namespace I = DefaultCatalogs::Imperial;
    static const QHash<QString, NodeBuilder> builders = {
        {"Metric::getDefaultCatalog_Manhole_Circular", M::getDefaultCatalog_Manhole_Circular},
        {"Imperial::getDefaultCatalog_Manhole_Circular", I::getDefaultCatalog_Manhole_Circular},
        {"Metric::getDefaultCatalog_Manhole_Rectangular", M::getDefaultCatalog_Manhole_Rectangular},
        {"Imperial::getDefaultCatalog_Manhole_Rectangular", I::getDefaultCatalog_Manhole_Rectangular},
        {"Metric::getDefaultCatalog_Catchbasin", M::getDefaultCatalog_Catchbasin},
        {"Imperial::getDefaultCatalog_Catchbasin", I::getDefaultCatalog_Catchbasin},
        {"Metric::getDefaultCatalog_DoubleCatchbasin", M::getDefaultCatalog_DoubleCatchbasin},
        {"Imperial::getDefaultCatalog_DoubleCatchbasin", I::getDefaultCatalog_DoubleCatchbasin},
        {"Metric::getDefaultCatalog_Headwall", M::getDefaultCatalog_Headwall},
        {"Imperial::getDefaultCatalog_Headwall", I::getDefaultCatalog_Headwall},
        {"Metric::getDefaultCatalog_Stub", M::getDefaultCatalog_Stub},
        {"Imperial::getDefaultCatalog_Stub", I::getDefaultCatalog_Stub},
        {"Metric::getNewCatalog_Node", M::getNewCatalog_Node},
        {"Imperial::getNewCatalog_Node", I::getNewCatalog_Node},
    };
    return builders;
}

// A reference table: per builder, its lines by kind ("catalog", "material", "drop", "record"),
// each line's fields after the kind and the builder.
struct Reference
{
    // Kept beside the hash because QHash has no order of its own; each builder is entered once,
    // however many lines it has.
    QStringList builders; // in file order
    // First key the builder, second the kind. Read it with value(), which returns an empty list
    // for a missing key, so that an absent builder shows up as a wrong count in the test.
    QHash<QString, QHash<QString, QList<QStringList>>> lines;
};

// Each line holds the kind, the builder and then the fields, separated by tabs; empty lines and
// lines that start with # are skipped. A file that cannot be opened gives an empty reference,
// which the comparison of builder counts then reports.
Reference readReference(const QString &fileName)
{
    Reference reference;
    QFile file(QStringLiteral(MORNVALE_TEST_SOURCE_DIR "/Data/fixtures/") + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return reference;
    const QStringList text = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : text) {
        if (line.startsWith('#'))
            continue;
        // Empty fields must be kept here, unlike the empty lines above: the tests address fields
        // by position, and a node without linework has nothing in that column.
        QStringList fields = line.split('\t');
        const QString kind = fields.takeFirst();
        const QString builder = fields.takeFirst();
        if (!reference.builders.contains(builder))
            reference.builders.append(builder);
        // The operator creates the inner hash and the list on first use. Appending keeps the order
        // of the file, which the tests match with the order of the catalog's records.
        reference.lines[builder][kind].append(fields);
    }
    return reference;
}

// The file is read on the first call and kept, so the rows of a test do not read it again.
const Reference &pipeReference()
{
    static const Reference reference = readReference("default_pipe_catalogs.tsv");
    return reference;
}

const Reference &nodeReference()
{
    static const Reference reference = readReference("default_node_catalogs.tsv");
    return reference;
}

// The tolerance, 1e-12, is far below any real difference between sizes and only absorbs rounding,
// as when 12 × 0.0254 is compared with 0.3048. The macros below use it for roughness, slopes and
// angles too.
bool sameLength(double a, double b)
{
    return qAbs(a - b) <= 1e-12;
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: used
// directly in a test, it ends that test. The first argument is written out twice, so it must have
// no side effects. The message shows 17 digits, enough to tell any two doubles apart.
#define COMPARE_NUMBER(actual, text, what)                                                                   \
    QVERIFY2(sameLength(actual, QString(text).toDouble()),                                                   \
             qPrintable(QString("%1: got %2, expected %3").arg(what).arg(actual, 0, 'g', 17).arg(text)))

// Only the exact word "true" counts as true; any other text in the fixture is read as false.
#define COMPARE_BOOL(actual, text, what)                                                                     \
    QVERIFY2((actual) == (QString(text) == "true"),                                                          \
             qPrintable(QString("%1: got %2, expected %3").arg(what).arg(actual).arg(text)))

// Linework as "M x y L x y ..." (empty when there is none).
QString describeLinework(const QPainterPath &path)
{
    // Each element gives three parts, its kind and its two coordinates, which is the layout that
    // compareLinework expects. Anything that is neither a move nor a line is shown as C.
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QString kind = element.isMoveTo() ? "M" : element.isLineTo() ? "L" : "C";
        parts << kind << QString::number(element.x, 'g', 17) << QString::number(element.y, 'g', 17);
    }
    return parts.join(' ');
}

// Compares element by element with a text of three parts per element. A failed check returns from
// this function only, so the caller goes on with its next check although the test is already
// marked as failed.
void compareLinework(const QPainterPath &path, const QString &expected, const QString &what)
{
    const QStringList parts = expected.split(' ', Qt::SkipEmptyParts);
    // Must come first: it guarantees that the indexes up to 3 × i + 2 exist in the loop below. An
    // empty text has no parts and so matches only an empty path.
    QVERIFY2(parts.size() == 3 * path.elementCount(),
             qPrintable(QString("%1: linework %2, expected %3").arg(what, describeLinework(path), expected)));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QString kind = parts.at(3 * i);
        // Any kind other than M is taken as a line, so a curve element in the path cannot pass.
        QVERIFY2(kind == "M" ? element.isMoveTo() : element.isLineTo(),
                 qPrintable(QString("%1: element %2 of %3").arg(what).arg(i).arg(describeLinework(path))));
        COMPARE_NUMBER(element.x, parts.at(3 * i + 1), QString("%1: x of element %2").arg(what).arg(i));
        COMPARE_NUMBER(element.y, parts.at(3 * i + 2), QString("%1: y of element %2").arg(what).arg(i));
    }
}

// The builder's rows must be numbered in the fixture exactly as the row count says.
void addBuilderRows(const QList<std::pair<const char *, int>> &rows)
{
    QTest::addColumn<QString>("builder");
    QTest::addColumn<int>("recordCount");
    // The builder's name also serves as the row's tag, so a failure report says which catalog is
    // wrong.
    for (const auto &[builder, count] : rows)
        QTest::newRow(builder) << QString(builder) << count;
}

// Sizes named by their dimensions: the dimensions that the name gives, in metres, or nothing for
// names without dimensions ("N/A", "HW-A", ...). Metric round sizes are either plain millimetres
// or inch sizes named by 25 mm per inch.
std::optional<std::pair<double, double>> dimensionsFromName(const QString &name, bool metricNamesAreInches)
{
    QRegularExpressionMatch match;
    // Only one of the two alternatives can match, and the other capture is then empty, so joining
    // both gives the digits: "300mm DIA." and "300" both yield 300.
    if ((match = QRegularExpression("^(\\d+)mm DIA\\.$|^(\\d+)$").match(name)).hasMatch()) {
        const double millimetres = (match.captured(1) + match.captured(2)).toDouble();
        // As an inch size, 300 stands for 300 / 25 = 12 inches, or 0.3048 m; as plain millimetres
        // it is 0.3 m. Round sizes return 0.0 as the second dimension, which the records must hold
        // as well.
        return std::pair(metricNamesAreInches ? millimetres / 25.0 * MetresPerInch : millimetres / 1000.0,
                         0.0);
    }
    if ((match = QRegularExpression("^(\\d+)\"( DIA\\.)?$").match(name)).hasMatch())
        return std::pair(match.captured(1).toDouble() * MetresPerInch, 0.0);
    if ((match = QRegularExpression("^(\\d+)x(\\d+)(mm|'|\") RECT\\.$|^(\\d+)x(\\d+)$").match(name))
            .hasMatch()) {
        // The fourth capture is filled only by the form without a unit, so it decides which pair
        // of captures holds the numbers.
        const bool designSheet = !match.captured(4).isEmpty();
        const double a = match.captured(designSheet ? 4 : 1).toDouble();
        const double b = match.captured(designSheet ? 5 : 2).toDouble();
        const QString unit = match.captured(3);
        // Design-sheet box names carry no unit: millimetres when in the thousands, else feet.
        const double factor = unit == "mm" || (designSheet && a >= 100) ? 0.001
                              : unit == "\""                            ? MetresPerInch
                                                                        : MetresPerFoot;
        return std::pair(a * factor, b * factor);
    }
    // Nothing matched. The caller has to test for this before it uses the value.
    return std::nullopt;
}

} // namespace

// Two independent sources check the builders: the fixture tables give every field, and the names
// of the sizes give the dimensions again. The catalogs are built afresh in each test; only the
// builder maps and the parsed fixtures are shared, and no test changes those.
class tst_DefaultCatalogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void referenceCoversEveryBuilder()
    {
        // Equal counts together with the loop below prove that both sides name the same builders,
        // because the list from the file has no duplicates. Without the count, a builder missing
        // from the fixture would go unnoticed.
        QCOMPARE(pipeReference().builders.size(), pipeBuilders().size());
        for (const QString &builder : pipeReference().builders)
            QVERIFY2(pipeBuilders().contains(builder), qPrintable(builder));
        QCOMPARE(nodeReference().builders.size(), nodeBuilders().size());
        for (const QString &builder : nodeReference().builders)
            QVERIFY2(nodeBuilders().contains(builder), qPrintable(builder));
    }

    // The record counts are written out here as well as being implied by the fixture, so a table
    // that lost some of its lines fails instead of quietly checking fewer records.
    void pipeCatalogs_data()
    {
        addBuilderRows({{"Metric::getDefaultCatalog_StormSewer", 24},
                        {"Imperial::getDefaultCatalog_StormSewer", 24},
                        {"Metric::getDefaultCatalog_BoxCulvert", 9},
                        {"Imperial::getDefaultCatalog_BoxCulvert", 9},
                        {"Metric::getDefaultCatalog_Pipe_CSP", 18},
                        {"Metric::getDefaultCatalog_Pipe_HDPE", 11},
                        {"Metric::getNewCatalog_Pipe", 1},
                        {"Imperial::getNewCatalog_Pipe", 1}});
    }

    void pipeCatalogs()
    {
        QFETCH(QString, builder);
        QFETCH(int, recordCount);
        const QHash<QString, QList<QStringList>> expected = pipeReference().lines.value(builder);
        // Exactly one catalog line is required; first() is called on this list further down and
        // needs it not to be empty.
        QCOMPARE(expected.value("catalog").size(), 1);
        QCOMPARE(expected.value("record").size(), recordCount);

        // Each call builds its own catalog: spoiling one leaves the next as built.
        std::unique_ptr<Data_Catalog_Conduit_Pipe> spoiled(pipeBuilders().value(builder)());
        std::unique_ptr<Data_Catalog_Conduit_Pipe> catalog(pipeBuilders().value(builder)());
        QVERIFY(spoiled.get() != catalog.get());
        spoiled->setName("Changed");
        // The change goes into the nested lists too, not just the name, so it would also reveal
        // catalogs that share their records or materials.
        spoiled->m_Records.first().m_Dimension1 = 99.0;
        spoiled->m_ListMaterials.clear();

        const QStringList head = expected.value("catalog").first();
        QCOMPARE(catalog->name(), head.at(0));
        QCOMPARE(int(catalog->geometry()), head.at(1).toInt());

        const QList<QStringList> materials = expected.value("material");
        // The counts must agree before the loop indexes the catalog by the fixture's rows.
        QCOMPARE(catalog->m_ListMaterials.size(), materials.size());
        for (int i = 0; i < materials.size(); ++i) {
            const Data_Catalog_Conduit_Pipe_Material &material = catalog->m_ListMaterials.at(i);
            // The fixture numbers its materials. The number must equal the position, because the
            // records refer to a material by its index.
            QCOMPARE(materials.at(i).at(0).toInt(), i);
            QCOMPARE(material.m_MaterialNameFull, materials.at(i).at(1));
            QCOMPARE(material.m_MaterialNameShort, materials.at(i).at(2));
            COMPARE_NUMBER(material.m_Roughness, materials.at(i).at(3), QString("material %1 n").arg(i));
        }

        const QList<QStringList> records = expected.value("record");
        QCOMPARE(catalog->numRecords(), qint64(records.size()));
        for (int i = 0; i < records.size(); ++i) {
            const Data_Catalog_Conduit_Pipe_Record &record = catalog->m_Records.at(i);
            const QStringList &row = records.at(i);
            // Names the record by its position and plan-view size, so that a failed number can be
            // found in the fixture.
            const QString where = QString("record %1 (%2)").arg(i).arg(row.at(1));
            QCOMPARE(record.m_MaterialIndex, row.at(0).toLongLong());
            QCOMPARE(record.m_NominalSize_PlanView, row.at(1));
            QCOMPARE(record.m_NominalSize_DesignSheet, row.at(2));
            COMPARE_NUMBER(record.m_Dimension1, row.at(3), where + " dimension 1");
            COMPARE_NUMBER(record.m_Dimension2, row.at(4), where + " dimension 2");
            COMPARE_NUMBER(record.m_WallThickness, row.at(5), where + " wall");
            COMPARE_BOOL(record.m_DrawSchematically, row.at(6), where + " schematic");
            COMPARE_NUMBER(record.m_LengthMax, row.at(7), where + " max length");
            COMPARE_NUMBER(record.m_SlopeMin, row.at(8), where + " min slope");
            COMPARE_NUMBER(record.m_SlopeMax, row.at(9), where + " max slope");
            COMPARE_NUMBER(record.m_CoverMin, row.at(10), where + " min cover");
        }
    }

    // The counts for the metric and imperial builders are given separately, so one system can gain
    // a size without the other.
    void nodeCatalogs_data()
    {
        addBuilderRows({{"Metric::getDefaultCatalog_Manhole_Circular", 6},
                        {"Imperial::getDefaultCatalog_Manhole_Circular", 6},
                        {"Metric::getDefaultCatalog_Manhole_Rectangular", 6},
                        {"Imperial::getDefaultCatalog_Manhole_Rectangular", 6},
                        {"Metric::getDefaultCatalog_Catchbasin", 1},
                        {"Imperial::getDefaultCatalog_Catchbasin", 1},
                        {"Metric::getDefaultCatalog_DoubleCatchbasin", 1},
                        {"Imperial::getDefaultCatalog_DoubleCatchbasin", 1},
                        {"Metric::getDefaultCatalog_Headwall", 7},
                        {"Imperial::getDefaultCatalog_Headwall", 7},
                        {"Metric::getDefaultCatalog_Stub", 7},
                        {"Imperial::getDefaultCatalog_Stub", 7},
                        {"Metric::getNewCatalog_Node", 1},
                        {"Imperial::getNewCatalog_Node", 1}});
    }

    // Follows the same steps as pipeCatalogs, with the minimum drops and the linework added. The
    // column numbers here are those of the node table and differ from the pipe table's.
    void nodeCatalogs()
    {
        QFETCH(QString, builder);
        QFETCH(int, recordCount);
        const QHash<QString, QList<QStringList>> expected = nodeReference().lines.value(builder);
        QCOMPARE(expected.value("catalog").size(), 1);
        QCOMPARE(expected.value("record").size(), recordCount);

        std::unique_ptr<Data_Catalog_Node_ManholeAndCatchbasin> spoiled(nodeBuilders().value(builder)());
        std::unique_ptr<Data_Catalog_Node_ManholeAndCatchbasin> catalog(nodeBuilders().value(builder)());
        QVERIFY(spoiled.get() != catalog.get());
        spoiled->setName("Changed");
        // Extends the path of one record. QPainterPath shares its data between copies until one is
        // changed, so this also shows that the change stays with its own copy.
        spoiled->m_ListRecords.first().m_Linework.lineTo(5.0, 5.0);
        spoiled->m_ListMinDrops.clear();

        const QStringList head = expected.value("catalog").first();
        QCOMPARE(catalog->name(), head.at(0));
        QCOMPARE(int(catalog->geometry()), head.at(1).toInt());
        COMPARE_BOOL(catalog->showMaterialInLabel(), head.at(2), "material in label");
        COMPARE_BOOL(catalog->showNominalSizeInLabel(), head.at(3), "size in label");
        COMPARE_NUMBER(catalog->maxNodeDrop(), head.at(4), "max node drop");
        COMPARE_BOOL(catalog->allowDropToExceedMinDrop(), head.at(5), "drop may exceed min");
        QCOMPARE(int(catalog->defaultRotationIfSinglePipe()), head.at(6).toInt());
        // The linework of the whole catalog is compared separately from that of each record, which
        // has its own column further down.
        compareLinework(catalog->linework_AllSizes(), head.at(7), "linework of all sizes");

        const QList<QStringList> materials = expected.value("material");
        QCOMPARE(catalog->m_ListMaterials.size(), materials.size());
        for (int i = 0; i < materials.size(); ++i) {
            QCOMPARE(materials.at(i).at(0).toInt(), i);
            QCOMPARE(catalog->m_ListMaterials.at(i).m_MaterialNameFull, materials.at(i).at(1));
            QCOMPARE(catalog->m_ListMaterials.at(i).m_MaterialNameShort, materials.at(i).at(2));
        }

        const QList<QStringList> drops = expected.value("drop");
        QCOMPARE(catalog->m_ListMinDrops.size(), drops.size());
        for (int i = 0; i < drops.size(); ++i) {
            // The drops are compared in order, each as an end angle and the minimum drop that goes
            // with it.
            COMPARE_NUMBER(catalog->m_ListMinDrops.at(i).m_EndAngle, drops.at(i).at(0), "drop end angle");
            COMPARE_NUMBER(catalog->m_ListMinDrops.at(i).m_MinDrop, drops.at(i).at(1), "min drop");
        }

        const QList<QStringList> records = expected.value("record");
        QCOMPARE(catalog->numRecords(), qint64(records.size()));
        for (int i = 0; i < records.size(); ++i) {
            const Data_Catalog_Node_ManholeAndCatchbasin_Record &record = catalog->m_ListRecords.at(i);
            const QStringList &row = records.at(i);
            const QString where = QString("record %1 (%2)").arg(i).arg(row.at(1));
            QCOMPARE(record.m_MaterialIndex, row.at(0).toLongLong());
            QCOMPARE(record.m_NominalSize, row.at(1));
            COMPARE_NUMBER(record.m_Dimension1, row.at(2), where + " dimension 1");
            COMPARE_NUMBER(record.m_Dimension2, row.at(3), where + " dimension 2");
            COMPARE_NUMBER(record.m_WallThickness, row.at(4), where + " wall");
            COMPARE_NUMBER(record.m_MaxAllowablePipeOuterDiameter1, row.at(5), where + " max pipe 1");
            COMPARE_NUMBER(record.m_MaxAllowablePipeOuterDiameter2, row.at(6), where + " max pipe 2");
            COMPARE_NUMBER(record.m_MinAllowableInnerSeparationBetweenPipes, row.at(7),
                           where + " separation");
            compareLinework(record.m_Linework, row.at(8), where);
        }
    }

    // Sizes that carry their dimensions in their names hold exactly those dimensions: 0.3048 m per
    // foot, 0.0254 m per inch, and metric names of inch sizes at 25 mm per inch.
    void sizesMatchTheirNames_data()
    {
        // Only catalogs whose every name carries dimensions may be listed, since a name that
        // cannot be read fails the test. The headwall, stub and new-catalog builders are therefore
        // not among the rows.
        QTest::addColumn<QString>("builder");
        QTest::addColumn<bool>("metricNamesAreInches");
        // The flag is set only for the metric storm sewer and the metric circular manhole. There a
        // name of 300 must hold 0.3048 m; with the flag off, as for CSP, it must hold 0.3 m.
        QTest::newRow("metric storm sewer") << "Metric::getDefaultCatalog_StormSewer" << true;
        QTest::newRow("imperial storm sewer") << "Imperial::getDefaultCatalog_StormSewer" << false;
        QTest::newRow("metric box culvert") << "Metric::getDefaultCatalog_BoxCulvert" << false;
        QTest::newRow("imperial box culvert") << "Imperial::getDefaultCatalog_BoxCulvert" << false;
        QTest::newRow("CSP") << "Metric::getDefaultCatalog_Pipe_CSP" << false;
        QTest::newRow("HDPE") << "Metric::getDefaultCatalog_Pipe_HDPE" << false;
        QTest::newRow("metric manhole") << "Metric::getDefaultCatalog_Manhole_Circular" << true;
        QTest::newRow("imperial manhole") << "Imperial::getDefaultCatalog_Manhole_Circular" << false;
        QTest::newRow("metric box manhole") << "Metric::getDefaultCatalog_Manhole_Rectangular" << false;
        QTest::newRow("imperial box manhole") << "Imperial::getDefaultCatalog_Manhole_Rectangular" << false;
        QTest::newRow("metric catchbasin") << "Metric::getDefaultCatalog_Catchbasin" << false;
        QTest::newRow("imperial catchbasin") << "Imperial::getDefaultCatalog_Catchbasin" << false;
        QTest::newRow("metric double catchbasin") << "Metric::getDefaultCatalog_DoubleCatchbasin" << false;
        QTest::newRow("imperial double catchbasin")
            << "Imperial::getDefaultCatalog_DoubleCatchbasin" << false;
    }

    void sizesMatchTheirNames()
    {
        QFETCH(QString, builder);
        QFETCH(bool, metricNamesAreInches);
        QList<std::tuple<QString, double, double>> sizes; // name, dimension 1, dimension 2
        if (pipeBuilders().contains(builder)) {
            std::unique_ptr<Data_Catalog_Conduit_Pipe> catalog(pipeBuilders().value(builder)());
            for (const Data_Catalog_Conduit_Pipe_Record &record : catalog->m_Records) {
                // A pipe record has two names, for the plan view and the design sheet. Both are
                // queued with the same dimensions, so they have to agree with each other as well.
                sizes.append({record.m_NominalSize_PlanView, record.m_Dimension1, record.m_Dimension2});
                sizes.append({record.m_NominalSize_DesignSheet, record.m_Dimension1, record.m_Dimension2});
            }
        } else {
            std::unique_ptr<Data_Catalog_Node_ManholeAndCatchbasin> catalog(nodeBuilders().value(builder)());
            for (const Data_Catalog_Node_ManholeAndCatchbasin_Record &record : catalog->m_ListRecords)
                sizes.append({record.m_NominalSize, record.m_Dimension1, record.m_Dimension2});
        }
        // Without this check an empty catalog would pass, as the loop below would have nothing to
        // compare.
        QVERIFY(!sizes.isEmpty());
        for (const auto &[name, dimension1, dimension2] : sizes) {
            const auto expected = dimensionsFromName(name, metricNamesAreInches);
            // Must precede the comparison below, which reads the value; on an unreadable name the
            // test ends here and reports that name.
            QVERIFY2(expected.has_value(), qPrintable(name));
            QVERIFY2(sameLength(dimension1, expected->first) && sameLength(dimension2, expected->second),
                     qPrintable(QString("%1: %2 x %3, expected %4 x %5")
                                    .arg(name)
                                    .arg(dimension1, 0, 'g', 17)
                                    .arg(dimension2, 0, 'g', 17)
                                    .arg(expected->first, 0, 'g', 17)
                                    .arg(expected->second, 0, 'g', 17)));
        }
    }

    // The imperial design rules are the metric ones in round feet: 300 ft pipes, 4 ft cover,
    // 0.1 ft drop, 8 ft maximum drop.
    void imperialRulesAreRoundFeet()
    {
        std::unique_ptr<Data_Catalog_Conduit_Pipe> pipes(
            DefaultCatalogs::Imperial::getDefaultCatalog_StormSewer());
        // In metres the pipe limits are 91.44 for the length and 1.2192 for the cover. Only the
        // first record is asked; the fixture comparison covers the others.
        QVERIFY(sameLength(pipes->lengthMax(0), 300 * MetresPerFoot));
        QVERIFY(sameLength(pipes->coverMin(0), 4 * MetresPerFoot));
        std::unique_ptr<Data_Catalog_Node_ManholeAndCatchbasin> manholes(
            DefaultCatalogs::Imperial::getDefaultCatalog_Manhole_Circular());
        // In metres the drop at 90.0 is 0.03048, and the maximum drop checked below is 2.4384.
        QVERIFY(sameLength(manholes->minDrop(90.0), 0.1 * MetresPerFoot));
        QVERIFY(sameLength(manholes->maxNodeDrop(), 8 * MetresPerFoot));
    }
};

MORNVALE_TEST(tst_DefaultCatalogs);
#include "tst_DefaultCatalogs.moc"
