// The node and conduit items on a real plan: what they draw from their data, how their grips move
// nodes and conduit ends (as one undo step each), and what the snapping offers while they do.

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Grip/Plan_Grip_ConduitDS.h"
#include "Plan/Grip/Plan_Grip_ConduitUS.h"
#include "Plan/Grip/Plan_Grip_Node_Position.h"
#include "Plan/Grip/Plan_Grip_Node_Rotation.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/PlanFixture.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_PathManager.h"
#include "Plan/Plan_SnapManager.h"
#include "PopUpMessageManager.h"
#include "PrimitiveCollisionShape.h"
#include "Support/TestRegistry.h"

#include <QGraphicsLineItem>
#include <QImage>
#include <QPainter>
#include <QGraphicsSceneMouseEvent>
#include <QProcess>
#include <QSet>
#include <QStyleOptionGraphicsItem>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

namespace {

bool nearPoint(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

bool nearRect(const QRectF &a, const QRectF &b, double tolerance = 1e-9)
{
    return nearPoint(a.topLeft(), b.topLeft(), tolerance) && nearPoint(a.bottomRight(), b.bottomRight(), tolerance);
}

// A plan angle in [0, 360).
double normalAngle(double angle)
{
    double a = std::fmod(angle, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

} // namespace

// The plan fixture with the program's own node and conduit items, a view showing x from -5 to 25
// and y from -10 to 20, and no automated design at the end of a series (it would size and turn the
// test's nodes).
class NetworkPlan : public PlanFixture
{
public:
    NetworkPlan()
    {
        PlanManager::setPlanComponentFactory(ComponentType::Node,
                                             [](ComponentID id) { return new Plan_Component_Node(id); });
        PlanManager::setPlanComponentFactory(ComponentType::Conduit,
                                             [](ComponentID id) { return new Plan_Component_Conduit(id); });
        CommandManager::disableAutomaticDesignUpdating();
        view->zoomToRect(-5.0, 25.0, -10.0, 20.0);
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 0;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = 0;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = 0;
    }

    ~NetworkPlan()
    {
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = m_DrawMode;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = m_ConduitStyle;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = m_NodeStyle;
    }

    Plan_Component_Node *nodeItem(Data_Component *node) const
    {
        return nodeItem(node->id());
    }

    Plan_Component_Node *nodeItem(ComponentID id) const
    {
        return dynamic_cast<Plan_Component_Node *>(PlanManager::getPlanComponent(id));
    }

    Plan_Component_Conduit *conduitItem(Data_Component *conduit) const
    {
        return conduitItem(conduit->id());
    }

    Plan_Component_Conduit *conduitItem(ComponentID id) const
    {
        return dynamic_cast<Plan_Component_Conduit *>(PlanManager::getPlanComponent(id));
    }

    void select(Data_Component *component)
    {
        ComponentUpdateTracker::componentSelected(component->id());
        refreshPlan();
    }

    // A main conduit A-B at y = 0 with the lateral node L at its middle, joined by the side conduit
    // from U above it; the conduits of the pipe catalog's first size and A, B and U of the manhole
    // catalog's when given.
    struct LateralJoin
    {
        Data_Component_Node *a;
        Data_Component_Node *b;
        Data_Component_Conduit *main;
        Data_Component_Node *upstream;
        Data_Component_Node *lateral;
        Data_Component_Conduit *side;
    };
    LateralJoin lateralJoin(Data_Catalog *pipes = nullptr, Data_Catalog *manholes = nullptr)
    {
        const auto node = [&](const char *name, const QPointF &position) {
            Data_Component_Node *made = network->node(position, manholes);
            made->setName(QString::fromLatin1(name));
            return made;
        };
        LateralJoin join;
        join.a = node("A", QPointF(0, 0));
        join.b = node("B", QPointF(20, 0));
        join.main = network->conduit(join.a, join.b, pipes);
        join.upstream = node("U", QPointF(10, 10));
        join.lateral = network->lateralNode("L", join.main, QPointF(10, 0));
        join.side = network->conduit(join.upstream, join.lateral, pipes);
        return join;
    }

    Plan_Grip *gripOf(Data_Component *component, int index) const
    {
        Maybe<Plan_Grip *> grip = Plan_GripManager::getGrip(PlanManager::getPlanComponent(component->id()), index);
        return grip.hasValue() ? grip.value() : nullptr;
    }

    // The snapped component, or the invalid ID.
    static ComponentID snapped()
    {
        Maybe<ComponentID> id = Plan_SnapManager::getSnappedComponentID();
        return id.hasValue() ? id.value() : ComponentID::INVALID_ID;
    }

    QPoint pixel(const QPointF &scenePosition) const { return view->mapFromScene(scenePosition); }
    QPointF sceneAt(const QPointF &scenePosition) const { return view->mapToScene(pixel(scenePosition)); }

    void moveTo(const QPointF &scenePosition) { QTest::mouseMove(viewport(), pixel(scenePosition)); }
    // Outside a grip or a drawing tool the plan hands mouse moves to the default state, not to
    // snapping: the snapping cases move the mouse and feed the snap manager that move directly.
    void snapAt(const QPointF &scenePosition)
    {
        moveTo(scenePosition);
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
        event.setScenePos(scenePosition);
        Plan_SnapManager::mouseMoveEvent(&event);
    }
    void clickAt(const QPointF &scenePosition)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, pixel(scenePosition));
    }

    QUndoStack *undoStack() const { return scenario->m_UndoStack; }

    // Custom node type 0 for the creation commands: manholes 1.2 across with 0.1 walls, 300 mm
    // pipes; the layer designs nothing automatically.
    void addManholeType()
    {
        project->catalogManager()->m_ListCustomNodeTypes.append({QStringLiteral("MH"), QStringLiteral("M"),
                                                                 network->circularManhole(1.2, 0.1),
                                                                 network->circularPipe(0.3, 0.05), {}});
        layer->m_Rules.m_Option_AutomateDesign = false;
    }

    void selectOnly(const QList<Data_Component *> &components)
    {
        QList<ComponentID> ids;
        for (Data_Component *component : components)
            ids.append(component->id());
        SelectionManager::selectComponents_Group_Reset(ids);
        refreshPlan();
    }

private:
    const quint16 m_DrawMode = Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual;
    const quint16 m_ConduitStyle = Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle;
    const quint16 m_NodeStyle = Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle;

public:

    QStringList undoTexts() const
    {
        QStringList texts;
        for (int i = 0; i < undoStack()->count(); ++i)
            texts.append(undoStack()->text(i));
        return texts;
    }
};

namespace {

int castConduitItemToNode()
{
    NetworkPlan plan;
    Data_Component_Node *a = plan.network->node("A", QPointF(0, 0));
    Data_Component_Node *b = plan.network->node("B", QPointF(10, 0));
    Data_Component_Conduit *c = plan.network->conduit(a, b);
    plan.addToPlan({a, b, c});
    // The pop-up goes to the output, where the parent reads it.
    PopUpMessageManager::Handler messages;
    messages.popup = [](const QString &title, const QString &text, int) {
        qInfo().noquote() << title << ":" << text;
    };
    PopUpMessageManager::setHandler(messages);
    plan.conduitItem(c)->toNode();
    return 0;
}

} // namespace

MORNVALE_TEST_CHILD(castConduitItemToNode, castConduitItemToNode);

class tst_PlanNetworkItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void itemsFollowTheCommandsAndTheUndo()
    {
        NetworkPlan plan;
        plan.addManholeType();

        const ComponentID a = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        const ComponentID b = CommandManager::Data::Node::createCustom(QPointF(10, 0), 0, 0.0);
        Plan_Component_Node *nodeA = plan.nodeItem(a);
        QVERIFY(nodeA);
        QVERIFY(plan.nodeItem(b));
        QCOMPARE(nodeA->zValue(), 7.0);
        QCOMPARE(nodeA->pos(), QPointF(0, 0));
        QVERIFY(!nodeA->path().isEmpty());

        CommandManager::Data::Conduit::create(a, b);
        Maybe<Data_Component_Node *> foundA = DataGetter::Component::node(a, plan.scenario);
        QVERIFY(foundA.hasValue());
        QCOMPARE(foundA.value()->listConduitsDS().size(), 1);
        const ComponentID conduit = foundA.value()->listConduitsDS().first()->id();
        Plan_Component_Conduit *conduitItem = plan.conduitItem(conduit);
        QVERIFY(conduitItem);
        QCOMPARE(conduitItem->zValue(), 6.0);
        // Cut at the manholes' outer walls, 0.7 from each centre.
        QVERIFY(nearPoint(conduitItem->positionEndUS(), QPointF(0.7, 0), 1e-9));
        QVERIFY(nearPoint(conduitItem->positionEndDS(), QPointF(9.3, 0), 1e-9));

        // A data change redraws the item: the moved node and the conduit follow.
        CommandManager::Data::Node::position(b, QPointF(10, 5));
        QCOMPARE(plan.nodeItem(b)->pos(), QPointF(10, 5));
        QVERIFY(nearPoint(conduitItem->positionEndDS(), QPointF(10, 5) - QPointF(10, 5) / std::hypot(10, 5) * 0.7,
                          1e-9));

        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(plan.nodeItem(b)->pos(), QPointF(10, 0));
        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!PlanManager::getPlanComponent(conduit));
        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!PlanManager::getPlanComponent(b));
        QVERIFY(PlanManager::getPlanComponent(a));
    }

    // Far out a manhole is a fraction of a pixel: it stays a dot where it stands, and a flagged one
    // keeps the faint ring its highlight's stroke leaves, the highlight's width across, about it.
    void nodesUnderAPixelStayVisible()
    {
        NetworkPlan plan;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = plan.network->circularManhole(1.2, 0.0);
        Data_Component_Node *plain = plan.network->node(QPointF(0, 0), manholes);
        Data_Component_Node *flagged = plan.network->node(QPointF(300, 0), manholes);
        plan.addToPlan({plain, flagged});
        PlanManager::getPlanComponent(flagged->id())->displayHavingIssue();
        // 2,000 m across 200 pixels: 10 m a pixel, the manholes a seventh of one.
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PlanManager::scene()->render(&painter, QRectF(0, 0, 200, 200), QRectF(-1000, -1000, 2000, 2000));
        painter.end();

        int plainInk = 0;
        int ringInk = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 0)
                    continue;
                const double fromPlain = QLineF(QPointF(x + 0.5, y + 0.5), QPointF(100, 100)).length();
                const double fromFlagged = QLineF(QPointF(x + 0.5, y + 0.5), QPointF(130, 100)).length();
                if (fromPlain < 1.5 && c.red() < 60)
                    ++plainInk;
                else if (fromFlagged > 1.0 && fromFlagged < 4.0 && c.red() > c.blue() + 100)
                    ++ringInk;
                else
                    QVERIFY2(fromFlagged < 1.5 || (fromFlagged < 4.0 && c.red() > c.blue() + 100),
                             qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
            }
        QVERIFY(plainInk > 0);
        // The 5-pixel pen's ring, 2.5 pixels out: about sixteen pixels around.
        QVERIFY(ringInk > 10);
    }

    // Grips exist while their owner is selected, sit where the owner draws, and go with it.
    void gripsFollowTheSelectionAndTheirOwner()
    {
        NetworkPlan plan;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = plan.network->circularManhole(1.2, 0.0);
        Data_Component_Node *a = plan.network->node(QPointF(0, 0), manholes);
        Data_Component_Node *b = plan.network->node(QPointF(10, 0), manholes);
        Data_Component_Conduit *c = plan.network->conduit(a, b);
        plan.addToPlan({a, b, c});
        QVERIFY(!plan.gripOf(a, 0) && !plan.gripOf(c, 0));

        plan.selectOnly({a, c});
        QVERIFY(dynamic_cast<Plan_Grip_Node_Position *>(plan.gripOf(a, 0)));
        QVERIFY(dynamic_cast<Plan_Grip_Node_Rotation *>(plan.gripOf(a, 1)));
        QCOMPARE(plan.gripOf(a, 1)->gripPosition(), QPointF(0, 0));
        QVERIFY(dynamic_cast<Plan_Grip_ConduitUS *>(plan.gripOf(c, 0)));
        QVERIFY(dynamic_cast<Plan_Grip_ConduitDS *>(plan.gripOf(c, 1)));
        // The conduit's grips sit on its drawn ends, at the manholes' walls.
        QVERIFY(nearPoint(plan.gripOf(c, 0)->gripPosition(), QPointF(0.6, 0)));
        QVERIFY(nearPoint(plan.gripOf(c, 1)->gripPosition(), QPointF(9.4, 0)));
        QVERIFY(!plan.gripOf(b, 0));

        plan.selectOnly({b});
        QVERIFY(!plan.gripOf(a, 0) && !plan.gripOf(a, 1) && !plan.gripOf(c, 0) && !plan.gripOf(c, 1));
        QVERIFY(plan.gripOf(b, 0) && plan.gripOf(b, 1));
    }

    // An undo that takes away the node whose grip is being dragged ends the drag cleanly.
    void undoWhileDraggingANewNode()
    {
        NetworkPlan plan;
        plan.addManholeType();
        const ComponentID id = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, plan.scenario);
        QVERIFY(node.hasValue());
        plan.selectOnly({node.value()});
        Plan_GripManager::grabNewGrip(plan.gripOf(node.value(), 0));
        plan.moveTo(QPointF(4, 4));
        // From outside the plan (the plan's own Ctrl+Z cancels the grip first).
        CommandManager::undoCommand();
        QVERIFY(!PlanManager::getPlanComponent(id));
        QVERIFY(!Plan_GripManager::isActive());
        QVERIFY(Plan_ObjectInterface_HasPreview::listOfActivePreviews().isEmpty());
        plan.moveTo(QPointF(6, 2));
        plan.clickAt(QPointF(6, 2));
        QCOMPARE(plan.undoStack()->index(), 0);
    }

    // A drag ended from elsewhere than its grip (the components panel's Undo clears the selection,
    // and so the held grip; the plan's own Ctrl+Z returns the plan to its default state first) leaves
    // no grey copy behind, neither the node's nor its links', and puts the node and its links back
    // where the data has them.
    void dragEndedFromOutsideLeavesNoGhost_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("selection cleared") << "clear";
        QTest::newRow("undo from outside the plan") << "undo";
        QTest::newRow("the plan's Ctrl+Z") << "ctrl+z";
    }

    void dragEndedFromOutsideLeavesNoGhost()
    {
        QFETCH(QString, ending);
        const bool undo = ending != "clear";
        NetworkPlan plan;
        PlanManager::setPlanComponentFactory(ComponentType::Link,
                                             [](ComponentID id) { return new Plan_Component_Link(id); });
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = plan.network->circularManhole(1.2, 0.0);
        Data_Component_Node *in = plan.network->node(QPointF(0, 10), manholes);
        Data_Component_Node *moved = plan.network->node(QPointF(10, 10), manholes);
        Data_Component_Node *out = plan.network->node(QPointF(20, 10), manholes);
        Data_Component_Link *linkIn = plan.network->link(in, moved);
        Data_Component_Link *linkOut = plan.network->link(moved, out);
        plan.addToPlan({in, moved, out, linkIn, linkOut});
        const auto linkPath = [](Data_Component *link) {
            return dynamic_cast<Plan_Component_Link *>(PlanManager::getPlanComponent(link->id()))->path();
        };
        const QPainterPath restingIn = linkPath(linkIn);
        const QPainterPath restingOut = linkPath(linkOut);
        // An edit elsewhere for the undo to take back.
        if (undo)
            CommandManager::Data::Node::position(in->id(), QPointF(0, 12));
        const auto ghosts = [&plan] {
            int count = 0;
            for (QGraphicsItem *item : plan.view->scene()->items())
                if (!item->parentItem() && item->zValue() == 2.0)
                    ++count;
            return count;
        };
        plan.clickAt(moved->position());
        plan.clickAt(moved->position());
        QVERIFY(Plan_GripManager::isActive(plan.nodeItem(moved), 0));
        plan.moveTo(QPointF(12, 6));
        plan.moveTo(QPointF(14, 4));
        // The node's ghost and one for each of its links.
        QCOMPARE(ghosts(), 3);
        QVERIFY(linkPath(linkIn) != restingIn);
        if (undo) {
            if (ending == "ctrl+z")
                QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
            else
                CommandManager::undoCommand();
            QCOMPARE(in->position(), QPointF(0, 10));
        } else {
            SelectionManager::clearSelection();
            plan.refreshPlan();
        }
        QVERIFY(!Plan_GripManager::isActive());
        QVERIFY(Plan_ObjectInterface_HasPreview::listOfActivePreviews().isEmpty());
        QCOMPARE(ghosts(), 0);
        QCOMPARE(plan.nodeItem(moved)->pos(), QPointF(10, 10));
        QCOMPARE(linkPath(linkIn), restingIn);
        QCOMPARE(linkPath(linkOut), restingOut);
        QCOMPARE(moved->position(), QPointF(10, 10));
    }

    void itemOfAMissingComponentAndTheWrongCast()
    {
        NetworkPlan plan;
        // A node the current scenario does not hold.
        NetworkFixture elsewhere;
        Data_Component_Node *stray = elsewhere.node(QPointF(5, 5), plan.network->circularManhole(1.2, 0.1));
        Plan_Component_Node item(stray->id());
        QCOMPARE(item.pos(), QPointF(0, 0));
        QVERIFY(item.path().isEmpty());
        QVERIFY(item.isNode() && !item.isConduit());
        QCOMPARE(item.toNode(), &item);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MORNVALE_TEST_CHILD", "castConduitItemToNode");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY(output.contains("Casting to wrong data component type. Program aborting."));
    }

    void nodeOutlines_data()
    {
        QTest::addColumn<int>("widthStyle");
        QTest::addColumn<int>("geometry"); // 0 circular 1.2 with wall 0.1, 1 rectangle 1.2 by 0.9, 2 none
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("outlines");
        QTest::addColumn<double>("width");
        QTest::newRow("circular, both walls") << 0 << 0 << 0.0 << 2 << 1.4;
        QTest::newRow("circular, inner wall") << 1 << 0 << 0.0 << 1 << 1.2;
        QTest::newRow("circular, outer wall") << 2 << 0 << 0.0 << 1 << 1.4;
        QTest::newRow("rectangle turned 30") << 1 << 1 << 30.0 << 1 << 0.0;
        QTest::newRow("diameter and wall 0") << 0 << 3 << 0.0 << 0 << 0.0;
        QTest::newRow("no catalog") << 0 << 2 << 0.0 << 0 << 0.0;
    }

    void nodeOutlines()
    {
        QFETCH(int, widthStyle);
        QFETCH(int, geometry);
        QFETCH(double, rotation);
        QFETCH(int, outlines);
        QFETCH(double, width);
        NetworkPlan plan;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = quint16(widthStyle);
        Data_Catalog *catalog = nullptr;
        if (geometry == 0)
            catalog = plan.network->circularManhole(1.2, 0.1);
        else if (geometry == 1)
            catalog = plan.network->rectangularManhole(1.2, 0.9, 0.1);
        else if (geometry == 3)
            catalog = plan.network->circularManhole(0.0, 0.0);
        Data_Component_Node *node = plan.network->node(QPointF(3, 4), catalog);
        node->setRotation(rotation);
        plan.addToPlan({node});
        Plan_Component_Node *item = plan.nodeItem(node);
        QVERIFY(item);
        QCOMPARE(item->pos(), QPointF(3, 4));
        const QList<QPolygonF> drawn = item->path().toSubpathPolygons();
        QCOMPARE(drawn.size(), outlines);
        if (geometry == 0)
            QVERIFY(nearRect(item->path().boundingRect(), QRectF(-width / 2, -width / 2, width, width), 1e-6));
        if (geometry == 1) {
            const QPolygonF expected = QTransform().rotate(-30.0).map(QPolygonF(QRectF(-0.6, -0.45, 1.2, 0.9)));
            for (const QPointF &corner : expected) {
                bool found = false;
                for (const QPointF &point : drawn.first())
                    found = found || nearPoint(point, corner, 1e-9);
                QVERIFY2(found, qPrintable(QStringLiteral("%1 %2").arg(corner.x()).arg(corner.y())));
            }
        }
    }

    void nodeLinework()
    {
        NetworkPlan plan;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = 1;
        Data_CustomNodeType type;
        type.m_Linework.moveTo(-1, 0);
        type.m_Linework.lineTo(0, 0);
        plan.project->catalogManager()->m_ListCustomNodeTypes.append(type);
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = plan.network->circularManhole(1.0, 0.0);
        catalog->m_ListRecords[0].m_Linework.moveTo(0, 0);
        catalog->m_ListRecords[0].m_Linework.lineTo(2, 0);
        catalog->m_Linework_AllSizes.moveTo(0, 0);
        catalog->m_Linework_AllSizes.lineTo(0, 3);
        Data_Component_Node *node = plan.network->node(QPointF(0, 0), catalog);
        plan.addToPlan({node});
        // The circle, then the size's, the catalog's and the custom type's lines.
        const QList<QPolygonF> drawn = plan.nodeItem(node)->path().toSubpathPolygons();
        QCOMPARE(drawn.size(), 4);
        QCOMPARE(drawn.at(1).last(), QPointF(2, 0));
        QCOMPARE(drawn.at(2).last(), QPointF(0, 3));
        QCOMPARE(drawn.at(3).first(), QPointF(-1, 0));
    }

    // Dialogs change a catalog's records, the custom node types and the display options in place;
    // the plan then redraws every item from its data. Each node outline and each pipe cut at its
    // end nodes follows whatever it is drawn from.
    void outlinesFollowWhatTheyAreDrawnFrom_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"diameter", "wall", "size's linework", "catalog's linework",
                                   "custom type's linework", "width style", "size", "custom type", "rotation",
                                   "position"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    void outlinesFollowWhatTheyAreDrawnFrom()
    {
        QFETCH(QString, change);
        NetworkPlan plan;
        Data_CustomNodeType type;
        type.m_Linework.moveTo(-0.2, 0);
        type.m_Linework.lineTo(0.2, 0);
        QList<Data_CustomNodeType> &types = plan.project->catalogManager()->m_ListCustomNodeTypes;
        types = {type, type};
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = plan.network->circularManhole(1.2, 0.1);
        catalog->addRecord(0, QStringLiteral("1500"), 1.5, 0.0, 0.1, 0.0, 0.0, 0.0);
        Data_Catalog_Conduit_Pipe *pipes = plan.network->pipeCatalog();
        pipes->addRecord(0, QStringLiteral("300mm"), QString(), 0.3, 0.0, 0.05, false, 100.0, 0.005, 0.1, 1.0);
        Data_Component_Node *a = plan.network->node(QPointF(0, 0), catalog);
        Data_Component_Node *b = plan.network->node(QPointF(10, 0), catalog);
        Data_Component_Conduit *c = plan.network->conduit(a, b, pipes, 0);
        plan.addToPlan({a, b, c});
        Plan_Component_Node *node = plan.nodeItem(a);
        auto *pipe = dynamic_cast<Plan_Component_Conduit *>(PlanManager::getPlanComponent(c->id()));
        QVERIFY(node && pipe);
        const QPainterPath outlineBefore = node->path();
        const QPainterPath pipeBefore = pipe->path();

        if (change == "diameter")
            catalog->m_ListRecords[0].m_Dimension1 = 1.6;
        else if (change == "wall")
            catalog->m_ListRecords[0].m_WallThickness = 0.3;
        else if (change == "size's linework")
            catalog->m_ListRecords[0].m_Linework.lineTo(0.4, 0.4);
        else if (change == "catalog's linework")
            catalog->m_Linework_AllSizes.lineTo(0.3, 0.1);
        else if (change == "custom type's linework")
            types[0].m_Linework.lineTo(0.2, 0.3);
        else if (change == "width style")
            Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = 1;
        else if (change == "size")
            a->setCatalogIndex(1);
        else if (change == "custom type") {
            types[1].m_Linework.lineTo(0.0, 0.4);
            a->setCustomNodeTypeIndex(1);
        }
        else if (change == "rotation")
            a->setRotation(30.0);
        else if (change == "position")
            a->setPosition(QPointF(0.0, 1.0));
        PlanManager::refreshAllComponents();

        QCOMPARE(node->path(), Plan_Component_Node::shapePath_FromDataAtStoredRotation(a, false));
        QVERIFY(!PrimitiveCollisionShape::sameLinework(node->path(), outlineBefore) || change == "position");
        // The pipe as an item drawn afresh from the same data cuts it.
        Plan_Component_Conduit fresh(c->id());
        fresh.updateFromData();
        QVERIFY(PrimitiveCollisionShape::sameLinework(pipe->path(), fresh.path()));
        // The walls start at the manhole's outside: further out for a wider one, nearer for the
        // inner wall alone. Lines inside the manhole leave them where they were.
        const bool moved = change == "diameter" || change == "wall" || change == "width style" || change == "size" ||
                           change == "position";
        QCOMPARE(!PrimitiveCollisionShape::sameLinework(pipe->path(), pipeBefore), moved);
    }

    void conduitDrawModes_data()
    {
        QTest::addColumn<int>("drawMode");
        QTest::addColumn<int>("widthStyle");
        QTest::addColumn<bool>("schematicSize");
        QTest::addColumn<int>("lines"); // wall or centre lines; the arrowhead comes on top
        QTest::newRow("per catalog, drawn size") << 0 << 0 << false << 4;
        QTest::newRow("per catalog, schematic size") << 0 << 0 << true << 1;
        QTest::newRow("schematic") << 1 << 0 << false << 1;
        QTest::newRow("actual, schematic size") << 2 << 0 << true << 4;
        QTest::newRow("inner walls only") << 2 << 1 << false << 2;
        QTest::newRow("outer walls only") << 2 << 2 << false << 2;
    }

    void conduitDrawModes()
    {
        QFETCH(int, drawMode);
        QFETCH(int, widthStyle);
        QFETCH(bool, schematicSize);
        QFETCH(int, lines);
        NetworkPlan plan;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = quint16(drawMode);
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = quint16(widthStyle);
        Data_Catalog_Conduit_Pipe *pipes = plan.network->pipeCatalog();
        pipes->addRecord(0, QStringLiteral("300mm"), QString(), 0.3, 0.0, 0.05, schematicSize, 100.0, 0.005, 0.1, 1.0);
        // Nodes without catalog: each line is cut square at the node's centre.
        Data_Component_Node *a = plan.network->node("A", QPointF(0, 0));
        Data_Component_Node *b = plan.network->node("B", QPointF(10, 0));
        Data_Component_Conduit *c = plan.network->conduit(a, b, pipes, 0);
        plan.addToPlan({a, b, c});
        Plan_Component_Conduit *item = plan.conduitItem(c);
        QVERIFY(item);
        const QList<QPolygonF> drawn = item->path().toSubpathPolygons();
        QCOMPARE(drawn.size(), lines + 1);
        QCOMPARE(item->positionEndUS(), QPointF(0, 0));
        QCOMPARE(item->positionEndDS(), QPointF(10, 0));
        // The arrowhead: tip at the downstream end, 0.6 long and 0.36 wide.
        QVERIFY(nearRect(drawn.last().boundingRect(), QRectF(9.4, -0.18, 0.6, 0.36)));
        double halfWidth = 0.0;
        for (qsizetype i = 0; i < lines; ++i)
            halfWidth = std::max(halfWidth, std::abs(drawn.at(i).first().y()));
        const double expectedHalf = lines == 1 ? 0.0 : (widthStyle == 1 ? 0.15 : 0.2);
        QVERIFY(std::abs(halfWidth - expectedHalf) < 1e-9);

        // Painted at 100 pixels a unit: the arrowhead is filled, the pipe between its lines is not.
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(100.0, 100.0);
        painter.translate(-7.5, 0.5);
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
        painter.end();
        // (9.5, 0.12) inside the arrowhead, off every line; (8.5, 0.1) between the walls.
        QCOMPARE(qGray(image.pixel(200, 62)), 0);
        QCOMPARE(qGray(image.pixel(100, 60)), 255);
    }

    // A flagged pipe's halo is the issue pen's round stroke, 5 pixels wide, around what the pipe
    // draws: far out (its arrowhead and walls a fraction of a pixel) as near in, where its walls
    // stand apart. Each pixel's red against the share of it within 2.5 pixels of a drawn line, by
    // sampling. Qt's filler adds up the edges of outlines that overlap in one fill: stroking walls
    // a tenth of a pixel apart and a dot-sized arrowhead as one path doubled the halo's edge
    // pixels, half a pixel's red too much; where a near arrowhead's outline crosses a wall's it
    // still adds up to a third.
    void flaggedConduitHaloIsThePensWidth_data()
    {
        QTest::addColumn<int>("drawMode");
        QTest::addColumn<double>("pixelsPerMetre");
        QTest::newRow("far, centre line") << 1 << 0.5;
        QTest::newRow("far, walls a tenth of a pixel apart") << 2 << 0.5;
        QTest::newRow("near, walls 4 pixels apart") << 2 << 10.0;
    }

    void flaggedConduitHaloIsThePensWidth()
    {
        QFETCH(int, drawMode);
        QFETCH(double, pixelsPerMetre);
        NetworkPlan plan;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = quint16(drawMode);
        Data_Catalog_Conduit_Pipe *pipes = plan.network->pipeCatalog();
        pipes->addRecord(0, QStringLiteral("300mm"), QString(), 0.3, 0.0, 0.05, false, 100.0, 0.005, 0.1, 1.0);
        // Askew, so that no edge runs along the pixels. About 60 pixels long either way.
        const QPointF end = QPointF(61.5, -19.6) / pixelsPerMetre;
        Data_Component_Node *a = plan.network->node("A", QPointF(0, 0));
        Data_Component_Node *b = plan.network->node("B", end);
        Data_Component_Conduit *c = plan.network->conduit(a, b, pipes, 0);
        plan.addToPlan({a, b, c});
        Plan_Component_Conduit *item = plan.conduitItem(c);
        QVERIFY(item);
        item->displayHavingIssue();

        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QTransform toPixels;
        toPixels.translate(10.3, 40.2);
        toPixels.scale(pixelsPerMetre, pixelsPerMetre);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(toPixels);
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
        painter.end();

        QList<QLineF> lines;
        for (const QPolygonF &polygon : item->path().toSubpathPolygons())
            for (qsizetype i = 1; i < polygon.size(); ++i)
                lines.append(toPixels.map(QLineF(polygon.at(i - 1), polygon.at(i))));
        const auto fromLines = [&lines](const QPointF &p) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const QLineF &line : lines) {
                const QPointF along = line.p2() - line.p1();
                const double squared = QPointF::dotProduct(along, along);
                const double t =
                    squared > 0.0 ? std::clamp(QPointF::dotProduct(p - line.p1(), along) / squared, 0.0, 1.0) : 0.0;
                nearest = std::min(nearest, QLineF(p, line.p1() + t * along).length());
            }
            return nearest;
        };
        int haloPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Off the black lines and the filled arrowhead: the halo alone, at half opacity.
                if (fromLines(QPointF(x + 0.5, y + 0.5)) < 1.5)
                    continue;
                constexpr int samples = 8;
                int inside = 0;
                for (int j = 0; j < samples; ++j)
                    for (int i = 0; i < samples; ++i)
                        inside += fromLines(QPointF(x + (i + 0.5) / samples, y + (j + 0.5) / samples)) <= 2.5;
                const double expected = double(inside) / (samples * samples);
                const double drawn = 2.0 * (1.0 - qGreen(image.pixel(x, y)) / 255.0);
                QVERIFY2(std::abs(drawn - expected) <= 0.35,
                         qPrintable(QStringLiteral("at %1, %2: %3 of the pixel red, %4 within the pen")
                                        .arg(x)
                                        .arg(y)
                                        .arg(drawn)
                                        .arg(expected)));
                haloPixels += expected > 0.5;
            }
        QVERIFY(haloPixels > 100);
    }

    void conduitEndsAtNodesAndMainConduits()
    {
        NetworkPlan plan;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 2;
        Data_Catalog_Conduit_Pipe *pipes = plan.network->circularPipe(0.3, 0.05);
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = plan.network->circularManhole(1.2, 0.0);
        NetworkFixture &net = *plan.network;
        const auto [a, b, main, upstream, lateral, side] = plan.lateralJoin(pipes, manholes);
        // Without a catalog at all the conduit still draws its centre line and arrowhead.
        Data_Component_Node *bare = net.node(QPointF(0, -5));
        Data_Component_Conduit *plain = net.conduit(bare, a);
        plan.addToPlan({a, b, main, upstream, lateral, side, bare, plain});

        QVERIFY(nearPoint(plan.conduitItem(main)->positionEndUS(), QPointF(0.6, 0)));
        QVERIFY(nearPoint(plan.conduitItem(main)->positionEndDS(), QPointF(19.4, 0)));
        // The lateral stops at the main conduit's outer wall, 0.2 from its centre line.
        QVERIFY(nearPoint(plan.conduitItem(side)->positionEndUS(), QPointF(10, 9.4)));
        QVERIFY(nearPoint(plan.conduitItem(side)->positionEndDS(), QPointF(10, 0.2)));
        QVERIFY(plan.nodeItem(bare)->path().isEmpty());
        QVERIFY(nearPoint(plan.conduitItem(plain)->positionEndUS(), QPointF(0, -5)));
        QVERIFY(nearPoint(plan.conduitItem(plain)->positionEndDS(), QPointF(0, -0.6)));
        QCOMPARE(plan.conduitItem(plain)->path().toSubpathPolygons().size(), 2);
    }

    // An item keeps its path while what it is drawn from stays the same; each change below must
    // still give the path a new item draws from the same data.
    void conduitPathFollowsWhatItIsDrawnFrom()
    {
        NetworkPlan plan;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 2;
        NetworkFixture &net = *plan.network;
        Data_Catalog_Conduit_Pipe *pipes = net.circularPipe(0.3, 0.05);
        pipes->addRecord(0, QStringLiteral("600mm"), QString(), 0.6, 0.0, 0.07, false, 100.0, 0.005, 0.1, 1.0);
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = net.circularManhole(1.2, 0.0);
        manholes->addRecord(0, QStringLiteral("2400mm"), 2.4, 0.0, 0.0, 0.0, 0.0, 0.0);
        const auto [a, b, main, upstream, lateral, side] = plan.lateralJoin(pipes, manholes);
        plan.addToPlan({a, b, main, upstream, lateral, side});

        const auto same = [](const QPainterPath &x, const QPainterPath &y) {
            if (x.elementCount() != y.elementCount())
                return false;
            for (int i = 0; i < x.elementCount(); ++i)
                if (x.elementAt(i).type != y.elementAt(i).type || x.elementAt(i).x != y.elementAt(i).x ||
                    x.elementAt(i).y != y.elementAt(i).y)
                    return false;
            return true;
        };
        const std::function<void()> unchanged = [] {};
        const QList<std::pair<const char *, std::function<void()>>> changes = {
            {"nothing", unchanged},
            {"main conduit resized", [&] { main->setCatalogIndex(1); }},
            {"upstream node resized", [&] { a->setCatalogIndex(1); }},
            {"node moved", [&] { upstream->setPosition(QPointF(12, 9)); }},
            {"pipe record widened in the catalog",
             [&] {
                 pipes->m_Records[1].m_Dimension1 = 0.675;
             }},
            {"drawn schematically", [] {
                 Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 1;
             }},
        };
        for (const auto &[name, change] : changes) {
            QPainterPath mainBefore = plan.conduitItem(main)->path();
            QPainterPath sideBefore = plan.conduitItem(side)->path();
            change();
            for (Data_Component_Conduit *conduit : {main, side}) {
                Plan_Component_Conduit *item = plan.conduitItem(conduit);
                item->updateFromData();
                Plan_Component_Conduit fresh(conduit->id());
                fresh.updateFromData();
                QVERIFY2(same(item->path(), fresh.path()), name);
                QVERIFY2(nearPoint(item->positionEndUS(), fresh.positionEndUS()) &&
                             nearPoint(item->positionEndDS(), fresh.positionEndDS()),
                         name);
            }
            const bool moved = !same(plan.conduitItem(main)->path(), mainBefore) ||
                               !same(plan.conduitItem(side)->path(), sideBefore);
            QVERIFY2(moved == (std::string_view(name) != "nothing"), name);
        }
    }

    void nodeDragMovesAndTurnsInOneStep()
    {
        NetworkPlan plan;
        NetworkFixture &net = *plan.network;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = net.rectangularManhole(1.2, 0.9, 0.0);
        Data_Component_Node *a = net.node(QPointF(0, 0), manholes);
        Data_Component_Node *b = net.node(QPointF(10, 0), manholes);
        Data_Component_Conduit *c = net.conduit(a, b);
        plan.addToPlan({a, b, c});
        plan.select(a);
        Plan_Grip *grip = plan.gripOf(a, 0);
        QVERIFY(dynamic_cast<Plan_Grip_Node_Position *>(grip));
        const double storedB = b->rotation();
        const QPainterPath restingB = plan.nodeItem(b)->path();
        const QPointF restingEnd = plan.conduitItem(c)->positionEndUS();

        Plan_GripManager::grabNewGrip(grip);
        const QList<Plan_Component *> group = {plan.nodeItem(a), plan.conduitItem(c), plan.nodeItem(b)};
        QCOMPARE(Plan_ObjectInterface_HasPreview::listOfActivePreviews(), group);
        QVERIFY(Plan_GhostManager::ghost(plan.nodeItem(a)));
        const QPointF target(10, 10);
        plan.moveTo(target);
        QCOMPARE(plan.nodeItem(a)->pos(), plan.sceneAt(target));
        // B turns live to face the pipe now coming from the north; the rotation grip follows A.
        QVERIFY(plan.nodeItem(b)->path() != restingB);
        QCOMPARE(plan.gripOf(a, 1)->gripPosition(), plan.sceneAt(target));
        QCOMPARE(b->rotation(), storedB);

        // Escape puts everything back and leaves no trace.
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(a->position(), QPointF(0, 0));
        QCOMPARE(plan.nodeItem(a)->pos(), QPointF(0, 0));
        QCOMPARE(plan.nodeItem(b)->path(), restingB);
        QCOMPARE(plan.conduitItem(c)->positionEndUS(), restingEnd);
        QCOMPARE(plan.gripOf(a, 1)->gripPosition(), QPointF(0, 0));
        QCOMPARE(plan.undoStack()->count(), 0);
        QVERIFY(!Plan_GhostManager::ghost(plan.nodeItem(a)));

        // Away first: a move to where the mouse already is never reaches the plan.
        plan.moveTo(QPointF(0, 5));
        QVERIFY(plan.gripOf(a, 0));
        Plan_GripManager::grabNewGrip(plan.gripOf(a, 0));
        QVERIFY(Plan_GripManager::isActive());
        plan.moveTo(target);
        QCOMPARE(plan.nodeItem(a)->pos(), plan.sceneAt(target));
        plan.clickAt(target);
        QCOMPARE(a->position(), plan.sceneAt(target));
        const double turned = QLineF(a->position(), b->position()).angle();
        QVERIFY(std::abs(normalAngle(b->rotation()) - normalAngle(Data_Component_Node::rotationIfSinglePipe(
                                                            b->position(), manholes, PathDirections::Upstream,
                                                            a->position()))) < 1e-6);
        QVERIFY(std::abs(normalAngle(b->rotation()) - normalAngle(storedB)) > 1.0 || turned == 0.0);
        QCOMPARE(plan.undoTexts(), QStringList({"Move node"}));
        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(a->position(), QPointF(0, 0));
        QCOMPARE(b->rotation(), storedB);
    }

    void farNodesThatNeverTurn_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("secondConduit");
        QTest::newRow("rotation locked") << true << false;
        QTest::newRow("two conduits") << false << true;
        QTest::newRow("angle unchanged") << false << false;
    }

    void farNodesThatNeverTurn()
    {
        QFETCH(bool, locked);
        QFETCH(bool, secondConduit);
        NetworkPlan plan;
        NetworkFixture &net = *plan.network;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = net.rectangularManhole(1.2, 0.9, 0.0);
        Data_Component_Node *a = net.node(QPointF(0, 0), manholes);
        Data_Component_Node *b = net.node(QPointF(10, 0), manholes);
        Data_Component_Conduit *c = net.conduit(a, b);
        QList<Data_Component *> all = {a, b, c};
        if (secondConduit) {
            Data_Component_Node *d = net.node(QPointF(20, 0), manholes);
            all << d << net.conduit(b, d);
        }
        b->setFlag_RotationLocked(locked);
        // B already faces A when A moves straight along the pipe.
        b->setRotation(Data_Component_Node::rotationIfSinglePipe(b->position(), manholes, PathDirections::Upstream,
                                                                 a->position()));
        plan.addToPlan(all);
        const QPainterPath restingB = plan.nodeItem(b)->path();
        const double storedB = b->rotation();
        plan.select(a);
        Plan_GripManager::grabNewGrip(plan.gripOf(a, 0));
        const QPointF target = (locked || secondConduit) ? QPointF(5, 8) : QPointF(-3, 0);
        plan.moveTo(target);
        QCOMPARE(plan.nodeItem(b)->path(), restingB);
        plan.clickAt(target);
        QCOMPARE(b->rotation(), storedB);
        QCOMPARE(plan.undoTexts(), QStringList({"Move node"}));
        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(a->position(), QPointF(0, 0));
    }

    void lateralNodeSlidesAlongItsMainConduit()
    {
        NetworkPlan plan;
        const auto [a, b, main, upstream, lateral, side] = plan.lateralJoin();
        plan.addToPlan({a, b, main, upstream, lateral, side});
        plan.select(upstream);
        Plan_GripManager::grabNewGrip(plan.gripOf(upstream, 0));
        QVERIFY(Plan_ObjectInterface_HasPreview::listOfActivePreviews().contains(plan.nodeItem(lateral)));
        const QPointF target(14, 10);
        plan.moveTo(target);
        QVERIFY(nearPoint(plan.nodeItem(lateral)->pos(), QPointF(plan.sceneAt(target).x(), 0)));
        QVERIFY(nearPoint(plan.conduitItem(side)->positionEndDS(), QPointF(plan.sceneAt(target).x(), 0)));
        plan.clickAt(target);
        QVERIFY(nearPoint(lateral->position(), QPointF(plan.sceneAt(target).x(), 0)));
        QCOMPARE(plan.undoTexts(), QStringList({"Move node"}));
    }

    // A node whose only conduit leaves into a lateral faces where that lateral meets its main
    // conduit, not where the lateral node stood before the drag, live and once dropped. Dragged by
    // clicks: one selects the node, one grabs its position grip, one drops it.
    void nodeDrainingIntoALateralFacesItsMainConduit_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QPointF>("target");
        QTest::newRow("upstream node aside") << "U" << QPointF(14, 10);
        QTest::newRow("upstream node to the left") << "U" << QPointF(3, 6);
        QTest::newRow("main conduit's end node") << "A" << QPointF(0, -4);
    }

    void nodeDrainingIntoALateralFacesItsMainConduit()
    {
        QFETCH(QString, dragged);
        QFETCH(QPointF, target);
        NetworkPlan plan;
        const auto [a, b, main, upstream, lateral, side] = plan.lateralJoin();
        // Boxes that face downstream along a lone pipe, so that a turn shows in their outline.
        Data_Catalog_Node_ManholeAndCatchbasin *boxes = plan.network->rectangularManhole(1.2, 0.9, 0.0);
        for (Data_Component_Node *node : {a, b, upstream})
            node->setCatalog(boxes);
        plan.addToPlan({a, b, main, upstream, lateral, side});
        const double storedRotation = upstream->rotation();
        Data_Component_Node *moved = dragged == "U" ? upstream : a;
        const QPointF start = moved->position();
        plan.clickAt(start);
        QVERIFY(plan.nodeItem(moved)->isSelected());
        plan.clickAt(start);
        QVERIFY(Plan_GripManager::isActive(plan.nodeItem(moved), 0));
        // Two steps: the second is never at the pointer's last place, which the window would drop.
        plan.moveTo((start + target) / 2.0);
        plan.moveTo(target);
        const QPointF dropped = plan.sceneAt(target);
        // The foot of the perpendicular from U on the main conduit's line, worked out by hand.
        const QPointF from = dragged == "U" ? b->position() : dropped;
        const QPointF along = (dragged == "U" ? a->position() : b->position()) - from;
        const QPointF u = dragged == "U" ? dropped : upstream->position();
        const double t = QPointF::dotProduct(u - from, along) / QPointF::dotProduct(along, along);
        const QPointF foot = from + t * along;
        const double facing = normalAngle(QLineF(u, foot).angle());
        QVERIFY(nearPoint(plan.nodeItem(lateral)->pos(), foot, 1e-9));
        auto *rotationGrip = dynamic_cast<Plan_Grip_Node_Rotation *>(plan.gripOf(moved, 1));
        QVERIFY(rotationGrip);
        if (moved == upstream)
            QVERIFY(std::abs(normalAngle(-rotationGrip->rotation()) - facing) < 1e-9);
        QVERIFY(nearRect(plan.nodeItem(upstream)->path().boundingRect(),
                         Plan_Component_Node::shapePath_FromData(upstream, facing, false).boundingRect()));
        plan.clickAt(target);
        QVERIFY(!Plan_GripManager::isActive());
        QVERIFY(nearPoint(lateral->position(), foot, 1e-9));
        QVERIFY(std::abs(normalAngle(upstream->rotation()) - facing) < 1e-9);
        QCOMPARE(plan.undoTexts(), QStringList({"Move node"}));
        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(upstream->rotation(), storedRotation);
        QCOMPARE(lateral->position(), QPointF(10, 0));
    }

    void rotationGripTurnsTheNode_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<double>("gripRotation");
        QTest::addColumn<double>("nodeRotation");
        QTest::newRow("east") << QPointF(6, 0) << 180.0 << -180.0;
        QTest::newRow("north") << QPointF(0, 6) << -90.0 << 90.0;
    }

    void rotationGripTurnsTheNode()
    {
        QFETCH(QPointF, offset);
        QFETCH(double, gripRotation);
        QFETCH(double, nodeRotation);
        NetworkPlan plan;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = plan.network->rectangularManhole(1.2, 0.9, 0.0);
        // On pixel centres, so that the cursor lies exactly east or north of the node.
        const QPointF centre = plan.sceneAt(QPointF(5, 5));
        Data_Component_Node *node = plan.network->node(centre, manholes);
        node->setRotation(30.0);
        plan.addToPlan({node});
        plan.select(node);
        auto *grip = dynamic_cast<Plan_Grip_Node_Rotation *>(plan.gripOf(node, 1));
        QVERIFY(grip);
        QCOMPARE(grip->rotation(), -30.0);
        const QPainterPath resting = plan.nodeItem(node)->path();

        Plan_GripManager::grabNewGrip(grip);
        QVERIFY(Plan_Grip_Node_Rotation::guideLine());
        const QPoint there = plan.view->mapFromScene(centre) + QPoint(int(offset.x() * 10), -int(offset.y() * 10));
        QTest::mouseMove(plan.viewport(), there);
        QCOMPARE(grip->rotation(), gripRotation);
        const QPainterPath previewed = Plan_Component_Node::shapePath_FromData(node, nodeRotation, false);
        QCOMPARE(plan.nodeItem(node)->path(), previewed);

        // Escape restores the node and its grip.
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(plan.nodeItem(node)->path(), resting);
        QCOMPARE(grip->rotation(), -30.0);
        QVERIFY(!Plan_Grip_Node_Rotation::guideLine());

        // Away first: a move to where the mouse already is never reaches the plan.
        plan.moveTo(centre + QPointF(-3, -3));
        Plan_GripManager::grabNewGrip(grip);
        QTest::mouseMove(plan.viewport(), there);
        QTest::mouseClick(plan.viewport(), Qt::LeftButton, Qt::NoModifier, there);
        QCOMPARE(normalAngle(node->rotation()), normalAngle(nodeRotation));
        QVERIFY(node->flag_RotationLocked());
        QCOMPARE(plan.undoTexts(), QStringList({"Rotate node"}));
        QVERIFY(!Plan_Grip_Node_Rotation::guideLine());

        // Deactivating the grip manager while the rotation grip is active removes the guide line.
        Plan_GripManager::grabNewGrip(plan.gripOf(node, 1));
        QVERIFY(Plan_Grip_Node_Rotation::guideLine());
        Plan_GripManager::deactivate();
        QVERIFY(!Plan_Grip_Node_Rotation::guideLine());
    }

    void conduitUpstreamEndMovesToANode()
    {
        NetworkPlan plan;
        NetworkFixture &net = *plan.network;
        Data_Component_Node *a = net.node("A", QPointF(0, 0));
        Data_Component_Node *b = net.node("B", QPointF(20, 0));
        Data_Component_Conduit *c = net.conduit(a, b);
        // Only a node with a catalog draws and so can be hit.
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = net.circularManhole(1.2, 0.0);
        Data_Component_Node *d = net.node(QPointF(5, 10), manholes);
        Data_Component_Node *e = net.node(QPointF(0, 15), manholes);
        Data_Component_Conduit *other = net.conduit(e, net.node(QPointF(20, 15), manholes));
        // Downstream of the conduit: joining it there would make a loop.
        Data_Component_Node *g = net.node(QPointF(20, -8), manholes);
        Data_Component_Conduit *below = net.conduit(b, g);
        plan.addToPlan({a, b, c, d, e, other, other->nodeDS(), g, below});
        plan.select(c);
        auto *grip = dynamic_cast<Plan_Grip_ConduitUS *>(plan.gripOf(c, 0));
        QVERIFY(grip);
        QCOMPARE(grip->gripPosition(), QPointF(0, 0));
        Plan_GripManager::grabNewGrip(grip);

        // Over another conduit nothing snaps; dropped there the grip stays grabbed.
        plan.moveTo(QPointF(10, 15));
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
        plan.clickAt(QPointF(10, 15));
        QVERIFY(grip->isActiveGrip());
        QCOMPARE(plan.undoStack()->count(), 0);
        // A drag along an exactly horizontal course ends square at the cursor.
        plan.moveTo(QPointF(-4, 0));
        QVERIFY(nearPoint(plan.conduitItem(c)->positionEndUS(), QPointF(plan.sceneAt(QPointF(-4, 0)).x(), 0)));
        plan.moveTo(g->position());
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());

        plan.moveTo(d->position());
        QCOMPARE(plan.snapped(), d->id());
        plan.clickAt(d->position());
        QCOMPARE(c->nodeUS(), d);
        QCOMPARE(plan.undoTexts(), QStringList({"Move conduit"}));
        QVERIFY(!Plan_SnapManager::isActive());
        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(c->nodeUS(), a);
    }

    void conduitDownstreamEndMakesALateral()
    {
        NetworkPlan plan;
        NetworkFixture &net = *plan.network;
        Data_Component_Node *a = net.node("A", QPointF(0, 10));
        Data_Component_Node *b = net.node("B", QPointF(0, 15));
        Data_Component_Conduit *c = net.conduit(a, b);
        Data_Component_Node *m1 = net.node("M1", QPointF(-5, 0));
        Data_Component_Node *m2 = net.node("M2", QPointF(20, 0));
        Data_Component_Conduit *main = net.conduit(m1, m2);
        plan.addToPlan({a, b, c, m1, m2, main});
        plan.select(c);
        Plan_GripManager::grabNewGrip(plan.gripOf(c, 1));
        // Anywhere along the main conduit, the snap sits at the foot below A.
        plan.moveTo(QPointF(3, 0));
        QCOMPARE(plan.snapped(), main->id());
        QCOMPARE(Plan_SnapManager::getSnapLocation(), QPointF(0, 0));
        plan.clickAt(QPointF(3, 0));
        Data_Component_Node *lateral = c->nodeDS();
        QVERIFY(lateral != b);
        QVERIFY(lateral->isLateral());
        QCOMPARE(lateral->position(), QPointF(0, 0));
        QCOMPARE(plan.scenario->getMainConduitFromLateralNode(lateral), main);
        QCOMPARE(plan.undoTexts(), QStringList({"Move conduit"}));
        QVERIFY(plan.nodeItem(lateral));
    }

    void lateralUpstreamEndKeepsOffItsMainConduitsEnds()
    {
        NetworkPlan plan;
        const auto [a, b, main, upstream, lateral, side] = plan.lateralJoin();
        plan.addToPlan({a, b, main, upstream, lateral, side});
        plan.select(side);
        Plan_GripManager::grabNewGrip(plan.gripOf(side, 0));
        const QList<Plan_Component *> excluded = Plan_SnapManager::excludedComponents();
        QVERIFY(excluded.contains(plan.nodeItem(a)));
        QVERIFY(excluded.contains(plan.nodeItem(b)));
        plan.moveTo(a->position());
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QVERIFY(!Plan_SnapManager::isActive());
        QCOMPARE(plan.undoStack()->count(), 0);
    }

    // The exclusions the drawing tools ask for, each on a fresh snap manager.
    void exclusionsOverTheNetwork()
    {
        NetworkPlan plan;
        for (const quint16 type : {ComponentType::StorageArea, ComponentType::ControlDevice})
            PlanManager::setPlanComponentFactory(type, [](ComponentID id) { return new TestPlanItem(id); });
        NetworkFixture &net = *plan.network;
        const auto [a, b, main, upstream, lateral, side] = plan.lateralJoin();
        Data_Component_Node *n1 = net.node("N1", QPointF(0, 20));
        Data_Component_Node *n2 = net.node("N2", QPointF(10, 20));
        Data_Component_Node *n3 = net.node("N3", QPointF(20, 20));
        Data_Component_StorageArea *pond = net.storageArea("S");
        Data_Component_StorageArea *dryPond = net.storageArea("S2");
        Data_Component_ControlDevice *device = net.controlDevice("D");
        QList<Data_Component *> all = {a, b, main, upstream, lateral, side, n1, n2, n3, pond, dryPond, device};
        all << net.link(n1, n2) << net.link(n3, device) << net.link(pond, n2) << net.link(dryPond, device)
            << net.link(device, n3);
        plan.addToPlan(all);
        const auto excludedNow = [] {
            const QList<Plan_Component *> list = Plan_SnapManager::excludedComponents();
            QSet<ComponentID> ids;
            for (Plan_Component *item : list)
                ids.insert(item->componentID());
            Plan_SnapManager::deactivate();
            return ids;
        };
        const auto ids = [](const QList<Data_Component *> &components) {
            QSet<ComponentID> set;
            for (Data_Component *component : components)
                set.insert(component->id());
            return set;
        };

        Plan_SnapManager::excludeAllNodesThatHaveADownstreamConduit();
        QCOMPARE(excludedNow(), ids({a, upstream}));
        // A link into a control device does not count.
        Plan_SnapManager::excludeAllNodeAndStorageAreasThatHaveANonControlDownstreamLink();
        QCOMPARE(excludedNow(), ids({n1, pond}));
        // The lateral conduit on B's conduit; U's own conduit carries no lateral.
        Plan_SnapManager::excludeFirstOrderLateralConduitsFromNode(b->id());
        QCOMPARE(excludedNow(), ids({side}));
        Plan_SnapManager::excludeFirstOrderLateralConduitsFromNode(upstream->id());
        QCOMPARE(excludedNow(), QSet<ComponentID>());
        // A control device: the sources of its links and the component it drains into.
        Plan_SnapManager::excludeComponentsLinkedToOriginComponent(device->id());
        QCOMPARE(excludedNow(), ids({n3, dryPond}));
        // A node: its link sources and targets and the far ends of its conduits.
        Plan_SnapManager::excludeComponentsLinkedToOriginComponent(n2->id());
        QCOMPARE(excludedNow(), ids({n1, pond}));
        Plan_SnapManager::excludeComponentsLinkedToOriginComponent(lateral->id());
        QCOMPARE(excludedNow(), ids({upstream}));
        // Each item once, in the order excluded.
        Plan_SnapManager::excludeComponent(a->id());
        Plan_SnapManager::excludeAllNodesThatHaveADownstreamConduit();
        QCOMPARE(Plan_SnapManager::excludedComponents(),
                 QList<Plan_Component *>({plan.nodeItem(a), plan.nodeItem(upstream)}));
        Plan_SnapManager::deactivate();
    }

    void snapSearch()
    {
        NetworkPlan plan;
        NetworkFixture &net = *plan.network;
        Data_Component_Node *a = net.node("A", QPointF(0, 0));
        Data_Component_Node *b = net.node("B", QPointF(20, 0));
        Data_Component_Conduit *main = net.conduit(a, b);
        // A and B draw nothing (no catalog); N and L draw and can be hit.
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = net.circularManhole(1.2, 0.0);
        Data_Component_Node *onPipe = net.node(QPointF(12, 0), manholes);
        Data_Component_Node *lateral = net.lateralNode("L", main, QPointF(6, 0));
        lateral->setCatalog(manholes);
        plan.addToPlan({a, b, main, onPipe, lateral});
        QVERIFY(!plan.nodeItem(lateral)->path().isEmpty());
        QGraphicsPathItem *icon = Plan_SnapManager::snapIcon();
        QCOMPARE(icon->zValue(), 19.0);

        // A node drawn over a conduit wins.
        Plan_SnapManager::canSnapTo_Nodes();
        Plan_SnapManager::canSnapTo_Conduits_Perpendicular(QPointF(12, 5));
        plan.snapAt(QPointF(12, 0));
        QCOMPARE(plan.snapped(), onPipe->id());
        QCOMPARE(icon->path(), Plan_PathManager::snapIcon_Rectangle());
        QVERIFY(icon->isVisible());
        // Excluded, it lets the conduit below snap at the foot.
        Plan_SnapManager::excludeComponent(onPipe->id());
        Plan_SnapManager::updateSnap();
        QCOMPARE(plan.snapped(), main->id());
        QCOMPARE(icon->path(), Plan_PathManager::snapIcon_RightAngle());
        QCOMPARE(Plan_SnapManager::getSnapLocation(), QPointF(12, 0));
        // A lateral connection node never snaps; nor does the conduit when its only test fails.
        Plan_SnapManager::deactivate();
        Plan_SnapManager::canSnapTo_Nodes();
        plan.snapAt(lateral->position());
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
        QVERIFY(!icon->isVisible());
        // No foot within an end node's half size (A is drawn 0 wide here: a foot at its centre).
        Plan_SnapManager::canSnapTo_Conduits_Perpendicular(QPointF(0, 5));
        plan.snapAt(QPointF(1, 0));
        QCOMPARE(plan.snapped(), main->id());
        QCOMPARE(Plan_SnapManager::getSnapLocation(), QPointF(0, 0));

        Plan_SnapManager::deactivate();
        QVERIFY(!Plan_SnapManager::isActive());
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
        QVERIFY(Plan_SnapManager::excludedComponents().isEmpty());
        QVERIFY(!icon->isVisible());
        plan.moveTo(QPointF(12, 0));
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
    }

    void footClearOfTheEndNodes()
    {
        NetworkPlan plan;
        NetworkFixture &net = *plan.network;
        // Turned a quarter, the rectangle meets the pipe with its 0.9 side: the drawn line starts
        // 0.45 from A's centre, inside A's half size of 0.6.
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = net.rectangularManhole(1.2, 0.9, 0.0);
        Data_Component_Node *a = net.node(QPointF(0, 0), manholes);
        Data_Component_Node *b = net.node(QPointF(20, 0), manholes);
        a->setRotation(90.0);
        b->setRotation(90.0);
        Data_Component_Conduit *main = net.conduit(a, b);
        plan.addToPlan({a, b, main});
        QVERIFY(nearPoint(plan.conduitItem(main)->positionEndUS(), QPointF(0.45, 0), 1e-9));
        Plan_SnapManager::canSnapTo_CatchmentsOrFlowInputs();
        Plan_SnapManager::canSnapTo_Conduits_Perpendicular(QPointF(0.5, 5));
        plan.snapAt(QPointF(5, 0));
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
        QVERIFY(!Plan_SnapManager::snapIcon()->isVisible());
        Plan_SnapManager::canSnapTo_Conduits_Perpendicular(QPointF(19.5, -5));
        Plan_SnapManager::updateSnap();
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
        Plan_SnapManager::canSnapTo_Conduits_Perpendicular(QPointF(0.7, 5));
        Plan_SnapManager::updateSnap();
        QCOMPARE(plan.snapped(), main->id());
        QVERIFY(nearPoint(Plan_SnapManager::getSnapLocation(), QPointF(0.7, 0), 1e-12));
        QVERIFY(Plan_SnapManager::snapIcon()->isVisible());
        Plan_SnapManager::deactivate();
    }

    void perpendicularFoot_data()
    {
        QTest::addColumn<QLineF>("segment");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<bool>("onSegment");
        QTest::addColumn<QPointF>("foot");
        QTest::newRow("origin on the x axis, horizontal pipe") << QLineF(-3.3, 0, 7.7, 0) << QPointF(0.1, 0) << true
                                                               << QPointF(0.1, 0);
        QTest::newRow("horizontal pipe at y 0.3") << QLineF(0.1, 0.3, 0.7, 0.3) << QPointF(0.2, 0.0) << true
                                                  << QPointF(0.2, 0.3);
        QTest::newRow("origin on the y axis, vertical pipe") << QLineF(0, -1.1, 0, 2.2) << QPointF(0, 0.3) << true
                                                             << QPointF(0, 0.3);
        QTest::newRow("vertical pipe at x 0.1") << QLineF(0.1, 0.7, 0.1, 0.2) << QPointF(5.0, 0.3) << true
                                                << QPointF(0.1, 0.3);
        QTest::newRow("sloped") << QLineF(0, 0, 4, 4) << QPointF(0, 2) << true << QPointF(1, 1);
        QTest::newRow("beyond the end") << QLineF(0, 0, 4, 0) << QPointF(5, 1) << false << QPointF();
        QTest::newRow("no length") << QLineF(1, 1, 1, 1) << QPointF(1, 1) << false << QPointF();
    }

    void perpendicularFoot()
    {
        QFETCH(QLineF, segment);
        QFETCH(QPointF, origin);
        QFETCH(bool, onSegment);
        QFETCH(QPointF, foot);
        Maybe<QPointF> found = Plan_SnapManager::nearestPointOnLineFromAnotherPoint(segment, origin);
        QCOMPARE(found.hasValue(), onSegment);
        if (onSegment)
            QVERIFY(nearPoint(found.value(), foot, 1e-12));
    }
};

MORNVALE_TEST(tst_PlanNetworkItems);
#include "tst_PlanNetworkItems.moc"
