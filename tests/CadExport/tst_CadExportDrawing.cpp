// The temporary DXF of a real plan, read back with the tests' own reader: what lands on each layer,
// where in metres, in any unit system, the labels and their order, and that a failed write keeps
// the file there was.

#include "CadExport/CadPlanFixture.h"
#include "ExcelExport/FailingDevice.h"
#include "FontManager.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "Support/TestRegistry.h"

#include <algorithm>

namespace {

struct CadCircle
{
    double x;
    double y;
    double radius;
};

QList<CadCircle> cadCircles(const DxfReader &reader, const QByteArray &layer)
{
    QList<CadCircle> circles;
    for (const DxfReader::Entity &entity : reader.entities("CIRCLE", layer))
        circles.append({entity.real(10), entity.real(20), entity.real(40)});
    std::sort(circles.begin(), circles.end(), [](const CadCircle &a, const CadCircle &b) {
        return a.x != b.x ? a.x < b.x : a.radius < b.radius;
    });
    return circles;
}

bool cadHasLine(const DxfReader &reader, const QByteArray &layer, const QPointF &from, const QPointF &to)
{
    for (const DxfReader::Entity &entity : reader.entities("LINE", layer))
        if (dxfNear(entity.real(10), from.x()) && dxfNear(entity.real(20), from.y()) &&
            dxfNear(entity.real(11), to.x()) && dxfNear(entity.real(21), to.y()))
            return true;
    return false;
}

// Where the first and the last entity on the layer stand among all entities (-1 when none).
QPair<qsizetype, qsizetype> cadLayerSpan(const DxfReader &reader, const QByteArray &layer)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < reader.entities().size(); ++i)
        if (reader.entities().at(i).layer() == layer) {
            if (first < 0)
                first = i;
            last = i;
        }
    return {first, last};
}

} // namespace

class CadExportDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two manholes 1.2 across with 0.1 walls at (10, 20) and (30, 20), a pipe between them drawn as
    // its centre line from wall to wall: 10.7 to 29.3 along y = 20, in metres whatever the units.
    void smallNetworkInMetres_data()
    {
        QTest::addColumn<quint16>("units");
        QTest::newRow("metric") << quint16(UnitSystems::Metric);
        QTest::newRow("US customary") << quint16(UnitSystems::Imperial);
    }

    void smallNetworkInMetres()
    {
        QFETCH(quint16, units);
        CadPlanFixture plan;
        Data_ProjectOptions::s_ProjectUnits_System = units;
        Data_Component_Node *a = plan.manhole(QStringLiteral("A"), QPointF(10.0, 20.0));
        Data_Component_Node *b = plan.manhole(QStringLiteral("B"), QPointF(30.0, 20.0));
        Data_Component_Conduit *pipe = plan.network->conduit(QStringLiteral("P"), a, b);
        plan.addToPlan({a, b, pipe});

        QVERIFY(Export_CAD::exportDXF());
        DxfReader reader;
        QVERIFY2(reader.read(plan.temporaryDxf()), qPrintable(reader.error()));
        QCOMPARE(reader.headerValue("$MEASUREMENT"), QByteArray("1"));
        QCOMPARE(reader.headerValue("$INSUNITS"), QByteArray("6"));
        const qsizetype font = reader.pairs().indexOf(qMakePair(2, QByteArray("MORNVALE")));
        QVERIFY(font > 0);
        QCOMPARE(reader.pairs().at(font + 7),
                 qMakePair(3, Export_CAD::dxfText(FontManager::planLableFont().family())));

        const QList<CadCircle> circles = cadCircles(reader, "Nodes");
        QCOMPARE(circles.size(), 4);
        const CadCircle expected[] = {
            {10.0, 20.0, 0.6}, {10.0, 20.0, 0.7}, {30.0, 20.0, 0.6}, {30.0, 20.0, 0.7}};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(dxfNear(circles.at(i).x, expected[i].x) && dxfNear(circles.at(i).y, expected[i].y) &&
                         dxfNear(circles.at(i).radius, expected[i].radius),
                     qPrintable(QStringLiteral("circle %1").arg(i)));
        QVERIFY(reader.entities("LINE", "Nodes").isEmpty());

        QVERIFY(cadHasLine(reader, "Conduits", QPointF(10.7, 20.0), QPointF(29.3, 20.0)));
        QVERIFY(reader.entities("CIRCLE", "Conduits").isEmpty());
        // The arrowhead's lines stay near the downstream wall.
        for (const DxfReader::Entity &line : reader.entities("LINE", "Conduits"))
            for (const int code : {10, 11})
                QVERIFY(line.real(code) >= 10.7 - 1e-6 && line.real(code) <= 29.3 + 1e-6);
        // Nothing but nodes and conduits.
        for (const DxfReader::Entity &entity : reader.entities())
            QVERIFY(entity.layer() == "Nodes" || entity.layer() == "Conduits");
    }

    // A node label with a locked top and a line break in its node's name, and two conduit labels
    // stacked above it, the second without its data: the node label's lines come first, last line
    // lowest, padlocks and line breaks never reach the file, and only the first conduit label follows,
    // along its pipe from (10, 20) to (30, 20): anchored on x = 20, at 360 degrees.
    void labelsAfterTheWalk()
    {
        CadPlanFixture plan;
        CommandManager::disableAutomaticDesignUpdating();
        Data_Component_Node *a = plan.manhole(QStringLiteral("MH\r1"), QPointF(10.0, 20.0));
        Data_Component_Node *b = plan.manhole(QStringLiteral("B"), QPointF(30.0, 20.0));
        Data_Component_Node *c = plan.manhole(QStringLiteral("C"), QPointF(30.0, 50.0));
        a->setTop(101.5);
        a->setFlag_TopLocked(true);
        Data_Component_Conduit *first = plan.network->conduit(QStringLiteral("P1"), a, b);
        Data_Component_Conduit *second = plan.network->conduit(QStringLiteral("P2"), b, c);
        Data_Component_NodeLabel *nodeLabel = plan.labelNode(a);
        plan.addToPlan({a, b, c, first, second, nodeLabel});
        Data_Component_ConduitLabel *kept = plan.labelConduit(first);
        Data_Component_ConduitLabel *orphan = plan.labelConduit(second);
        plan.addToPlan({kept, orphan});

        auto *nodeItem =
            dynamic_cast<Plan_Component_NodeLabel *>(PlanManager::getPlanComponent(nodeLabel->id()));
        auto *keptItem =
            dynamic_cast<Plan_Component_ConduitLabel *>(PlanManager::getPlanComponent(kept->id()));
        QVERIFY(nodeItem && keptItem);
        const QList<QGraphicsItem *> walk = PlanManager::scene()->items();
        QVERIFY(walk.indexOf(keptItem) < walk.indexOf(nodeItem));
        const QString lock = QStringLiteral("\U0001F512");
        QVERIFY(nodeItem->text().contains(lock));
        QVERIFY(nodeItem->text().contains(QLatin1Char('\r')));
        QVERIFY(nodeItem->leaderPath().isEmpty() && keptItem->leaderPath().isEmpty());

        // The label item stays on the plan while its data is gone from the scenario.
        plan.scenario->removeComponent(orphan);
        const bool written = Export_CAD::exportDXF();
        plan.scenario->addComponent(orphan);
        QVERIFY(written);
        const QByteArray file = plan.temporaryDxf();
        DxfReader reader;
        QVERIFY2(reader.read(file), qPrintable(reader.error()));
        QVERIFY(!file.contains("\\U+FFFD"));

        QStringList lines = nodeItem->text()
                                .remove(lock)
                                .replace(QLatin1Char('\r'), QLatin1Char(' '))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        std::reverse(lines.begin(), lines.end());
        QStringList nodeTexts;
        for (const DxfReader::Entity &text : reader.entities("TEXT", "Node Labels"))
            nodeTexts.append(DxfReader::decodeText(text.value(1)));
        QCOMPARE(nodeTexts, lines);
        QCOMPARE(nodeTexts.last(), QStringLiteral("MH 1"));

        const QList<DxfReader::Entity> conduitTexts = reader.entities("TEXT", "Conduit Labels");
        QCOMPARE(conduitTexts.size(), keptItem->textBottomLine().isEmpty() ? 1 : 2);
        QCOMPARE(DxfReader::decodeText(conduitTexts.first().value(1)), keptItem->textTopLine());
        for (const DxfReader::Entity &text : conduitTexts) {
            QVERIFY(dxfNear(text.real(11), 20.0));
            QCOMPARE(text.value(50), QByteArray("360.000000"));
        }
        QCOMPARE(cadLayerSpan(reader, "Node Labels").second - cadLayerSpan(reader, "Node Labels").first + 1,
                 nodeTexts.size());
        QCOMPARE(cadLayerSpan(reader, "Conduit Labels").second -
                     cadLayerSpan(reader, "Conduit Labels").first + 1,
                 conduitTexts.size());
        QVERIFY(cadLayerSpan(reader, "Node Labels").second < cadLayerSpan(reader, "Conduit Labels").first);
        QCOMPARE(cadLayerSpan(reader, "Conduit Labels").second, reader.entities().size() - 1);
    }

    // The conduit labels take the text height of the last node label written: 1 before any in
    // this run, the node label's once one is drawn, and still that one in a later export without
    // node labels.
    void conduitLabelHeightAcrossExports()
    {
        CadPlanFixture plan;
        Data_Component_Node *a = plan.manhole(QStringLiteral("A"), QPointF(10.0, 20.0));
        Data_Component_Node *b = plan.manhole(QStringLiteral("B"), QPointF(30.0, 20.0));
        Data_Component_Conduit *pipe = plan.network->conduit(QStringLiteral("P"), a, b);
        plan.addToPlan({a, b, pipe});
        plan.addToPlan({plan.labelConduit(pipe)});
        const auto heights = [&plan](const QByteArray &layer) {
            DxfReader reader;
            QList<double> found;
            if (reader.read(plan.temporaryDxf()))
                for (const DxfReader::Entity &text : reader.entities("TEXT", layer))
                    found.append(text.real(40));
            return found;
        };
        QVERIFY(Export_CAD::exportDXF());
        QVERIFY(!heights("Conduit Labels").isEmpty());
        for (const double height : heights("Conduit Labels"))
            QCOMPARE(height, 1.0);

        Data_Component_NodeLabel *nodeLabel = plan.labelNode(a);
        plan.addToPlan({nodeLabel});
        auto *item = dynamic_cast<Plan_Component_NodeLabel *>(PlanManager::getPlanComponent(nodeLabel->id()));
        QVERIFY(item);
        // 0.851 of the line height; the empty part after the text's last line feed counts as a line.
        const double expected = 0.851 * item->textRect().height() / double(item->text().count('\n') + 1) *
                                Data_ProjectOptions::plan_LabelTextScale();
        QVERIFY(Export_CAD::exportDXF());
        QCOMPARE(heights("Node Labels").size(), item->text().count('\n'));
        for (const QByteArray layer : {"Node Labels", "Conduit Labels"})
            for (const double height : heights(layer))
                QVERIFY2(dxfNear(height, expected), qPrintable(QString::number(height)));

        ComponentUpdateTracker::componentRemoved(nodeLabel->id());
        plan.refreshPlan();
        QVERIFY(!PlanManager::getPlanComponent(nodeLabel->id()));
        QVERIFY(Export_CAD::exportDXF());
        QVERIFY(heights("Node Labels").isEmpty());
        QVERIFY(!heights("Conduit Labels").isEmpty());
        for (const double height : heights("Conduit Labels"))
            QVERIFY(dxfNear(height, expected));
    }

    // The other kinds and an empty plan leave the entities section empty.
    void planWithoutNodesOrConduits()
    {
        CadPlanFixture plan;
        Data_Component_Catchment *catchment = plan.network->component<Data_Component_Catchment>();
        plan.addToPlan({catchment});
        QVERIFY(Export_CAD::exportDXF());
        QCOMPARE(plan.temporaryDxf(),
                 Export_CAD::dxfDocument(FontManager::planLableFont().family(), QByteArray()));
        QVERIFY(plan.temporaryDxf().contains("2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    }

    // A second export rewrites the file from its first byte; a failed one keeps the first.
    void secondExportReplacesAndFailedOneKeeps()
    {
        CadPlanFixture plan;
        Data_Component_Node *a = plan.manhole(QStringLiteral("A"), QPointF(10.0, 20.0));
        plan.addToPlan({a});
        QVERIFY(Export_CAD::exportDXF());
        a->setPosition(QPointF(-5.0, 2.5));
        ComponentUpdateTracker::componentUpdated(a->id());
        plan.refreshPlan();
        QVERIFY(Export_CAD::exportDXF());
        const QByteArray second = plan.temporaryDxf();
        DxfReader reader;
        QVERIFY(reader.read(second));
        const QList<CadCircle> circles = cadCircles(reader, "Nodes");
        QCOMPARE(circles.size(), 2);
        QVERIFY(dxfNear(circles.first().x, -5.0) && dxfNear(circles.first().y, 2.5));

        a->setPosition(QPointF(100.0, 100.0));
        ComponentUpdateTracker::componentUpdated(a->id());
        plan.refreshPlan();
        AtomicFileWriter::setDeviceFilter([](QIODevice *file) -> std::unique_ptr<QIODevice> {
            return std::make_unique<FailingDevice>(file);
        });
        const bool written = Export_CAD::exportDXF();
        AtomicFileWriter::setDeviceFilter({});
        QVERIFY(!written);
        QCOMPARE(plan.temporaryDxf(), second);
    }
};

MORNVALE_TEST(CadExportDrawing);
#include "tst_CadExportDrawing.moc"
