// The scene's hit tests pick within 3 pixels of the cursor at every zoom, judge path items by
// their path rather than their bounding rectangle, and an inactive scene takes no input.
#include "Plan/PlanFixture.h"
#include "Support/TestRegistry.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsSceneMouseEvent>

namespace {

// A dot of radius 0.001 without a pen: hit exactly where it lies.
QGraphicsEllipseItem *planTestDot(const QPointF &position)
{
    // The rectangle is centred on the item's own origin, so setPos puts the middle of the dot
    // exactly on the given position. An outline would widen the shape by half the pen's width, far
    // more than the 0.01 margins that the zoom test relies on.
    auto *dot = new QGraphicsEllipseItem(-0.001, -0.001, 0.002, 0.002);
    dot->setPen(Qt::NoPen);
    dot->setPos(position);
    Plan_Scene::addItem(dot);
    return dot;
}

} // namespace

// Q_OBJECT stands in a source file here, so the moc output has to be included at the end of it.
// Each test builds its own PlanFixture and then reaches the scene through static Plan_Scene calls.
class tst_PlanScene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Half the width is 3 pixels times the scale: 3 * 0.5 = 1.5 units and 3 * 10 = 30 units.
    void pickSquareFollowsTheZoom_data()
    {
        QTest::addColumn<double>("unitsPerPixel");
        QTest::addColumn<double>("halfWidth");
        QTest::newRow("0.5 units per pixel: 3 units wide") << 0.5 << 1.5;
        QTest::newRow("10 units per pixel: 60 units wide") << 10.0 << 30.0;
    }

    void pickSquareFollowsTheZoom()
    {
        QFETCH(double, unitsPerPixel);
        QFETCH(double, halfWidth);
        PlanFixture plan;
        plan.view->setViewportScale(unitsPerPixel);
        QCOMPARE(Plan_Scene::viewportScale(), unitsPerPixel);
        QCOMPARE(Plan_Scene::scaledMouseCollisionRange(), 3.0 * unitsPerPixel);
        const QPointF at(100, 200);
        // This dot lies near the corner, which tells a square from a circle: at 0.5 units per
        // pixel it is 1.49 units off on both axes, about 2.11 from the cursor, beyond a circle of
        // radius 1.5. The next two dots lie 0.01 past a side, and their radius of 0.001 cannot
        // bridge that gap.
        QGraphicsItem *inside = planTestDot(at + QPointF(halfWidth - 0.01, halfWidth - 0.01));
        planTestDot(at + QPointF(halfWidth + 0.01, 0));
        planTestDot(at + QPointF(0, -halfWidth - 0.01));
        QCOMPARE(Plan_Scene::getItemsAtPosition(at), QList<QGraphicsItem *>({inside}));
    }

    void pathItemsAreJudgedByTheirPath()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *a = net.node("A", QPointF(0, 0));
        auto *b = net.node("B", QPointF(10, 10));
        auto *c = net.node("C", QPointF(20, 0));
        auto *diagonal = net.conduit("AB", a, b);
        // This item lies flat along y = 0 from (0, 0) to (20, 0), so its path has a bounding
        // rectangle without height.
        auto *flat = net.conduit("BC", a, c);
        plan.addToPlan({diagonal, flat});
        auto *other = new QGraphicsRectItem(3, 4, 1, 1);
        Plan_Scene::addItem(other);
        Plan_Component *d = plan.item(diagonal);
        Plan_Component *f = plan.item(flat);

        // Inside the diagonal's bounding rectangle but beside its line.
        QVERIFY(Plan_Scene::getItemsIntersectingWithBox(QRectF(7, 1, 3, 2)).isEmpty());
        // The diagonal passes through (5, 5), the middle of this box.
        QCOMPARE(Plan_Scene::getItemsIntersectingWithBox(QRectF(4.5, 4.5, 1, 1)),
                 QList<QGraphicsItem *>({d->graphicsItem()}));
        QCOMPARE(Plan_Scene::getPlanComponentsIntersectingWithBox(QRectF(2, 2, 3, 3)),
                 QList<Plan_Component *>({d}));
        // The box spans 2 to 5 on both axes, so it meets the diagonal and also the plain rectangle
        // at (3, 4). The component query above leaves that rectangle out, as it belongs to no
        // component.
        QCOMPARE(Plan_Scene::getItemsIntersectingWithBox(QRectF(2, 2, 3, 3)).size(), 2);

        // Contained: the path's bounding rectangle inside the box, a flat one included.
        QCOMPARE(Plan_Scene::getPlanComponentsContainedWithinBox(QRectF(-0.1, -0.1, 10.2, 10.2)),
                 QList<Plan_Component *>({d}));
        // Moving the box to start at x = 0.1 cuts off the diagonal's start at x = 0, and being
        // partly inside is not enough.
        QVERIFY(Plan_Scene::getPlanComponentsContainedWithinBox(QRectF(0.1, -0.1, 10.2, 10.2)).isEmpty());
        // QRectF::contains answers false for a rectangle without height, so a test resting on it
        // alone would miss the flat item. The diagonal is left out because it rises to y = 10,
        // above the box's top at 1.
        QCOMPARE(Plan_Scene::getPlanComponentsContainedWithinBox(QRectF(-1, -1, 22, 2)),
                 QList<Plan_Component *>({f}));
        // Other items first, then the path items.
        const QList<QGraphicsItem *> contained =
            Plan_Scene::getItemsContainedWithinBox(QRectF(-1, -1, 22, 12));
        QCOMPARE(contained.first(), other);
        QCOMPARE(contained.size(), 3);
    }

    void gripsWinOverTheirOwners()
    {
        PlanFixture plan;
        auto *node = plan.network->node("N", QPointF(0, 0));
        plan.addToPlan({node});
        // At 0.05 units per pixel the pick square reaches 0.15 units to each side of the point.
        plan.view->setViewportScale(0.05);
        Maybe<Plan_Object *> picked = Plan_Scene::getPlanObjectAtPoint(QPointF(0.4, 0));
        QVERIFY(picked.hasValue());
        QCOMPARE(picked.value(), static_cast<Plan_Object *>(plan.item(node)));
        // Selecting the node and refreshing the plan has to come before plan.grip(node) is used.
        // The pick at x = 0.1 then covers x from -0.05 to 0.25, where node and grip compete.
        ComponentUpdateTracker::componentSelected(node->id());
        plan.refreshPlan();
        picked = Plan_Scene::getPlanObjectAtPoint(QPointF(0.1, 0));
        QVERIFY(picked.hasValue());
        QCOMPARE(picked.value(), static_cast<Plan_Object *>(plan.grip(node)));
        QVERIFY(!Plan_Scene::getPlanObjectAtPoint(QPointF(50, 50)).hasValue());
        // The component query still returns the node at the point where the grip wins the object
        // pick.
        QCOMPARE(Plan_Scene::getPlanComponentsAtPoint(QPointF(0.1, 0)),
                 QList<Plan_Component *>({plan.item(node)}));
    }

    void inactiveSceneIgnoresInput()
    {
        PlanFixture plan;
        auto *node = plan.network->node("N", QPointF(0, 0));
        plan.addToPlan({node});
        ComponentUpdateTracker::componentSelected(node->id());
        plan.refreshPlan();
        QTest::mouseMove(plan.viewport(), QPoint(100, 100));
        const QPointF last = Plan_Scene::mousePosition();
        QCOMPARE(last, plan.view->mapToScene(QPoint(100, 100)));
        // The grip is grabbed while the scene is still active, and the log is cleared afterwards,
        // so that any later entry must come from input sent after deactivation.
        Plan_GripManager::grabNewGrip(plan.grip(node));
        planLog().clear();

        // Straight to the scene, as the view would pass them on.
        PlanManager::deactivate();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(PlanManager::scene(), &escape);
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(QPointF(3, 3));
        QApplication::sendEvent(PlanManager::scene(), &move);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(QPointF(3, 3));
        press.setButton(Qt::LeftButton);
        QApplication::sendEvent(PlanManager::scene(), &press);
        // And through the view, which takes nothing either.
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QTest::mouseClick(plan.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        QVERIFY(planLog().isEmpty());
        QCOMPARE(Plan_Scene::mousePosition(), last);
        // The grip outlives both deactivation and the Escape keys sent since.
        QVERIFY(Plan_GripManager::isActive());
    }

    void returnToDefaultStateEndsPreviewsAndTheGrip()
    {
        PlanFixture plan;
        auto *node = plan.network->node("N", QPointF(0, 0));
        plan.addToPlan({node});
        ComponentUpdateTracker::componentSelected(node->id());
        plan.refreshPlan();
        Plan_GripManager::grabNewGrip(plan.grip(node));
        // Previews are switched on after the grip is grabbed, and the log is cleared after both,
        // so it holds only what returnToDefaultState causes.
        Plan_ObjectInterface_HasPreview::activateAllPreviews(plan.item(node));
        planLog().clear();
        Plan_Scene::returnToDefaultState();
        QVERIFY(Plan_GripManager::isNotActive());
        QVERIFY(!plan.item(node)->previewIsActive());
        // The grip is cancelled as Escape would (whatever it showed beside the previews goes back
        // with it), then the previews end.
        QCOMPARE(planLog(), QStringList({"cancel", "update N", "hide ghost N", "update N"}));
    }
};

MORNVALE_TEST(tst_PlanScene);
#include "tst_PlanScene.moc"
