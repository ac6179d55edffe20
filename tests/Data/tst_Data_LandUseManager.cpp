// The land-use table indexes every catchment's area list, so its count, its order and its
// answers for indexes outside it matter.
#include "Data/Data_LandUseManager.h"
#include "Support/TestRegistry.h"

#include <QtTest>

class tst_Data_LandUseManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table()
    {
        Data_LandUseManager manager;
        QCOMPARE(manager.numRecords(), qint64(0));
        QVERIFY(manager.getListOfBlankAreas().isEmpty());

        manager.m_Records = {{QStringLiteral("Lawn"), 0.25},
                             {QStringLiteral("Roof"), 0.9},
                             {QStringLiteral("Impervious"), 0.9}};
        QCOMPARE(manager.numRecords(), qint64(3));
        QCOMPARE(manager.getListOfBlankAreas(), (QList<double>{0.0, 0.0, 0.0}));
        QCOMPARE(manager.landUseName(0), QStringLiteral("Lawn"));
        QCOMPARE(manager.landUseName(2), QStringLiteral("Impervious"));
        QVERIFY(manager.runoffCoef(0) == 0.25);
        QVERIFY(manager.runoffCoef(1) == 0.9);
    }

    // An area list longer than the table (a damaged file) must not read past its end.
    void indexOutsideTheTable_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::newRow("one past the end") << qint64(2);
        QTest::newRow("negative") << qint64(-1);
        QTest::newRow("huge") << (qint64(1) << 40);
    }

    void indexOutsideTheTable()
    {
        QFETCH(qint64, index);
        Data_LandUseManager manager;
        manager.m_Records = {{QStringLiteral("Lawn"), 0.25}, {QStringLiteral("Roof"), 0.9}};
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ERROR: land use index"));
        QCOMPARE(manager.landUseName(index), QString());
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ERROR: land use index"));
        QVERIFY(manager.runoffCoef(index) == 0.0);
    }
};

MORNVALE_TEST(tst_Data_LandUseManager);
#include "tst_Data_LandUseManager.moc"
