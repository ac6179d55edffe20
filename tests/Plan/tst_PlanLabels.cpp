// Node and conduit labels on a real plan: their text and layout, their eight automatic places and
// their leaders, their grips (one undo step, Escape restoring the stored place), their grey while
// their node or conduit is dragged, the plan's box and point queries, the labels the view's paint
// passes by while they are too small to read, and those made so, which wait for their text.

#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_ProjectOptions.h"
#include "FontManager.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/Component/Plan_Leader.h"
#include "Plan/Grip/Plan_Grip_ConduitLabel.h"
#include "Plan/Grip/Plan_Grip_NodeLabel.h"
#include "Plan/PlanFixture.h"
#include "Plan/Plan_Scene.h"
#include "ProgramManager.h"
#include "Support/TestRegistry.h"

#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QUndoStack>

#include <cmath>

namespace {

bool labelsNear(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

const QString k_Lock = QStringLiteral("\U0001F512");

} // namespace

// The plan with the program's node, conduit and label items, a view showing x from -10 to 30 and y
// from -10 to 30, a label text scale of 0.5, labels shown, and the fixed test font.
class LabelPlan : public PlanFixture
{
public:
    LabelPlan()
    {
        PlanManager::setPlanComponentFactory(ComponentType::Node,
                                             [](ComponentID id) { return new Plan_Component_Node(id); });
        PlanManager::setPlanComponentFactory(ComponentType::Conduit,
                                             [](ComponentID id) { return new Plan_Component_Conduit(id); });
        PlanManager::setPlanComponentFactory(ComponentType::NodeLabel,
                                             [](ComponentID id) { return new Plan_Component_NodeLabel(id); });
        PlanManager::setPlanComponentFactory(ComponentType::ConduitLabel,
                                             [](ComponentID id) { return new Plan_Component_ConduitLabel(id); });
        CommandManager::disableAutomaticDesignUpdating();
        view->zoomToRect(-10.0, 30.0, -10.0, 30.0);
        Data_ProjectOptions::s_Plan_ShowLabels = true;
        Data_ProjectOptions::s_Plan_LabelTextScale = 0.5;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 0;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = 0;
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
        FontManager::init();
    }

    ~LabelPlan()
    {
        Data_ProjectOptions::s_Plan_ShowLabels = m_ShowLabels;
        Data_ProjectOptions::s_Plan_LabelTextScale = m_TextScale;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = m_DrawMode;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = m_ConduitStyle;
    }

    Data_Component_NodeLabel *labelNode(Data_Component_Node *node)
    {
        auto *label = network->component<Data_Component_NodeLabel>();
        label->m_NodeComponent = node;
        node->m_NodeLabel = label;
        return label;
    }

    Data_Component_ConduitLabel *labelConduit(Data_Component_Conduit *conduit)
    {
        auto *label = network->component<Data_Component_ConduitLabel>();
        label->m_ConduitComponent = conduit;
        conduit->m_ConduitLabel = label;
        return label;
    }

    // A pipe from a 1.2 m manhole at the origin to a bare node, both labelled; not yet on the plan.
    struct LabelledPipe
    {
        Data_Component_Node *a;
        Data_Component_Node *b;
        Data_Component_Conduit *conduit;
        Data_Component_NodeLabel *nodeLabel;
        Data_Component_ConduitLabel *conduitLabel;
    };
    LabelledPipe labelledPipe(const QPointF &downstream)
    {
        LabelledPipe pipe;
        pipe.a = network->node(QPointF(0, 0), network->circularManhole(1.2, 0.1));
        pipe.b = network->node(downstream);
        pipe.conduit = network->conduit(pipe.a, pipe.b);
        pipe.nodeLabel = labelNode(pipe.a);
        pipe.conduitLabel = labelConduit(pipe.conduit);
        return pipe;
    }

    Plan_Component_NodeLabel *nodeLabelItem(Data_Component *label) const
    {
        return dynamic_cast<Plan_Component_NodeLabel *>(PlanManager::getPlanComponent(label->id()));
    }

    Plan_Component_ConduitLabel *conduitLabelItem(Data_Component *label) const
    {
        return dynamic_cast<Plan_Component_ConduitLabel *>(PlanManager::getPlanComponent(label->id()));
    }

    void select(Data_Component *component)
    {
        SelectionManager::selectComponent_Single_Reset(component->id());
        refreshPlan();
    }

    Plan_Grip *gripOf(Data_Component *component, int index = 0) const
    {
        Maybe<Plan_Grip *> grip = Plan_GripManager::getGrip(PlanManager::getPlanComponent(component->id()), index);
        return grip.hasValue() ? grip.value() : nullptr;
    }

    QPoint pixel(const QPointF &scenePosition) const { return view->mapFromScene(scenePosition); }
    QPointF sceneAt(const QPointF &scenePosition) const { return view->mapToScene(pixel(scenePosition)); }
    void moveTo(const QPointF &scenePosition) { QTest::mouseMove(viewport(), pixel(scenePosition)); }
    void clickAt(const QPointF &scenePosition)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, pixel(scenePosition));
    }

    QUndoStack *undoStack() const { return scenario->m_UndoStack; }

    static double lineHeight() { return QFontMetricsF(FontManager::planLableFont()).height(); }
    static double advance(const QString &text)
    {
        return QFontMetricsF(FontManager::planLableFont()).horizontalAdvance(text);
    }

    // Whether painting the item on white leaves any dark pixel.
    static bool paintsSomething(QGraphicsItem *item)
    {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QRectF bounds = item->boundingRect();
        if (bounds.isEmpty())
            return false;
        painter.scale(200.0 / bounds.width(), 200.0 / bounds.height());
        painter.translate(-bounds.topLeft());
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
        painter.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }

private:
    bool m_ShowLabels = Data_ProjectOptions::s_Plan_ShowLabels;
    double m_TextScale = Data_ProjectOptions::s_Plan_LabelTextScale;
    quint16 m_DrawMode = Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual;
    quint16 m_ConduitStyle = Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle;
};

class tst_PlanLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The node's name, size, top and invert, then one line per conduit, highest invert first, the
    // later of two equal inverts first, each locked value with its padlock; the box is as wide as
    // the widest line and 0.8 line heights per line.
    void nodeLabelTextAndBox()
    {
        LabelPlan plan;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = plan.network->circularManhole(1.2, 0.1);
        Data_Component_Node *node = plan.network->node(QPointF(10, 10), manholes);
        node->setName(QStringLiteral("MH1"));
        node->setTop(101.5);
        node->setInvert(98.25);
        node->setFlag_TopLocked(true);
        node->setFlag_CatalogIndexLocked(true);
        Data_Component_Node *west = plan.network->node(QPointF(0, 10));
        Data_Component_Node *north = plan.network->node(QPointF(10, 20));
        Data_Component_Node *east = plan.network->node(QPointF(20, 10));
        Data_Component_Conduit *fromWest = plan.network->conduit(west, node);
        Data_Component_Conduit *fromNorth = plan.network->conduit(north, node);
        Data_Component_Conduit *toEast = plan.network->conduit(node, east);
        fromWest->setInvertDS(98.4);
        fromNorth->setInvertDS(98.3);
        toEast->setInvertUS(98.3);
        toEast->setLockedElevationTypeUS(LockedElevationTypes::Invert);
        toEast->setLockedElevationUS(98.3);
        Data_Component_NodeLabel *label = plan.labelNode(node);
        plan.addToPlan({node, west, north, east, fromWest, fromNorth, toEast, label});

        Plan_Component_NodeLabel *item = plan.nodeLabelItem(label);
        QVERIFY(item);
        QCOMPARE(item->zValue(), 4.0);
        QCOMPARE(item->leader()->zValue(), 3.0);
        const QStringList lines{QStringLiteral("MH1"),
                                QStringLiteral("PC 1200mm") + k_Lock,
                                QStringLiteral("TOP 101.50") + k_Lock,
                                QStringLiteral("INV. 98.25"),
                                QStringLiteral("W INV. 98.40"),
                                QStringLiteral("E INV. 98.30") + k_Lock,
                                QStringLiteral("N INV. 98.30")};
        QCOMPARE(item->text(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QVERIFY(!item->textWithoutLockSymbols().contains(k_Lock));
        double widest = 0.0;
        for (const QString &line : lines)
            widest = std::max(widest, LabelPlan::advance(line));
        const double height = 7 * LabelPlan::lineHeight() * 0.8;
        QCOMPARE(item->textRect(), QRectF(0, -height, widest, height));
        QCOMPARE(item->transform(), QTransform::fromScale(0.5, -0.5));

        // No catalog line when the catalog hides sizes, and no leading blank for an empty material.
        manholes->m_ShowNominalSizeInLabel = false;
        item->updateFromData();
        QVERIFY(!item->text().contains(QStringLiteral("1200mm")));
        manholes->m_ShowNominalSizeInLabel = true;
        manholes->m_ListMaterials[0].m_MaterialNameShort = QString();
        item->updateFromData();
        QVERIFY(item->text().contains(QStringLiteral("\n1200mm") + k_Lock + QLatin1Char('\n')));
    }

    void directionSectors_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("direction");
        const QList<QPair<double, QString>> cases{{0.0, "E"},     {22.49, "E"},   {22.5, "SE"},  {67.49, "SE"},
                                                  {67.5, "S"},    {112.5, "SW"},  {157.5, "W"},  {202.5, "NW"},
                                                  {247.5, "N"},   {292.49, "N"},  {292.5, "NE"}, {337.49, "NE"},
                                                  {337.5, "E"},   {359.9, "E"}};
        for (const auto &c : cases)
            QTest::addRow("%g", c.first) << c.first << c.second;
    }

    void directionSectors()
    {
        QFETCH(double, angle);
        QFETCH(QString, direction);
        QCOMPARE(Plan_Component_NodeLabel::directionText(angle), direction);
    }

    void automaticPlacements_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("widthFactor");
        QTest::addColumn<double>("heightFactor");
        QTest::addColumn<int>("textAlignment");
        // Position = node + (dx, dy) * r + (widthFactor * sw, heightFactor * sh), r = 0.6.
        QTest::newRow("top-left") << 0 << -1.0 << 1.0 << -1.0 << 0.0 << int(Qt::AlignRight);
        QTest::newRow("top") << 1 << 0.0 << 1.41 << -0.5 << 0.0 << int(Qt::AlignLeft);
        QTest::newRow("top-right") << 2 << 1.0 << 1.0 << 0.0 << 0.0 << int(Qt::AlignLeft);
        QTest::newRow("right") << 3 << 1.41 << 0.0 << 0.0 << -0.5 << int(Qt::AlignLeft);
        QTest::newRow("bottom-right") << 4 << 1.0 << -1.0 << 0.0 << -1.0 << int(Qt::AlignLeft);
        QTest::newRow("bottom") << 5 << 0.0 << -1.41 << -0.5 << -1.0 << int(Qt::AlignLeft);
        QTest::newRow("bottom-left") << 6 << -1.0 << -1.0 << -1.0 << -1.0 << int(Qt::AlignRight);
        QTest::newRow("left") << 7 << -1.41 << 0.0 << -1.0 << -0.5 << int(Qt::AlignRight);
    }

    void automaticPlacements()
    {
        QFETCH(int, alignment);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, widthFactor);
        QFETCH(double, heightFactor);
        QFETCH(int, textAlignment);
        LabelPlan plan;
        Data_Component_Node *node = plan.network->node(QPointF(10, 20), plan.network->circularManhole(1.2, 0.1));
        node->setName(QStringLiteral("MH7"));
        Data_Component_NodeLabel *label = plan.labelNode(node);
        label->setAutomaticPositionAlignment(NodeLabelAutomaticPositionAlignment(alignment));
        plan.addToPlan({node, label});
        Plan_Component_NodeLabel *item = plan.nodeLabelItem(label);
        // Name, size, TOP and INV. lines.
        QCOMPARE(item->text().count(QLatin1Char('\n')), 4);
        const double sw = item->textRect().width() * 0.5;
        const double sh = 4 * LabelPlan::lineHeight() * 0.8 * 0.5;
        const QPointF expected(10 + 0.6 * dx + widthFactor * sw, 20 + 0.6 * dy + heightFactor * sh);
        QVERIFY2(labelsNear(item->pos(), expected, 1e-9), qPrintable(QStringLiteral("at %1 %2")
                                                                        .arg(item->pos().x())
                                                                        .arg(item->pos().y())));
        QCOMPARE(item->textAlignment_AutomaticPosition(), textAlignment);
        // Never painted, the alignment the export reads is right.
        QCOMPARE(item->textAlignment_ManualPosition(), textAlignment);
        QVERIFY(item->leaderPath().isEmpty());
        // The grip sits at the box centre.
        plan.select(label);
        QVERIFY(labelsNear(plan.gripOf(label)->gripPosition(), item->pos() + QPointF(sw / 2, sh / 2), 1e-9));
    }

    // A manual label has a leader from the side nearest the node to the node's wall, unless any
    // corner or side middle of its box is nearer than 2.0 to the node's centre.
    // Deleting the plan's items takes every label's leader with it, whether the labels delete
    // their leaders (a project open) or leave them (a project closing), and leaves the other items
    // in the scene in their stacking order.
    void deletingThePlanTakesTheLeaders_data()
    {
        QTest::addColumn<quint32>("state");
        QTest::newRow("project open") << quint32(ProgramState::ProjectOpen);
        QTest::newRow("project closing") << quint32(ProgramState::ClosingProject);
    }

    void deletingThePlanTakesTheLeaders()
    {
        QFETCH(quint32, state);
        LabelPlan plan;
        const LabelPlan::LabelledPipe pipe = plan.labelledPipe(QPointF(20, 0));
        plan.addToPlan({pipe.a, pipe.b, pipe.conduit, pipe.nodeLabel, pipe.conduitLabel});
        pipe.nodeLabel->setPositionType(NodeLabelPositionTypes::Manual);
        pipe.nodeLabel->setRelativePosition(QPointF(8, 8));
        plan.nodeLabelItem(pipe.nodeLabel)->updateFromData();
        QVERIFY(!plan.nodeLabelItem(pipe.nodeLabel)->leaderPath().isEmpty());
        plan.select(pipe.nodeLabel);
        QVERIFY(plan.gripOf(pipe.nodeLabel));
        // Two plain items at the leaders' height, whose order only the order they came in decides.
        auto *earlier = new QGraphicsRectItem(0, 0, 1, 1);
        auto *later = new QGraphicsRectItem(0, 0, 1, 1);
        earlier->setZValue(3.0);
        later->setZValue(3.0);
        Plan_Scene::addItem(earlier);
        Plan_Scene::addItem(later);
        QList<QGraphicsItem *> others;
        for (QGraphicsItem *item : PlanManager::scene()->items(Qt::AscendingOrder))
            if (!dynamic_cast<Plan_Object *>(item))
                others.append(item);

        ProgramManager::setProgramState(state);
        PlanManager::deleteAllPlanObjects();
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
        QCOMPARE(PlanManager::planComponentCount(), 0);
        const QList<QGraphicsItem *> left = PlanManager::scene()->items(Qt::AscendingOrder);
        for (QGraphicsItem *item : left)
            QVERIFY(!dynamic_cast<Plan_Object *>(item));
        QCOMPARE(left, others);
        QVERIFY(left.indexOf(earlier) < left.indexOf(later));
        Plan_Scene::removeItem(earlier);
        Plan_Scene::removeItem(later);
        delete earlier;
        delete later;
    }

    void manualLeaderAroundTwoUnits_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("hasLeader");
        // The node 0.1 below the middle of the box's left side: sqrt(gap^2 + 0.01) from it.
        QTest::newRow("1.99 from the left side") << 1.99 << false;
        QTest::newRow("2.01 from the left side") << 2.01 << true;
    }

    void manualLeaderAroundTwoUnits()
    {
        QFETCH(double, gap);
        QFETCH(bool, hasLeader);
        LabelPlan plan;
        Data_Component_Node *node = plan.network->node(QPointF(10, 10), plan.network->circularManhole(1.2, 0.1));
        node->setName(QStringLiteral("MH2"));
        Data_Component_NodeLabel *label = plan.labelNode(node);
        plan.addToPlan({node, label});
        Plan_Component_NodeLabel *item = plan.nodeLabelItem(label);
        const double sw = item->textRect().width() * 0.5;
        const double sh = item->textRect().height() * 0.5;
        label->setPositionType(NodeLabelPositionTypes::Manual);
        label->setRelativePosition(QPointF(10 + gap + sw / 2, 10.1));
        item->updateFromData();
        QVERIFY(labelsNear(item->pos(), QPointF(10 + gap, 10.1 - sh / 2), 1e-12));
        QCOMPARE(item->leaderPath().isEmpty(), !hasLeader);
        // The bottom-left corner is nearest: the leader leaves on the left, the text aligns left.
        QCOMPARE(item->textAlignment_ManualPosition(), int(Qt::AlignLeft));
        if (!hasLeader)
            return;
        const double h = LabelPlan::lineHeight() * 0.8;
        const double d = 0.5 * (0.8 * h / 2 + h / 7);
        QCOMPARE(item->leader()->pos(), item->pos());
        const QPainterPath leader = item->leaderPath();
        QVERIFY(labelsNear(leader.elementAt(0), QPointF(-0.25, d), 1e-12));
        QVERIFY(labelsNear(leader.elementAt(1), QPointF(-0.75, d), 1e-12));
        // It ends on the node's outline, the manhole's inner wall 0.6 from its centre.
        const QPointF nodeCentre = QPointF(10, 10) - item->pos();
        double nearestToNode = 1e9;
        for (int i = 2; i < leader.elementCount(); ++i)
            nearestToNode = std::min(nearestToNode, QLineF(leader.elementAt(i), nodeCentre).length());
        QVERIFY2(std::abs(nearestToNode - 0.6) < 1e-6, qPrintable(QString::number(nearestToNode)));
    }

    void conduitLabelLayouts_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<bool>("schematic");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("outside");
        // The gap between the two lines, in item units: the pipe's outer width / 0.5.
        QTest::addColumn<double>("gap");
        // Inside takes a drawn width above 2 lines x 0.9 x the scaled line height (about 1.05 here).
        QTest::newRow("short schematic: two lines outside") << 3.0 << true << 3.0 << 2 << 1 << 0.0;
        QTest::newRow("long schematic: one line outside") << 25.0 << true << 3.0 << 1 << 1 << 0.0;
        QTest::newRow("thick pipe: two lines inside") << 3.0 << false << 3.0 << 2 << 0 << 0.0;
        QTest::newRow("thin pipe: a line above, a line below") << 3.0 << false << 0.6 << 2 << 1 << 2.2;
    }

    void conduitLabelLayouts()
    {
        QFETCH(double, length);
        QFETCH(bool, schematic);
        QFETCH(double, diameter);
        QFETCH(int, lines);
        QFETCH(int, outside);
        QFETCH(double, gap);
        LabelPlan plan;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = schematic ? 1 : 0;
        Data_Catalog_Conduit_Pipe *pipes = plan.network->circularPipe(diameter, 0.25);
        Data_Component_Node *a = plan.network->node(QPointF(0, 0));
        Data_Component_Node *b = plan.network->node(QPointF(length, 0));
        Data_Component_Conduit *conduit = plan.network->conduit(a, b, pipes);
        conduit->setInvertUS(100.0);
        conduit->setInvertDS(100.0 - 0.0125 * length);
        conduit->setLayer(plan.layer);
        plan.layer->m_NameShort = QStringLiteral("ST");
        plan.layer->m_InheritNameShortFromParent = false;
        Data_Component_ConduitLabel *label = plan.labelConduit(conduit);
        plan.addToPlan({a, b, conduit, label});
        Plan_Component_ConduitLabel *item = plan.conduitLabelItem(label);
        QVERIFY(item);
        const QString top = QString::number(length, 'f', 2) + QStringLiteral("-%1mm").arg(diameter * 1000.0);
        const QString bottom = QStringLiteral("CONC ST @ 1.25%");
        QCOMPARE(item->isTextOutsideConduit(), outside);
        QCOMPARE(item->textAlignment(), int(Qt::AlignHCenter));
        const double h = LabelPlan::lineHeight();
        if (lines == 1) {
            QCOMPARE(item->textTopLine(), top + QLatin1Char(' ') + bottom);
            QVERIFY(item->textBottomLine().isEmpty());
            const double w = LabelPlan::advance(top) + LabelPlan::advance(bottom) + LabelPlan::advance(" ");
            // Outside and schematic: one line height above the centre line.
            QVERIFY(labelsNear(item->textRect().topLeft(), QPointF(-w / 2, -h), 1e-9));
            QVERIFY(std::abs(item->textRect().height() - h) < 1e-9);
        } else {
            QCOMPARE(item->textTopLine(), top);
            QCOMPARE(item->textBottomLine(), bottom);
            const double w = std::max(LabelPlan::advance(top), LabelPlan::advance(bottom));
            const double height = 2 * h + gap;
            QVERIFY(labelsNear(item->textRect().topLeft(), QPointF(-w / 2, -height / 2), 1e-9));
            QVERIFY(std::abs(item->textRect().height() - height) < 1e-9);
        }
        QVERIFY(labelsNear(item->pos(), QPointF(length / 2, 0)));
    }

    // Automatic labels lie along their conduit and read from left to right (a vertical one from
    // its downstream end to its upstream end); a manual one stands upright.
    void conduitLabelsReadUpright_data()
    {
        QTest::addColumn<QPointF>("upstream");
        QTest::addColumn<QPointF>("downstream");
        QTest::addColumn<QPointF>("reading");
        QTest::newRow("left to right") << QPointF(0, 0) << QPointF(10, 0) << QPointF(1, 0);
        QTest::newRow("right to left") << QPointF(10, 0) << QPointF(0, 0) << QPointF(1, 0);
        QTest::newRow("up and right") << QPointF(0, 0) << QPointF(10, 10) << QPointF(M_SQRT1_2, M_SQRT1_2);
        QTest::newRow("down and left") << QPointF(10, 10) << QPointF(0, 0) << QPointF(M_SQRT1_2, M_SQRT1_2);
        QTest::newRow("vertical, drawn north") << QPointF(0, 0) << QPointF(0, 10) << QPointF(0, -1);
        QTest::newRow("vertical, drawn south") << QPointF(0, 10) << QPointF(0, 0) << QPointF(0, 1);
    }

    void conduitLabelsReadUpright()
    {
        QFETCH(QPointF, upstream);
        QFETCH(QPointF, downstream);
        QFETCH(QPointF, reading);
        LabelPlan plan;
        Data_Component_Node *a = plan.network->node(upstream);
        Data_Component_Node *b = plan.network->node(downstream);
        Data_Component_Conduit *conduit = plan.network->conduit(a, b);
        Data_Component_ConduitLabel *label = plan.labelConduit(conduit);
        plan.addToPlan({a, b, conduit, label});
        Plan_Component_ConduitLabel *item = plan.conduitLabelItem(label);
        const QTransform toScene = item->sceneTransform();
        // The text's x axis, and its up (item y points down the text).
        const QPointF along = toScene.map(QPointF(1, 0)) - toScene.map(QPointF(0, 0));
        const QPointF up = toScene.map(QPointF(0, -1)) - toScene.map(QPointF(0, 0));
        QVERIFY2(labelsNear(along / 0.5, reading, 1e-9), qPrintable(QStringLiteral("%1 %2").arg(along.x()).arg(along.y())));
        QVERIFY(labelsNear(up / 0.5, QPointF(-reading.y(), reading.x()), 1e-9));

        label->setPositionType(ConduitLabelPositionTypes::Manual);
        label->setRelativePosition(QPointF(3, 20));
        item->updateFromData();
        QCOMPARE(item->rotation(), 0.0);
        QCOMPARE(item->pos(), QPointF(3, 20));
        QVERIFY(item->isTextOutsideConduit());
        // Upright: the leader goes down to the conduit from the bottom side.
        QVERIFY(!item->leaderPath().isEmpty());
    }

    // A manual conduit label has no leader when a corner of its box lies within 1.5 of the conduit.
    void conduitLeaderThreshold()
    {
        LabelPlan plan;
        Data_Component_Node *a = plan.network->node(QPointF(0, 0));
        Data_Component_Node *b = plan.network->node(QPointF(20, 0));
        Data_Component_Conduit *conduit = plan.network->conduit(a, b);
        Data_Component_ConduitLabel *label = plan.labelConduit(conduit);
        label->setPositionType(ConduitLabelPositionTypes::Manual);
        plan.addToPlan({a, b, conduit, label});
        Plan_Component_ConduitLabel *item = plan.conduitLabelItem(label);
        const double halfHeight = item->textRect().height() * 0.5 / 2;
        for (const auto &[gap, leader] : QList<QPair<double, bool>>{{1.49, false}, {1.51, true}}) {
            label->setRelativePosition(QPointF(10, gap + halfHeight));
            item->updateFromData();
            QCOMPARE(item->leaderPath().isEmpty(), !leader);
        }
        // Both lower corners are equally near: the bottom-right one, taken first, wins. The leader
        // starts 0.25 right of the box and runs down to the centre line.
        const QPainterPath path = item->leaderPath().translated(item->pos());
        const double right = 10 + item->textRect().width() * 0.5 / 2;
        QVERIFY(std::abs(path.elementAt(0).x - (right + 0.25)) < 1e-9);
        QVERIFY(std::abs(path.elementAt(1).x - (right + 0.75)) < 1e-9);
        QCOMPARE(item->textAlignment(), int(Qt::AlignRight));
        const QPainterPath::Element end = path.elementAt(path.elementCount() - 1);
        QVERIFY(std::abs(end.y) < 0.01);
    }

    // Escape puts a dragged label back with no command; a click makes it manual in one step.
    void labelGripsMoveInOneStep()
    {
        LabelPlan plan;
        const auto [a, b, conduit, nodeLabel, conduitLabel] = plan.labelledPipe(QPointF(20, 0));
        plan.addToPlan({a, b, conduit, nodeLabel, conduitLabel});
        Plan_Component_NodeLabel *nodeItem = plan.nodeLabelItem(nodeLabel);
        Plan_Component_ConduitLabel *conduitItem = plan.conduitLabelItem(conduitLabel);
        const QPointF nodeLabelPlace = nodeItem->pos();
        const int steps = plan.undoStack()->count();

        plan.select(nodeLabel);
        auto *nodeGrip = dynamic_cast<Plan_Grip_NodeLabel *>(plan.gripOf(nodeLabel));
        QVERIFY(nodeGrip);
        QCOMPARE(nodeGrip->zValue(), 16.0);
        Plan_GripManager::grabNewGrip(nodeGrip);
        const QPointF drop = plan.sceneAt(QPointF(5, 12));
        plan.moveTo(drop);
        const QRectF box = nodeItem->textRect();
        QVERIFY(labelsNear(nodeItem->pos(), drop - QPointF(box.width() / 4, box.height() / 4), 1e-9));
        QVERIFY(!nodeItem->leaderPath().isEmpty());
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(nodeItem->pos(), nodeLabelPlace);
        QVERIFY(nodeItem->leaderPath().isEmpty());
        QCOMPARE(plan.undoStack()->count(), steps);
        QCOMPARE(nodeLabel->positionType(), NodeLabelPositionTypes::Automatic);

        Plan_GripManager::grabNewGrip(nodeGrip);
        plan.moveTo(drop);
        plan.clickAt(drop);
        QCOMPARE(plan.undoStack()->count(), steps + 1);
        QCOMPARE(plan.undoStack()->text(steps), QStringLiteral("Move node label"));
        QCOMPARE(nodeLabel->positionType(), NodeLabelPositionTypes::Manual);
        QCOMPARE(nodeLabel->relativePosition(), drop);
        QVERIFY(Plan_GripManager::isNotActive());
        QVERIFY(!nodeItem->leaderPath().isEmpty());
        plan.undoStack()->undo();
        plan.refreshPlan();
        QCOMPARE(nodeLabel->positionType(), NodeLabelPositionTypes::Automatic);
        QCOMPARE(nodeItem->pos(), nodeLabelPlace);

        // The conduit label: held, it stands upright at the grip with its leader; Escape lays it
        // along the conduit again.
        plan.select(conduitLabel);
        Plan_Grip *conduitGrip = plan.gripOf(conduitLabel);
        QVERIFY(dynamic_cast<Plan_Grip_ConduitLabel *>(conduitGrip));
        const QPointF conduitPlace = conduitItem->pos();
        Plan_GripManager::grabNewGrip(conduitGrip);
        const QPointF conduitDrop = plan.sceneAt(QPointF(10, 8));
        plan.moveTo(conduitDrop);
        QCOMPARE(conduitItem->pos(), conduitDrop);
        QVERIFY(!conduitItem->leaderPath().isEmpty());
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(conduitItem->pos(), conduitPlace);
        QVERIFY(conduitItem->leaderPath().isEmpty());
        QCOMPARE(plan.undoStack()->count(), steps + 1);

        Plan_GripManager::grabNewGrip(conduitGrip);
        plan.moveTo(conduitDrop);
        plan.clickAt(conduitDrop);
        QCOMPARE(plan.undoStack()->count(), steps + 1);
        QCOMPARE(plan.undoStack()->text(steps), QStringLiteral("Move conduit label"));
        QCOMPARE(conduitLabel->positionType(), ConduitLabelPositionTypes::Manual);
        QCOMPARE(conduitItem->pos(), conduitDrop);
        QCOMPARE(conduitItem->rotation(), 0.0);
    }

    // Undo and redo take back the label texts and node outlines the step changed, and they always
    // show what the data says: a change reported between the step and its undo is written, not
    // taken back.
    void labelsAndOutlinesFollowUndoAndRedo()
    {
        LabelPlan plan;
        const auto [a, b, conduit, nodeLabel, conduitLabel] = plan.labelledPipe(QPointF(20, 0));
        a->setName(QStringLiteral("MH1"));
        a->setInvert(98.25);
        conduit->setInvertUS(98.25);
        conduit->setInvertDS(98.0);
        plan.addToPlan({a, b, conduit, nodeLabel, conduitLabel});
        Plan_Component_NodeLabel *nodeItem = plan.nodeLabelItem(nodeLabel);
        Plan_Component_ConduitLabel *conduitItem = plan.conduitLabelItem(conduitLabel);
        const auto texts = [&] { return nodeItem->text() + conduitItem->textTopLine() + conduitItem->textBottomLine(); };
        QVERIFY(nodeItem->text().contains(QStringLiteral("\nE INV. 98.25\n")));
        QVERIFY(conduitItem->textTopLine().endsWith(QStringLiteral("@ 1.25%")));
        const QString before = texts();

        CommandManager::Data::Conduit::invertUS(conduit->id(), 98.5);
        QVERIFY(nodeItem->text().contains(QStringLiteral("\nE INV. 98.50\n")));
        QVERIFY(conduitItem->textTopLine().endsWith(QStringLiteral("@ 2.50%")));
        const QString after = texts();
        for (int i = 0; i < 2; ++i) {
            CommandManager::undoCommand();
            QCOMPARE(texts(), before);
            CommandManager::redoCommand();
            QCOMPARE(texts(), after);
        }

        // The box follows the text through a step and back: a longer invert widens it.
        const QRectF narrow = nodeItem->textRect();
        CommandManager::Data::Conduit::invertUS(conduit->id(), 1098.5);
        const QRectF wide = nodeItem->textRect();
        QVERIFY(wide.width() > narrow.width());
        QCOMPARE(wide.width(), FontManager::planLabelTextWidth(QStringLiteral("E INV. 1098.50")));
        for (int i = 0; i < 2; ++i) {
            CommandManager::undoCommand();
            QCOMPARE(nodeItem->textRect(), narrow);
            CommandManager::redoCommand();
            QCOMPARE(nodeItem->textRect(), wide);
        }
        CommandManager::undoCommand();

        // A name changed and reported outside any step since: the undo's labels read it.
        a->setName(QStringLiteral("MH9"));
        ComponentUpdateTracker::componentUpdated(a->id());
        CommandManager::undoCommand();
        QVERIFY(nodeItem->text().startsWith(QStringLiteral("MH9\n")));
        QVERIFY(nodeItem->text().contains(QStringLiteral("\nE INV. 98.25\n")));
        QVERIFY(conduitItem->textTopLine().endsWith(QStringLiteral("@ 1.25%")));

        // The node's outline likewise, turned by a step and back.
        auto *outline = dynamic_cast<Plan_Component_Node *>(PlanManager::getPlanComponent(a->id()));
        QVERIFY(outline);
        const QPainterPath unturned = outline->path();
        CommandManager::Data::Node::rotation(a->id(), 30.0, true);
        const QPainterPath turned = outline->path();
        QVERIFY(turned != unturned);
        QCOMPARE(turned, Plan_Component_Node::shapePath_FromDataAtStoredRotation(a, false));
        CommandManager::undoCommand();
        QCOMPARE(outline->path(), unturned);
        CommandManager::redoCommand();
        QCOMPARE(outline->path(), turned);
        CommandManager::undoCommand();
        QCOMPARE(outline->path(), Plan_Component_Node::shapePath_FromDataAtStoredRotation(a, false));

        // The pipe's outline, cut where its end nodes' shapes are, when a node moves and back.
        auto *pipe = dynamic_cast<Plan_Component_Conduit *>(PlanManager::getPlanComponent(conduit->id()));
        QVERIFY(pipe);
        const QPainterPath unmoved = pipe->path();
        CommandManager::Data::Node::position(a->id(), QPointF(2.0, 3.0));
        const QPainterPath moved = pipe->path();
        QVERIFY(moved != unmoved);
        for (int i = 0; i < 2; ++i) {
            CommandManager::undoCommand();
            QCOMPARE(pipe->path(), unmoved);
            CommandManager::redoCommand();
            QCOMPARE(pipe->path(), moved);
        }
    }

    // A refresh brings in line at once only the items near the view; those far from it follow
    // while the program is idle, when the view moves to them or when something asks for one, and
    // every way through the history leaves each item as the data has it.
    void itemsFarFromTheViewFollowLater()
    {
        LabelPlan plan;
        const auto [a, b, conduit, nodeLabel, conduitLabel] = plan.labelledPipe(QPointF(20, 0));
        a->setInvert(98.25);
        conduit->setInvertUS(98.25);
        conduit->setInvertDS(98.0);
        // The same pipe far beyond the view and any label's reach.
        const QPointF far(1.0e6, 0.0);
        Data_Component_Node *farA = plan.network->node(far, plan.network->circularManhole(1.2, 0.1));
        Data_Component_Node *farB = plan.network->node(far + QPointF(20, 0));
        Data_Component_Conduit *farConduit = plan.network->conduit(farA, farB);
        Data_Component_NodeLabel *farNodeLabel = plan.labelNode(farA);
        Data_Component_ConduitLabel *farConduitLabel = plan.labelConduit(farConduit);
        farA->setInvert(98.25);
        farConduit->setInvertUS(98.25);
        farConduit->setInvertDS(98.0);
        plan.addToPlan({a, b, conduit, nodeLabel, conduitLabel, farA, farB, farConduit, farNodeLabel, farConduitLabel});
        QVERIFY(!plan.view->mapToScene(plan.viewport()->rect()).boundingRect().contains(far));
        QCOMPARE(PlanManager::outOfSightCount(), 0);

        // Kept before any edit: reading them does not bring them in line.
        Plan_Component_NodeLabel *nearText = plan.nodeLabelItem(nodeLabel);
        Plan_Component_NodeLabel *farText = plan.nodeLabelItem(farNodeLabel);
        Plan_Component_ConduitLabel *farSlope = plan.conduitLabelItem(farConduitLabel);
        auto *farPipe = dynamic_cast<Plan_Component_Conduit *>(PlanManager::getPlanComponent(farConduit->id()));
        QVERIFY(nearText && farText && farSlope && farPipe);
        const auto shows = [](Plan_Component_NodeLabel *label, const char *invert) {
            return label->text().contains(QStringLiteral("\nE INV. %1\n").arg(QLatin1String(invert)));
        };
        QVERIFY(shows(farText, "98.25"));
        const QString farSlopeBefore = farSlope->textTopLine();
        const QPainterPath farPipeBefore = farPipe->path();

        // Both pipes' upstream inverts, in one step.
        const auto raise = [&](double invert) {
            CommandManager::startCommandSeries(QStringLiteral("Raise"));
            CommandManager::Data::Conduit::invertUS(conduit->id(), invert);
            CommandManager::Data::Conduit::invertUS(farConduit->id(), invert);
            CommandManager::endCommandSeries();
        };
        raise(98.5);
        QVERIFY(shows(nearText, "98.50"));
        QVERIFY(shows(farText, "98.25"));
        QVERIFY(PlanManager::outOfSightCount() > 0);
        // Asked for, the item comes in line; the rest follow while idle.
        QCOMPARE(plan.nodeLabelItem(farNodeLabel), farText);
        QVERIFY(shows(farText, "98.50"));
        QVERIFY(farSlope->textTopLine() == farSlopeBefore);
        QTRY_COMPARE(PlanManager::outOfSightCount(), 0);
        QVERIFY(farSlope->textTopLine() != farSlopeBefore);
        const QString farSlopeAfter = farSlope->textTopLine();
        QCOMPARE(farSlopeAfter, plan.conduitLabelItem(conduitLabel)->textTopLine());

        // Undone back to the first raise, with whatever was left brought in line.
        const auto undoneToTheFirstRaise = [&] {
            CommandManager::undoCommand();
            PlanManager::refreshOutOfSight();
            return shows(farText, "98.50") && farSlope->textTopLine() == farSlopeAfter;
        };

        // Undone and redone while the far items wait, and after they came in line.
        for (const bool idle : {false, true}) {
            raise(98.75);
            QVERIFY(PlanManager::outOfSightCount() > 0);
            CommandManager::undoCommand();
            if (idle)
                QTRY_COMPARE(PlanManager::outOfSightCount(), 0);
            QVERIFY(shows(farText, "98.50"));
            QCOMPARE(farSlope->textTopLine(), farSlopeAfter);
            CommandManager::redoCommand();
            PlanManager::refreshOutOfSight();
            QVERIFY(shows(farText, "98.75"));
            QVERIFY(undoneToTheFirstRaise());
        }

        // A second step before the far items came in line takes them over.
        raise(98.75);
        CommandManager::Data::Conduit::invertUS(conduit->id(), 99.0);
        QVERIFY(shows(nearText, "99.00"));
        CommandManager::undoCommand();
        QVERIFY(shows(nearText, "98.75"));
        PlanManager::refreshOutOfSight();
        QVERIFY(shows(farText, "98.75"));
        QVERIFY(undoneToTheFirstRaise());

        // The view moving to them brings them in line before it shows them.
        raise(98.75);
        QVERIFY(PlanManager::outOfSightCount() > 0);
        plan.view->centerOn(far);
        QCOMPARE(PlanManager::outOfSightCount(), 0);
        QVERIFY(shows(farText, "98.75"));
        plan.view->centerOn(QPointF(10, 0));

        // A node moved from far into sight comes in line at once, its pipe and label with it; so
        // does a bare node, and the bare pipe it ends.
        CommandManager::Data::Node::position(farA->id(), QPointF(5, 5));
        QCOMPARE(farText->pos(), plan.nodeLabelItem(farNodeLabel)->pos());
        QVERIFY(farPipe->path() != farPipeBefore);
        QVERIFY(farPipe->sceneBoundingRect().intersects(QRectF(0, 0, 10, 10)));
        Data_Component_Node *bareA = plan.network->node(far + QPointF(0, 50));
        Data_Component_Node *bareB = plan.network->node(far + QPointF(20, 50));
        Data_Component_Conduit *barePipe = plan.network->conduit(bareA, bareB);
        plan.addToPlan({bareA, bareB, barePipe});
        QGraphicsItem *bareNodeItem = PlanManager::getPlanComponent(bareB->id())->graphicsItem();
        QGraphicsItem *barePipeItem = PlanManager::getPlanComponent(barePipe->id())->graphicsItem();
        CommandManager::Data::Node::position(bareB->id(), QPointF(5, -5));
        QCOMPARE(bareNodeItem->pos(), QPointF(5, -5));
        QVERIFY(barePipeItem->sceneBoundingRect().contains(QPointF(5, -5)));
        QTRY_COMPARE(PlanManager::outOfSightCount(), 0);
    }

    // Labels made while too small to read (an open at the plan's extents) wait for their text, filed
    // at their owner; the zoom that shows them, a request for one, or idle time brings it, as the
    // labels made in sight have it. Twins of one labelled pipe, 40 units apart, compare.
    void labelsMadeTooSmallToReadWaitForTheirText()
    {
        LabelPlan plan;
        const QPointF downstream(20, 5);
        const auto [a, b, conduit, nodeLabel, conduitLabel] = plan.labelledPipe(downstream);
        nodeLabel->setPositionType(NodeLabelPositionTypes::Manual);
        nodeLabel->setRelativePosition(QPointF(-6, 8));
        plan.addToPlan({a, b, conduit, nodeLabel, conduitLabel});
        Plan_Component_NodeLabel *nodeItem = plan.nodeLabelItem(nodeLabel);
        Plan_Component_ConduitLabel *conduitItem = plan.conduitLabelItem(conduitLabel);
        QVERIFY(nodeItem->text().contains(QStringLiteral("INV.")) && !nodeItem->leaderPath().isEmpty());

        struct Twin
        {
            Data_Component_NodeLabel *nodeLabel;
            Data_Component_ConduitLabel *conduitLabel;
            QPointF offset;
        };
        const auto twinAt = [&](double dy) {
            const QPointF offset(0, dy);
            Data_Component_Node *twinA = plan.network->node(offset, plan.network->circularManhole(1.2, 0.1));
            Data_Component_Node *twinB = plan.network->node(downstream + offset);
            Data_Component_Conduit *twinConduit = plan.network->conduit(twinA, twinB);
            Twin twin{plan.labelNode(twinA), plan.labelConduit(twinConduit), offset};
            twin.nodeLabel->setPositionType(NodeLabelPositionTypes::Manual);
            twin.nodeLabel->setRelativePosition(QPointF(-6, 8) + offset);
            plan.addToPlan({twinA, twinB, twinConduit, twin.nodeLabel, twin.conduitLabel});
            return twin;
        };
        // The items as the scene holds them, not asked of the plan (which brings them in line).
        const auto inScene = [](Data_Component *label) -> Plan_Component_Label * {
            for (QGraphicsItem *item : PlanManager::scene()->items())
                if (auto *found = dynamic_cast<Plan_Component_Label *>(item))
                    if (found->componentID() == label->id())
                        return found;
            return nullptr;
        };
        const auto waits = [&](const Twin &twin) {
            auto *node = dynamic_cast<Plan_Component_NodeLabel *>(inScene(twin.nodeLabel));
            auto *pipe = dynamic_cast<Plan_Component_ConduitLabel *>(inScene(twin.conduitLabel));
            return node && pipe && node->text().isEmpty() && node->leaderPath().isEmpty() &&
                   pipe->textTopLine().isEmpty() && !node->isVisible() && !pipe->isVisible() &&
                   node->pos() == twin.offset && pipe->pos() == QLineF(twin.offset, downstream + twin.offset).center();
        };
        const auto asMadeInSight = [&](const Twin &twin) {
            auto *node = dynamic_cast<Plan_Component_NodeLabel *>(inScene(twin.nodeLabel));
            auto *pipe = dynamic_cast<Plan_Component_ConduitLabel *>(inScene(twin.conduitLabel));
            return node && pipe && node->text() == nodeItem->text() && node->pos() == nodeItem->pos() + twin.offset &&
                   node->boundingRect() == nodeItem->boundingRect() &&
                   !node->leaderPath().isEmpty() && node->leaderPath() == nodeItem->leaderPath() &&
                   pipe->textTopLine() == conduitItem->textTopLine() &&
                   pipe->textBottomLine() == conduitItem->textBottomLine() &&
                   pipe->pos() == conduitItem->pos() + twin.offset && pipe->rotation() == conduitItem->rotation() &&
                   pipe->boundingRect() == conduitItem->boundingRect();
        };

        // Made in a view where a text half a unit high is under two pixels.
        plan.view->zoomToRect(-400.0, 400.0, -400.0, 400.0);
        const Twin zoomed = twinAt(40.0);
        QVERIFY(waits(zoomed));
        QCOMPARE(PlanManager::outOfSightCount(), 2);
        // A pan that still shows nothing readable leaves them waiting.
        plan.view->centerOn(QPointF(50.0, 0.0));
        QVERIFY(waits(zoomed));
        // The zoom that makes them readable brings them before it shows them.
        plan.view->zoomToRect(-10.0, 30.0, -10.0, 70.0);
        QCOMPARE(PlanManager::outOfSightCount(), 0);
        QVERIFY(asMadeInSight(zoomed));
        QVERIFY(inScene(zoomed.nodeLabel)->isVisible() && inScene(zoomed.conduitLabel)->isVisible());

        plan.view->zoomToRect(-400.0, 400.0, -400.0, 400.0);
        const Twin asked = twinAt(80.0);
        QVERIFY(waits(asked));
        QVERIFY(plan.nodeLabelItem(asked.nodeLabel) && plan.conduitLabelItem(asked.conduitLabel));
        QVERIFY(asMadeInSight(asked));
        const Twin idle = twinAt(120.0);
        QVERIFY(waits(idle));
        QTRY_COMPARE(PlanManager::outOfSightCount(), 0);
        QVERIFY(asMadeInSight(idle));

        // With labels switched off nothing waits: each label is made as it stands.
        Data_ProjectOptions::s_Plan_ShowLabels = false;
        const Twin off = twinAt(160.0);
        QCOMPARE(PlanManager::outOfSightCount(), 0);
        QVERIFY(inScene(off.nodeLabel)->pos() == QPointF() && inScene(off.nodeLabel)->boundingRect().isEmpty());

        // The plan closes with labels still waiting.
        Data_ProjectOptions::s_Plan_ShowLabels = true;
        QVERIFY(waits(twinAt(200.0)));
    }

    // Emptying the plan deletes every label's leader once, at its own turn, whether a project is
    // open (where a label deleted alone takes its leader with it) or closing; what stays keeps its
    // place in the scene's index.
    void emptyingThePlanDeletesEveryLeaderOnce_data()
    {
        QTest::addColumn<quint32>("state");
        QTest::newRow("project open") << quint32(ProgramState::ProjectOpen);
        QTest::newRow("project closing") << quint32(ProgramState::ClosingProject);
    }

    void emptyingThePlanDeletesEveryLeaderOnce()
    {
        QFETCH(quint32, state);
        LabelPlan plan;
        const auto [a, b, conduit, nodeLabel, conduitLabel] = plan.labelledPipe(QPointF(20, 5));
        nodeLabel->setPositionType(NodeLabelPositionTypes::Manual);
        nodeLabel->setRelativePosition(QPointF(-6, 8));
        plan.addToPlan({a, b, conduit, nodeLabel, conduitLabel});
        QVERIFY(!plan.nodeLabelItem(nodeLabel)->leaderPath().isEmpty());
        auto *stays = new QGraphicsRectItem(QRectF(-6, 8, 1, 1));
        Plan_Scene::addItem(stays);
        const auto leadersInScene = [] {
            int count = 0;
            for (QGraphicsItem *item : PlanManager::scene()->items())
                count += dynamic_cast<Plan_Leader *>(item) != nullptr;
            return count;
        };
        QCOMPARE(leadersInScene(), 2);

        ProgramManager::setProgramState(state);
        PlanManager::deleteAllPlanObjects();
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
        QCOMPARE(PlanManager::planComponentCount(), 0);
        QCOMPARE(leadersInScene(), 0);
        QCOMPARE(PlanManager::scene()->items(QRectF(-6, 8, 1, 1), Qt::IntersectsItemBoundingRect),
                 QList<QGraphicsItem *>({stays}));
    }

    // Dragging a node greys its label and keeps the label's leader; Escape turns it black again.
    void labelsGreyWhileTheirOwnerIsDragged()
    {
        LabelPlan plan;
        const auto [a, b, conduit, nodeLabel, conduitLabel] = plan.labelledPipe(QPointF(20, 0));
        nodeLabel->setPositionType(NodeLabelPositionTypes::Manual);
        nodeLabel->setRelativePosition(QPointF(-6, 8));
        conduitLabel->setPositionType(ConduitLabelPositionTypes::Manual);
        conduitLabel->setRelativePosition(QPointF(10, 8));
        plan.addToPlan({a, b, conduit, nodeLabel, conduitLabel});
        Plan_Component_NodeLabel *nodeItem = plan.nodeLabelItem(nodeLabel);
        Plan_Component_ConduitLabel *conduitItem = plan.conduitLabelItem(conduitLabel);
        const QPainterPath conduitLeader = conduitItem->leaderPath();
        QVERIFY(!conduitLeader.isEmpty());
        // North-west of its node: the leader leaves the right side, the text aligns right.
        const QPainterPath nodeLeader = nodeItem->leaderPath();
        QVERIFY(!nodeLeader.isEmpty());
        QCOMPARE(nodeItem->textAlignment_ManualPosition(), int(Qt::AlignRight));

        plan.select(a);
        Plan_GripManager::grabNewGrip(plan.gripOf(a, 0));
        QCOMPARE(nodeItem->colour(), QColor(Qt::lightGray));
        QCOMPARE(conduitItem->colour(), QColor(Qt::lightGray));
        QCOMPARE(conduitItem->leader()->pen().color(), QColor(Qt::lightGray));
        plan.moveTo(plan.sceneAt(QPointF(4, -6)));
        QCOMPARE(conduitItem->leaderPath(), conduitLeader);
        // Redrawn from its data while grey, the node label keeps its leader and the side its text
        // is aligned to, which the DXF export reads.
        nodeItem->updateFromData();
        QCOMPARE(nodeItem->leaderPath(), nodeLeader);
        QCOMPARE(nodeItem->textAlignment_ManualPosition(), int(Qt::AlignRight));
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(nodeItem->colour(), QColor(Qt::black));
        QCOMPARE(conduitItem->colour(), QColor(Qt::black));
        QCOMPARE(conduitItem->leaderPath(), conduitLeader);
    }

    // Switched off, labels and their leaders are empty and paint nothing; switched on, they return.
    void labelsSwitchedOff()
    {
        LabelPlan plan;
        const auto [a, b, conduit, nodeLabel, conduitLabel] = plan.labelledPipe(QPointF(20, 0));
        nodeLabel->setPositionType(NodeLabelPositionTypes::Manual);
        nodeLabel->setRelativePosition(QPointF(-6, 8));
        plan.addToPlan({a, b, conduit, nodeLabel, conduitLabel});
        Plan_Component_NodeLabel *nodeItem = plan.nodeLabelItem(nodeLabel);
        Plan_Component_ConduitLabel *conduitItem = plan.conduitLabelItem(conduitLabel);
        QVERIFY(LabelPlan::paintsSomething(nodeItem));
        QVERIFY(LabelPlan::paintsSomething(conduitItem));

        Data_ProjectOptions::s_Plan_ShowLabels = false;
        PlanManager::refreshAllComponents();
        QVERIFY(nodeItem->text().isEmpty() && nodeItem->textRect().isNull());
        QVERIFY(conduitItem->textTopLine().isEmpty() && conduitItem->textBottomLine().isEmpty());
        QVERIFY(!LabelPlan::paintsSomething(nodeItem));
        QVERIFY(!LabelPlan::paintsSomething(conduitItem));
        QVERIFY(nodeItem->leaderPath().isEmpty());

        Data_ProjectOptions::s_Plan_ShowLabels = true;
        PlanManager::refreshAllComponents();
        QVERIFY(nodeItem->text().contains(QStringLiteral("TOP ")));
        QVERIFY(!nodeItem->leaderPath().isEmpty());
        QVERIFY(LabelPlan::paintsSomething(nodeItem));
    }

    // Zoomed out until the text cannot be read, the labels and their leaders are hidden, so that the
    // view's paint passes them by, and a leader keeps its route (the DXF draws it); a selected label
    // stays shown and selected, its leader with it. Zoomed back in, the plan shows exactly what it
    // showed before.
    void unreadableLabelsArePassedBy()
    {
        LabelPlan plan;
        const auto [a, b, conduit, nodeLabel, conduitLabel] = plan.labelledPipe(QPointF(20, 0));
        nodeLabel->setPositionType(NodeLabelPositionTypes::Manual);
        nodeLabel->setRelativePosition(QPointF(-6, 8));
        plan.addToPlan({a, b, conduit, nodeLabel, conduitLabel});
        Plan_Component_NodeLabel *nodeItem = plan.nodeLabelItem(nodeLabel);
        Plan_Component_ConduitLabel *conduitItem = plan.conduitLabelItem(conduitLabel);
        QVERIFY(!nodeItem->leaderPath().isEmpty());
        QVERIFY(conduitItem->leaderPath().isEmpty());
        const auto hasContents = [](QGraphicsItem *item) { return item->isVisible(); };
        const auto render = [&plan] {
            QImage image(plan.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            plan.viewport()->render(&image);
            return image;
        };
        QVERIFY(hasContents(nodeItem) && hasContents(conduitItem) && hasContents(nodeItem->leader()));
        QVERIFY(!hasContents(conduitItem->leader()));
        // A label selected once and let go still follows the zoom.
        plan.select(nodeLabel);
        SelectionManager::clearSelection();
        plan.refreshPlan();
        const QImage near = render();
        const QPainterPath leaderNear = nodeItem->leaderPath();

        // A text half a unit high (the text scale) under two pixels: fewer than 4 pixels per unit.
        plan.view->zoomToRect(-400.0, 400.0, -400.0, 400.0);
        QVERIFY(!nodeItem->isReadable());
        QVERIFY(!hasContents(nodeItem) && !hasContents(conduitItem));
        QVERIFY(!hasContents(nodeItem->leader()));
        QCOMPARE(nodeItem->leaderPath(), leaderNear);
        QVERIFY(!PlanManager::scene()
                     ->items(nodeItem->leader()->sceneBoundingRect())
                     .contains(nodeItem->leader()));
        QVERIFY(!render().isNull());
        // A larger text scale (the plan display options) makes the text readable at this zoom.
        nodeItem->setTextScale(32.0);
        QVERIFY(nodeItem->isReadable() && hasContents(nodeItem) && hasContents(nodeItem->leader()));
        nodeItem->setTextScale(0.5);
        QVERIFY(!hasContents(nodeItem) && !hasContents(nodeItem->leader()));
        // Selected while too small to read, it is shown and selected, and let go, hidden again.
        plan.select(nodeLabel);
        QVERIFY(hasContents(nodeItem) && nodeItem->isSelected() && hasContents(nodeItem->leader()));
        plan.view->zoomToRect(-500.0, 500.0, -500.0, 500.0);
        QVERIFY(hasContents(nodeItem) && nodeItem->isSelected() && hasContents(nodeItem->leader()));
        SelectionManager::clearSelection();
        plan.refreshPlan();
        QVERIFY(!hasContents(nodeItem) && !nodeItem->isSelected() && !hasContents(nodeItem->leader()));

        plan.view->zoomToRect(-10.0, 30.0, -10.0, 30.0);
        QVERIFY(hasContents(nodeItem) && hasContents(conduitItem) && hasContents(nodeItem->leader()));
        QCOMPARE(render(), near);

        // Back where the program places it, the node label's leader has no route and no contents.
        nodeLabel->setPositionType(NodeLabelPositionTypes::Automatic);
        nodeItem->updateFromData();
        QVERIFY(nodeItem->leaderPath().isEmpty());
        QVERIFY(!hasContents(nodeItem->leader()));
        nodeLabel->setPositionType(NodeLabelPositionTypes::Manual);
        nodeItem->updateFromData();
        QVERIFY(hasContents(nodeItem->leader()));
        QCOMPARE(render(), near);

        // A route given while its label is hidden stays hidden until the label shows.
        nodeLabel->setPositionType(NodeLabelPositionTypes::Automatic);
        nodeItem->updateFromData();
        plan.view->zoomToRect(-400.0, 400.0, -400.0, 400.0);
        nodeLabel->setPositionType(NodeLabelPositionTypes::Manual);
        nodeItem->updateFromData();
        QCOMPARE(nodeItem->leaderPath(), leaderNear);
        QVERIFY(!hasContents(nodeItem) && !hasContents(nodeItem->leader()));
        plan.view->zoomToRect(-10.0, 30.0, -10.0, 30.0);
        QVERIFY(hasContents(nodeItem) && hasContents(nodeItem->leader()));
        QCOMPARE(render(), near);
    }

    // The plan's queries find labels by their drawn text box, scaled and turned as it is.
    void sceneQueriesFindLabels()
    {
        LabelPlan plan;
        const auto [a, b, conduit, nodeLabel, conduitLabel] = plan.labelledPipe(QPointF(20, 20));
        plan.addToPlan({a, b, conduit, nodeLabel, conduitLabel});
        Plan_Component_NodeLabel *nodeItem = plan.nodeLabelItem(nodeLabel);
        const QRectF nodeBox = nodeItem->sceneBoundingRect();
        QVERIFY(nodeBox.left() > 0.0 && nodeBox.bottom() > 0.0);

        const QList<Plan_Component *> atText = Plan_Scene::getPlanComponentsAtPoint(nodeBox.center());
        QVERIFY(atText.contains(nodeItem));
        QVERIFY(Plan_Scene::getPlanComponentsContainedWithinBox(nodeBox.adjusted(-0.01, -0.01, 0.01, 0.01))
                    .contains(nodeItem));
        QVERIFY(!Plan_Scene::getPlanComponentsContainedWithinBox(nodeBox.adjusted(0.1, 0.1, 0, 0)).contains(nodeItem));
        // The turned conduit label is caught by a box round its turned text.
        Plan_Component_ConduitLabel *conduitItem = plan.conduitLabelItem(conduitLabel);
        const QRectF conduitBox = conduitItem->sceneBoundingRect();
        QVERIFY(Plan_Scene::getPlanComponentsContainedWithinBox(conduitBox.adjusted(-0.01, -0.01, 0.01, 0.01))
                    .contains(conduitItem));
        QVERIFY(Plan_Scene::getPlanComponentsIntersectingWithBox(QRectF(conduitBox.center(), QSizeF(0.01, 0.01)))
                    .contains(conduitItem));
    }
};

MORNVALE_TEST(tst_PlanLabels);
#include "tst_PlanLabels.moc"
