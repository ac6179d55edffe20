// The storage and peak flow records: what they derive from their lists (overflow, mitigated
// outflow, adequacy, totals, outlets) and how they treat lists that do not hold an event.
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsFixture.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>

class tst_ResultRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Event 0: provided 10 m3 < required 12 m3, inflow 0.30, discharge 0.12: overflow 0.18,
    // mitigated 0.30. Event 1: nothing required, so adequate whatever is provided: no overflow.
    void overflowAndMitigatedOutflow()
    {
        Result_StorageGroup group;
        group.m_ListStorageProvided = {10.0, 0.0};
        group.m_ListStorageRequired = {12.0, 0.0};
        group.m_ListUnmitigatedInflows = {0.30, 0.25};
        group.m_ListControlledDischarges = {0.12, 0.05};
        QVERIFY(!group.isAdequateStorageProvided(0));
        QVERIFY(group.isAdequateStorageProvided(1));
        const QList<double> overflow = group.listResults_Overflow();
        QCOMPARE(overflow.size(), 2);
        QVERIFY(std::fabs(overflow.at(0) - 0.18) < 1e-12);
        QCOMPARE(overflow.at(1), 0.0);
        const QList<double> mitigated = group.listResults_MitigatedOutflow();
        QVERIFY(std::fabs(mitigated.at(0) - 0.30) < 1e-12);
        QCOMPARE(mitigated.at(1), 0.05);
        // An event the lists do not hold: nothing required, adequate.
        QVERIFY(group.isAdequateStorageProvided(5));
    }

    // The discharge of a device at the group's level for an event: found for an outflow control
    // (0 while the level is not known yet), not found for another device.
    void dischargeFromOutflowControl()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        Data_Component_ControlDevice *device = net.controlDevice("D");
        device->setControlType(ControlTypeCodes::ConstantDischarge);
        device->setConstantDischarge(0.04);
        device->setInvert(100.0);
        Data_Component_ControlDevice *other = net.controlDevice("E");
        Result_StorageGroup group;
        group.m_ListOutflowControls = {device};
        group.m_ListHighWaterLevels = {100.5, 99.0};
        bool found = false;
        QCOMPARE(group.result_DischargeFromOutflowControl(device, 0, &found), 0.04);
        QVERIFY(found);
        QCOMPARE(group.result_DischargeFromOutflowControl(device, 1, &found), 0.0);
        QVERIFY(found);
        QCOMPARE(group.result_DischargeFromOutflowControl(device, 2, &found), 0.0);
        QVERIFY(found);
        QCOMPARE(group.result_DischargeFromOutflowControl(other, 0, &found), 0.0);
        QVERIFY(!found);
    }

    // The lowest invert and lowest overflow elevation may come from different devices; without
    // devices both are 0.
    void lowestInvertAndOverflow()
    {
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        Data_Component_ControlDevice *d1 = net.controlDevice("D1");
        d1->setInvert(100.2);
        d1->setOverflowElevation(101.0);
        Data_Component_ControlDevice *d2 = net.controlDevice("D2");
        d2->setInvert(100.1);
        d2->setOverflowElevation(101.5);
        Result_StorageGroup group;
        double invert = -1.0;
        double overflow = -1.0;
        group.calculateLowestOutflowControlInvertAndOverflowElevation(f.scenario, &invert, &overflow);
        QCOMPARE(invert, 0.0);
        QCOMPARE(overflow, 0.0);
        group.m_ListOutflowControls = {d1, d2};
        group.calculateLowestOutflowControlInvertAndOverflowElevation(f.scenario, &invert, &overflow);
        QCOMPARE(invert, 100.1);
        QCOMPARE(overflow, 101.0);
    }

    // A rectangular manhole of 1 m x 2 m holds (min(top, level) - invert) x 2 m2; a storage unit of
    // another kind is reported and holds nothing.
    void storageVolume()
    {
        Data_Catalog_Node_ManholeAndCatchbasin manholes;
        manholes.m_Geometry = CatalogGeometry::Rectangular;
        manholes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC")});
        manholes.addRecord(0, QStringLiteral("1x2"), 1.0, 2.0, 0.1, 0.5, 0.5, 0.1);
        ResultsFixture f;
        NetworkFixture net(f.scenario);
        Data_Component_Node *node = net.node("N");
        node->setCatalog(&manholes);
        node->setInvert(100.0);
        node->setTop(103.0);
        Data_Component_Catchment *catchment = net.catchment("K");
        Result_StorageGroup group;
        group.m_ListNodesConduitsAndStorageAreas = {node};
        QCOMPARE(group.calculateStorageVolume(101.5), 3.0);
        QCOMPARE(group.calculateStorageVolume(104.0), 6.0);
        QCOMPARE(group.calculateStorageVolume(99.0), 0.0);
        QVERIFY(f.popUps.messages.isEmpty());
        group.m_ListNodesConduitsAndStorageAreas = {node, catchment};
        QCOMPARE(group.calculateStorageVolume(101.5), 3.0);
        QVERIFY(f.popUps.contains(QStringLiteral("Wrong component type in storage calcs.")));
        QCOMPARE(f.popUps.messages.first().title, QStringLiteral("ERROR"));
    }

    // No storage groups: no mitigated flows, no outlets, n zeros of storage, n times adequate, and
    // the mitigated total is the uncontrolled total, never above the total of all flows. The caller's
    // lists are lengthened to n and keep entries beyond it.
    void noStorageGroups()
    {
        ResultsFixture f;
        f.addRecord(QStringLiteral("10-year"), 1200.0, 5.0, 0.8);
        f.addRecord(QStringLiteral("25-year"), 1400.0, 5.0, 0.8);
        Result_ScenarioRationalStorageAndPeakFlows result(f.scenario, 3);
        QVERIFY(!result.hasMitigatedFlows());
        QVERIFY(result.listUltimateOutletControls().isEmpty());
        QCOMPARE(result.listTotalStorageProvided(), (QList<double>{0.0, 0.0, 0.0}));
        QCOMPARE(result.listTotalStorageRequired(), (QList<double>{0.0, 0.0, 0.0}));
        QCOMPARE(result.isAdequateStorageProvided(), (QList<bool>{true, true, true}));
        QCOMPARE(result.listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs(),
                 (QList<double>{0.0, 0.0, 0.0}));
        result.m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs = {0.2, 0.3, 0.4};
        result.m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs = {0.2, 0.3, 0.5};
        QList<double> total{9.0, 9.0, 9.0, 9.0};
        QList<double> controlled;
        QList<double> overflow{7.0};
        result.getMitigatedFlowResults(&total, &controlled, &overflow);
        QCOMPARE(total, (QList<double>{0.2, 0.3, 0.4, 9.0}));
        QCOMPARE(controlled, (QList<double>{0.0, 0.0, 0.0}));
        QCOMPARE(overflow, (QList<double>{0.0, 0.0, 0.0}));
    }
};

MORNVALE_TEST(tst_ResultRecords);
#include "tst_ResultRecords.moc"
