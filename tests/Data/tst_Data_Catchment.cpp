// Catchments: stored fields, the outlet through the link, and the runoff coefficient adjusted by
// each rainfall event's equation.
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Support/TestRegistry.h"

#include <QtTest>

// Exercises a catchment through its setters and getters, with the link assigned directly through
// m_Link. QtTest runs each private slot as a separate test, and a slot that has a partner ending
// in _data runs once per row of that table. The tests keep their objects local, so nothing carries
// over and their order does not matter. The adjusted coefficient is worked out on request from the
// catchment's raw value and the equation held by the rainfall record passed in, and neither of the
// two may change in the process.
class tst_Data_Catchment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newCatchment()
    {
        const Data_Component_Catchment catchment;
        QCOMPARE(catchment.componentType(), ComponentType::Catchment);
        QCOMPARE(catchment.position(), QPointF(0.0, 0.0));
        QCOMPARE(catchment.area(), 0.0);
        QCOMPARE(catchment.runoffCoef_Raw(), 0.0);
        // Unlike the area and the coefficient, this field does not start at zero.
        QCOMPARE(catchment.timeOfConcentration(), 10.0);
        QVERIFY(catchment.listLandUseAreas().isEmpty());
        QVERIFY(!catchment.flag_AreaAndRunoffCoefSetManually());
        QVERIFY(!catchment.link());
        QVERIFY(!catchment.outlet());
    }

    void fieldsAreIndependent()
    {
        Data_Component_Catchment catchment;
        catchment.setPosition(QPointF(12.5, -3.0));
        catchment.setArea(2.4);
        catchment.setRunoffCoef(0.55);
        catchment.setTimeOfConcentration(15.0);
        catchment.setLandUseAreas({1.0, 0.0, 1.4});

        // Setting true twice tells a real setter from one that toggles: a toggle would leave the
        // flag off after the second call.
        catchment.setFlag_AreaAndRunoffCoefSetManually(true);
        QVERIFY(catchment.flag_AreaAndRunoffCoefSetManually());
        catchment.setFlag_AreaAndRunoffCoefSetManually(true);
        QVERIFY(catchment.flag_AreaAndRunoffCoefSetManually());
        catchment.setFlag_AreaAndRunoffCoefSetManually(false);
        QVERIFY(!catchment.flag_AreaAndRunoffCoefSetManually());

        // The values are read back only after all the setters have run, so a setter that overwrote
        // a neighbouring field shows up here.
        QCOMPARE(catchment.position(), QPointF(12.5, -3.0));
        QCOMPARE(catchment.area(), 2.4);
        QCOMPARE(catchment.runoffCoef_Raw(), 0.55);
        QCOMPARE(catchment.timeOfConcentration(), 15.0);
        QCOMPARE(catchment.listLandUseAreas(), QList<double>({1.0, 0.0, 1.4}));
    }

    void outletIsTheLinkTarget()
    {
        Data_Component_Catchment catchment;
        Data_Component_Node node;
        Data_Component_Node other;
        Data_Component_Link link;
        link.m_Source = &catchment;
        link.m_Target = &node;
        catchment.m_Link = &link;
        QCOMPARE(catchment.link(), &link);
        QCOMPARE(catchment.outlet(), &node);
        // Only the link changes, not the catchment. An outlet cached in the catchment would still
        // be the first node.
        link.m_Target = &other;
        QCOMPARE(catchment.outlet(), &other);
    }

    void adjustedCoefficient_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("adjusted");
        QTest::addColumn<QString>("logged");
        QTest::newRow("empty equation") << "" << 0.6 << 0.6 << "";
        QTest::newRow("R alone") << "R" << 0.6 << 0.6 << "";
        // 1.25 * 0.6 = 0.75 stays below the cap, while 1.25 * 0.9 = 1.125 in the next row is cut
        // to 1.0.
        QTest::newRow("25 % more") << "1.25R" << 0.6 << 0.75 << "";
        QTest::newRow("25 % more, capped at 1") << "1.25R" << 0.9 << 1.0 << "";
        QTest::newRow("added") << "R+0.1" << 0.45 << 0.55 << "";
        QTest::newRow("invalid: longer than 32 characters")
            << "1.25*R+0.0000000000000000000000001" << 0.6 << 0.6 << "Error: Too many characters (max is 32)";
        QTest::newRow("invalid: no operand") << "1.25*" << 0.6 << 0.6 << "Error: Invalid equation";
    }

    void adjustedCoefficient()
    {
        QFETCH(QString, equation);
        QFETCH(double, raw);
        QFETCH(double, adjusted);
        QFETCH(QString, logged);
        Data_Storm_IDFRecord record;
        record.setRModifier(equation);
        Data_Component_Catchment catchment;
        catchment.setRunoffCoef(raw);
        // The expectation has to be registered before the call that logs. The equation is already
        // set at this point, so the message must come from evaluating it, not from storing it.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, logged.toUtf8().constData());
        // A sum such as 0.45 + 0.1 need not equal 0.55 to the last bit, hence the tolerance.
        QVERIFY(qAbs(catchment.runoffCoef_Adjusted(&record) - adjusted) < 1e-12);
        QCOMPARE(catchment.runoffCoef_Raw(), raw);
        QCOMPARE(record.RModifier(), equation);
    }

    // A catchment whose land uses give 1.2 ha at 0.9 and 0.8 ha at 0.3 carries 2.0 ha at
    // (1.08 + 0.24) / 2.0 = 0.66; each event adjusts that stored coefficient its own way.
    void weightedCoefficientPerEvent()
    {
        Data_Component_Catchment catchment;
        catchment.setLandUseAreas({1.2, 0.8});
        catchment.setArea(2.0);
        // The coefficient is entered by hand here; the land use areas only accompany it.
        catchment.setRunoffCoef(0.66);

        Data_Storm_IDFRecord fiveYear;
        Data_Storm_IDFRecord hundredYear;
        hundredYear.setRModifier(QStringLiteral("1.25R"));
        // This record keeps the equation it was constructed with, which leaves the coefficient as
        // it is.
        QCOMPARE(catchment.runoffCoef_Adjusted(&fiveYear), 0.66);
        QVERIFY(qAbs(catchment.runoffCoef_Adjusted(&hundredYear) - 0.825) < 1e-12);
        // A null record is accepted and means no adjustment.
        QCOMPARE(catchment.runoffCoef_Adjusted(nullptr), 0.66);
        QCOMPARE(catchment.area(), 2.0);
    }
};

MORNVALE_TEST(tst_Data_Catchment);
#include "tst_Data_Catchment.moc"
