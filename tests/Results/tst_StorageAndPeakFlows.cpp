// Storage required by the modified rational method (A, B and the Chicago hyetograph C), the search
// for a storage group's high water level, and the whole storage and peak flow calculation on a
// small pond. Expected values are hand calculations, worked in the comments.
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsFixture.h"
#include "Support/TestRegistry.h"
#include "Timeseries/Timeseries.h"
#include "UnitsManager.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// The record i = 200 / t^0.5 mm/h (B = 0, C = 0.5): with 1 ha at C = 1, N x A x C x 200 =
// 0.002778 x 200 = 0.5556 m3/s x min^0.5, so the runoff of a storm of t minutes is
// 0.5556 / sqrt(t) m3/s and its volume 0.5556 x sqrt(t) x 60 = 33.336 sqrt(t) m3.
Data_Storm_IDFRecord *squareRootRecord(ResultsFixture &f)
{
    return f.addRecord(QStringLiteral("sqrt"), 200.0, 0.0, 0.5);
}

} // namespace

class tst_StorageAndPeakFlows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Method A, linear discharge. V(t) = 33.336 sqrt(t) - (t + 10) x Qc x 30 with inlet time 10.
    // With Qc = 0.02778 the slope of the loss is 0.8334 per minute and dV/dt = 16.668 / sqrt(t) -
    // 0.8334 vanishes at sqrt(t) = 20, t = 400: V(400) = 33.336 x 20 - 410 x 0.8334 = 666.72 -
    // 341.694 = 325.026 m3. Durations 10, 11, ... (or 10, 13, ..., 400 = 10 + 3 x 130) rise to 400
    // and fall after it. An increment of 0 or less is taken as 1 minute.
    void methodA_data()
    {
        QTest::addColumn<double>("qControlled");
        QTest::addColumn<int>("increment");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("critical");
        QTest::newRow("peak at 400") << 0.02778 << 1 << 325.026 << 400;
        QTest::newRow("increment 3 meets 400") << 0.02778 << 3 << 325.026 << 400;
        QTest::newRow("increment 0 taken as 1") << 0.02778 << 0 << 325.026 << 400;
        QTest::newRow("negative increment taken as 1") << 0.02778 << -4 << 325.026 << 400;
        // No discharge: V grows until the next duration would reach 1400: 33.336 sqrt(1399).
        QTest::newRow("no discharge runs to 1399") << 0.0 << 1 << 33.336 * std::sqrt(1399.0) << 1399;
        // 10 + 3 x 463 = 1399 is the last duration with increment 3.
        QTest::newRow("no discharge, increment 3") << 0.0 << 3 << 33.336 * std::sqrt(1399.0) << 1399;
        // V(10) = 33.336 sqrt(10) - 20 x 30 = -494.6 < 0: the first duration already falls below
        // the volume 0 before it.
        QTest::newRow("falls at once") << 1.0 << 1 << 0.0 << 10;
    }

    void methodA()
    {
        QFETCH(double, qControlled);
        QFETCH(int, increment);
        QFETCH(double, expected);
        QFETCH(int, critical);
        ResultsFixture f;
        int duration = -1;
        const double required =
            ResultsManager::storageRequired_ModifiedRationalMethod_A_CriticalStormDurationLinearDischarge(
                0.0, 1.0, 1.0, squareRootRecord(f), 10.0, increment, qControlled, &duration);
        QVERIFY2(near(required, expected, 1e-6), qPrintable(QString::number(required, 'f', 6)));
        QCOMPARE(duration, critical);
    }

    // Method B, static discharge, durations k, 2k, ...: V(t) = (0.5556 / sqrt(t) - Qc) x 60 t =
    // 33.336 sqrt(t) - 60 Qc t. With Qc = 0.01389, dV/dt = 16.668 / sqrt(t) - 0.8334 = 0 at t = 400:
    // V(400) = 666.72 - 333.36 = 333.36 m3. A constant inflow adds to the runoff: Qconst = 0.01389
    // with Qc = 0.02778 is the same case.
    void methodB_data()
    {
        QTest::addColumn<double>("qConst");
        QTest::addColumn<double>("qControlled");
        QTest::addColumn<int>("increment");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("critical");
        QTest::newRow("peak at 400") << 0.0 << 0.01389 << 1 << 333.36 << 400;
        QTest::newRow("constant inflow") << 0.01389 << 0.02778 << 1 << 333.36 << 400;
        QTest::newRow("increment 0 taken as 1") << 0.0 << 0.01389 << 0 << 333.36 << 400;
        // Starts at the increment, not at an inlet time: V(1) = 33.336 - 60 < 0 gives 0 at once.
        QTest::newRow("starts at the increment") << 0.0 << 1.0 << 1 << 0.0 << 1;
        // Increment 50: 50, 100, ..., 400 meets the peak.
        QTest::newRow("increment 50") << 0.0 << 0.01389 << 50 << 333.36 << 400;
    }

    void methodB()
    {
        QFETCH(double, qConst);
        QFETCH(double, qControlled);
        QFETCH(int, increment);
        QFETCH(double, expected);
        QFETCH(int, critical);
        ResultsFixture f;
        int duration = -1;
        const double required =
            ResultsManager::storageRequired_ModifiedRationalMethod_B_CriticalStormDurationStaticDischarge(
                qConst, 1.0, 1.0, squareRootRecord(f), increment, qControlled, &duration);
        QVERIFY2(near(required, expected, 1e-6), qPrintable(QString::number(required, 'f', 6)));
        QCOMPARE(duration, critical);
    }

    // Method C on a hand-made hyetograph of 5-minute steps 10, 50, 20 mm/h, 2 ha at C 0.5, a
    // constant inflow of 0.001 m3/s and a discharge of 0.03 m3/s. Per step (300 s):
    // in = 0.002778 x (2 x 0.5 x i) x 300 + 0.001 x 300 = 0.8334 i + 0.3, out = 0.03 x 300 = 9:
    // i = 10: 8.634 (below 9, nothing kept); i = 50: 41.97 - 9 = 32.97; i = 20: 16.968 - 9 = 7.968.
    // Storage required 40.938 m3. A discharge above every step's inflow needs nothing.
    void methodC_data()
    {
        QTest::addColumn<bool>("imperial");
        QTest::addColumn<QList<double>>("intensities");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("qConst");
        QTest::addColumn<double>("qControlled");
        QTest::addColumn<double>("expected");
        const QList<double> storm{10.0, 50.0, 20.0};
        QTest::newRow("excess of two steps") << false << storm << 2.0 << 0.5 << 0.001 << 0.03 << 40.938;
        QTest::newRow("discharge above every inflow") << false << storm << 2.0 << 0.5 << 0.001 << 1.0 << 0.0;
        // Imperial intensities are in/h: one step of 1 in/h on 1 ha at C 1 holds
        // 0.0027768595041322325 x 25.4 x 300 = 21.159669421487603 m3.
        QTest::newRow("imperial inches")
            << true << QList<double>{1.0} << 1.0 << 1.0 << 0.0 << 0.0 << 21.159669421487603;
    }

    void methodC()
    {
        QFETCH(bool, imperial);
        QFETCH(QList<double>, intensities);
        QFETCH(double, area);
        QFETCH(double, c);
        QFETCH(double, qConst);
        QFETCH(double, qControlled);
        QFETCH(double, expected);
        ResultsFixture f;
        if (imperial)
            Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Imperial;
        QSharedPointer<Timeseries> hyetograph(new Timeseries);
        hyetograph->m_Timestep = 5;
        hyetograph->m_Values = intensities;
        const double required =
            ResultsManager::storageRequired_ModifiedRationalMethod_C_ChicagoStormHyetographStaticDischarge(
                qConst, area, c, qControlled, hyetograph);
        QVERIFY2(near(required, expected, 1e-9), qPrintable(QString::number(required, 'f', 9)));
    }

    // L = 100.00, H = 101.00, storage adequate from 100.40 up, 2 decimals metric: trial levels
    // 101.00, 100.50 (adequate: H), 100.25 (not: L = 100.26), 100.38 (not: L = 100.39), 100.445
    // floored to 100.44 (H), 100.415 to 100.41 (H), 100.40 (H), 100.395 to 100.39 (not: L = 100.40,
    // the bracket closes). HWL 100.40.
    void bisectionTrialLevels()
    {
        ResultsFixture f;
        QList<double> trials;
        bool adequateAtOverflow = false;
        const double level = ResultsManager::findHighWaterLevel(
            100.0, 101.0,
            [&trials](double z) {
                trials.append(z);
                return z >= 100.40 - 1e-9;
            },
            &adequateAtOverflow);
        const QList<double> expected{101.00, 100.50, 100.25, 100.38, 100.44, 100.41, 100.40, 100.39};
        QCOMPARE(trials.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(near(trials.at(i), expected.at(i), 1e-9),
                     qPrintable(QString::number(trials.at(i), 'f', 9)));
        QVERIFY(adequateAtOverflow);
        QVERIFY(near(level, 100.40, 1e-9));
    }

    // Always adequate (no inflow): H walks down to L; 100.5, 100.25, 100.12, 100.06, 100.03,
    // 100.01, 100.00. Never adequate: one trial at the overflow elevation, which is the level.
    void bisectionEnds()
    {
        ResultsFixture f;
        bool adequateAtOverflow = false;
        int trials = 0;
        double level = ResultsManager::findHighWaterLevel(
            100.0, 101.0, [&trials](double) { return ++trials > 0; }, &adequateAtOverflow);
        QVERIFY(near(level, 100.0, 1e-9));
        QCOMPARE(trials, 8);
        trials = 0;
        level = ResultsManager::findHighWaterLevel(
            100.0, 101.0, [&trials](double) { return ++trials < 0; }, &adequateAtOverflow);
        QVERIFY(!adequateAtOverflow);
        QCOMPARE(level, 101.0);
        QCOMPARE(trials, 1);
    }

    // No value keeps the search going: a bracket too wide to close in 200 halvings, and levels
    // that are not numbers, stop after at most 200 trial levels beyond the first.
    void bisectionIsBounded_data()
    {
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("overflow");
        QTest::newRow("huge bracket") << 0.0 << 1e300;
        QTest::newRow("infinite overflow") << 0.0 << std::numeric_limits<double>::infinity();
        QTest::newRow("overflow below invert") << 101.0 << 100.0;
    }

    void bisectionIsBounded()
    {
        QFETCH(double, lowest);
        QFETCH(double, overflow);
        ResultsFixture f;
        int trials = 0;
        bool adequateAtOverflow = false;
        bool flip = false;
        ResultsManager::findHighWaterLevel(
            lowest, overflow,
            [&](double) {
                ++trials;
                flip = !flip;
                return flip;
            },
            &adequateAtOverflow);
        QVERIFY(trials <= 201);
    }

    // A pond of 200 m2 from 100.00 (storage area, fixed bottom) drained by a constant discharge of
    // 0.01389 m3/s (invert 100.00, overflow 102.00), fed by 1 ha at C 1.0, Tc 10, under
    // i = 200 / sqrt(t), method B with increment 1. Storage required 333.36 m3 at a critical
    // duration of 400 min (see methodB) at every level above the invert. Provided 200 (z - 100):
    // adequate from z = 101.6668, so on the 0.01 m grid from 101.67. Bisection: 102.00 (adequate),
    // 101.00 (no: L 101.01), 101.50 (no: L 101.51), 101.75 (H), 101.63 (no: L 101.64), 101.69 (H),
    // 101.66 (no: L 101.67), 101.68 (H), 101.67 (H): HWL 101.67, provided 334 m3. Unmitigated
    // inflow 0.002778 x 1 x 200 / sqrt(10) = 0.175696 m3/s; adequate, so no overflow.
    void pondWithMethodB()
    {
        ResultsFixture f;
        f.storms()->removeAllRecords_IDF();
        squareRootRecord(f);
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 1;
        NetworkFixture net(f.scenario);
        Data_Component_StorageArea *pond = net.storageArea("S");
        pond->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        pond->setFixedBottomElevation(100.0);
        pond->m_ListRelativeElevations = {0.0, 3.0};
        pond->m_ListAreas = {200.0, 200.0};
        f.catchment(net, "K", 1.0, 1.0, 10.0, pond);
        Data_Component_ControlDevice *device = net.controlDevice("D");
        device->setControlType(ControlTypeCodes::ConstantDischarge);
        device->setConstantDischarge(0.01389);
        device->setInvert(100.0);
        device->setOverflowElevation(102.0);
        net.link(pond, device);
        net.link(device, net.node("OUT"));

        ResultsManager::updateResults();
        const Result_ScenarioRationalStorageAndPeakFlows *result =
            ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario);
        QVERIFY(result);
        QCOMPARE(result->listStorageGroups().size(), 1);
        const Result_StorageGroup *group = result->listStorageGroups().first();
        QCOMPARE(group->listResults_HWL().size(), 1);
        QVERIFY(near(group->listResults_HWL().first(), 101.67, 1e-9));
        QVERIFY(near(group->listResults_StorageRequired().first(), 333.36, 1e-6));
        QVERIFY(near(group->listResults_StorageProvided().first(), 334.0, 1e-6));
        QCOMPARE(group->listResults_ControlledDischarge().first(), 0.01389);
        QCOMPARE(group->listResults_CriticalStormDuration().first(), 400);
        QVERIFY(near(group->listResults_UnmitigatedInflow().first(), 0.175696, 1e-6));
        QCOMPARE(group->listResults_Overflow(), QList<double>{0.0});
        QVERIFY(near(result->listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs().first(), 0.175696, 1e-6));
        QCOMPARE(result->listTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs().first(), 0.0);
        QList<double> total, controlled, overflow;
        result->getMitigatedFlowResults(&total, &controlled, &overflow);
        QCOMPARE(controlled, QList<double>{0.01389});
        QCOMPARE(overflow, QList<double>{0.0});
        QCOMPARE(total, QList<double>{0.01389});
        QCOMPARE(result->isAdequateStorageProvided(), QList<bool>{true});
    }

    // The same pond with an orifice of no size: it discharges nothing, the required storage is the
    // whole runoff and exceeds the pond at its overflow, so the level stays at the overflow elevation
    // with storage required above storage provided, and the excess inflow overflows.
    void pondTooSmallOverflows()
    {
        ResultsFixture f;
        f.storms()->removeAllRecords_IDF();
        squareRootRecord(f);
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 1;
        NetworkFixture net(f.scenario);
        Data_Component_StorageArea *pond = net.storageArea("S");
        pond->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        pond->setFixedBottomElevation(100.0);
        pond->m_ListRelativeElevations = {0.0, 3.0};
        pond->m_ListAreas = {20.0, 20.0};
        f.catchment(net, "K", 1.0, 1.0, 10.0, pond);
        Data_Component_ControlDevice *device = net.controlDevice("D");
        device->setControlType(ControlTypeCodes::ConstantDischarge);
        device->setConstantDischarge(0.0);
        device->setInvert(100.0);
        device->setOverflowElevation(102.0);
        net.link(pond, device);
        net.link(device, net.node("OUT"));
        ResultsManager::updateResults();
        const Result_StorageGroup *group =
            ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario)->listStorageGroups().first();
        QCOMPARE(group->listResults_HWL(), QList<double>{102.0});
        QVERIFY(near(group->listResults_StorageProvided().first(), 40.0, 1e-9));
        QVERIFY(group->listResults_StorageRequired().first() > 40.0);
        QVERIFY(!group->isAdequateStorageProvided(0));
        QVERIFY(near(group->listResults_Overflow().first(), 0.175696, 1e-6));
    }

    // Without storage groups every catchment and flow input is uncontrolled: both totals hold
    // K's 0.002778 x 0.5 x 114.584795 x 2 = 0.318317 m3/s plus the input's 0.02, per event.
    void totalsWithoutGroups()
    {
        ResultsFixture f;
        f.addRecord(QStringLiteral("10-year"), 1000.0, 5.0, 0.8);
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        f.pipe(net, "P", a, net.node("B", {100, 0}), 101.0, 100.0);
        f.catchment(net, "K", 2.0, 0.5, 10.0, a);
        Data_Component_FlowInput *input = net.flowInput("F");
        input->setFlow(0.02);
        net.link(input, a);
        ResultsManager::updateResults();
        const Result_ScenarioRationalStorageAndPeakFlows *result =
            ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario);
        QVERIFY(result && !result->hasMitigatedFlows());
        const QList<double> all = result->listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs();
        QCOMPARE(all.size(), 2);
        QVERIFY(near(all.at(0), 0.338317, 1e-6));
        QVERIFY(near(all.at(1), 0.338317, 1e-6));
        QCOMPARE(result->listTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs(), all);
    }

    // An edit between two recalculations shows in the second: each event's total is worked out
    // from the edited catchment and records, Q = 0.002778 x R(C) x A / (t + B)^C' x area + 0.02.
    void totalsFollowEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<double>("value");
        QTest::newRow("area") << QStringLiteral("area") << 3.0;
        QTest::newRow("runoff coefficient") << QStringLiteral("coefficient") << 0.7;
        QTest::newRow("time of concentration") << QStringLiteral("time") << 20.0;
        QTest::newRow("record A") << QStringLiteral("A") << 1200.0;
        QTest::newRow("record B") << QStringLiteral("B") << 10.0;
        QTest::newRow("record C") << QStringLiteral("C") << 0.7;
        QTest::newRow("adjustment equation") << QStringLiteral("equation") << 1.2;
        QTest::newRow("nothing") << QString() << 0.0;
    }

    void totalsFollowEdits()
    {
        QFETCH(QString, edit);
        QFETCH(double, value);
        ResultsFixture f;
        Data_Storm_IDFRecord *second = f.addRecord(QStringLiteral("10-year"), 1000.0, 5.0, 0.8);
        NetworkFixture net(f.scenario);
        auto *a = net.node("A", {0, 0});
        f.pipe(net, "P", a, net.node("B", {100, 0}), 101.0, 100.0);
        Data_Component_Catchment *k = f.catchment(net, "K", 2.0, 0.5, 10.0, a);
        Data_Component_FlowInput *input = net.flowInput("F");
        input->setFlow(0.02);
        net.link(input, a);
        ResultsManager::updateResults();

        double area = 2.0, c = 0.5, t = 10.0, secondA = 1000.0, secondB = 5.0, secondC = 0.8, factor = 1.0;
        if (edit == QLatin1String("area"))
            k->setArea(area = value);
        else if (edit == QLatin1String("coefficient"))
            k->setRunoffCoef(c = value);
        else if (edit == QLatin1String("time"))
            k->setTimeOfConcentration(t = value);
        else if (edit == QLatin1String("A"))
            second->m_A = secondA = value;
        else if (edit == QLatin1String("B"))
            second->m_B = secondB = value;
        else if (edit == QLatin1String("C"))
            second->m_C = secondC = value;
        else if (edit == QLatin1String("equation"))
            second->setRModifier(QStringLiteral("R*%1").arg(factor = value));
        ResultsManager::updateResults();

        const QList<double> all = ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario)
                                      ->listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs();
        QCOMPARE(all.size(), 2);
        const double first = 0.002778 * c * 1000.0 / std::pow(t + 5.0, 0.8) * area + 0.02;
        const double other = 0.002778 * c * factor * secondA / std::pow(t + secondB, secondC) * area + 0.02;
        QVERIFY2(near(all.at(0), first, 1e-9), qPrintable(QString::number(all.at(0), 'g', 17)));
        QVERIFY2(near(all.at(1), other, 1e-9), qPrintable(QString::number(all.at(1), 'g', 17)));
    }

    // The Chicago method through the whole calculation: storage is required, and no critical
    // duration is recorded.
    void pondWithChicagoStorm()
    {
        ResultsFixture f;
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 2;
        NetworkFixture net(f.scenario);
        Data_Component_StorageArea *pond = net.storageArea("S");
        pond->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        pond->setFixedBottomElevation(100.0);
        pond->m_ListRelativeElevations = {0.0, 3.0};
        pond->m_ListAreas = {200.0, 200.0};
        f.catchment(net, "K", 1.0, 1.0, 10.0, pond);
        Data_Component_ControlDevice *device = net.controlDevice("D");
        device->setControlType(ControlTypeCodes::ConstantDischarge);
        device->setConstantDischarge(0.02);
        device->setInvert(100.0);
        device->setOverflowElevation(102.0);
        net.link(pond, device);
        net.link(device, net.node("OUT"));
        ResultsManager::updateResults();
        const Result_StorageGroup *group =
            ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario)->listStorageGroups().first();
        QVERIFY(group->listResults_StorageRequired().first() > 0.0);
        QCOMPARE(group->listResults_CriticalStormDuration(), QList<int>{0});
        QVERIFY(group->listResults_HWL().first() > 100.0);
    }

    // Damaged options and records never hang the calculation: a Chicago storm without steps, and a
    // device whose overflow elevation is not a number, give zeros.
    void damagedInputsAreNeutral()
    {
        ResultsFixture f;
        f.storms()->m_ChicagoDistribution_TimestepMinutes = 0;
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 2;
        NetworkFixture net(f.scenario);
        Data_Component_StorageArea *pond = net.storageArea("S");
        pond->setFixedBottomElevation(100.0);
        pond->m_ListRelativeElevations = {0.0, 3.0};
        pond->m_ListAreas = {200.0, 200.0};
        f.catchment(net, "K", 1.0, 1.0, 10.0, pond);
        Data_Component_ControlDevice *device = net.controlDevice("D");
        device->setControlType(ControlTypeCodes::ConstantDischarge);
        device->setConstantDischarge(0.01);
        device->setInvert(100.0);
        device->setOverflowElevation(102.0);
        net.link(pond, device);
        net.link(device, net.node("OUT"));
        ResultsManager::updateResults();
        const Result_StorageGroup *group =
            ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario)->listStorageGroups().first();
        QCOMPARE(group->listResults_StorageRequired(), QList<double>{0.0});

        device->setOverflowElevation(std::numeric_limits<double>::quiet_NaN());
        ResultsManager::updateResults();
        group =
            ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario)->listStorageGroups().first();
        QCOMPARE(group->listResults_HWL(), QList<double>{0.0});
        QCOMPARE(group->listResults_StorageRequired(), QList<double>{0.0});
        QCOMPARE(group->listResults_ControlledDischarge(), QList<double>{0.0});
    }

    // Two ponds in series: the second group's inflow holds the first group's device discharge at
    // its own level for the same event, and only the second device leaves the system.
    void groupsInSeries()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        Data_Component_StorageArea *first = net.storageArea("S1");
        first->setFixedBottomElevation(100.0);
        first->m_ListRelativeElevations = {0.0, 3.0};
        first->m_ListAreas = {500.0, 500.0};
        f.catchment(net, "K1", 1.0, 0.5, 10.0, first);
        Data_Component_ControlDevice *e = net.controlDevice("E");
        e->setControlType(ControlTypeCodes::ConstantDischarge);
        e->setConstantDischarge(0.02);
        e->setInvert(100.0);
        e->setOverflowElevation(102.0);
        net.link(first, e);
        Data_Component_StorageArea *second = net.storageArea("S2");
        second->setFixedBottomElevation(90.0);
        second->m_ListRelativeElevations = {0.0, 3.0};
        second->m_ListAreas = {500.0, 500.0};
        net.link(e, second);
        Data_Component_FlowInput *input = net.flowInput("F");
        input->setFlow(0.005);
        net.link(input, second);
        Data_Component_ControlDevice *g = net.controlDevice("G");
        g->setControlType(ControlTypeCodes::ConstantDischarge);
        g->setConstantDischarge(0.01);
        g->setInvert(90.0);
        g->setOverflowElevation(92.0);
        net.link(second, g);
        net.link(g, net.node("OUT"));
        ResultsManager::updateResults();
        const Result_ScenarioRationalStorageAndPeakFlows *result =
            ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario);
        const QList<Result_StorageGroup *> groups = result->listStorageGroups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(1)->listComponents_InflowControls(), QList<Data_Component_ControlDevice *>{e});
        // 0.005 from the flow input plus E's 0.02 at its level (above its invert).
        QVERIFY(near(groups.at(1)->listResults_UnmitigatedInflow().first(), 0.025, 1e-12));
        QCOMPARE(result->listUltimateOutletControls(), QList<Data_Component_ControlDevice *>{g});
        QList<double> total, controlled, overflow;
        result->getMitigatedFlowResults(&total, &controlled, &overflow);
        QCOMPARE(controlled, QList<double>{0.01});
    }
};

MORNVALE_TEST(tst_StorageAndPeakFlows);
#include "tst_StorageAndPeakFlows.moc"
