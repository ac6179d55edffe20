// Node sizes and elevations over a whole sizing loop: while the pipes grow pass after pass, each
// node ends on the first manhole record whose wall takes its final pipes (largest outer diameter
// and separation between the openings, as the node itself reports them), and on the invert and top
// that its final pipes give it.
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Storm/Data_StormManager.h"
#include "DesignFixture.h"
#include "Formulas/Rational.h"
#include "Support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <bit>
#include <limits>

class tst_DesignNodes : public QObject
{
    Q_OBJECT

    std::unique_ptr<DesignFixture> f;

    // Concrete pipes 300 mm to 1.8 m with walls a tenth of the diameter, 1.2 m minimum cover.
    Data_Catalog_Conduit_Pipe *pipes()
    {
        Data_Catalog_Conduit_Pipe *catalog = f->net->pipeCatalog();
        for (double d : {0.3, 0.375, 0.45, 0.525, 0.6, 0.675, 0.75, 0.825, 0.9, 1.05, 1.2, 1.35, 1.5, 1.8})
            catalog->addRecord(0, QString::number(d), QString(), d, 0.0, d / 10.0, false, 120.0, 0.005, 0.1,
                               1.2);
        return catalog;
    }

    // Circular manholes 1.2 m to 4.8 m that take pipes up to three quarters of their diameter, with
    // openings at least minSeparation apart along the inner wall.
    Data_Catalog_Node_ManholeAndCatchbasin *manholes(double minSeparation)
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = f->net->manholeCatalog();
        for (double d : {1.2, 1.5, 1.8, 2.4, 3.0, 3.6, 4.8})
            catalog->addRecord(0, QString::number(d), d, d, 0.1, 0.75 * d, 0.75 * d, minSeparation);
        catalog->m_ListMinDrops.append({45.0, 0.03});
        catalog->m_ListMinDrops.append({180.0, 0.06});
        return catalog;
    }

    // A tree growing upstream from one outlet, every node a manhole: each new node drains into an
    // earlier one with fewer than three entering pipes, from a direction within 45 degrees of the
    // others, so that entering pipes crowd each other on the wall; most nodes take a catchment, so
    // that the pipes grow over many passes.
    QList<Data_Component_Node *> tree(int conduits, quint32 seed, double minSeparation)
    {
        QRandomGenerator random(seed);
        Data_Catalog_Conduit_Pipe *pipeCatalog = pipes();
        Data_Catalog_Node_ManholeAndCatchbasin *manholeCatalog = manholes(minSeparation);
        QList<Data_Component_Node *> nodes{f->net->node(QStringLiteral("O"))};
        nodes.first()->setInvert(100.0);
        for (int k = 0; k < conduits; ++k) {
            Data_Component_Node *below = nullptr;
            while (!below || below->listConduitsUS().size() >= 3)
                below = random.bounded(10) < 6 ? nodes.last() : nodes.at(random.bounded(int(nodes.size())));
            const QPointF offset(30.0 + random.bounded(30.0), random.bounded(60.0) - 30.0);
            auto *above = f->net->node(QStringLiteral("N%1").arg(k), below->position() + offset);
            auto *c = f->net->conduit(QStringLiteral("C%1").arg(k), above, below);
            c->setCatalog(pipeCatalog);
            c->setInvertDS(below->invert());
            c->setInvertUS(below->invert() + 0.005 * c->lengthNominal());
            above->setInvert(c->invertUS());
            nodes.append(above);
            if (random.bounded(10) < 8) {
                auto *catchment = f->net->catchment(QStringLiteral("K%1").arg(k));
                catchment->setArea(0.5 + random.bounded(1.5));
                catchment->setRunoffCoef(0.4 + random.bounded(0.5));
                catchment->setTimeOfConcentration(10.0 + random.bounded(5.0));
                f->net->link(catchment, above);
            }
        }
        for (Data_Component_Node *node : std::as_const(nodes))
            node->setCatalog(manholeCatalog);
        return nodes;
    }

    static bool sameBits(double a, double b)
    {
        return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<DesignFixture>();
        Rational::init();
        f->project->stormManager()->setDefaultIDFRecords();
    }

    void cleanup()
    {
        f.reset();
    }

    void nodesFollowTheirFinalPipes_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<double>("minSeparation");
        QTest::newRow("tree") << 1u << 0.3;
        QTest::newRow("other tree") << 2u << 0.3;
        QTest::newRow("wide separation") << 3u << 0.6;
    }

    void nodesFollowTheirFinalPipes()
    {
        QFETCH(quint32, seed);
        QFETCH(double, minSeparation);
        const QList<Data_Component_Node *> nodes = tree(60, seed, minSeparation);

        f->design();

        int grownPipes = 0;
        int nodesSizedBySeparation = 0;
        for (Data_Component_Node *node : nodes) {
            const QString name = node->name();
            const QList<Data_Component_Conduit *> entering = node->listConduitsUS();
            const QList<Data_Component_Conduit *> leaving = node->listConduitsDS();
            double widest = -std::numeric_limits<double>::infinity();
            for (const QList<Data_Component_Conduit *> *list : {&entering, &leaving})
                for (const Data_Component_Conduit *c : *list)
                    widest = std::max(widest, c->outerWidth());
            for (const Data_Component_Conduit *c : entering)
                grownPipes += c->catalogIndex() > 0 ? 1 : 0;

            // The record, tried from the smallest with the node's own separation of its openings.
            const auto *catalog = Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(node->catalog());
            const qint64 designed = node->catalogIndex();
            const qint64 last = catalog->numRecords() - 1;
            qint64 byWidth = last;
            qint64 expected = last;
            for (qint64 i = last - 1; i >= 0; --i) {
                if (widest > catalog->ifCircular_MaxAllowablePipeOuterDiameter(i))
                    continue;
                byWidth = i;
                node->setCatalogIndex(i);
                Maybe<double> separation = node->minManholeInnerSeparationBetweenPipes();
                if (!separation.hasValue() ||
                    catalog->minAllowableInnerSeparationBetweenPipes(i) <= separation.value())
                    expected = i;
            }
            node->setCatalogIndex(designed);
            QVERIFY2(designed == expected,
                     qPrintable(
                         QStringLiteral("%1: record %2, expected %3").arg(name).arg(designed).arg(expected)));
            nodesSizedBySeparation += expected > byWidth ? 1 : 0;

            // The lowest pipe invert (an outlet one first drop below it) and the highest pipe top
            // with its minimum cover, rounded up.
            double lowest = std::numeric_limits<double>::infinity();
            double highest = -std::numeric_limits<double>::infinity();
            for (const Data_Component_Conduit *c : entering) {
                lowest = std::min(lowest, c->invertDS());
                highest = std::max(highest,
                                   c->invertDS() + c->innerHeight() + c->wallThickness() + c->minCoverDS());
            }
            for (const Data_Component_Conduit *c : leaving) {
                lowest = std::min(lowest, c->invertUS());
                highest = std::max(highest,
                                   c->invertUS() + c->innerHeight() + c->wallThickness() + c->minCoverUS());
            }
            if (leaving.isEmpty())
                lowest -= 0.03;
            QVERIFY2(sameBits(node->invert(), lowest), qPrintable(QStringLiteral("%1: invert %2, expected %3")
                                                                      .arg(name)
                                                                      .arg(node->invert(), 0, 'g', 17)
                                                                      .arg(lowest, 0, 'g', 17)));
            const double top = AutomatedDesignCalculations::roundElevationUp(highest);
            QVERIFY2(sameBits(node->top(), top), qPrintable(QStringLiteral("%1: top %2, expected %3")
                                                                .arg(name)
                                                                .arg(node->top(), 0, 'g', 17)
                                                                .arg(top, 0, 'g', 17)));
        }
        // The pipes grew over the passes, and the separation decided some of the sizes.
        QVERIFY(grownPipes > 10);
        QVERIFY(nodesSizedBySeparation > 0);
    }
};

MORNVALE_TEST(tst_DesignNodes);
#include "tst_DesignNodes.moc"
