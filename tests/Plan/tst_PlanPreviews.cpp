// A preview group holds the grabbed item first and then, depth first, every item it propagates to,
// each once; it is updated, applied and cancelled as a whole in that order, and cancelling leaves
// every member drawn from its data again without a ghost.
#include "Plan/PlanFixture.h"
#include "Support/TestRegistry.h"

// The preview group is reached through static calls and so belongs to no single item, and what the
// items do is read from the log that `planLog()` returns. Each test builds its own fixture and
// star, and clears the log just before the step whose order it checks.
class tst_PlanPreviews : public QObject
{
    Q_OBJECT

    // A node with three conduits that each list the node back.
    struct Star
    {
        // The pointers are borrowed: the star never deletes an item, and one of them goes stale
        // when its component is removed from the plan.
        TestPlanItem *node;
        QList<TestPlanItem *> conduits;
    };

    Star star(PlanFixture &plan)
    {
        NetworkFixture &net = *plan.network;
        auto *centre = net.node("N", QPointF(0, 0));
        // The list is laid out as the centre, then an end node and a conduit for each round, so
        // conduit number i sits at index 2 * i: C1 at 2, C2 at 4 and C3 at 6.
        QList<Data_Component *> components{centre};
        for (int i = 1; i <= 3; ++i) {
            auto *end = net.node(QStringLiteral("E%1").arg(i), QPointF(10 * i, 5));
            components << end << net.conduit(QStringLiteral("C%1").arg(i), end, centre);
        }
        plan.addToPlan(components);
        Star result{plan.item(centre), {}};
        for (int i = 1; i <= 3; ++i) {
            TestPlanItem *conduit = plan.item(components.at(2 * i));
            // The end nodes are in the plan, but nothing propagates to them, so they never join a
            // group.
            conduit->propagateTo = {result.node};
            result.conduits << conduit;
        }
        // The links now form cycles, which would never end if an item could join twice. The order
        // of this list also sets the order of the conduits in the group.
        result.node->propagateTo = {result.conduits.at(0), result.conduits.at(1), result.conduits.at(2)};
        // Adding the items wrote to the log, so this comes last and every test starts with an
        // empty one.
        planLog().clear();
        return result;
    }

    static QStringList logOf(const QString &prefix)
    {
        // The anchor and the trailing space make the prefix a whole first word: "ghost" finds
        // "ghost N" but not "hide ghost N".
        return planLog().filter(QRegularExpression(QStringLiteral("^") + prefix + QStringLiteral(" ")));
    }

private Q_SLOTS:
    void groupHoldsEachMemberOnceInOrder()
    {
        PlanFixture plan;
        Star s = star(plan);
        // Each conduit leads back to N, which is already a member, so the walk goes on to the next
        // conduit.
        Plan_ObjectInterface_HasPreview::activateAllPreviews(s.node);
        const QList<Plan_Component *> expected{s.node, s.conduits.at(0), s.conduits.at(1), s.conduits.at(2)};
        QCOMPARE(Plan_ObjectInterface_HasPreview::listOfActivePreviews(), expected);
        QCOMPARE(logOf("ghost"), QStringList({"ghost N", "ghost C1", "ghost C2", "ghost C3"}));
        for (Plan_Component *member : expected) {
            QVERIFY(member->previewIsActive());
            QCOMPARE(Plan_GhostManager::ghost(member)->zValue(), 2.0);
        }

        // Updating redraws the previews but does not end them; the group stays active until it is
        // applied or cancelled.
        Plan_ObjectInterface_HasPreview::updateAllPreviews();
        QCOMPARE(logOf("preview"), QStringList({"preview N", "preview C1", "preview C2", "preview C3"}));
        QVERIFY(s.node->previewIsActive());

        planLog().clear();
        Plan_ObjectInterface_HasPreview::applyAllPreviews();
        // Each member is finished before the next begins, its ghost hidden first and then its
        // change applied.
        QCOMPARE(planLog(), QStringList({"hide ghost N", "apply N", "hide ghost C1", "apply C1",
                                         "hide ghost C2", "apply C2", "hide ghost C3", "apply C3"}));
        QVERIFY(Plan_ObjectInterface_HasPreview::listOfActivePreviews().isEmpty());
        for (Plan_Component *member : expected) {
            QVERIFY(!member->previewIsActive());
            QVERIFY(!Plan_GhostManager::ghost(member));
        }
    }

    void cancelRestoresTheDrawingFromData()
    {
        PlanFixture plan;
        Star s = star(plan);
        // The position is taken before the preview starts, as the place that cancelling has to
        // restore.
        const QPointF drawn = s.node->pos();
        // The node lists C2 as well, but C2 is already the first member, so it is skipped and C1
        // and C3 follow.
        Plan_ObjectInterface_HasPreview::activateAllPreviews(s.conduits.at(1));
        // Through the node: C2, N, then the node's other conduits.
        QCOMPARE(Plan_ObjectInterface_HasPreview::listOfActivePreviews(),
                 QList<Plan_Component *>({s.conduits.at(1), s.node, s.conduits.at(0), s.conduits.at(2)}));
        Plan_ObjectInterface_HasPreview::updateAllPreviews();
        // Without a real move here, the check after cancelling would pass even if nothing were
        // restored.
        QVERIFY(s.node->pos() != drawn);
        // Counted while all four members have a ghost, so cancelling must leave exactly four items
        // fewer.
        const int itemsWithGhosts = int(PlanManager::scene()->items().size());

        planLog().clear();
        Plan_ObjectInterface_HasPreview::cancelAllPreviews();
        // Cancelling logs "update" where applying logs "apply": the item is drawn again from its
        // data, and the data is not changed.
        QCOMPARE(planLog(), QStringList({"hide ghost C2", "update C2", "hide ghost N", "update N",
                                         "hide ghost C1", "update C1", "hide ghost C3", "update C3"}));
        QCOMPARE(s.node->pos(), drawn);
        QCOMPARE(int(PlanManager::scene()->items().size()), itemsWithGhosts - 4);
        for (Plan_Component *member :
             {static_cast<Plan_Component *>(s.node), static_cast<Plan_Component *>(s.conduits.at(1))})
            QVERIFY(!member->previewIsActive());
    }

    void emptyGroupDoesNothing()
    {
        PlanFixture plan;
        Star s = star(plan);
        // With no group active, all three calls must return without touching the star's items,
        // which the empty log shows.
        Plan_ObjectInterface_HasPreview::cancelAllPreviews();
        Plan_ObjectInterface_HasPreview::applyAllPreviews();
        Plan_ObjectInterface_HasPreview::updateAllPreviews();
        QVERIFY(planLog().isEmpty());
        QVERIFY(Plan_ObjectInterface_HasPreview::listOfActivePreviews().isEmpty());

        // An item that propagates to nothing previews alone; its apply runs once.
        s.conduits.at(0)->propagateTo.clear();
        // The node still lists C1, but propagation is followed only from the grabbed item
        // outwards, so the node stays out.
        Plan_ObjectInterface_HasPreview::activateAllPreviews(s.conduits.at(0));
        Plan_ObjectInterface_HasPreview::applyAllPreviews();
        QCOMPARE(logOf("apply"), QStringList({"apply C1"}));
        QVERIFY(Plan_ObjectInterface_HasPreview::listOfActivePreviews().isEmpty());
    }

    void deletedItemsTakeTheirGhostAndLeaveTheGroup()
    {
        PlanFixture plan;
        Star s = star(plan);
        Plan_ObjectInterface_HasPreview::activateAllPreviews(s.node);
        // The ghost is checked while it exists; neither this pointer nor the one to C3 may be used
        // after the refresh below.
        QGraphicsItem *ghost = Plan_GhostManager::ghost(s.conduits.at(2));
        QVERIFY(ghost && ghost->scene());
        const int before = int(PlanManager::scene()->items().size());

        // The conduit's component is removed (an undo from the panel) while the group previews.
        ComponentUpdateTracker::componentRemoved(s.conduits.at(2)->componentID());
        // Recording the removal is not enough: the refresh is what takes the item away, and with
        // it its ghost and its place in the group.
        plan.refreshPlan();
        QCOMPARE(int(PlanManager::scene()->items().size()), before - 2); // the item and its ghost
        QCOMPARE(Plan_ObjectInterface_HasPreview::listOfActivePreviews().size(), 3);
        planLog().clear();
        Plan_ObjectInterface_HasPreview::cancelAllPreviews();
        // C3 is absent because it left the group when it was removed; had it stayed, cancelling
        // would call into a deleted item.
        QCOMPARE(logOf("update"), QStringList({"update N", "update C1", "update C2"}));

        // A second ghost for an owner that has one is not kept.
        s.node->showGhost();
        // Cancelling removed the node's earlier ghost, so this one is new, and the second call
        // must leave this same object in place.
        QGraphicsItem *first = Plan_GhostManager::ghost(s.node);
        s.node->showGhost();
        QCOMPARE(Plan_GhostManager::ghost(s.node), first);
        Plan_GhostManager::deleteGhost(s.conduits.at(0)); // none: nothing happens
    }
};

MORNVALE_TEST(tst_PlanPreviews);
#include "tst_PlanPreviews.moc"
