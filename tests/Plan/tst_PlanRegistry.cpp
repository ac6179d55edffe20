// The registry keeps one item per component of the current scenario and turns the change lists into
// item work in a fixed order (removed, updated, added, newly selected, newly unselected, issues);
// deleting the plan objects leaves every other item in the scene.
#include "Plan/PlanFixture.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_SnapManager.h"
#include "Plan/Plan_State_Default.h"
#include "Support/TestRegistry.h"

#include <QGraphicsTextItem>

class tst_PlanRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refreshPassesRunInOrder()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *a = net.node("A", QPointF(0, 0));
        auto *b = net.node("B", QPointF(10, 0));
        auto *c = net.node("C", QPointF(20, 0));
        auto *gone = net.node("Gone", QPointF(30, 0));
        plan.addToPlan({a, b, gone});
        QCOMPARE(PlanManager::planComponentCount(), 3);
        ComponentUpdateTracker::componentSelected(b->id());
        plan.refreshPlan();
        planLog().clear();

        // One list of each kind at once; the order of the passes shows in the log.
        ComponentUpdateTracker::componentUnselected(b->id());
        ComponentUpdateTracker::componentSelected(c->id());
        ComponentUpdateTracker::componentAdded(ComponentID(b, ComponentType::None)); // already has one
        ComponentUpdateTracker::componentAdded(c->id());
        ComponentUpdateTracker::componentAdded(c->id()); // listed twice: one item
        ComponentUpdateTracker::componentUpdated(a->id());
        ComponentUpdateTracker::componentRemoved(gone->id());
        IssueManager::addIssue(c, QStringLiteral("test issue"));
        PlanManager::refresh();
        ComponentUpdateTracker::reset();

        const QStringList passes =
            planLog().filter(QRegularExpression("^(delete|update|selected|unselected) "));
        QCOMPARE(passes, QStringList({"delete Gone", "update A", "update C", "selected C", "unselected B"}));
        QCOMPARE(PlanManager::planComponentCount(), 3);
        QVERIFY(!PlanManager::getPlanComponent(gone->id()));
        // The issue pass comes after the others and tells only the items whose look changes.
        const QStringList issues = planLog().filter(QRegularExpression("issue "));
        QCOMPARE(issues, QStringList({"issue C"}));
        QVERIFY(planLog().indexOf("unselected B") < planLog().indexOf(issues.first()));
        QVERIFY(plan.item(c)->hasIssue());
        QVERIFY(!plan.item(a)->hasIssue());
    }

    void addedComponentsWithoutAnItemKind_data()
    {
        QTest::addColumn<quint16>("type");
        QTest::newRow("type 0") << quint16(ComponentType::None);
        QTest::newRow("past the last code") << quint16(12);
        QTest::newRow("a kind without a factory") << quint16(ComponentType::Catchment);
    }

    void addedComponentsWithoutAnItemKind()
    {
        QFETCH(quint16, type);
        PlanFixture plan;
        auto *node = plan.network->node("N", QPointF(1, 2));
        // Every kind has an item by now: this one is made to have none.
        PlanManager::setPlanComponentFactory(type, nullptr);
        ComponentUpdateTracker::componentAdded(ComponentID(node, type));
        plan.refreshPlan();
        QCOMPARE(PlanManager::planComponentCount(), 0);
        QVERIFY(planLog().isEmpty());
    }

    void issuePassFollowsTheLayerOption_data()
    {
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<bool>("projectOpen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("highlighting on") << true << true << "issue N";
        // An item starts without the look: nothing to tell.
        QTest::newRow("highlighting off") << false << true << QString();
        // Outside state 2 the pass does not run at all.
        QTest::newRow("project closing") << true << false << QString();
    }

    void issuePassFollowsTheLayerOption()
    {
        QFETCH(bool, highlight);
        QFETCH(bool, projectOpen);
        QFETCH(QString, expected);
        PlanFixture plan;
        auto *node = plan.network->node("N", QPointF(1, 2));
        plan.addToPlan({node});
        plan.layer->rules()->m_Option_HighlightIssues = highlight;
        IssueManager::addIssue(node, QStringLiteral("test issue"));
        if (!projectOpen)
            ProgramManager::setProgramState(ProgramState::ClosingProject);
        planLog().clear();
        plan.refreshPlan();
        QCOMPARE(planLog().filter("issue"), expected.isEmpty() ? QStringList() : QStringList({expected}));
        QCOMPARE(plan.item(node)->hasIssue(), !expected.isEmpty());
    }

    // The pass costs the issues, not the plan: each refresh tells the items whose look changes,
    // and an item made again for a component (undo of a deletion, a project opened again) shows
    // its component's issues whatever the last item had.
    void issueLookFollowsOnlyTheChanges()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *a = net.node("A", QPointF(0, 0));
        auto *b = net.node("B", QPointF(10, 0));
        auto *c = net.node("C", QPointF(20, 0));
        plan.addToPlan({a, b, c});
        const auto told = [&plan]() {
            planLog().clear();
            plan.refreshPlan();
            return planLog().filter(QRegularExpression("issue "));
        };
        IssueManager::addIssue(a, QStringLiteral("test issue"));
        IssueManager::addIssue(b, QStringLiteral("test issue"));
        QCOMPARE(told(), QStringList({"issue A", "issue B"}));
        QCOMPARE(told(), QStringList());

        IssueManager::reset();
        IssueManager::addIssue(b, QStringLiteral("test issue"));
        IssueManager::addIssue(c, QStringLiteral("test issue"));
        QStringList changes = told();
        changes.sort();
        QCOMPARE(changes, QStringList({"issue C", "no issue A"}));
        QVERIFY(!plan.item(a)->hasIssue());
        QVERIFY(plan.item(b)->hasIssue());

        // Taken away and put back in one refresh, and in two.
        ComponentUpdateTracker::componentRemoved(b->id());
        ComponentUpdateTracker::componentAdded(b->id());
        QCOMPARE(told(), QStringList({"issue B"}));
        QVERIFY(plan.item(b)->hasIssue());
        ComponentUpdateTracker::componentRemoved(c->id());
        plan.refreshPlan();
        plan.addToPlan({c});
        QVERIFY(plan.item(c)->hasIssue());

        plan.layer->rules()->m_Option_HighlightIssues = false;
        changes = told();
        changes.sort();
        QCOMPARE(changes, QStringList({"no issue B", "no issue C"}));
        plan.layer->rules()->m_Option_HighlightIssues = true;
        QCOMPARE(told().size(), 2);

        // The next project's items, at the same addresses.
        PlanManager::deleteAllPlanObjects();
        plan.addToPlan({a, b, c});
        QVERIFY(!plan.item(a)->hasIssue());
        QVERIFY(plan.item(b)->hasIssue());
        QVERIFY(plan.item(c)->hasIssue());
    }

    void linksFollowTheComponentTheyEndAt()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *source = net.node("S", QPointF(0, 0));
        auto *target = net.node("T", QPointF(10, 0));
        auto *link = net.link(source, target);
        plan.addToPlan({source, target, link});
        planLog().clear();

        target->setPosition(QPointF(10, 5));
        ComponentUpdateTracker::componentUpdated(target->id());
        plan.refreshPlan();
        QCOMPARE(planLog().filter("update"), QStringList({"update T", "update S>T"}));
        QCOMPARE(plan.item(link)->path().currentPosition(), QPointF(10, 5));

        // A re-created target redraws the links that end at it, even when it made no new item.
        planLog().clear();
        ComponentUpdateTracker::componentAdded(target->id());
        plan.refreshPlan();
        QCOMPARE(planLog().filter("update"), QStringList({"update S>T"}));

        planLog().clear();
        PlanManager::Links::showGhosts(target->id());
        QVERIFY(Plan_GhostManager::ghost(plan.item(link)));
        PlanManager::Links::hideGhosts(target->id());
        QVERIFY(!Plan_GhostManager::ghost(plan.item(link)));
        QCOMPARE(planLog(), QStringList({"ghost S>T", "hide ghost S>T"}));
    }

    void lookupsAndActivation()
    {
        PlanFixture plan;
        QVERIFY(!PlanManager::getPlanComponent(ComponentID::INVALID_ID));
        auto *node = plan.network->node("N", QPointF(1, 2));
        plan.addToPlan({node});
        // The address alone finds the item.
        QCOMPARE(PlanManager::getPlanComponent(ComponentID(node, ComponentType::None)), plan.item(node));

        // Activating twice leaves the plan active once: one deactivation ends it.
        PlanManager::activate();
        PlanManager::activate();
        QVERIFY(plan.view->isActive());
        QVERIFY(Plan_Scene::isActive());
        PlanManager::deactivate();
        QVERIFY(!PlanManager::isActive());
        QVERIFY(!plan.view->isActive());
        QVERIFY(!Plan_Scene::isActive());
        QCOMPARE(PlanManager::scene()->backgroundBrush().color(), QColor(215, 215, 215));
        QVERIFY(Plan_Scene::noProjectText()->isVisible());
        QCOMPARE(Plan_Scene::noProjectText()->toPlainText(),
                 QStringLiteral("Open a project or create a new one."));
        // Centred on the origin: the flipped text's middle lies at x = 0.
        QCOMPARE(Plan_Scene::noProjectText()->sceneBoundingRect().center().x(), 0.0);
        PlanManager::activate();
        QVERIFY(!Plan_Scene::noProjectText()->isVisible());
        QCOMPARE(PlanManager::scene()->backgroundBrush().style(), Qt::NoBrush);
    }

    // Hundreds of items taking or losing the selection look at once: the view repaints once,
    // through the pass Qt queues after the change, and then gathers what it repaints as before.
    // Their grips come and go with them.
    void manyItemsSelectedAtOnceRepaintTheViewOnce()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        QList<Data_Component *> nodes;
        for (int i = 0; i < 300; ++i)
            nodes.append(net.node(QStringLiteral("N%1").arg(i), QPointF(3.0 * i, 0)));
        plan.addToPlan(nodes);
        QCoreApplication::processEvents();
        const QGraphicsView::ViewportUpdateMode mode = plan.view->viewportUpdateMode();
        QVERIFY(mode != QGraphicsView::FullViewportUpdate);
        const qsizetype itemsBefore = PlanManager::scene()->items().size();

        for (bool selecting : {true, false}) {
            for (Data_Component *node : std::as_const(nodes)) {
                if (selecting)
                    ComponentUpdateTracker::componentSelected(node->id());
                else
                    ComponentUpdateTracker::componentUnselected(node->id());
            }
            plan.refreshPlan();
            QCOMPARE(plan.view->viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
            QCOMPARE(Plan_GripManager::getGrip(plan.item(nodes.last()), 0).hasValue(), selecting);
            QCoreApplication::processEvents();
            QCOMPARE(plan.view->viewportUpdateMode(), mode);
        }
        QCOMPARE(PlanManager::scene()->items().size(), itemsBefore);

        // A few keep the way the view gathers what it repaints.
        ComponentUpdateTracker::componentSelected(nodes.first()->id());
        plan.refreshPlan();
        QCOMPARE(plan.view->viewportUpdateMode(), mode);
    }

    // A refresh that makes, moves or takes away a thousand items spread over the view (a design at
    // the plan's extents) repaints it once too; a few, fewer in sight, or many side by side in one
    // corner of it keep its way.
    void manyItemsChangedAtOnceRepaintTheViewOnce()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        const QGraphicsView::ViewportUpdateMode mode = plan.view->viewportUpdateMode();
        QVERIFY(mode != QGraphicsView::FullViewportUpdate);
        const auto spot = [](int i) { return QPointF(27.0 * (i % 34), 20.0 * (i / 34)); };
        const auto show = [&plan](const QRectF &area) {
            plan.view->fitInView(area);
            QCoreApplication::processEvents();
        };
        show(QRectF(-10.0, -10.0, 920.0, 680.0));
        QList<Data_Component *> nodes;
        for (int i = 0; i < 1100; ++i)
            nodes.append(net.node(QStringLiteral("N%1").arg(i), spot(i)));
        const auto settles = [&](bool once) {
            plan.refreshPlan();
            QCOMPARE(plan.view->viewportUpdateMode(), once ? QGraphicsView::FullViewportUpdate : mode);
            QCoreApplication::processEvents();
            QCOMPARE(plan.view->viewportUpdateMode(), mode);
        };
        const auto moveAll = [&](double dy) {
            for (Data_Component *node : std::as_const(nodes)) {
                node->toNode()->setPosition(node->toNode()->position() + QPointF(0.0, dy));
                ComponentUpdateTracker::componentUpdated(node->id());
            }
        };

        for (Data_Component *node : std::as_const(nodes))
            ComponentUpdateTracker::componentAdded(node->id());
        settles(true);
        QCOMPARE(PlanManager::planComponentCount(), 1100);

        moveAll(5.0);
        settles(true);
        QCOMPARE(plan.item(nodes.last())->pos(), spot(1099) + QPointF(0.0, 5.0));

        nodes.first()->toNode()->setPosition(QPointF(0.0, 10.0));
        ComponentUpdateTracker::componentUpdated(nodes.first()->id());
        settles(false);
        QCOMPARE(plan.item(nodes.first())->pos(), QPointF(0.0, 10.0));

        // Only what changed in sight counts: with half of them shown, the view gathers places.
        show(QRectF(-10.0, -10.0, 460.0, 680.0));
        moveAll(1.0);
        settles(false);
        QCOMPARE(plan.item(nodes.last())->pos(), spot(1099) + QPointF(0.0, 6.0));

        // All of them in a corner of the view: their places merge as they are gathered.
        show(QRectF(-10.0, -10.0, 3000.0, 2200.0));
        moveAll(1.0);
        settles(false);
        QCOMPARE(plan.item(nodes.last())->pos(), spot(1099) + QPointF(0.0, 7.0));

        // Taken away over the whole view: the switch comes before Qt gathers their places.
        show(QRectF(-10.0, -10.0, 920.0, 680.0));
        for (Data_Component *node : std::as_const(nodes))
            ComponentUpdateTracker::componentRemoved(node->id());
        settles(true);
        QCOMPARE(PlanManager::planComponentCount(), 0);
    }

    void deleteAllPlanObjectsKeepsOtherItems()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *a = net.node("A", QPointF(0, 0));
        auto *b = net.node("B", QPointF(10, 0));
        plan.addToPlan({a, b});
        ComponentUpdateTracker::componentSelected(a->id());
        plan.refreshPlan();
        QVERIFY(Plan_GripManager::getGrip(plan.item(a), 0).hasValue());
        plan.item(b)->showGhost();
        auto *other = new QGraphicsRectItem(0, 0, 1, 1);
        Plan_Scene::addItem(other);
        PlanManager::highlightComponentsForProfile({a});

        PlanManager::deleteAllPlanObjects();
        QCOMPARE(PlanManager::planComponentCount(), 0);
        QVERIFY(!Plan_GripManager::getGrip(plan.item(a), 0).hasValue());
        const QList<QGraphicsItem *> left = PlanManager::scene()->items();
        // The drawing tools' preview shapes stay in the scene too.
        QCOMPARE(left.size(), 5 + int(Plan_ComponentPreviewManager::PreviewItemCount));
        for (int i = 0; i < Plan_ComponentPreviewManager::PreviewItemCount; ++i)
            QVERIFY(left.contains(Plan_ComponentPreviewManager::previewItem(Plan_ComponentPreviewManager::PreviewItem(i))));
        QVERIFY(left.contains(other));
        QVERIFY(left.contains(Plan_State_Default::selectionBox()));
        QVERIFY(left.contains(Plan_SnapManager::snapIcon()));
        QVERIFY(left.contains(Plan_Scene::noProjectText()));
        QVERIFY(left.contains(PlanManager::profileHighlights().first()));
        for (QGraphicsItem *item : left)
            QVERIFY(!dynamic_cast<Plan_Object *>(item));
    }

    // What stays keeps its stacking, project after project: items of one height stack in the
    // order they came, whatever came between them and wherever Qt's index filed them (the last
    // one here takes the place in the index of one that left).
    void deleteAllPlanObjectsKeepsTheStackingOfWhatStays()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        const QRectF place(1000.0, 1000.0, 1.0, 1.0);
        const auto stack = [&place]() {
            return PlanManager::scene()->items(place, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
        };
        auto *top = new QGraphicsRectItem(place);
        top->setZValue(1.0);
        Plan_Scene::addItem(top);
        auto *gone = new QGraphicsRectItem(place);
        Plan_Scene::addItem(gone);
        auto *lower = new QGraphicsRectItem(place);
        Plan_Scene::addItem(lower);
        plan.addToPlan({net.node("A", QPointF(1000.5, 1000.5))});
        QCOMPARE(stack().size(), 4);
        Plan_Scene::removeItem(gone);
        delete gone;
        auto *upper = new QGraphicsRectItem(place);
        Plan_Scene::addItem(upper);
        plan.addToPlan({net.node("B", QPointF(1000.5, 1000.5))});
        QCOMPARE(stack().size(), 5);

        PlanManager::deleteAllPlanObjects();
        QCOMPARE(stack(), QList<QGraphicsItem *>({lower, upper, top}));
        plan.addToPlan({net.node("C", QPointF(1000.5, 1000.5))});
        PlanManager::deleteAllPlanObjects();
        QCOMPARE(stack(), QList<QGraphicsItem *>({lower, upper, top}));
    }

    void profileHighlightIsReplacedAndCleared()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *a = net.node("A", QPointF(0, 0));
        auto *b = net.node("B", QPointF(10, 0));
        auto *c = net.conduit("C", a, b);
        auto *unplanned = net.node("U", QPointF(5, 5));
        plan.addToPlan({a, b, c});

        PlanManager::highlightComponentsForProfile({a, unplanned, c});
        QList<QGraphicsItem *> copies = PlanManager::profileHighlights();
        QCOMPARE(copies.size(), 2);
        auto *node = static_cast<QGraphicsPathItem *>(copies.at(0));
        auto *conduit = static_cast<QGraphicsPathItem *>(copies.at(1));
        QCOMPARE(node->path(), plan.item(a)->path());
        QCOMPARE(node->pos(), QPointF(0, 0));
        QCOMPARE(conduit->path(), plan.item(c)->path());
        QCOMPARE(node->pen(), Plan_Pens::profilePathHighlightPen());
        QCOMPARE(node->brush().style(), Qt::NoBrush);
        QCOMPARE(node->zValue(), 0.0);
        QCOMPARE(node->scene(), PlanManager::scene());

        PlanManager::highlightComponentsForProfile({b});
        QCOMPARE(PlanManager::profileHighlights().size(), 1);
        QCOMPARE(PlanManager::profileHighlights().first()->pos(), QPointF(10, 0));
        const int itemsBefore = int(PlanManager::scene()->items().size());
        PlanManager::highlightComponentsForProfile({});
        QVERIFY(PlanManager::profileHighlights().isEmpty());
        QCOMPARE(int(PlanManager::scene()->items().size()), itemsBefore - 1);
    }

    void refreshAllComponentsRedrawsEveryItem()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *a = net.node("A", QPointF(0, 0));
        auto *b = net.node("B", QPointF(10, 0));
        plan.addToPlan({a, b});
        planLog().clear();
        b->setPosition(QPointF(12, 3));
        PlanManager::refreshAllComponents();
        QCOMPARE(planLog().size(), 2);
        QCOMPARE(plan.item(b)->pos(), QPointF(12, 3));
    }

    void surveyedCoordinatesLieInsideTheIndex()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        auto *near = net.node("Near", QPointF(0, 0));
        plan.addToPlan({near});
        auto *far = net.node("Far", QPointF(500000, 4800000));
        plan.addToPlan({far});
        const QRectF index = PlanManager::scene()->sceneRect();
        QVERIFY(index.contains(plan.item(far)->sceneBoundingRect()));
        QVERIFY(index.contains(plan.item(near)->sceneBoundingRect()));
        QCOMPARE(Plan_Scene::getPlanComponentsAtPoint(QPointF(500000.2, 4800000)),
                 QList<Plan_Component *>({plan.item(far)}));

        // A new project far from the last one fits the index to its own items, not to both.
        PlanManager::deleteAllPlanObjects();
        auto *alone = net.node("Alone", QPointF(500000, 4800000));
        plan.addToPlan({alone});
        QVERIFY(PlanManager::scene()->sceneRect().contains(plan.item(alone)->sceneBoundingRect()));
        QVERIFY(!PlanManager::scene()->sceneRect().contains(QPointF(0, 0)));

        // Items already inside leave the rectangle alone.
        const QRectF before = PlanManager::scene()->sceneRect();
        alone->setPosition(QPointF(500000.5, 4800000));
        ComponentUpdateTracker::componentUpdated(alone->id());
        plan.refreshPlan();
        QCOMPARE(PlanManager::scene()->sceneRect(), before);
    }

    // Qt fixes its index's depth at the first index it builds, here the empty plan's first paint:
    // 32 cells however large the network. The plan divides the index about once per item instead.
    void indexDividesFinerAsTheNetworkGrows()
    {
        PlanFixture plan;
        NetworkFixture &net = *plan.network;
        PlanManager::scene()->items(QRectF(0.0, 0.0, 1.0, 1.0));
        const auto addGrid = [&](int first, int count) {
            QList<Data_Component *> nodes;
            for (int i = first; i < first + count; ++i)
                nodes.append(net.node(QStringLiteral("N%1").arg(i), QPointF(i % 50 * 10.0, i / 50 * 10.0)));
            plan.addToPlan(nodes);
            return nodes;
        };
        const QList<Data_Component *> first = addGrid(0, 1000);
        QCOMPARE(PlanManager::scene()->bspTreeDepth(), 10);

        // A few more do not rebuild the index; twice as many do.
        addGrid(1000, 900);
        QCOMPARE(PlanManager::scene()->bspTreeDepth(), 10);
        const QList<Data_Component *> more = addGrid(1900, 600);
        QCOMPARE(PlanManager::scene()->bspTreeDepth(), 12);
        QCOMPARE(Plan_Scene::getPlanComponentsAtPoint(QPointF(130.2, 20.0)),
                 QList<Plan_Component *>({plan.item(first.at(113))}));
        QCOMPARE(Plan_Scene::getPlanComponentsAtPoint(QPointF(0.2, 490.0)),
                 QList<Plan_Component *>({plan.item(more.at(550))}));

        // The empty plan and the next project's few items get a small index again.
        PlanManager::deleteAllPlanObjects();
        QCOMPARE(PlanManager::scene()->bspTreeDepth(), 5);
        auto *alone = net.node("Alone", QPointF(5.0, 5.0));
        plan.addToPlan({alone});
        QCOMPARE(PlanManager::scene()->bspTreeDepth(), 5);
        QCOMPARE(Plan_Scene::getPlanComponentsAtPoint(QPointF(5.2, 5.0)),
                 QList<Plan_Component *>({plan.item(alone)}));
    }

    void safeWithoutWindows()
    {
        // Engine tests refresh with no plan built: nothing happens and nothing fails.
        PlanManager::reset();
        ComponentUpdateTracker::componentAdded(ComponentID(reinterpret_cast<Data_Component *>(8), 8));
        PlanManager::refresh();
        PlanManager::refreshAllComponents();
        PlanManager::deleteAllPlanObjects();
        PlanManager::highlightComponentsForProfile({});
        PlanManager::activate();
        PlanManager::deactivate();
        QCOMPARE(PlanManager::planComponentCount(), 0);
        ComponentUpdateTracker::reset();
    }
};

MORNVALE_TEST(tst_PlanRegistry);
#include "tst_PlanRegistry.moc"
