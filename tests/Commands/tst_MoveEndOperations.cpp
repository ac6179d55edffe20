// Moving a conduit's end to another node: overlaps deleted instead, lateral nodes redirected and
// left behind, rotations, control devices, and undo restoring the old node's primary outlet.
#include "Commands/CommandManager.h"
#include "CommandsFixture.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/NetworkFixture.h"
#include "ScenarioReferences.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <memory>

// Each test builds a small network through the fixture, calls Conduit::moveEnd and reads the
// outcome from the undo stack, the scenario and the conduit's own ends. The last argument of
// moveEnd picks the end: 1 is the downstream one, 0 the upstream one. Building through the fixture
// leaves no undo steps, so what steps() returns comes from the operation alone.
class tst_MoveEndOperations : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    // Built from f->first, so it has to be released before f.
    std::unique_ptr<NetworkFixture> net;

    Data_Scenario *scenario() const
    {
        return f->project->currentScenario();
    }

    // Step titles from the oldest to the newest. Comparing the whole list checks the number, the
    // order and the text of the steps at once, and an empty list means that nothing was pushed.
    QStringList steps() const
    {
        QStringList titles;
        for (int i = 0; i < f->stack()->count(); ++i)
            titles.append(f->stack()->text(i));
        return titles;
    }

    // Every node starts with rotation 7, which differs from the angles expected in move_data(), 90
    // and 315. A node that still shows 7 was therefore not turned.
    Data_Component_Node *node(const char *name, double x, double y)
    {
        Data_Component_Node *created = net->node(QString::fromLatin1(name), QPointF(x, y));
        created->setRotation(7.0);
        return created;
    }

    // Gives a pair such as "A>B", upstream node first. Both nodes are dereferenced, so the conduit
    // needs one at each end.
    static QString ends(const Data_Component_Conduit *conduit)
    {
        return conduit->nodeUS()->name() + QStringLiteral(">") + conduit->nodeDS()->name();
    }

private Q_SLOTS:
    // Runs before each data row too, so names such as A and B can be used again in every test.
    void init()
    {
        f = std::make_unique<CommandsFixture>();
        net = std::make_unique<NetworkFixture>(f->first);
    }

    void cleanup()
    {
        net.reset();
        f.reset();
    }

    void move_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("endsAfter");
        QTest::addColumn<double>("targetRotation");
        // One child moves the end, and a second one is there only when the target node is turned.
        // The row for E, which keeps its rotation, therefore has 1.
        QTest::addColumn<int>("children");

        // X runs A (0, 0) > B (10, 0). C (0, -10) has no conduits; E (20, 20) has Z: E > F and
        // keeps its rotation. A lone pipe entering C from A runs (0, -10): QLineF::angle 90.
        QTest::newRow("downstream end to a lone node") << 1 << "C"
                                                       << "A>C" << 90.0 << 2;
        // From C to B is (10, 10) in plan units: angle 315.
        QTest::newRow("upstream end to a lone node") << 0 << "C"
                                                     << "C>B" << 315.0 << 2;
        QTest::newRow("downstream end to a node with conduits") << 1 << "E"
                                                                << "A>E" << 7.0 << 1;
    }

    void move()
    {
        QFETCH(int, end);
        QFETCH(QString, target);
        QFETCH(QString, endsAfter);
        QFETCH(double, targetRotation);
        QFETCH(int, children);

        Data_Component_Node *a = node("A", 0.0, 0.0);
        Data_Component_Node *b = node("B", 10.0, 0.0);
        // QLineF has y pointing down and counts angles counter-clockwise. From A to C is (0, -10),
        // straight up, so 90; from C to B is (10, 10), down to the right, so -45, given as 315.
        Data_Component_Node *c = node("C", 0.0, -10.0);
        Data_Component_Node *e = node("E", 20.0, 20.0);
        // F is there only to give Z a second node. With Z attached, E no longer counts as a lone
        // node.
        net->conduit(QStringLiteral("Z"), e, node("F", 30.0, 20.0));
        Data_Component_Conduit *x = net->conduit(QStringLiteral("X"), a, b);
        // Any target name other than "C" ends up at E, so a new row with another node needs a
        // branch here.
        Data_Component_Node *moved = target == QLatin1String("C") ? c : e;

        CommandManager::Data::Conduit::moveEnd(x->id(), moved->id(), end);
        QCOMPARE(steps(), QStringList{QStringLiteral("Move conduit end")});
        QCOMPARE(f->stack()->command(0)->childCount(), children);
        QCOMPARE(ends(x), endsAfter);
        // For doubles QCOMPARE allows a small relative difference, so an angle that was calculated
        // need not match to the last bit.
        QCOMPARE(moved->rotation(), targetRotation);

        CommandManager::undoCommand();
        QCOMPARE(ends(x), QStringLiteral("A>B"));
        // One undo has to take back the rotation together with the end, since both are in the same
        // step.
        QCOMPARE(moved->rotation(), 7.0);
        // The ends and the node's list of conduits are separate records; undo has to take X out of
        // the target's list too.
        QCOMPARE(moved->listConduitsAll().contains(x), false);
    }

    // The same move as the first row of move_data(), where C turns to 90 with two children. With
    // the lock set, the child for the rotation is left out and C stays at 7.
    void lockedRotationStays()
    {
        Data_Component_Conduit *x =
            net->conduit(QStringLiteral("X"), node("A", 0.0, 0.0), node("B", 10.0, 0.0));
        Data_Component_Node *c = node("C", 0.0, -10.0);
        c->setFlag_RotationLocked(true);
        CommandManager::Data::Conduit::moveEnd(x->id(), c->id(), 1);
        QCOMPARE(f->stack()->command(0)->childCount(), 1);
        QCOMPARE(c->rotation(), 7.0);
    }

    // The calls decline for different reasons: B is already the downstream node, A is the other
    // end and would give A>A, the invalid ID finds no node, and the last call passes a node where
    // a conduit is expected.
    void declines()
    {
        Data_Component_Node *a = node("A", 0.0, 0.0);
        Data_Component_Node *b = node("B", 10.0, 0.0);
        Data_Component_Conduit *x = net->conduit(QStringLiteral("X"), a, b);
        CommandManager::Data::Conduit::moveEnd(x->id(), b->id(), 1);
        CommandManager::Data::Conduit::moveEnd(x->id(), a->id(), 1);
        CommandManager::Data::Conduit::moveEnd(x->id(), ComponentID::INVALID_ID, 1);
        CommandManager::Data::Conduit::moveEnd(a->id(), b->id(), 1);
        QVERIFY(steps().isEmpty());
        // Declining is silent as well: nothing is logged.
        QVERIFY(f->log.isEmpty());
    }

    void overlapDeletesTheMovedConduit_data()
    {
        QTest::addColumn<int>("end");
        // Whether Y runs the way X would run after the move. Both directions count as an overlap,
        // since they join the same two nodes.
        QTest::addColumn<bool>("sameDirection");
        // X runs A > B; Y joins the fixed end and N.
        QTest::newRow("downstream end, parallel conduit") << 1 << true;
        QTest::newRow("downstream end, reverse conduit") << 1 << false;
        QTest::newRow("upstream end, parallel conduit") << 0 << true;
        QTest::newRow("upstream end, reverse conduit") << 0 << false;
    }

    // Moving the end to N would put X between the same nodes as Y, so X is deleted and its end is
    // not moved.
    void overlapDeletesTheMovedConduit()
    {
        QFETCH(int, end);
        QFETCH(bool, sameDirection);

        Data_Component_Node *a = node("A", 0.0, 0.0);
        Data_Component_Node *b = node("B", 10.0, 0.0);
        Data_Component_Node *n = node("N", 5.0, 5.0);
        Data_Component_Conduit *x = net->conduit(QStringLiteral("X"), a, b);
        // The end that isn't moved keeps its node: A when the downstream end moves, B when the
        // upstream end does.
        Data_Component_Node *fixed = end == 1 ? a : b;
        // Parallel: the same direction X would have after the move.
        const bool fixedIsUpstream = end == 1;
        // Y starts at the fixed node when the two flags agree. For end 1 the moved X would run A >
        // N, so parallel is A > N and reverse N > A. For end 0 it would run N > B, so parallel is
        // N > B, from the else branch, and reverse is B > N.
        if (sameDirection == fixedIsUpstream)
            net->conduit(QStringLiteral("Y"), fixed, n);
        else
            net->conduit(QStringLiteral("Y"), n, fixed);

        // Has to come before the call that prints the message. Qt Test fails the test if the
        // message never appears, so this also checks that the overlap is reported.
        QTest::ignoreMessage(QtDebugMsg, "Deleting overlapping conduit");
        CommandManager::Data::Conduit::moveEnd(x->id(), n->id(), end);
        // The deletion stands alone on the stack, with no step for a move beside it.
        QCOMPARE(steps(), QStringList{QStringLiteral("Delete")});
        QVERIFY(!scenario()->containsComponent(x));
        CommandManager::undoCommand();
        QVERIFY(scenario()->containsComponent(x));
        // X comes back with its old ends and not with N, as if the move had never been asked for.
        QCOMPARE(ends(x), QStringLiteral("A>B"));
    }

    // The lateral node L lies on M, and LC runs U > L. Asked to end at L, X goes to the start of
    // LC instead, which is U.
    void downstreamEndOnALateralNodeGoesToItsLateralConduitsStart()
    {
        Data_Component_Conduit *main =
            net->conduit(QStringLiteral("M"), node("P", 0.0, 50.0), node("Q", 50.0, 50.0));
        Data_Component_Node *lateral = net->lateralNode(QStringLiteral("L"), main, QPointF(25.0, 50.0));
        Data_Component_Node *u = node("U", 25.0, 70.0);
        // The redirect follows this conduit: its upstream node U becomes the new end of X.
        net->conduit(QStringLiteral("LC"), u, lateral);
        Data_Component_Conduit *x =
            net->conduit(QStringLiteral("X"), node("A", 0.0, 0.0), node("B", 10.0, 0.0));

        CommandManager::Data::Conduit::moveEnd(x->id(), lateral->id(), 1);
        QCOMPARE(ends(x), QStringLiteral("A>U"));
        // Only LC is attached to L, so X was not left in the list of the node that was asked for.
        QCOMPARE(lateral->numConduits(), 1);
    }

    // Redirected to the start of the lateral conduit, the end comes back to the node it is at:
    // nothing is moved.
    void redirectOntoTheOtherEndDoesNothing()
    {
        Data_Component_Conduit *main =
            net->conduit(QStringLiteral("M"), node("P", 0.0, 50.0), node("Q", 50.0, 50.0));
        Data_Component_Node *lateral = net->lateralNode(QStringLiteral("L"), main, QPointF(25.0, 50.0));
        Data_Component_Node *b = node("B", 10.0, 0.0);
        // LC starts at B, where X already ends, so the redirect from L leads back to B.
        net->conduit(QStringLiteral("LC"), b, lateral);
        Data_Component_Conduit *x = net->conduit(QStringLiteral("X"), node("A", 0.0, 0.0), b);
        // A copy, so it keeps the old contents and order even if the node's own list changes
        // during the call.
        const QList<Data_Component *> before = b->m_ListAttachedComponents;

        CommandManager::Data::Conduit::moveEnd(x->id(), lateral->id(), 1);
        QVERIFY(steps().isEmpty());
        QCOMPARE(ends(x), QStringLiteral("A>B"));
        // The order is compared too: taking X off B and attaching it again could change its place
        // in the list, even with the ends looking the same.
        QCOMPARE(b->m_ListAttachedComponents, before);
    }

    // LC is the only conduit at L. When its downstream end moves to C, L is left with none and is
    // removed within the same step.
    void lateralConduitLeavingItsLateralNode()
    {
        Data_Component_Conduit *main =
            net->conduit(QStringLiteral("M"), node("P", 0.0, 50.0), node("Q", 50.0, 50.0));
        Data_Component_Node *lateral = net->lateralNode(QStringLiteral("L"), main, QPointF(25.0, 50.0));
        Data_Component_Conduit *lc = net->conduit(QStringLiteral("LC"), node("U", 25.0, 70.0), lateral);
        Data_Component_Node *c = node("C", 40.0, 80.0);

        CommandManager::Data::Conduit::moveEnd(lc->id(), c->id(), 1);
        QCOMPARE(steps(), QStringList{QStringLiteral("Move conduit end")});
        QCOMPARE(ends(lc), QStringLiteral("U>C"));
        QVERIFY(!scenario()->containsComponent(lateral));
        // The main conduit's record of its lateral nodes is separate from the node itself and has
        // to lose L as well.
        QVERIFY(scenario()->getLateralNodesFromMainConduit(main).isEmpty());

        CommandManager::undoCommand();
        QVERIFY(scenario()->containsComponent(lateral));
        // Bringing back the node alone isn't enough: it also has to be tied to its main conduit
        // again.
        QCOMPARE(scenario()->getMainConduitFromLateralNode(lateral), main);
        QCOMPARE(ends(lc), QStringLiteral("U>L"));
        QCOMPARE(c->numConduits(), 0);
        // Compared as a whole list, so LC attached twice after the undo fails too.
        QCOMPARE(lateral->listConduitsAll(), QList<Data_Component_Conduit *>{lc});
    }

    // A lateral node that holds another conduit besides the lateral one stays when the lateral
    // conduit leaves, so that conduit keeps a node at its end.
    void lateralNodeWithAnotherConduitStays()
    {
        Data_Component_Conduit *main =
            net->conduit(QStringLiteral("M"), node("P", 0.0, 50.0), node("Q", 50.0, 50.0));
        Data_Component_Node *lateral = net->lateralNode(QStringLiteral("L"), main, QPointF(25.0, 50.0));
        Data_Component_Conduit *lc = net->conduit(QStringLiteral("LC"), node("U", 25.0, 70.0), lateral);
        // The second conduit at L. When LC leaves, OUT still needs L as its upstream node.
        net->conduit(QStringLiteral("OUT"), lateral, node("R", 25.0, 30.0));

        CommandManager::Data::Conduit::moveEnd(lc->id(), node("C", 40.0, 80.0)->id(), 1);
        QVERIFY(scenario()->containsComponent(lateral));
        QCOMPARE(scenario()->getMainConduitFromLateralNode(lateral), main);
    }

    // An end that leaves a lateral node takes the node with it only when it was the node's last
    // conduit, whichever end it is; the links into and out of the node then go with it.
    void endLeavingALateralNode_data()
    {
        QTest::addColumn<bool>("withLateralConduit");
        QTest::addColumn<bool>("withOutlet");
        // Has to name a conduit that the two flags of the row create; the lookup by name gives
        // null for one that wasn't built.
        QTest::addColumn<QString>("moved");
        QTest::addColumn<bool>("lateralStays");

        QTest::newRow("lateral conduit, the only one") << true << false << "LC" << false;
        QTest::newRow("lateral conduit, an outlet stays") << true << true << "LC" << true;
        QTest::newRow("outlet, the lateral conduit stays") << true << true << "OUT" << true;
        // Without a lateral conduit the outlet is the last one, so L goes although it is an
        // upstream end that moves.
        QTest::newRow("outlet, the only one") << false << true << "OUT" << false;
    }

    void endLeavingALateralNode()
    {
        QFETCH(bool, withLateralConduit);
        QFETCH(bool, withOutlet);
        QFETCH(QString, moved);
        QFETCH(bool, lateralStays);
        Data_Component_Conduit *main =
            net->conduit(QStringLiteral("M"), node("P", 0.0, 50.0), node("Q", 50.0, 50.0));
        Data_Component_Node *lateral = net->lateralNode(QStringLiteral("L"), main, QPointF(25.0, 50.0));
        QHash<QString, Data_Component_Conduit *> conduits;
        if (withLateralConduit)
            conduits.insert(QStringLiteral("LC"),
                            net->conduit(QStringLiteral("LC"), node("U", 25.0, 70.0), lateral));
        if (withOutlet)
            conduits.insert(QStringLiteral("OUT"),
                            net->conduit(QStringLiteral("OUT"), lateral, node("R", 25.0, 30.0)));
        // K links into L, and L links on to S. With one link in each direction, removing L has to
        // clear up on both sides.
        auto *catchment = net->catchment(QStringLiteral("K"));
        Data_Component_Link *into = net->link(catchment, lateral);
        Data_Component_Link *outOf = net->link(lateral, node("S", 60.0, 60.0));
        Data_Component_Conduit *x = conduits.value(moved);
        // Taken before the move, for the comparison after the undo.
        const QList<Data_Component *> attachedBefore = lateral->m_ListAttachedComponents;

        // The end at L is the one that moves: LC enters L, so its downstream end, 1; OUT leaves L,
        // so its upstream end, 0.
        CommandManager::Data::Conduit::moveEnd(x->id(), node("C", 40.0, 80.0)->id(), moved == "LC" ? 1 : 0);
        QCOMPARE(steps(), QStringList{QStringLiteral("Move conduit end")});
        QCOMPARE(x->nodeUS() == lateral || x->nodeDS() == lateral, false);
        QCOMPARE(scenario()->containsComponent(lateral), lateralStays);
        QCOMPARE(scenario()->getMainConduitFromLateralNode(lateral), lateralStays ? main : nullptr);
        QCOMPARE(scenario()->containsComponent(into), lateralStays);
        QCOMPARE(scenario()->containsComponent(outOf), lateralStays);
        // The catchment outlives the lateral node, so its own pointer has to be cleared when the
        // link into the node goes.
        QCOMPARE(catchment->link(), lateralStays ? into : nullptr);
        // Checked in all three states, after the move, the undo and the redo, because each of them
        // rewires the links and conduits around L.
        QCOMPARE(danglingReferences(scenario()), QStringList());

        CommandManager::undoCommand();
        QVERIFY(scenario()->containsComponent(lateral));
        QCOMPARE(scenario()->getMainConduitFromLateralNode(lateral), main);
        QCOMPARE(catchment->link(), into);
        // The two links are found from different sides: the one into L through the scenario, the
        // one out of it through the node's own list.
        QCOMPARE(scenario()->getUpstreamLinks(lateral), QList<Data_Component_Link *>{into});
        QCOMPARE(lateral->listLinksDS(), QList<Data_Component_Link *>{outOf});
        // Compared as sets, so this test asks only that the same components are attached again,
        // not in which order. The order that decides the primary outlet has its own test below.
        QCOMPARE(QSet<Data_Component *>(lateral->m_ListAttachedComponents.cbegin(),
                                        lateral->m_ListAttachedComponents.cend()),
                 QSet<Data_Component *>(attachedBefore.cbegin(), attachedBefore.cend()));
        QCOMPARE(danglingReferences(scenario()), QStringList());
        CommandManager::redoCommand();
        // Redo has to reach the same result as the first move, with L removed only in the rows
        // where it lost its last conduit.
        QCOMPARE(scenario()->containsComponent(lateral), lateralStays);
        QCOMPARE(danglingReferences(scenario()), QStringList());
    }

    // The primary outlet is the first leaving conduit in the node's list, so undo has to restore
    // the place of X and not just attach it again. If it were put at the end, A would hold IN, Y,
    // X and Y would stay primary.
    void undoRestoresThePrimaryOutlet()
    {
        Data_Component_Node *a = node("A", 0.0, 0.0);
        // IN stands ahead of the outlets, so the primary outlet of A is not simply the first entry
        // of its list.
        net->conduit(QStringLiteral("IN"), node("U", -10.0, 0.0), a);
        Data_Component_Conduit *x = net->conduit(QStringLiteral("X"), a, node("B", 10.0, 0.0));
        // Attached after X, so Y becomes primary only once X has left.
        Data_Component_Conduit *y = net->conduit(QStringLiteral("Y"), a, node("C", 10.0, 10.0));
        Data_Component_Node *d = node("D", 0.0, 20.0);

        CommandManager::Data::Conduit::moveEnd(x->id(), d->id(), 0);
        QCOMPARE(a->primaryDownstreamConduit(), y);
        QCOMPARE(d->primaryDownstreamConduit(), x);
        CommandManager::undoCommand();
        QCOMPARE(a->primaryDownstreamConduit(), x);
        // A second round, since the place of X has to be restored after a redo as well as after
        // the first move.
        CommandManager::redoCommand();
        CommandManager::undoCommand();
        QCOMPARE(a->primaryDownstreamConduit(), x);
    }

    // A device waiting at the new node is attached to the conduit in a step of its own, before the
    // move's step.
    void waitingDeviceAtTheNewNode()
    {
        Data_Component_Conduit *x =
            net->conduit(QStringLiteral("X"), node("A", 0.0, 0.0), node("B", 10.0, 0.0));
        Data_Component_Node *c = node("C", 0.0, -10.0);
        auto *device = net->controlDevice(QStringLiteral("CD"));
        // The link is made while C has no conduits, so the device has nothing to control until X
        // arrives.
        net->link(device, c);

        CommandManager::Data::Conduit::moveEnd(x->id(), c->id(), 1);
        // The oldest title comes first, so the device is attached before the end is moved. As
        // these are two steps, one undo takes back the move only.
        QCOMPARE(steps(), QStringList({"ControlDevice attached to conduit", "Move conduit end"}));
        QCOMPARE(device->attachedToConduit(), x);
    }

    // A device that controlled the conduit at the node it leaves takes that node's default
    // conduit.
    void deviceAtTheOldNodeIsReattached()
    {
        Data_Component_Node *b = node("B", 10.0, 0.0);
        Data_Component_Conduit *x = net->conduit(QStringLiteral("X"), node("A", 0.0, 0.0), b);
        // Z leaves B, so it is what B offers as the default conduit once X is gone.
        Data_Component_Conduit *z = net->conduit(QStringLiteral("Z"), b, node("E", 20.0, 0.0));
        auto *device = net->controlDevice(QStringLiteral("CD"));
        net->link(device, b);
        // Set by hand to the conduit that enters B, although Z would be the default there. The
        // change to Z below can then only come from the move.
        device->setAttachedToConduit(x);

        CommandManager::Data::Conduit::moveEnd(x->id(), node("C", 0.0, -10.0)->id(), 1);
        QCOMPARE(device->attachedToConduit(), z);
        CommandManager::undoCommand();
        // The undo has to restore the conduit the device had before, X, and not choose a default
        // for B again, which would give Z.
        QCOMPARE(device->attachedToConduit(), x);
    }
};

MORNVALE_TEST(tst_MoveEndOperations);
#include "tst_MoveEndOperations.moc"
