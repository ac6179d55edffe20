// A grip is picked up, follows the mouse and is dropped by the press its apply accepts; Escape
// cancels it once, Ctrl toggles it, and every grip keeps 10 by 10 pixels on the screen through a
// zoom. Grips of different owners never share a key.
#include "Plan/PlanFixture.h"
#include "Support/TestRegistry.h"

#include <QGraphicsSceneMouseEvent>

namespace {

// A wheel step as the mouse gives it.
void planTestWheel(QWidget *viewport, const QPoint &position, int delta)
{
    // The empty pixel delta leaves the vertical angle delta as the only movement. Qt counts it in
    // eighths of a degree, so 120 is one 15 degree notch and -120 one notch back.
    QWheelEvent wheel(position, viewport->mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent returns only after the viewport has handled the event, so a caller can read the
    // new scale at once and the event can live on the stack.
    QApplication::sendEvent(viewport, &wheel);
}

} // namespace

// The grip manager, the update tracker and the log are reached without an instance, so each test
// builds its own PlanFixture first. Grips are then obtained by selecting components and refreshing
// the plan, and moved either through mouse and key events on the view or through the manager's
// handlers directly.
class tst_PlanGrips : public QObject
{
    Q_OBJECT

    // A selected node at (0, 0) with its grip; the view shows 0.05 units per pixel about it.
    TestGrip *selectedNode(PlanFixture &plan, Data_Component_Node **node = nullptr)
    {
        auto *n = plan.network->node("N", QPointF(0, 0));
        plan.addToPlan({n});
        ComponentUpdateTracker::componentSelected(n->id());
        plan.refreshPlan();
        // At this scale 100 pixels are 5 units, and a grip 10 pixels wide covers 0.5 units.
        plan.view->setViewportScale(0.05);
        plan.view->centerOn(0, 0);
        // Filled before the grip is looked up, so the caller has the node even when nullptr is
        // returned.
        if (node)
            *node = n;
        Maybe<Plan_Grip *> grip = Plan_GripManager::getGrip(plan.item(n), 0);
        if (!grip.hasValue())
            return nullptr;
        // Drops what the setup logged, so that a test can compare the whole log from its grab
        // onwards.
        planLog().clear();
        // Gives null for a grip of another type too, which is why callers verify the result before
        // using it.
        return dynamic_cast<TestGrip *>(grip.value());
    }

private Q_SLOTS:
    void grabDragAndDrop()
    {
        PlanFixture plan;
        Data_Component_Node *node = nullptr;
        TestGrip *grip = selectedNode(plan, &node);
        QVERIFY(grip);
        TestPlanItem *owner = plan.item(node);
        QCOMPARE(grip->brush(), Plan_Grip::s_BrushIdle);
        QCOMPARE(grip->brush().color(), QColor(154, 203, 255));
        QCOMPARE(grip->pen(), Plan_Pens::gripPen());
        QCOMPARE(grip->gripPosition(), QPointF(0, 0));

        Plan_GripManager::grabNewGrip(grip);
        QVERIFY(Plan_GripManager::isActive());
        QVERIFY(Plan_GripManager::isActive(owner, 0));
        // Same owner, other index: being active depends on both halves of the key.
        QVERIFY(!Plan_GripManager::isActive(owner, 1));
        QVERIFY(grip->isActiveGrip());
        QCOMPARE(grip->brush().color(), QColor(255, 0, 0));

        const QPoint there(400, 100);
        QTest::mouseMove(plan.viewport(), there);
        QCOMPARE(planLog(), QStringList({"grab", "drag"}));
        // The expected place goes through the same whole pixel as the event, so no tolerance is
        // needed.
        QCOMPARE(owner->pos(), plan.view->mapToScene(there));
        QCOMPARE(Plan_GripManager::activeGripPosition(), plan.view->mapToScene(there));

        // A press the grip does not accept leaves it active and red; the next one drops it.
        grip->refusals = 1;
        const QPoint drop(300, 200);
        QTest::mouseClick(plan.viewport(), Qt::LeftButton, Qt::NoModifier, drop);
        QVERIFY(grip->isActiveGrip());
        QCOMPARE(grip->brush(), Plan_Grip::s_BrushGrabbed);
        QTest::mouseClick(plan.viewport(), Qt::LeftButton, Qt::NoModifier, drop);
        QVERIFY(Plan_GripManager::isNotActive());
        QVERIFY(grip->isNotActive());
        QCOMPARE(grip->brush(), Plan_Grip::s_BrushIdle);
        QCOMPARE(owner->pos(), plan.view->mapToScene(drop));
        // Skips "grab" and "drag". The refused press is logged like the accepted one, and no
        // second "drag" appears although the clicks are at another pixel than the move: the apply
        // itself brings the owner to the drop point.
        QCOMPARE(planLog().mid(2), QStringList({"apply grip", "apply grip"}));
    }

    void controlTogglesAndEscapeCancelsOnce()
    {
        PlanFixture plan;
        TestGrip *grip = selectedNode(plan);
        QVERIFY(grip);
        Plan_GripManager::grabNewGrip(grip);
        QTest::keyClick(plan.view, Qt::Key_Control);
        QCOMPARE(grip->mode, 1);
        QTest::keyClick(plan.view, Qt::Key_Control);
        QCOMPARE(grip->mode, 0);
        QTest::keyClick(plan.view, Qt::Key_A); // any other key: nothing
        QVERIFY(grip->isActiveGrip());

        QTest::keyClick(plan.view, Qt::Key_Escape);
        QVERIFY(Plan_GripManager::isNotActive());
        // No grip is active any more, so this key must not log a second "cancel".
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(planLog().filter("cancel"), QStringList({"cancel"}));
        QCOMPARE(planLog().filter("toggle").size(), 2);
        QCOMPARE(grip->brush(), Plan_Grip::s_BrushIdle);
    }

    // Both grips have index 0, so only their owners tell the keys apart.
    void ownersKeepSeparateKeys()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *a = net.node("A", QPointF(0, 0));
        auto *b = net.node("B", QPointF(5, 0));
        plan.addToPlan({a, b});
        ComponentUpdateTracker::componentSelected(a->id());
        ComponentUpdateTracker::componentSelected(b->id());
        plan.refreshPlan();
        Maybe<Plan_Grip *> gripA = Plan_GripManager::getGrip(plan.item(a), 0);
        Maybe<Plan_Grip *> gripB = Plan_GripManager::getGrip(plan.item(b), 0);
        QVERIFY(gripA.hasValue() && gripB.hasValue());
        QVERIFY(gripA.value() != gripB.value());
        QCOMPARE(gripB.value()->gripPosition(), QPointF(5, 0));

        // A second grip under a taken key is not registered; the first stays.
        plan.item(a)->createGrips();
        Maybe<Plan_Grip *> again = Plan_GripManager::getGrip(plan.item(a), 0);
        QVERIFY(again.hasValue());
        // Compares pointers: the lookup must still give the very grip registered first, not an
        // equal one.
        QCOMPARE(again.value(), gripA.value());

        ComponentUpdateTracker::componentUnselected(a->id());
        plan.refreshPlan();
        QVERIFY(!Plan_GripManager::getGrip(plan.item(a), 0).hasValue());
        QVERIFY(Plan_GripManager::getGrip(plan.item(b), 0).hasValue());
        Plan_GripManager::deleteGrip(plan.item(a), 0); // a free key: nothing
        // The key is free here as well. Nothing is checked afterwards; the calls only have to
        // return.
        Plan_GripManager::setGripPosition(plan.item(a), QPointF(1, 1), 0);
    }

    void zoomKeepsGripsTenPixelsWide()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *a = net.node("A", QPointF(0, 0));
        auto *b = net.node("B", QPointF(3, 2));
        plan.addToPlan({a, b});
        ComponentUpdateTracker::componentSelected(a->id());
        ComponentUpdateTracker::componentSelected(b->id());
        plan.refreshPlan();
        QVERIFY(plan.grip(a) && plan.grip(b));
        // One grip is held and the other idle, so the zoom is checked in both states.
        Plan_GripManager::grabNewGrip(plan.grip(a));
        // Two notches one way, one back and one on again, with the sizes checked after each so
        // that an error cannot cancel out.
        for (const int delta : {120, 120, -120, 120}) {
            planTestWheel(plan.viewport(), QPoint(200, 150), delta);
            for (Data_Component *component :
                 {static_cast<Data_Component *>(a), static_cast<Data_Component *>(b)}) {
                TestGrip *grip = plan.grip(component);
                QCOMPARE(grip->scale(), plan.view->viewportScale());
                // Takes the grip's rectangle through the scene to viewport pixels. At 0.05 units
                // per pixel, a side of 10 scaled by 0.05 is 0.5 units, which is 10 pixels again.
                const QRectF onScreen =
                    plan.view->viewportTransform().mapRect(grip->mapToScene(grip->rect()).boundingRect());
                QVERIFY2(std::abs(onScreen.width() - 10.0) < 0.5 && std::abs(onScreen.height() - 10.0) < 0.5,
                         qPrintable(QStringLiteral("%1 by %2").arg(onScreen.width()).arg(onScreen.height())));
            }
        }
    }

    void syntheticEventsMoveTheOwnerAsTheMouseDoes()
    {
        PlanFixture plan;
        Data_Component_Node *node = nullptr;
        TestGrip *grip = selectedNode(plan, &node);
        QVERIFY(grip);
        const QPoint drop(420, 310);
        Plan_GripManager::grabNewGrip(grip);
        // A detour that the second run leaves out: the final place must not depend on the path.
        QTest::mouseMove(plan.viewport(), QPoint(100, 100));
        QTest::mouseMove(plan.viewport(), drop);
        QTest::mouseClick(plan.viewport(), Qt::LeftButton, Qt::NoModifier, drop);
        const QPointF byMouse = plan.item(node)->pos();

        // The drop moved only the item, not the node's stored position, so this returns it to (0,
        // 0) and both runs start alike.
        plan.item(node)->updateFromData();
        QCOMPARE(plan.item(node)->pos(), QPointF(0, 0));
        Plan_GripManager::grabNewGrip(grip);
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
        event.setScenePos(plan.view->mapToScene(drop));
        Plan_GripManager::mouseMoveEvent(&event);
        // The same event serves as the press. Its type is still a move and no button is set, yet
        // the grip must be dropped, since the handler is called directly.
        Plan_GripManager::mousePressEvent(&event);
        QCOMPARE(plan.item(node)->pos(), byMouse);
        QVERIFY(Plan_GripManager::isNotActive());
    }

    void ownerDeletedWhileItsGripIsActive()
    {
        PlanFixture plan;
        Data_Component_Node *node = nullptr;
        TestGrip *grip = selectedNode(plan, &node);
        QVERIFY(grip);
        Plan_GripManager::grabNewGrip(grip);
        // Its component removed by an undo from the components panel: the drag is cancelled while
        // the item is whole, the grip goes with the item and no later event reaches it.
        ComponentUpdateTracker::componentRemoved(node->id());
        plan.refreshPlan();
        QVERIFY(Plan_GripManager::isNotActive());
        // From here on the grip pointer is not used, because the grip went with its item.
        QTest::mouseMove(plan.viewport(), QPoint(50, 50));
        QTest::mouseClick(plan.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::keyClick(plan.view, Qt::Key_Escape);
        // The whole log is compared: "cancel" must come before "delete N", and the move, click and
        // Escape above must add nothing.
        QCOMPARE(planLog(), QStringList({"grab", "cancel", "update N", "delete N"}));
    }
};

MORNVALE_TEST(tst_PlanGrips);
#include "tst_PlanGrips.moc"
