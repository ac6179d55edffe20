// The automated design's run: what it leaves alone, the network it works on and restores, node
// and relative elevations, starting sizes and node sizes, and the write-back as one undo step.
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "DesignFixture.h"
#include "Support/TestRegistry.h"

#include <QtTest>

class tst_DesignDriver : public QObject
{
    Q_OBJECT

    std::unique_ptr<DesignFixture> f;

    // 300 mm pipes with 50 mm walls and 1.0 m minimum cover.
    Data_Catalog_Conduit_Pipe *pipes300()
    {
        return f->net->circularPipe(0.3, 0.05);
    }

    // Both ends locked at these inverts, so that the design's inverts leave them as they are.
    static void lockInverts(Data_Component_Conduit *conduit, double invertUS, double invertDS)
    {
        conduit->setLockedElevationUS(invertUS);
        conduit->setLockedElevationTypeUS(LockedElevationTypes::Invert);
        conduit->setLockedElevationDS(invertDS);
        conduit->setLockedElevationTypeDS(LockedElevationTypes::Invert);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<DesignFixture>();
    }

    void cleanup()
    {
        f.reset();
    }

    void automationOffChangesNothing_data()
    {
        QTest::addColumn<bool>("currentLayerOff");
        QTest::newRow("current layer off") << true;
        QTest::newRow("design run") << false;
    }

    void automationOffChangesNothing()
    {
        QFETCH(bool, currentLayerOff);
        auto *a = f->net->node(QStringLiteral("A"));
        auto *o = f->net->node(QStringLiteral("O"));
        auto *c = f->net->conduit(QStringLiteral("C"), a, o);
        c->setCatalog(pipes300());
        lockInverts(c, 10.5, 10.0);
        f->rules()->m_Option_AutomateDesign = !currentLayerOff;

        f->design();

        if (currentLayerOff) {
            QCOMPARE(f->stack()->count(), 0);
            QCOMPARE(a->invert(), 0.0);
            QCOMPARE(o->top(), 0.0);
        } else {
            QCOMPARE(f->stack()->count(), 1);
            QCOMPARE(f->stack()->text(0), QStringLiteral("Automated design"));
            QCOMPARE(a->invert(), 10.5);
        }
        QCOMPARE(c->invertUS(), 10.5);
        QCOMPARE(c->invertDS(), 10.0);
    }

    void designedOnceWithoutDevice()
    {
        auto *a = f->net->node(QStringLiteral("A"));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(50.0, 0.0));
        f->net->conduit(QStringLiteral("C"), a, o)->setCatalog(pipes300());
        f->design();
        QCOMPARE(f->stack()->count(), 1);
    }

    // An outlet manhole sits one first minimum drop below its lowest pipe; a node's top gives the
    // pipe tops their minimum cover, rounded up; a manhole without pipes gets invert 0, top 1.0.
    void nodeElevations()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = f->net->circularManhole(1.2, 0.1);
        manholes->m_ListMinDrops.append({90.0, 0.05});
        auto *a = f->net->node(QStringLiteral("A"));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(50.0, 0.0));
        o->setCatalog(manholes);
        auto *lone = f->net->node(QStringLiteral("Lone"), QPointF(0.0, 80.0));
        auto *c = f->net->conduit(QStringLiteral("C"), a, o);
        c->setCatalog(pipes300());
        lockInverts(c, 10.5, 10.004);

        f->design();

        QVERIFY(qFuzzyCompare(o->invert(), 10.004 - 0.05));
        QCOMPARE(a->invert(), 10.5);
        // 10.004 + 0.3 + 0.05 + 1.0 = 11.354, up to 11.36; upstream 10.5 + 1.35 = 11.85.
        QVERIFY(qFuzzyCompare(o->top(), 11.36));
        QVERIFY(qFuzzyCompare(a->top(), 11.85));
        QCOMPARE(lone->invert(), 0.0);
        QCOMPARE(lone->top(), 1.0);
    }

    void locksAreKept()
    {
        auto *a = f->net->node(QStringLiteral("A"));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(50.0, 0.0));
        auto *c = f->net->conduit(QStringLiteral("C"), a, o);
        c->setCatalog(pipes300());
        c->setInvertUS(10.5);
        c->setInvertDS(10.0);
        o->setInvert(9.0);
        o->setFlag_InvertLocked(true);
        o->setTop(20.0);
        o->setFlag_TopLocked(true);

        f->design();

        QCOMPARE(o->invert(), 9.0);
        QCOMPARE(o->top(), 20.0);
        QVERIFY(o->flag_InvertLocked());
        QVERIFY(o->flag_TopLocked());
    }

    // A pipe locked at its upstream end holds its node's invert there for the run (this aborted
    // once); the node's own lock is not left behind.
    void upstreamLockedPipeHoldsItsNode()
    {
        auto *a = f->net->node(QStringLiteral("A"));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(50.0, 0.0));
        auto *c = f->net->conduit(QStringLiteral("C"), a, o);
        c->setCatalog(pipes300());
        c->setInvertUS(10.5);
        c->setInvertDS(10.0);
        c->setLockedElevationTypeUS(LockedElevationTypes::Invert);
        c->setLockedElevationUS(10.4);

        f->design();

        QCOMPARE(c->invertUS(), 10.4);
        QCOMPARE(a->invert(), 10.4);
        QVERIFY(!a->flag_InvertLocked());
        QCOMPARE(c->lockedElevationTypeUS(), LockedElevationTypes::Invert);
    }

    // Imperial projects round in feet: 100.0001 m is 328.0843 ft, up to 328.09 ft.
    void topRoundedInProjectUnits_data()
    {
        QTest::addColumn<quint16>("system");
        QTest::addColumn<double>("top");
        QTest::newRow("metric") << quint16(UnitSystems::Metric) << 100.01;
        QTest::newRow("imperial") << quint16(UnitSystems::Imperial) << 328.09 * 0.3048;
    }

    void topRoundedInProjectUnits()
    {
        QFETCH(quint16, system);
        QFETCH(double, top);
        Data_ProjectOptions::s_ProjectUnits_System = system;
        Data_ProjectOptions::s_PrecisionElevationCalculations = 2;
        auto *a = f->net->node(QStringLiteral("A"));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(50.0, 0.0));
        auto *c = f->net->conduit(QStringLiteral("C"), a, o);
        c->setCatalog(pipes300());
        // Top of pipe plus cover: 98.6501 + 0.35 + 1.0 = 100.0001.
        lockInverts(c, 99.0, 98.6501);

        f->design();

        QVERIFY(qAbs(o->top() - top) < 1e-9);
    }

    // A conduit starts at the first record as large as the largest pipe entering its upstream
    // node (within 1e-5), or at the largest record when none is.
    void startingSize_data()
    {
        QTest::addColumn<QList<double>>("diameters");
        QTest::addColumn<int>("index");
        QTest::newRow("just under 600 counts") << QList<double>{0.3, 0.45, 0.599995, 0.75} << 2;
        QTest::newRow("600 exactly") << QList<double>{0.3, 0.6, 0.75} << 1;
        QTest::newRow("all smaller") << QList<double>{0.3, 0.45, 0.5} << 2;
    }

    void startingSize()
    {
        QFETCH(QList<double>, diameters);
        QFETCH(int, index);
        Data_Catalog_Conduit_Pipe *catalog = f->net->pipeCatalog();
        for (double diameter : diameters)
            catalog->addRecord(0, QString::number(diameter), QString(), diameter, 0.0, 0.05, false, 100.0,
                               0.005, 0.1, 1.0);
        auto *a = f->net->node(QStringLiteral("A"));
        auto *b = f->net->node(QStringLiteral("B"), QPointF(50.0, 0.0));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(100.0, 0.0));
        auto *upper = f->net->conduit(QStringLiteral("Upper"), a, b);
        upper->setCatalog(f->net->circularPipe(0.6, 0.06));
        upper->setFlag_CatalogIndexLocked(true);
        auto *lower = f->net->conduit(QStringLiteral("Lower"), b, o);
        lower->setCatalog(catalog);
        lower->setCatalogIndex(0);
        auto *lockedLower = f->net->conduit(QStringLiteral("Locked"), b, o);
        lockedLower->setCatalog(catalog);
        lockedLower->setCatalogIndex(1);
        lockedLower->setFlag_CatalogIndexLocked(true);

        f->design();

        QCOMPARE(lower->catalogIndex(), qint64(index));
        // A second pipe leaving the node is not fed by it and starts at the smallest record; the
        // size-locked one keeps its size.
        QCOMPARE(lockedLower->catalogIndex(), qint64(1));
    }

    // Node sizes: the smallest record that takes every pipe; rectangular catalogs take the first.
    void nodeSizes_data()
    {
        QTest::addColumn<int>("geometry");
        QTest::addColumn<int>("index");
        QTest::newRow("circular") << int(CatalogGeometry::Circular) << 1;
        QTest::newRow("rectangular") << int(CatalogGeometry::Rectangular) << 0;
        QTest::newRow("custom") << int(CatalogGeometry::Custom) << 1;
    }

    void nodeSizes()
    {
        QFETCH(int, geometry);
        QFETCH(int, index);
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = f->net->manholeCatalog(CatalogGeometry(geometry));
        // Largest pipe outer diameters 0.5, 0.9, 1.2 (the custom catalog reads the first column).
        manholes->addRecord(0, QStringLiteral("1050"), 1.05, 1.05, 0.1, 0.5, 0.5, 0.0);
        manholes->addRecord(0, QStringLiteral("1200"), 1.2, 1.2, 0.1, 0.9, 0.9, 0.0);
        manholes->addRecord(0, QStringLiteral("1500"), 1.5, 1.5, 0.1, 1.2, 1.2, 0.0);
        auto *a = f->net->node(QStringLiteral("A"));
        auto *m = f->net->node(QStringLiteral("M"), QPointF(50.0, 0.0));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(100.0, 0.0));
        m->setCatalog(manholes);
        m->setCatalogIndex(2);
        // Outer diameter 0.6 + 2 x 0.05 = 0.7: too large for the first record.
        for (auto *c :
             {f->net->conduit(QStringLiteral("C1"), a, m), f->net->conduit(QStringLiteral("C2"), m, o)}) {
            c->setCatalog(f->net->circularPipe(0.6, 0.05));
            c->setInvertUS(10.0);
            c->setInvertDS(9.0);
        }

        f->design();

        QCOMPARE(m->catalogIndex(), qint64(index));
    }

    // The design works on a prepared network: a diverging node is split, locked tops get
    // temporary conduits, a locked node invert locks its outlet pipe. Afterwards the scenario
    // holds exactly its own components, every node its own attachments in their order, and no
    // lock or locked elevation the run set.
    void networkRestoredAfterRun()
    {
        Data_Catalog_Conduit_Pipe *catalog = pipes300();
        auto *a = f->net->node(QStringLiteral("A"));
        auto *m = f->net->node(QStringLiteral("M"), QPointF(50.0, 0.0));
        auto *o1 = f->net->node(QStringLiteral("O1"), QPointF(100.0, 0.0));
        auto *o2 = f->net->node(QStringLiteral("O2"), QPointF(100.0, 50.0));
        auto *c1 = f->net->conduit(QStringLiteral("C1"), a, m);
        auto *c2 = f->net->conduit(QStringLiteral("C2"), m, o1);
        auto *c3 = f->net->conduit(QStringLiteral("C3"), m, o2);
        auto *c4 = f->net->conduit(QStringLiteral("C4"), a, o2);
        for (auto *c : {c1, c2, c3, c4}) {
            c->setCatalog(catalog);
            c->setLockedElevationUS(3.25);
        }
        m->setFlag_TopLocked(true);
        m->setTop(20.0);
        o1->setFlag_TopLocked(true);
        o1->setTop(18.0);
        a->setFlag_InvertLocked(true);
        a->setInvert(15.0);
        const QList<Data_Component *> components = f->scenario->listComponents();
        QList<QList<Data_Component *>> attached;
        for (auto *node : f->scenario->listNodes())
            attached.append(node->m_ListAttachedComponents);

        f->design();

        QCOMPARE(f->scenario->listComponents(), components);
        QList<QList<Data_Component *>> attachedAfter;
        for (auto *node : f->scenario->listNodes())
            attachedAfter.append(node->m_ListAttachedComponents);
        QCOMPARE(attachedAfter, attached);
        QCOMPARE(c3->nodeUS(), m);
        for (auto *c : {c1, c2, c3, c4}) {
            QCOMPARE(c->lockedElevationTypeUS(), LockedElevationTypes::None);
            QCOMPARE(c->lockedElevationTypeDS(), LockedElevationTypes::None);
            QCOMPARE(c->lockedElevationUS(), 3.25);
        }
        QVERIFY(a->flag_InvertLocked());
        for (auto *node : {m, o1, o2})
            QVERIFY(!node->flag_InvertLocked());
        QVERIFY(!f->stack()->canUndo() || f->stack()->count() == 1);
    }

    // The path classes of a run stay readable afterwards: without locks every path is free at both
    // ends; a locked node invert ends the paths on both of its sides.
    void sewerPathClasses()
    {
        Data_Catalog_Conduit_Pipe *catalog = pipes300();
        auto *a = f->net->node(QStringLiteral("A"));
        auto *b = f->net->node(QStringLiteral("B"), QPointF(50.0, 0.0));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(100.0, 0.0));
        auto *upper = f->net->conduit(QStringLiteral("Upper"), a, b);
        auto *lower = f->net->conduit(QStringLiteral("Lower"), b, o);
        upper->setCatalog(catalog);
        lower->setCatalog(catalog);

        f->design();
        QCOMPARE(AutomatedDesignCalculations::s_ListSewerPaths_FreeDS_FreeUS.size(), 1);
        QCOMPARE(AutomatedDesignCalculations::s_ListSewerPaths_FreeDS_FreeUS.first().numComponents(), 5);
        QVERIFY(AutomatedDesignCalculations::s_ListSewerPaths_LockedDS_FreeUS.isEmpty());
        QVERIFY(AutomatedDesignCalculations::s_ListSewerPaths_FreeDS_LockedUS.isEmpty());
        QVERIFY(AutomatedDesignCalculations::s_ListSewerPaths_LockedDS_LockedUS.isEmpty());

        b->setFlag_InvertLocked(true);
        b->setInvert(10.0);
        f->design();
        // O-Lower: Lower is locked upstream at B for the run; B's upstream side starts at B.
        QCOMPARE(AutomatedDesignCalculations::s_ListSewerPaths_FreeDS_LockedUS.size(), 1);
        QCOMPARE(
            AutomatedDesignCalculations::s_ListSewerPaths_FreeDS_LockedUS.first().lastUpstreamComponent(),
            lower);
        QCOMPARE(AutomatedDesignCalculations::s_ListSewerPaths_LockedDS_FreeUS.size(), 1);
        QCOMPARE(
            AutomatedDesignCalculations::s_ListSewerPaths_LockedDS_FreeUS.first().firstDownstreamComponent(),
            b);
        QCOMPARE(lower->lockedElevationTypeUS(), LockedElevationTypes::None);
    }

    // A lateral path goes on below its lateral node the way the downstream walk from that node goes:
    // along the main conduit to the outlet, or to the first locked node; a lateral node with a
    // leaving conduit of its own hands the walk two conduits, and the walk takes its own first.
    // Main line A-M1-B-M2-O, lateral X-Lat-L on M1.
    void lateralPathsGoOnBelowTheirLateralNode_data()
    {
        QTest::addColumn<bool>("lockB");
        QTest::addColumn<bool>("ownOutlet");
        QTest::addColumn<bool>("loopBack");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("to the outlet")
            << false << false << false << QStringList{"O", "M2", "B", "M1", "L", "Lat", "X"};
        QTest::newRow("to a locked node")
            << true << false << false << QStringList{"B", "M1", "L", "Lat", "X"};
        // L, locked, also drains through D to P: the paths above L start at L.
        QTest::newRow("own outlet first")
            << false << true << false << QStringList{"O", "M2", "B", "M1", "P", "D", "L", "Lat", "X"};
        // Damaged data: below O the line runs O-E-Q-F-R-Back-O; the path ends before the node met
        // again.
        QTest::newRow("closed loop below")
            << false << false << true
            << QStringList{"Back", "R", "F", "Q", "E", "O", "M2", "B", "M1", "L", "Lat", "X"};
    }

    void lateralPathsGoOnBelowTheirLateralNode()
    {
        QFETCH(bool, lockB);
        QFETCH(bool, ownOutlet);
        QFETCH(bool, loopBack);
        Data_Catalog_Conduit_Pipe *catalog = pipes300();
        auto *a = f->net->node(QStringLiteral("A"));
        auto *b = f->net->node(QStringLiteral("B"), QPointF(50.0, 0.0));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(100.0, 0.0));
        auto *m1 = f->net->conduit(QStringLiteral("M1"), a, b);
        QList<Data_Component_Conduit *> conduits{m1, f->net->conduit(QStringLiteral("M2"), b, o)};
        auto *l = f->net->lateralNode(QStringLiteral("L"), m1, QPointF(25.0, 0.0));
        auto *x = f->net->node(QStringLiteral("X"), QPointF(25.0, 30.0));
        conduits.append(f->net->conduit(QStringLiteral("Lat"), x, l));
        if (ownOutlet) {
            conduits.append(f->net->conduit(QStringLiteral("D"), l,
                                            f->net->node(QStringLiteral("P"), QPointF(25.0, -30.0))));
            l->setFlag_InvertLocked(true);
            l->setInvert(10.0);
        }
        if (lockB) {
            b->setFlag_InvertLocked(true);
            b->setInvert(9.0);
        }
        if (loopBack) {
            auto *q = f->net->node(QStringLiteral("Q"), QPointF(150.0, 0.0));
            auto *r = f->net->node(QStringLiteral("R"), QPointF(150.0, 50.0));
            conduits.append(f->net->conduit(QStringLiteral("E"), o, q));
            conduits.append(f->net->conduit(QStringLiteral("F"), q, r));
            conduits.append(f->net->conduit(QStringLiteral("Back"), r, o));
        }
        for (Data_Component_Conduit *conduit : std::as_const(conduits))
            conduit->setCatalog(catalog);

        AutomatedDesignCalculations::setup();
        AutomatedDesignCalculations::getAllSewerPaths_LockedInverts();
        QList<QStringList> ending;
        for (const QList<SewerPath> *paths :
             {&AutomatedDesignCalculations::s_ListSewerPaths_FreeDS_FreeUS,
              &AutomatedDesignCalculations::s_ListSewerPaths_LockedDS_FreeUS,
              &AutomatedDesignCalculations::s_ListSewerPaths_FreeDS_LockedUS,
              &AutomatedDesignCalculations::s_ListSewerPaths_LockedDS_LockedUS})
            for (const SewerPath &path : *paths)
                if (path.lastUpstreamComponent() == x) {
                    QStringList names;
                    for (const Data_Component *component : path)
                        names.append(component->name());
                    ending.append(names);
                }
        AutomatedDesignCalculations::removeMinCoverConduits();
        AutomatedDesignCalculations::mergeSplitNodes();
        QCOMPARE(ending.size(), 1);
        QTEST(ending.first(), "expected");
        // The lateral path itself is kept as found.
        bool keptAsFound = false;
        for (const SewerPath &path :
             std::as_const(AutomatedDesignCalculations::s_ListSewerPaths_LateralAndSecondary))
            keptAsFound = keptAsFound || (path.numComponents() == 3 && path.firstDownstreamComponent() == l &&
                                          path.lastUpstreamComponent() == x);
        QVERIFY(keptAsFound);
    }

    // A storage area 0.2 m below its lowest linked node; a second one linked only to the first
    // follows the first; an overflow set relative to a top below the device's invert is raised to
    // the invert. A scenario with a device is designed twice, each run with its own write-back.
    void relativeElevations()
    {
        auto *a = f->net->node(QStringLiteral("A"));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(50.0, 0.0));
        auto *c = f->net->conduit(QStringLiteral("C"), a, o);
        c->setCatalog(pipes300());
        lockInverts(c, 10.5, 10.0);
        auto *first = f->net->storageArea(QStringLiteral("S1"));
        first->setBottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked);
        first->setRelativeBottomElevationAdjustment(-0.2);
        auto *second = f->net->storageArea(QStringLiteral("S2"));
        second->setBottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked);
        second->setRelativeBottomElevationAdjustment(-0.1);
        f->net->link(first, a);
        f->net->link(second, first);
        auto *device = f->net->controlDevice(QStringLiteral("D"));
        device->setInvertRelativeTo(InvertRelativeToCodes::FixedElevation);
        device->setInvert(12.0);
        device->setOverflowRelativeTo(OverflowRelativeToCodes::Top);
        device->setRelativeOverflowElevationAdjustment(-5.0);
        f->net->link(device, o);

        f->design();

        QVERIFY(qFuzzyCompare(first->fixedBottomElevation(), 10.3));
        QVERIFY(qFuzzyCompare(second->fixedBottomElevation(), 10.2));
        // O's top 10.0 + 0.35 + 1.0 = 11.35, less 5 = 6.35: below the invert.
        QCOMPARE(device->overflowElevation(), 12.0);
        QCOMPARE(device->invert(), 12.0);
        // Designed twice: the preliminary run's write-back and the main run's are two steps.
        QCOMPARE(f->stack()->count(), 2);
    }

    // One undo takes the whole design back.
    void undoTakesDesignBack()
    {
        auto *a = f->net->node(QStringLiteral("A"));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(50.0, 0.0));
        auto *c = f->net->conduit(QStringLiteral("C"), a, o);
        c->setCatalog(pipes300());
        lockInverts(c, 10.5, 10.0);

        f->design();
        QCOMPARE(a->invert(), 10.5);
        QVERIFY(o->top() > 11.0);
        f->stack()->undo();
        QCOMPARE(a->invert(), 0.0);
        QCOMPARE(o->top(), 0.0);
    }
};

MORNVALE_TEST(tst_DesignDriver);
#include "tst_DesignDriver.moc"
