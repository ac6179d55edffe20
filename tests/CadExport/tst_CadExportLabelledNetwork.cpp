// The DXF of a fixed network with labels of every kind (automatic node labels on all eight sides,
// manual ones with and without leaders, padlocks, conduit labels on one line and on two, inside
// and outside their pipes, manual ones with leaders) is byte for byte the drawing kept in
// LabelledNetwork.dxf, whatever the plan did with its labels before the export: nothing, a paint
// at a zoom where the labels are too small to read, a paint where they are read, a hit test, a
// grip, an edit and its undo.

#include "CadExport/CadPlanFixture.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "SelectionManager.h"
#include "FontManager.h"
#include "Support/TestRegistry.h"

#include <QImage>
#include <QPainter>

namespace {

const char *const k_CadLabelledNetworkFixture = MORNVALE_TEST_SOURCE_DIR "/CadExport/LabelledNetwork.dxf";

// The font family the kept drawing was written with: text widths (and so every label box) follow
// the font, so the bytes hold only where the same font is installed.
QByteArray cadKeptFontFamily(const QByteArray &kept)
{
    const QByteArray marker = "\n42\n0.2\n3\n";
    const qsizetype at = kept.indexOf(marker);
    if (at < 0)
        return QByteArray();
    const qsizetype start = at + marker.size();
    return kept.mid(start, kept.indexOf('\n', start) - start);
}

struct CadLabelledNetwork
{
    Data_Component_Node *edited = nullptr;
    QList<Data_Component *> labels;
};

// Nine manholes, eight pipes, a node label and a conduit label for each.
CadLabelledNetwork cadBuildLabelledNetwork(CadPlanFixture &plan)
{
    CadLabelledNetwork made;
    Data_Catalog_Conduit_Pipe *pipe = plan.network->circularPipe(0.3, 0.05);
    Data_Catalog_Conduit_Pipe *wide = plan.network->circularPipe(2.4, 0.2);
    QList<Data_Component_Node *> nodes;
    const QPointF places[] = {{0.0, 0.0},   {40.0, 0.0},   {80.0, 5.0},    {120.0, 5.0}, {40.0, 30.0},
                              {40.0, 60.0}, {80.0, -30.0}, {80.0, -45.0}, {160.0, 5.0}};
    for (int i = 0; i < 9; ++i) {
        Data_Component_Node *node = plan.manhole(QStringLiteral("MH%1").arg(i + 1), places[i]);
        node->setTop(102.0 - 0.25 * i);
        node->setInvert(99.0 - 0.125 * i);
        nodes.append(node);
    }
    nodes.at(2)->setFlag_TopLocked(true);
    nodes.at(5)->setFlag_InvertLocked(true);
    // Downstream toward MH9 (index 8) through MH2, MH3 and MH4.
    const int links[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 8}, {5, 4}, {4, 1}, {7, 6}, {6, 2}};
    QList<Data_Component_Conduit *> conduits;
    for (int i = 0; i < 8; ++i) {
        Data_Component_Conduit *conduit = plan.network->conduit(
            QStringLiteral("P%1").arg(i + 1), nodes.at(links[i][0]), nodes.at(links[i][1]));
        conduit->setCatalog(i == 3 ? wide : pipe);
        conduit->setCatalogIndex(0);
        conduit->setInvertUS(nodes.at(links[i][0])->invert());
        conduit->setInvertDS(nodes.at(links[i][1])->invert() + 0.05);
        conduits.append(conduit);
    }
    conduits.at(2)->setFlag_CatalogIndexLocked(true);
    QList<Data_Component *> all;
    for (Data_Component_Node *node : nodes)
        all.append(node);
    for (Data_Component_Conduit *conduit : conduits)
        all.append(conduit);
    plan.addToPlan(all);

    // Automatic node labels on all eight sides; three by hand: west and east of their nodes with
    // leaders, one on top of its node without.
    for (int i = 0; i < 9; ++i) {
        Data_Component_NodeLabel *label = plan.labelNode(nodes.at(i));
        label->setAutomaticPositionAlignment(quint16(i % 8));
        made.labels.append(label);
    }
    const auto manual = [](Data_Component_NodeLabel *label, const QPointF &centre) {
        label->setPositionType(NodeLabelPositionTypes::Manual);
        label->setRelativePosition(centre);
    };
    manual(nodes.at(3)->nodeLabel(), nodes.at(3)->position() + QPointF(-14.0, 6.0));
    manual(nodes.at(6)->nodeLabel(), nodes.at(6)->position() + QPointF(12.0, -3.0));
    manual(nodes.at(8)->nodeLabel(), nodes.at(8)->position());
    // Conduit labels: automatic on every pipe but two, those by hand above and beside their pipes.
    for (Data_Component_Conduit *conduit : conduits)
        made.labels.append(plan.labelConduit(conduit));
    conduits.at(1)->conduitLabel()->setPositionType(ConduitLabelPositionTypes::Manual);
    conduits.at(1)->conduitLabel()->setRelativePosition(QPointF(58.0, 14.0));
    conduits.at(7)->conduitLabel()->setPositionType(ConduitLabelPositionTypes::Manual);
    conduits.at(7)->conduitLabel()->setRelativePosition(QPointF(95.0, -20.0));
    plan.addToPlan(made.labels);
    made.edited = nodes.at(4);
    return made;
}

QImage cadPaintPlan(CadPlanFixture &plan, const QRectF &shown)
{
    plan.view->zoomToRect(shown.left(), shown.right(), shown.top(), shown.bottom());
    QImage image(plan.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    plan.viewport()->render(&image);
    return image;
}

} // namespace

class CadExportLabelledNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesWhateverCameBefore_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("nothing") << QStringLiteral("nothing");
        QTest::newRow("paint with unreadable labels") << QStringLiteral("far");
        QTest::newRow("paint with readable labels") << QStringLiteral("near");
        QTest::newRow("hit test and grip") << QStringLiteral("grip");
        QTest::newRow("edit and undo") << QStringLiteral("edit");
    }

    void bytesWhateverCameBefore()
    {
        QFETCH(QString, before);
        CadPlanFixture plan;
        CommandManager::disableAutomaticDesignUpdating();
        const CadLabelledNetwork network = cadBuildLabelledNetwork(plan);
        if (before == QLatin1String("far")) {
            cadPaintPlan(plan, QRectF(-2000.0, -2000.0, 4000.0, 4000.0));
        } else if (before == QLatin1String("near")) {
            cadPaintPlan(plan, QRectF(-10.0, -60.0, 190.0, 130.0));
        } else if (before == QLatin1String("grip")) {
            cadPaintPlan(plan, QRectF(-10.0, -60.0, 190.0, 130.0));
            auto *label = dynamic_cast<Plan_Component_Label *>(
                PlanManager::getPlanComponent(network.edited->nodeLabel()->id()));
            QVERIFY(label);
            const QPointF centre = label->sceneBoundingRect().center();
            QVERIFY(Plan_Scene::getPlanComponentsAtPoint(centre).contains(label));
            SelectionManager::selectComponent_Single_Reset(network.edited->nodeLabel()->id());
            plan.refreshPlan();
            QVERIFY(Plan_GripManager::getGrip(label, 0).hasValue());
            SelectionManager::clearSelection();
            plan.refreshPlan();
        } else if (before == QLatin1String("edit")) {
            const double top = network.edited->top();
            CommandManager::Data::Node::top(network.edited->id(), top + 1.0);
            cadPaintPlan(plan, QRectF(-10.0, -60.0, 190.0, 130.0));
            CommandManager::undoCommand();
            QCOMPARE(network.edited->top(), top);
        }

        QVERIFY(Export_CAD::exportDXF());
        const QByteArray written = plan.temporaryDxf();
        DxfReader reader;
        QVERIFY2(reader.read(written), qPrintable(reader.error()));
        QCOMPARE(reader.entities("TEXT", "Node Labels").size() > 27, true);
        QVERIFY(!reader.entities("LINE", "Conduit Labels").isEmpty() ||
                !reader.entities("LWPOLYLINE", "Conduit Labels").isEmpty());

        const QByteArray kept = CadPlanFixture::readFile(QString::fromUtf8(k_CadLabelledNetworkFixture));
        if (kept.isEmpty()) {
            const QString made = QDir::temp().filePath(QStringLiteral("LabelledNetwork.dxf"));
            CadPlanFixture::writeFile(made, written);
            QFAIL(qPrintable(QStringLiteral("no kept drawing; this export is in ") + made));
        }
        const QByteArray family = Export_CAD::dxfText(FontManager::planLableFont().family());
        if (cadKeptFontFamily(kept) != family)
            QSKIP("the kept drawing was written with another label font");
        if (written != kept) {
            const QList<QByteArray> a = written.split('\n');
            const QList<QByteArray> b = kept.split('\n');
            qsizetype line = 0;
            while (line < a.size() && line < b.size() && a.at(line) == b.at(line))
                ++line;
            QFAIL(qPrintable(QStringLiteral("the drawing differs from line %1: \"%2\" where \"%3\" was kept")
                                 .arg(line + 1)
                                 .arg(QString::fromUtf8(a.value(line)), QString::fromUtf8(b.value(line)))));
        }
    }
};

MORNVALE_TEST(CadExportLabelledNetwork);
#include "tst_CadExportLabelledNetwork.moc"
