// Pipe sizing in the sizing loop: sizes worked by hand from Manning's equation, the flow-ratio
// limit, pipes never smaller than those feeding them, size locks, the last record, the pass limit
// and its warning, and the design that recomputes only the storage results it reads against the
// one that recomputes every result for every conduit.
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Storm/Data_StormManager.h"
#include "DesignFixture.h"
#include "Formulas/Rational.h"
#include "PopUpMessageManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManager.h"
#include "Support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

namespace {

// Concrete pipes (n 0.013), 300 mm to 3.0 m.
const QList<double> k_DesignSizingDiameters{0.3, 0.375, 0.45, 0.525, 0.6, 0.675, 0.75, 0.825,
                                            0.9, 1.05,  1.2,  1.35,  1.5, 1.65,  1.8,  1.95,
                                            2.1, 2.25,  2.4,  2.55,  2.7, 2.85,  3.0};

struct DesignSizingNetwork
{
    QList<Data_Component_Conduit *> conduits;
    QList<Data_Component_Node *> nodes;
    QList<Data_Component_ControlDevice *> devices;
};

} // namespace

class tst_DesignSizing : public QObject
{
    Q_OBJECT

    std::unique_ptr<DesignFixture> f;

    Data_Catalog_Conduit_Pipe *pipes(const QList<double> &diameters)
    {
        Data_Catalog_Conduit_Pipe *catalog = f->net->pipeCatalog();
        for (double d : diameters)
            catalog->addRecord(0, QString::number(d), QString(), d, 0.0, d / 10.0, false, 120.0, 0.005, 0.1,
                               1.2);
        return catalog;
    }

    // A pipe of 100 m whose inverts are locked at both ends, so that its slope is given.
    Data_Component_Conduit *lockedPipe(const QString &name, Data_Component_Node *upstream,
                                       Data_Component_Node *downstream, Data_Catalog_Conduit_Pipe *catalog,
                                       double invertUS, double invertDS)
    {
        Data_Component_Conduit *conduit = f->net->conduit(name, upstream, downstream);
        conduit->setCatalog(catalog);
        conduit->setLockedElevationTypeUS(LockedElevationTypes::Invert);
        conduit->setLockedElevationUS(invertUS);
        conduit->setLockedElevationTypeDS(LockedElevationTypes::Invert);
        conduit->setLockedElevationDS(invertDS);
        return conduit;
    }

    // One pipe A-O at 0.5 % carrying a constant flow that enters at A.
    Data_Component_Conduit *loadedPipe(Data_Catalog_Conduit_Pipe *catalog, double flow)
    {
        auto *a = f->net->node(QStringLiteral("A"));
        auto *o = f->net->node(QStringLiteral("O"), QPointF(100.0, 0.0));
        auto *input = f->net->flowInput(QStringLiteral("F"));
        input->setFlow(flow);
        f->net->link(input, a);
        return lockedPipe(QStringLiteral("C"), a, o, catalog, 100.5, 100.0);
    }

    Result_Rational_Conduit *designResult(const Data_Component_Conduit *conduit)
    {
        const qsizetype at = AutomatedDesignCalculations::s_ListConduits.indexOf(conduit);
        return at < 0 ? nullptr : AutomatedDesignCalculations::lastRunConduitResults().value(at, nullptr);
    }

    // A tree growing upstream from one outlet: each new node drains into an earlier one that has
    // fewer than three entering conduits, with a catchment on most nodes, inverts falling 0.5 %
    // toward the outlet, and, when asked, an orifice wherever about 12 conduits drain into a main
    // conduit since the last one above, so that storage groups feed each other down the tree.
    DesignSizingNetwork tree(int conduits, quint32 seed, bool devices)
    {
        QRandomGenerator random(seed);
        Data_Catalog_Conduit_Pipe *catalog = pipes(k_DesignSizingDiameters);
        DesignSizingNetwork network;
        auto *outlet = f->net->node(QStringLiteral("O"));
        outlet->setInvert(100.0);
        network.nodes.append(outlet);
        for (int k = 0; k < conduits; ++k) {
            Data_Component_Node *below = nullptr;
            while (!below || below->listConduitsUS().size() >= 3)
                below = random.bounded(10) < 6 ? network.nodes.last()
                                               : network.nodes.at(random.bounded(int(network.nodes.size())));
            const QPointF offset(30.0 + random.bounded(30.0), random.bounded(60.0) - 30.0);
            auto *above = f->net->node(QStringLiteral("N%1").arg(k), below->position() + offset);
            auto *c = f->net->conduit(QStringLiteral("C%1").arg(k), above, below);
            c->setCatalog(catalog);
            c->setInvertDS(below->invert());
            c->setInvertUS(below->invert() + 0.005 * c->lengthNominal());
            above->setInvert(c->invertUS());
            above->setTop(above->invert() + 3.0);
            network.nodes.append(above);
            network.conduits.append(c);
            if (random.bounded(10) < 8) {
                auto *catchment = f->net->catchment(QStringLiteral("K%1").arg(k));
                catchment->setArea(0.05 + random.bounded(0.15));
                catchment->setRunoffCoef(0.4 + random.bounded(0.5));
                catchment->setTimeOfConcentration(10.0 + random.bounded(5.0));
                f->net->link(catchment, above);
            }
        }
        if (!devices)
            return network;
        // Upstream first (the reverse of the drawing order), counting the conduits that drain
        // into each conduit since the last device above it.
        QHash<const Data_Component_Conduit *, int> draining;
        for (auto it = network.conduits.crbegin(); it != network.conduits.crend(); ++it) {
            Data_Component_Conduit *c = *it;
            int count = 1;
            for (Data_Component_Conduit *entering : c->nodeUS()->listConduitsUS())
                count += draining.value(entering);
            if (count >= 12) {
                auto *device = f->net->controlDevice(QStringLiteral("D%1").arg(network.devices.size()));
                device->setControlType(ControlTypeCodes::Orifice);
                device->setDiameter(0.35 + random.bounded(0.15));
                device->setInvert(c->nodeUS()->invert());
                device->setOverflowElevation(c->nodeUS()->invert() + 2.0);
                f->net->link(device, c->nodeUS());
                device->setAttachedToConduit(c);
                network.devices.append(device);
                count = 0;
            }
            draining.insert(c, count);
        }
        return network;
    }

    // Every value the design wrote, and the design-sheet flows of its last pass, in the network's
    // order.
    QList<double> designedValues(const DesignSizingNetwork &network)
    {
        QList<double> values;
        for (Data_Component_Conduit *c : network.conduits) {
            values << double(c->catalogIndex()) << c->invertUS() << c->invertDS();
            const Result_Rational_Conduit *r = designResult(c);
            values << r->cumAxR() << r->timeTotal() << r->cumConstantFlow() << r->flowFull()
                   << r->flowActual() << r->flowRatio() << r->velocityActual();
        }
        for (Data_Component_Node *n : network.nodes)
            values << n->invert() << n->top() << double(n->catalogIndex());
        for (Data_Component_ControlDevice *d : network.devices)
            values << d->invert() << d->overflowElevation();
        return values;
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
        AutomatedDesignCalculations::setRecomputeAllResultsPerConduit(false);
        f.reset();
    }

    // 0.2 m3/s in a pipe at 0.5 %. Full flow (1/n) A R^(2/3) S^(1/2) with n 0.013: 450 mm carries
    // 0.20160 m3/s (ratio 0.99206), 525 mm 0.30410 m3/s (ratio 0.65768). The pipe below it at 2 %
    // would carry the flow in 375 mm (0.24795 m3/s, ratio 0.8066) but is never smaller than the
    // pipe feeding it.
    void sizesWorkedByHand_data()
    {
        QTest::addColumn<double>("flowRatioMax");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<double>("flowFull");
        QTest::newRow("default limit 0.9") << 0.9 << qint64(3) << 0.30410;
        QTest::newRow("just below the 450 mm ratio") << 0.992 << qint64(3) << 0.30410;
        QTest::newRow("just above the 450 mm ratio") << 0.9921 << qint64(2) << 0.20160;
    }

    void sizesWorkedByHand()
    {
        QFETCH(double, flowRatioMax);
        QFETCH(qint64, index);
        QFETCH(double, flowFull);
        f->rules()->m_Conduit_FlowRatioMax = flowRatioMax;
        Data_Catalog_Conduit_Pipe *catalog = pipes(k_DesignSizingDiameters);
        Data_Component_Conduit *upper = loadedPipe(catalog, 0.2);
        auto *p = f->net->node(QStringLiteral("P"), QPointF(200.0, 0.0));
        Data_Component_Conduit *lower =
            lockedPipe(QStringLiteral("C2"), upper->nodeDS(), p, catalog, 99.9, 97.9);

        f->design();

        QCOMPARE(upper->catalogIndex(), index);
        QCOMPARE(lower->catalogIndex(), index);
        const Result_Rational_Conduit *r = designResult(upper);
        QVERIFY(r);
        QCOMPARE(r->flowActual(), 0.2);
        QVERIFY(qAbs(r->flowFull() - flowFull) < 1e-5);
        QVERIFY(qAbs(r->flowRatio() - 0.2 / flowFull) < 1e-4);
        QVERIFY(f->popUps.messages.isEmpty());
    }

    // A size-locked pipe is computed but keeps its size however overloaded; a pipe on the last
    // record stays there and does not keep the loop going (no pass-limit warning). A pipe on a
    // layer without automated design keeps its size as the start of the loop but still grows when
    // overloaded, where one on a design layer starts again from the smallest record.
    void pipesThatKeepTheirSize_data()
    {
        QTest::addColumn<double>("flow");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("layerOff");
        QTest::addColumn<qint64>("given");
        QTest::addColumn<qint64>("index");
        QTest::newRow("size locked") << 5.0 << true << false << qint64(1) << qint64(1);
        QTest::newRow("last record") << 5.0 << false << false << qint64(0) << qint64(2);
        QTest::newRow("layer without design, overloaded") << 5.0 << false << true << qint64(1) << qint64(2);
        QTest::newRow("layer without design, no start") << 0.01 << false << true << qint64(2) << qint64(2);
        QTest::newRow("design layer starts small") << 0.01 << false << false << qint64(2) << qint64(0);
    }

    void pipesThatKeepTheirSize()
    {
        QFETCH(double, flow);
        QFETCH(bool, locked);
        QFETCH(bool, layerOff);
        QFETCH(qint64, given);
        QFETCH(qint64, index);
        Data_Component_Conduit *c = loadedPipe(pipes({0.3, 0.375, 0.45}), flow);
        c->setCatalogIndex(given);
        c->setFlag_CatalogIndexLocked(locked);
        if (layerOff) {
            auto *off = new Data_Layer;
            off->rules()->m_Option_AutomateDesign = false;
            f->project->layerManager()->addLayer(off);
            f->project->layerManager()->setCurrentLayer(f->layer);
            c->setLayer(off);
        }

        f->design();

        QCOMPARE(c->catalogIndex(), index);
        const Result_Rational_Conduit *r = designResult(c);
        QVERIFY(r);
        QCOMPARE(r->flowActual(), flow);
        QVERIFY(f->popUps.messages.isEmpty());
    }

    // A pipe that needs more than 99 enlargements: the 99th pass still enlarges it, so the warning
    // shows once, after the write-back (the scenario holds its own components again and the
    // design's step stands on the undo stack), and the design keeps what the last pass produced.
    void passLimitWarning()
    {
        QList<double> diameters;
        for (int i = 0; i < 150; ++i)
            diameters.append(0.3 + 0.002 * i);
        Data_Component_Conduit *c = loadedPipe(pipes(diameters), 1.0);
        const QList<Data_Component *> components = f->scenario->listComponents();
        QList<QList<Data_Component *>> componentsAtPopUp;
        QList<int> stepsAtPopUp;
        PopUpMessageManager::Handler handler;
        handler.popup = [&](const QString &title, const QString &text, int level) {
            f->popUps.messages.append({title, text, level});
            componentsAtPopUp.append(f->scenario->listComponents());
            stepsAtPopUp.append(f->stack()->count());
        };
        PopUpMessageManager::setHandler(handler);

        f->design();

        QCOMPARE(f->popUps.messages.size(), 1);
        QCOMPARE(f->popUps.messages.first().title, QStringLiteral("Automated Design Warning"));
        QCOMPARE(f->popUps.messages.first().text, QStringLiteral("Max number of iterations (100) exceeded."));
        QCOMPARE(f->popUps.messages.first().level, 2);
        QCOMPARE(componentsAtPopUp.first(), components);
        QCOMPARE(stepsAtPopUp.first(), 1);
        // From the first record, one record in each of the 99 passes.
        QCOMPARE(c->catalogIndex(), qint64(99));
        QCOMPARE(f->scenario->listComponents(), components);

        // The design on the side while idle after an open tells nothing: the user's next edit does.
        const qint64 settled = AutomatedDesignCalculations::partsFigures().networksSettledWhole;
        CommandManager::enableAutomaticDesignUpdating();
        AutomatedDesignCalculations::settlePartsAfterOpen();
        QTRY_COMPARE(AutomatedDesignCalculations::partsFigures().networksSettledWhole, settled + 1);
        CommandManager::disableAutomaticDesignUpdating();
        QCOMPARE(f->popUps.messages.size(), 1);
    }

    // One enlargement fewer than the limit needs ends without the warning: 98 enlargements, and the
    // 99th pass finds nothing to enlarge.
    void justUnderThePassLimit()
    {
        QList<double> diameters;
        for (int i = 0; i < 98; ++i)
            diameters.append(0.3 + 0.002 * i);
        diameters.append(2.0);
        Data_Component_Conduit *c = loadedPipe(pipes(diameters), 1.0);
        f->design();
        QCOMPARE(c->catalogIndex(), qint64(98));
        QVERIFY(f->popUps.messages.isEmpty());
    }

    // The passes of the loop run by hand: every pass evaluates every conduit as when every result
    // is recomputed for every conduit (the flows below the devices follow each enlargement of a
    // pipe in the device's storage group within the pass), and enlarges the same pipes.
    void eachPassAsRecomputingEverything()
    {
        QList<QList<double>> runs;
        for (bool everything : {false, true}) {
            cleanup();
            init();
            const DesignSizingNetwork network = tree(70, 5u, true);
            AutomatedDesignCalculations::setRecomputeAllResultsPerConduit(everything);
            AutomatedDesignCalculations::setup();
            AutomatedDesignCalculations::getAllSewerPaths_LockedInverts();
            QList<double> values;
            int passes = 0;
            do {
                AutomatedDesignCalculations::s_ConduitSizeChanged = false;
                AutomatedDesignCalculations::assignNodeSizes();
                AutomatedDesignCalculations::assignNodeElevations();
                AutomatedDesignCalculations::assignRelativeElevations();
                AutomatedDesignCalculations::calculateResults();
                for (Data_Component_Conduit *c : network.conduits) {
                    const Result_Rational_Conduit *r = designResult(c);
                    values << double(c->catalogIndex()) << r->cumConstantFlow() << r->flowActual()
                           << r->timeTotal();
                }
            } while (AutomatedDesignCalculations::s_ConduitSizeChanged && ++passes < 99);
            QVERIFY(passes > 2);
            AutomatedDesignCalculations::removeMinCoverConduits();
            AutomatedDesignCalculations::mergeSplitNodes();
            runs.append(values);
        }
        QCOMPARE(runs.at(0).size(), runs.at(1).size());
        for (qsizetype i = 0; i < runs.at(0).size(); ++i)
            if (std::memcmp(&runs.at(0).at(i), &runs.at(1).at(i), sizeof(double)) != 0)
                QFAIL(qPrintable(QStringLiteral("value %1 differs: %2 and %3")
                                     .arg(i)
                                     .arg(runs.at(0).at(i), 0, 'g', 17)
                                     .arg(runs.at(1).at(i), 0, 'g', 17)));
    }

    // Within the design's reads, a resized pipe has its storage groups and every group below them
    // worked out again, and the others kept: after each of a series of resizings the devices
    // discharge, and every group holds for the controlled-flows event, bit for bit, what a full
    // recomputation of the storage results gives.
    void resizedGroupsAndTheGroupsBelowThem()
    {
        const DesignSizingNetwork network = tree(70, 3u, true);
        const int event = int(f->project->stormManager()->minorSystemEvent_ControlledFlows_IdfIndex());
        QList<qint64> sizes;
        for (const Data_Component_Conduit *c : network.conduits)
            sizes.append(c->catalogIndex());
        QList<QList<double>> runs;
        for (bool incremental : {true, false}) {
            for (qsizetype i = 0; i < network.conduits.size(); ++i)
                network.conduits[i]->setCatalogIndex(sizes.at(i));
            if (incremental)
                ResultsManager::beginDesignStorageReads(f->scenario, false);
            QList<double> discharges;
            // From the outlet up and back, so that groups are resized both above and below the
            // groups read last.
            QList<Data_Component_Conduit *> order = network.conduits;
            for (qsizetype i = network.conduits.size() - 1; i >= 0; --i)
                order.append(network.conduits.at(i));
            for (Data_Component_Conduit *c : std::as_const(order)) {
                c->setCatalogIndex(c->catalogIndex() == 0 ? c->catalog()->numRecords() - 1 : 0);
                if (incremental)
                    ResultsManager::invalidateDesignStorageOfResized(c);
                else
                    ResultsManager::calculate_RationalStorageAndPeakFlows(f->scenario);
                const Result_ScenarioRationalStorageAndPeakFlows *result =
                    ResultsManager::getResult_RationalStorageAndPeakFlows(f->scenario);
                for (const Data_Component_ControlDevice *device : network.devices)
                    discharges << result->peakDischargeFromControlDevice(event, device);
                for (const Result_StorageGroup *group : result->listStorageGroups())
                    discharges << group->m_ListUnmitigatedInflows.value(event, -1.0)
                               << group->m_ListHighWaterLevels.value(event, -1.0)
                               << group->m_ListControlledDischarges.value(event, -1.0)
                               << group->m_ListStorageRequired.value(event, -1.0)
                               << group->m_ListStorageProvided.value(event, -1.0)
                               << double(group->m_ListCriticalStormDurations.value(event, -1));
            }
            if (incremental)
                ResultsManager::endDesignStorageReads();
            runs.append(discharges);
        }
        // The resizings move the discharges of the devices below them.
        QVERIFY(QSet<double>(runs.at(1).cbegin(), runs.at(1).cend()).size() > network.devices.size());
        QCOMPARE(runs.at(0).size(), runs.at(1).size());
        for (qsizetype i = 0; i < runs.at(0).size(); ++i)
            if (std::memcmp(&runs.at(0).at(i), &runs.at(1).at(i), sizeof(double)) != 0)
                QFAIL(qPrintable(QStringLiteral("discharge %1 differs: %2 and %3")
                                     .arg(i)
                                     .arg(runs.at(0).at(i), 0, 'g', 17)
                                     .arg(runs.at(1).at(i), 0, 'g', 17)));
    }

    // Recomputing only the current scenario's storage results, only after what can move them and
    // only for the controlled-flows storm event, designs exactly what recomputing every result for
    // every conduit designs: every written value and every flow of the last pass, bit for bit.
    void sameDesignAsRecomputingEverything_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("devices");
        QTest::addColumn<qint64>("controlledEvent");
        QTest::addColumn<quint16>("storageMethod");
        QTest::newRow("tree") << 1u << false << qint64(1) << quint16(0);
        QTest::newRow("tree with devices") << 2u << true << qint64(1) << quint16(0);
        QTest::newRow("other tree with devices") << 3u << true << qint64(1) << quint16(0);
        QTest::newRow("third tree with devices") << 4u << true << qint64(1) << quint16(0);
        QTest::newRow("devices, first storm event") << 2u << true << qint64(0) << quint16(0);
        QTest::newRow("devices, last storm event, static discharge") << 3u << true << qint64(5) << quint16(1);
        QTest::newRow("devices, Chicago storm") << 4u << true << qint64(2) << quint16(2);
    }

    void sameDesignAsRecomputingEverything()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, devices);
        QFETCH(qint64, controlledEvent);
        QFETCH(quint16, storageMethod);
        QList<QList<double>> designs;
        for (bool everything : {false, true}) {
            cleanup();
            init();
            f->project->stormManager()->m_MinorSystemIDFRecordIndex_ControlledFlows = controlledEvent;
            Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = storageMethod;
            const DesignSizingNetwork network = tree(70, seed, devices);
            AutomatedDesignCalculations::setRecomputeAllResultsPerConduit(everything);
            f->design();
            designs.append(designedValues(network));
            if (devices && !everything) {
                // What the design worked out for itself alone is never read after it: the next
                // read gets every storm event, as a full recomputation does.
                const auto levels = [this]() {
                    QList<QList<double>> all;
                    for (const Result_StorageGroup *group :
                         ResultsManager::getResult_RationalStorageAndPeakFlows(f->scenario)
                             ->listStorageGroups())
                        all.append(group->listResults_HWL());
                    return all;
                };
                const QList<QList<double>> read = levels();
                QVERIFY(!read.isEmpty());
                for (const QList<double> &groupLevels : read)
                    QCOMPARE(groupLevels.size(), qsizetype(f->project->stormManager()->numStorms()));
                ResultsManager::calculate_RationalStorageAndPeakFlows(f->scenario);
                QCOMPARE(read, levels());
            }
            if (devices) {
                QVERIFY(network.devices.size() >= 3);
                // The device discharges reach the pipes below them.
                bool discharged = false;
                for (Data_Component_ControlDevice *device : network.devices)
                    discharged = discharged ||
                                 designResult(device->downstreamAttachedToConduit())->cumConstantFlow() > 0.0;
                QVERIFY(discharged);
            }
        }
        QCOMPARE(designs.at(0).size(), designs.at(1).size());
        for (qsizetype i = 0; i < designs.at(0).size(); ++i)
            if (std::memcmp(&designs.at(0).at(i), &designs.at(1).at(i), sizeof(double)) != 0)
                QFAIL(qPrintable(QStringLiteral("value %1 differs: %2 and %3")
                                     .arg(i)
                                     .arg(designs.at(0).at(i), 0, 'g', 17)
                                     .arg(designs.at(1).at(i), 0, 'g', 17)));
    }
};

MORNVALE_TEST(tst_DesignSizing);
#include "tst_DesignSizing.moc"
