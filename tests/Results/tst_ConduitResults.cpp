// Design-sheet flows of conduits: what reaches a conduit (upstream conduits, walked links,
// laterals, control devices) and the flows, capacities and velocities worked from it. Expected
// values are hand calculations.
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_Rational_ConduitPassRecord.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/ResultsFixture.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

constexpr double k_N = 0.002778;

// i = 1000 / (t + 5)^0.8 mm/h, the fixture's record.
double handIntensity(double minutes)
{
    return 1000.0 / std::pow(minutes + 5.0, 0.8);
}

bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

class tst_ConduitResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nothing upstream: no flow, no ratio, no velocity, no time; the capacity is still the pipe's.
    // 0.6 m at 1 %, n 0.013: Qfull = 0.01^0.5 * pi * 0.6^(8/3) / (0.013 * 4^(5/3)) = 0.614012 m3/s,
    // Vfull = 0.01^0.5 * (0.6 / 4)^(2/3) / 0.013 = 2.171622 m/s.
    void nothingUpstream()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *p = f.pipe(net, "P", net.node("A", {0, 0}), net.node("B", {100, 0}), 101.0, 100.0);
        ResultsManager::updateResults();
        const Result_Rational_Conduit *r = ResultsManager::getResult_Rational_Conduit(p);
        QVERIFY(r);
        QCOMPARE(r->conduit(), p);
        QCOMPARE(r->cumAxR(), 0.0);
        QCOMPARE(r->timeTotal(), 0.0);
        QCOMPARE(r->cumConstantFlow(), 0.0);
        QCOMPARE(r->flowActual(), 0.0);
        QCOMPARE(r->flowRatio(), 0.0);
        QCOMPARE(r->velocityActual(), 0.0);
        QVERIFY(near(r->flowFull(), 0.614012, 1e-6));
        QVERIFY(near(r->velocityFull(), 2.171622, 1e-6));
    }

    // A -P1-> B -P2-> C, catchment 2 ha, C 0.5, Tc 10 min at A, pipes 100 m at 1 %.
    // Upper: A x R = 1.0; i(10) = 1000 / 15^0.8 = 114.584795 mm/h; Q = 0.002778 * 1.0 * 114.584795
    //   = 0.318317 m3/s; q/Q = 0.318317 / 0.614012 = 0.518421. The first tabulated q/Q above it is
    //   that of d/D 0.52 (0.534114), so the velocity ratio is that of d/D 0.51: theta = acos(1 - 1.02),
    //   a = (theta - sin(2 theta) / 2) / 4 = 0.401571..., r = a / theta, r^(2/3) / 0.396850 = 1.008362;
    //   V = 2.171622 * 1.008362 = 2.189782 m/s; travel 100 / 2.189782 / 60 = 0.761111 min; T = 10.761111.
    // Lower: same A x R, intensity at 10.761111 min: 1000 / 15.761111^0.8 = 110.136315 mm/h;
    //   Q = 0.002778 * 110.136315 = 0.305959 m3/s, below the upper pipe's.
    void chainTakesIntensityAtUpperTime()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        auto *b = net.node("B", {100, 0});
        auto *c = net.node("C", {200, 0});
        auto *p1 = f.pipe(net, "P1", a, b, 102.0, 101.0);
        auto *p2 = f.pipe(net, "P2", b, c, 101.0, 100.0);
        f.catchment(net, "K", 2.0, 0.5, 10.0, a);
        ResultsManager::updateResults();
        const Result_Rational_Conduit *upper = ResultsManager::getResult_Rational_Conduit(p1);
        const Result_Rational_Conduit *lower = ResultsManager::getResult_Rational_Conduit(p2);
        QVERIFY(upper && lower);
        QVERIFY(near(upper->cumAxR(), 1.0, 1e-12));
        QVERIFY(near(upper->flowActual(), 0.318317, 1e-6));
        QVERIFY(near(upper->flowActual(), k_N * handIntensity(10.0), 1e-12));
        QVERIFY(near(upper->flowRatio(), 0.518421, 1e-6));
        QVERIFY(near(upper->velocityActual(), 2.189782, 1e-6));
        QVERIFY(near(upper->timeTotal(), 10.761111, 1e-6));
        QVERIFY(near(lower->cumAxR(), 1.0, 1e-12));
        QVERIFY(near(lower->flowActual(), 0.305959, 1e-6));
        QVERIFY(near(lower->flowActual(), k_N * handIntensity(upper->timeTotal()), 1e-12));
        QVERIFY(lower->flowActual() < upper->flowActual());
        // The results come most upstream first.
        QCOMPARE(ResultsManager::listConduitResults(),
                 (QList<Result_Rational_Conduit *>{ResultsManager::getResult_Rational_Conduit(p1),
                                                   ResultsManager::getResult_Rational_Conduit(p2)}));
    }

    // A catchment whose time exceeds every upstream time sets the time of the conduit it reaches;
    // a constant flow input adds to the flow without area.
    void slowCatchmentAndFlowInput()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        auto *b = net.node("B", {100, 0});
        auto *c = net.node("C", {200, 0});
        f.pipe(net, "P1", a, b, 102.0, 101.0);
        auto *p2 = f.pipe(net, "P2", b, c, 101.0, 100.0);
        f.catchment(net, "K1", 2.0, 0.5, 10.0, a);
        f.catchment(net, "K2", 1.0, 0.4, 25.0, b);
        Data_Component_FlowInput *input = net.flowInput("F");
        input->setFlow(0.02);
        net.link(input, b);
        ResultsManager::updateResults();
        const Result_Rational_Conduit *lower = ResultsManager::getResult_Rational_Conduit(p2);
        QVERIFY(lower);
        // A x R = 1.0 + 0.4; Q = 0.002778 * 1.4 * i(25) + 0.02, i(25) = 1000 / 30^0.8.
        QVERIFY(near(lower->cumAxR(), 1.4, 1e-12));
        QCOMPARE(lower->cumConstantFlow(), 0.02);
        QVERIFY(near(lower->flowActual(), k_N * 1.4 * 1000.0 / std::pow(30.0, 0.8) + 0.02, 1e-12));
        QVERIFY(lower->timeTotal() > 25.0);
    }

    // The catchment drains into a storage area with two links to the node; both links are walked
    // and both walks find the catchment, which counts once: A x R = 3 * 0.6 = 1.8.
    void catchmentReachedByTwoLinksCountsOnce()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        auto *p = f.pipe(net, "P", a, net.node("B", {100, 0}), 101.0, 100.0);
        Data_Component_StorageArea *pond = net.storageArea("S");
        f.catchment(net, "K", 3.0, 0.6, 15.0, pond);
        net.link(pond, a);
        net.link(pond, a);
        ResultsManager::updateResults();
        const Result_Rational_Conduit *r = ResultsManager::getResult_Rational_Conduit(p);
        QVERIFY(r);
        QVERIFY(near(r->cumAxR(), 1.8, 1e-12));
        QVERIFY(near(r->flowActual(), k_N * 1.8 * handIntensity(15.0), 1e-12));
    }

    // N has two downstream conduits, P first (primary) and Q; only P takes what enters N (the
    // conduit U from above and the catchment at N). Q takes only its lateral: the lateral conduit L
    // with its own catchment.
    void divergingNode()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *top = net.node("T", {0, 100});
        auto *n = net.node("N", {0, 0});
        f.pipe(net, "U", top, n, 103.0, 102.0);
        auto *p = f.pipe(net, "P", n, net.node("O1", {100, 0}), 102.0, 101.0);
        auto *q = f.pipe(net, "Q", n, net.node("O2", {0, -100}), 102.0, 101.0);
        f.catchment(net, "KT", 1.0, 0.5, 10.0, top);
        f.catchment(net, "KN", 2.0, 0.5, 10.0, n);
        auto *lateralTop = net.node("LT", {-100, -50});
        auto *lateral = net.lateralNode("LN", q, {0, -50});
        f.pipe(net, "L", lateralTop, lateral, 103.0, 101.5);
        f.catchment(net, "KL", 4.0, 0.25, 10.0, lateralTop);
        ResultsManager::updateResults();
        const Result_Rational_Conduit *rp = ResultsManager::getResult_Rational_Conduit(p);
        const Result_Rational_Conduit *rq = ResultsManager::getResult_Rational_Conduit(q);
        QVERIFY(rp && rq);
        QVERIFY(near(rp->cumAxR(), 0.5 + 1.0, 1e-12));
        QVERIFY(near(rq->cumAxR(), 1.0, 1e-12));
    }

    // A constant-discharge device linked downstream only to N and attached to P: P carries the
    // device's discharge (0.05 m3/s at the group's high water level, which lies above the device's
    // invert) and nothing of what enters N. The storage at N is nil, so the level stays at the
    // overflow elevation.
    void ownDeviceDischarge()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *top = net.node("T", {0, 100});
        auto *n = net.node("N", {0, 0});
        f.pipe(net, "U", top, n, 103.0, 102.0);
        auto *p = f.pipe(net, "P", n, net.node("O", {100, 0}), 102.0, 101.0);
        f.catchment(net, "KT", 1.0, 0.5, 10.0, top);
        f.catchment(net, "KN", 2.0, 0.5, 10.0, n);
        Data_Component_ControlDevice *device = net.controlDevice("D");
        device->setControlType(ControlTypeCodes::ConstantDischarge);
        device->setConstantDischarge(0.05);
        device->setInvert(102.0);
        device->setOverflowElevation(104.0);
        net.link(device, n);
        device->setAttachedToConduit(p);
        ResultsManager::updateResults();
        const Result_ScenarioRationalStorageAndPeakFlows *storage =
            ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario);
        QVERIFY(storage && storage->hasMitigatedFlows());
        QCOMPARE(storage->peakDischargeFromControlDevice(0, device), 0.05);
        const Result_Rational_Conduit *r = ResultsManager::getResult_Rational_Conduit(p);
        QVERIFY(r);
        QCOMPARE(r->cumAxR(), 0.0);
        QCOMPARE(r->cumConstantFlow(), 0.05);
        QCOMPARE(r->flowActual(), 0.05);
    }

    // A device at N controlling U, the conduit that enters N, replaces U for the conduit leaving N:
    // P carries the device's 0.03 m3/s (its storage, the pipe U, is far too small for the runoff
    // of KT, so the level stays at the overflow elevation, above the invert) and none of U's area.
    void deviceReplacesEnteringConduit()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *top = net.node("T", {0, 100});
        auto *n = net.node("N", {0, 0});
        auto *u = f.pipe(net, "U", top, n, 103.0, 102.0);
        auto *p = f.pipe(net, "P", n, net.node("O", {100, 0}), 102.0, 101.0);
        f.catchment(net, "KT", 1.0, 0.5, 10.0, top);
        Data_Component_ControlDevice *device = net.controlDevice("D");
        device->setControlType(ControlTypeCodes::ConstantDischarge);
        device->setConstantDischarge(0.03);
        device->setInvert(102.0);
        device->setOverflowElevation(104.0);
        net.link(device, n);
        device->setAttachedToConduit(u);
        ResultsManager::updateResults();
        QVERIFY(near(ResultsManager::getResult_Rational_Conduit(u)->cumAxR(), 0.5, 1e-12));
        const Result_Rational_Conduit *r = ResultsManager::getResult_Rational_Conduit(p);
        QVERIFY(r);
        QCOMPARE(r->cumAxR(), 0.0);
        QCOMPARE(r->cumConstantFlow(), 0.03);
        QCOMPARE(r->flowActual(), 0.03);
    }

    // Callers such as the automated design pass lists of their own and refill them in place
    // between runs: the upstream results are always those at the conduit's place in the list as
    // it stands, and a conduit missing from it adds nothing.
    void callersOwnLists()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        auto *b = net.node("B", {100, 0});
        auto *p1 = f.pipe(net, "P1", a, b, 102.0, 101.0);
        auto *p2 = f.pipe(net, "P2", b, net.node("C", {200, 0}), 101.0, 100.0);
        f.catchment(net, "K", 2.0, 0.5, 10.0, a);
        auto *d = net.node("D", {0, 500});
        auto *e = net.node("E", {100, 500});
        auto *q1 = f.pipe(net, "Q1", d, e, 102.0, 101.0);
        auto *q2 = f.pipe(net, "Q2", e, net.node("F", {200, 500}), 101.0, 100.0);
        f.catchment(net, "L", 3.0, 0.5, 10.0, d);

        Result_Rational_Conduit first(p1);
        Result_Rational_Conduit second(p2);
        QList<Data_Component_Conduit *> conduits{p1, p2};
        const QList<Result_Rational_Conduit *> results{&first, &second};
        ResultsManager::calculate_RationalConduitResults(f.scenario, f.record, &conduits, &results, p1,
                                                         &first);
        ResultsManager::calculate_RationalConduitResults(f.scenario, f.record, &conduits, &results, p2,
                                                         &second);
        QVERIFY(near(second.cumAxR(), 1.0, 1e-12));

        // The same list object refilled with the other chain, at the same length.
        conduits[0] = q1;
        conduits[1] = q2;
        ResultsManager::calculate_RationalConduitResults(f.scenario, f.record, &conduits, &results, q1,
                                                         &first);
        ResultsManager::calculate_RationalConduitResults(f.scenario, f.record, &conduits, &results, q2,
                                                         &second);
        QVERIFY(near(second.cumAxR(), 1.5, 1e-12));

        // Q1 no longer listed: Q2 takes nothing from above.
        conduits = {q2};
        const QList<Result_Rational_Conduit *> alone{&second};
        ResultsManager::calculate_RationalConduitResults(f.scenario, f.record, &conduits, &alone, q2,
                                                         &second);
        QCOMPARE(second.cumAxR(), 0.0);
        QCOMPARE(second.flowActual(), 0.0);
    }

    // Results that keep what they were worked out from, recomputed after the changes a design pass
    // makes (sizes, inverts, a size outside the catalog), equal bit for bit results worked out
    // afresh on the same lists. So do results that take a conduit's flows from the records of the
    // step before when its inputs are the same: the steps name the conduits whose flows are taken.
    void keptResultsFollowSizesAndInverts()
    {
        ResultsFixture f;
        f.pipes.addRecord(0, QStringLiteral("750mm"), QString(), 0.75, 0.0, 0.06, false, 120.0, 0.004, 0.05,
                          1.2);
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        auto *b = net.node("B", {100, 0});
        auto *p1 = f.pipe(net, "P1", a, b, 102.0, 101.0);
        auto *p2 = f.pipe(net, "P2", b, net.node("C", {200, 0}), 101.0, 100.0);
        f.catchment(net, "K", 2.0, 0.5, 10.0, a);
        f.catchment(net, "L", 1.0, 0.6, 5.0, b);
        Data_Component_FlowInput *input = net.flowInput("F");
        input->setFlow(0.01);
        net.link(input, b);

        Data_Catalog_Node_ManholeAndCatchbasin manholes;
        manholes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC")});
        manholes.addRecord(0, QStringLiteral("1200"), 1.2, 1.2, 0.1, 0.5, 0.5, 5.0);

        const QList<Data_Component_Conduit *> conduits{p1, p2};
        Result_Rational_Conduit kept1(p1);
        Result_Rational_Conduit kept2(p2);
        const QList<Result_Rational_Conduit *> kept{&kept1, &kept2};
        const auto bits = [](const Result_Rational_Conduit &r) {
            return QList<double>{r.cumAxR(),     r.timeTotal(), r.cumConstantFlow(), r.flowFull(),
                                 r.flowActual(), r.flowRatio(), r.velocityFull(),    r.velocityActual()};
        };
        const auto sameBits = [](const QList<double> &x, const QList<double> &y) {
            return std::memcmp(x.constData(), y.constData(), sizeof(double) * 8) == 0;
        };
        Result_Rational_Conduit taking1(p1);
        Result_Rational_Conduit taking2(p2);
        const QList<Result_Rational_Conduit *> taking{&taking1, &taking2};
        QList<Result_Rational_ConduitPassRecord> records(2);
        QList<double> previous;
        struct Step
        {
            const char *name;
            std::function<void()> change;
            QString taken;
        };
        const QList<Step> steps{
            {"first", [] {}, QString()},
            {"unchanged", [] {}, QStringLiteral("P1 P2")},
            {"upper grows", [&] { p1->setCatalogIndex(1); }, QString()},
            {"lower steeper", [&] { p2->setInvertDS(99.5); }, QStringLiteral("P1")},
            {"lower flat", [&] { p2->setInvertDS(101.0); }, QStringLiteral("P1")},
            {"lower grows, upper lower",
             [&] {
                 p2->setCatalogIndex(1);
                 p1->setInvertUS(101.8);
             },
             QString()},
            {"upper outside the catalog", [&] { p1->setCatalogIndex(2); }, QString()},
            {"upper back", [&] { p1->setCatalogIndex(1); }, QString()},
            {"lower shrinks alone", [&] { p2->setCatalogIndex(0); }, QStringLiteral("P1")},
            {"imperial", [] { Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Imperial; }, QString()},
            {"metric", [] { Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Metric; }, QString()},
            {"lengths between walls",
             [&] {
                 // A 1.2 m manhole at B shortens both pipes by its radius.
                 b->setCatalog(&manholes);
                 b->setCatalogIndex(0);
                 Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = 1;
             },
             QString()},
            {"lengths between centres", [] { Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = 0; },
             QString()},
        };
        for (const auto &[name, change, expectedTaken] : steps) {
            change();
            for (Result_Rational_Conduit *result : kept)
                ResultsManager::calculate_RationalConduitResults(f.scenario, f.record, &conduits, &kept,
                                                                 result->conduit(), result, true);
            // Each conduit reads its record of the step before and puts its own in its place.
            QStringList taken;
            for (qsizetype i = 0; i < taking.size(); ++i)
                if (ResultsManager::calculate_RationalConduitResults(f.scenario, f.record, &conduits, &taking,
                                                                     taking.at(i)->conduit(), taking.at(i), true,
                                                                     &records[i], &records[i]))
                    taken.append(taking.at(i)->conduit()->name());
            QCOMPARE(taken.join(QLatin1Char(' ')), expectedTaken);
            Result_Rational_Conduit fresh1(p1);
            Result_Rational_Conduit fresh2(p2);
            const QList<Result_Rational_Conduit *> fresh{&fresh1, &fresh2};
            for (Result_Rational_Conduit *result : fresh)
                ResultsManager::calculate_RationalConduitResults(f.scenario, f.record, &conduits, &fresh,
                                                                 result->conduit(), result);
            QVERIFY2(sameBits(bits(kept1), bits(fresh1)), name);
            QVERIFY2(sameBits(bits(kept2), bits(fresh2)), name);
            QVERIFY2(sameBits(bits(taking1), bits(fresh1)), name);
            QVERIFY2(sameBits(bits(taking2), bits(fresh2)), name);
            // Manning's equation in the step's own units and lengths, whatever was worked out before.
            const double expectedFull = Rational::CircularPipe::FullFlow::flow(
                p2->innerHeight(), std::max(p2->slope(), 1e-11), p2->roughness());
            QVERIFY2(kept2.flowFull() == expectedFull, name);
            // Every step but the repeat moves the lower pipe's numbers.
            if (!previous.isEmpty() && QByteArray(name) != "unchanged")
                QVERIFY2(!sameBits(bits(fresh2), previous), name);
            previous = bits(fresh2);
        }
        QCOMPARE(kept2.cumAxR(), 1.0 + 0.6);
        QCOMPARE(kept2.cumConstantFlow(), 0.01);
    }

    // A rainfall record edited between two recalculations gives the second its new intensity: the
    // pipe carries K alone, 0.002778 x 2 x 0.5 x A / (10 + B)^C.
    void resultsFollowRecordEdits_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::newRow("as before") << 1000.0 << 5.0 << 0.8;
        QTest::newRow("A") << 1500.0 << 5.0 << 0.8;
        QTest::newRow("B") << 1000.0 << 10.0 << 0.8;
        QTest::newRow("C") << 1000.0 << 5.0 << 0.7;
    }

    void resultsFollowRecordEdits()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *upper = net.node("A", {0, 0});
        Data_Component_Conduit *pipe = f.pipe(net, "P", upper, net.node("B", {100, 0}), 101.0, 100.0);
        f.catchment(net, "K", 2.0, 0.5, 10.0, upper);
        ResultsManager::updateResults();
        f.record->m_A = a;
        f.record->m_B = b;
        f.record->m_C = c;
        ResultsManager::updateResults();
        const double expected = 0.002778 * 1.0 * a / std::pow(10.0 + b, c);
        QVERIFY(std::fabs(ResultsManager::getResult_Rational_Conduit(pipe)->flowActual() - expected) <=
                1e-12);
    }

    // Closing the project takes its results and issues along: nothing points into a deleted
    // project.
    void closingForgetsResults()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *p = f.pipe(net, "P", net.node("A", {0, 0}), net.node("B", {100, 0}), 101.0, 100.0);
        f.catchment(net, "K", 0.0, 0.5, 10.0, p->nodeUS());
        ResultsManager::updateResults();
        QVERIFY(!ResultsManager::listConduitResults().isEmpty());
        QVERIFY(!IssueManager::listComponentsWithIssues().isEmpty());
        ProgramManager::reset();
        QVERIFY(ResultsManager::listConduitResults().isEmpty());
        QVERIFY(!ResultsManager::getResult_Rational_Conduit(p));
        QVERIFY(!ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario));
        QVERIFY(IssueManager::listComponentsWithIssues().isEmpty());
        QCOMPARE(IssueManager::issuesText(), QString());
    }

    // Temporary conduits get no result and add nothing; results of every scenario stand in one list.
    void temporaryConduitsAndScenarios()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        auto *b = net.node("B", {100, 0});
        auto *temporary = f.pipe(net, "T", a, b, 101.0, 100.0);
        temporary->setFlag_Temporary(true);
        Data_Scenario *second = f.addScenario(QStringLiteral("Scenario #2"));
        NetworkFixture other(second);
        auto *p = f.pipe(other, "P", other.node("A", {0, 0}), other.node("B", {100, 0}), 101.0, 100.0);
        ResultsManager::updateResults();
        QVERIFY(!ResultsManager::getResult_Rational_Conduit(temporary));
        QVERIFY(ResultsManager::getResult_Rational_Conduit(p));
        QCOMPARE(ResultsManager::listConduitResults().size(), 1);
        QVERIFY(ResultsManager::getResult_RationalStorageAndPeakFlows(second));
        QVERIFY(!ResultsManager::getResult_RationalStorageAndPeakFlows(nullptr));
    }

    // Damaged data gives neutral figures, never a crash: a conduit without a catalog has no
    // capacity but passes its flow on; without a design rainfall record no peak flow arises.
    void damagedDataIsNeutral()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        auto *b = net.node("B", {100, 0});
        auto *p1 = f.pipe(net, "P1", a, b, 102.0, 101.0);
        p1->setCatalog(nullptr);
        auto *p2 = f.pipe(net, "P2", b, net.node("C", {200, 0}), 101.0, 100.0);
        f.catchment(net, "K", 2.0, 0.5, 10.0, a);
        ResultsManager::updateResults();
        const Result_Rational_Conduit *upper = ResultsManager::getResult_Rational_Conduit(p1);
        QVERIFY(upper);
        QCOMPARE(upper->flowFull(), 0.0);
        QCOMPARE(upper->velocityFull(), 0.0);
        QCOMPARE(upper->flowRatio(), 0.0);
        QCOMPARE(upper->timeTotal(), 10.0);
        QVERIFY(near(upper->flowActual(), k_N * handIntensity(10.0), 1e-12));
        QVERIFY(near(ResultsManager::getResult_Rational_Conduit(p2)->flowActual(), k_N * handIntensity(10.0),
                     1e-12));

        f.storms()->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 7;
        ResultsManager::updateResults();
        QCOMPARE(ResultsManager::getResult_Rational_Conduit(p2)->flowActual(), 0.0);
        QCOMPARE(ResultsManager::getResult_Rational_CatchmentPeakFlow(f.scenario->listCatchments().first()),
                 0.0);
    }

    // The catchment peak flow and the flows to a gauge. K: 2 ha, C 0.5, Tc 10: 0.002778 * 0.5 *
    // 114.584795 * 2 = 0.318317 m3/s.
    void catchmentAndGaugeFlows()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        auto *b = net.node("B", {100, 0});
        auto *p = f.pipe(net, "P", a, b, 101.0, 100.0);
        Data_Component_Catchment *k = f.catchment(net, "K", 2.0, 0.5, 10.0, a);
        Data_Component_FlowGage *gage = net.flowGage("G");
        net.link(gage, b);
        Data_Component_FlowGage *gageOnCatchment = net.flowGage("GK");
        net.link(gageOnCatchment, k);
        ResultsManager::updateResults();
        QVERIFY(near(ResultsManager::getResult_Rational_CatchmentPeakFlow(k), 0.318317, 1e-6));
        QCOMPARE(ResultsManager::getResult_Rational_DesignSheetPeakFlowToFlowGage(gage),
                 ResultsManager::getResult_Rational_Conduit(p)->flowActual());
        QCOMPARE(ResultsManager::getResult_Rational_DesignSheetPeakFlowToFlowGage(gageOnCatchment),
                 ResultsManager::getResult_Rational_CatchmentPeakFlow(k));
        QVERIFY(near(ResultsManager::getResult_Rational_UnmitigatedPeakFlowToFlowGage(f.scenario, gage),
                     0.318317, 1e-6));
    }
};

MORNVALE_TEST(tst_ConduitResults);
#include "tst_ConduitResults.moc"
