// Rainfall records drive every design flow: the parameters must survive the hours/minutes
// conversion, a new project must get exactly the published default events, and asking for a
// minor-system event the list does not hold must never read outside it.
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>

namespace {

// The tables below fill this by position, so the order of the fields is part of their meaning:
// exchanging b and c would still compile.
struct Event
{
    QString name;
    double a;
    double b;
    double c;
};

// The order counts, because the records are compared by index. Index 1, the 5-year event, is also
// the one that a new manager selects for the minor system.
const QList<Event> metricEvents{
    {"2-year", 647.7, 4.0, 0.784},   {"5-year", 929.6, 4.0, 0.798},   {"10-year", 1021.0, 3.0, 0.787},
    {"25-year", 1100.0, 2.0, 0.776}, {"50-year", 1488.0, 3.0, 0.803}, {"100-year", 1770.0, 4.0, 0.82},
};

const QList<Event> imperialEvents{
    {"2-year", 28.5, 9.5, 0.78},   {"5-year", 35.2, 9.8, 0.79},   {"10-year", 40.8, 10.0, 0.8},
    {"25-year", 48.6, 10.2, 0.81}, {"50-year", 54.9, 10.4, 0.82}, {"100-year", 61.7, 10.6, 0.83},
};

// The tolerance is relative for large values and absolute below 1: about 2.6e-9 for an expected
// 2645.58, but 1e-12 for 0.1 / 60. The second argument sets the scale, so the expected value
// belongs there.
bool closeTo(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::max(1.0, std::abs(b));
}

} // namespace

class tst_Data_Storm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The defaults matter to the later tests: time unit 1 means that parameters are stored as
    // given. The casts are needed because QCOMPARE wants the same type on both sides.
    void newRecord()
    {
        Data_Storm_IDFRecord record;
        QCOMPARE(record.name(), QString());
        QCOMPARE(record.RModifier(), QString());
        QCOMPARE(record.idfEquation(), quint16(1));
        QCOMPARE(record.idfEquationTimeUnit(), quint16(1));
        record.setName(QStringLiteral("5-year"));
        record.setRModifier(QStringLiteral("R*1.1"));
        record.setIdfEquation(0);
        record.setIdfEquationTimeUnit(2);
        QCOMPARE(record.name(), QStringLiteral("5-year"));
        QCOMPARE(record.RModifier(), QStringLiteral("R*1.1"));
        QCOMPARE(record.idfEquation(), quint16(0));
        QCOMPARE(record.idfEquationTimeUnit(), quint16(2));
    }

    // With t in hours, a / (t + b)^c equals a × 60^c / (60 t + 60 b)^c, so the stored A is a ×
    // 60^c and the stored B is b × 60. The first row gives 100 × 26.4558 = 2645.58 and 0.1 × 60 =
    // 6.
    void timeUnitConversion_data()
    {
        QTest::addColumn<quint16>("timeUnit");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("storedA");
        QTest::addColumn<double>("storedB");

        // 60^0.8 = exp(0.8 ln 60) = 26.455806186651...
        QTest::newRow("hours") << quint16(2) << 100.0 << 0.1 << 0.8 << 2645.580618665162 << 6.0;
        QTest::newRow("minutes unchanged") << quint16(1) << 929.6 << 4.0 << 0.798 << 929.6 << 4.0;
        // With c = 1 the factor is exactly 60, so 35.2 becomes 2112, and a B of 0 stays 0.
        QTest::newRow("hours, two-parameter form keeps B at 0")
            << quint16(2) << 35.2 << 0.0 << 1.0 << 2112.0 << 0.0;
        // Unit 7 must give the hours factors: 10 × 60^0.5 = 77.4597 and 1.5 × 60 = 90.
        QTest::newRow("any other unit counts as hours")
            << quint16(7) << 10.0 << 1.5 << 0.5 << 77.45966692414834 << 90.0;
    }

    void timeUnitConversion()
    {
        QFETCH(quint16, timeUnit);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(double, storedA);
        QFETCH(double, storedB);
        Data_Storm_IDFRecord record;
        // The unit has to be set before the parameters, because the conversion uses the unit that
        // the record holds at that moment.
        record.setIdfEquationTimeUnit(timeUnit);
        record.setParameters_ConvertUserToInternal(a, b, c);
        QVERIFY2(closeTo(record.A(), storedA), QByteArray::number(record.A(), 'g', 17));
        QVERIFY2(closeTo(record.B(), storedB), QByteArray::number(record.B(), 'g', 17));
        QVERIFY(record.C() == c);
        // In minutes nothing may be computed at all: the values must come back bit for bit, not
        // merely within the tolerance.
        if (timeUnit == 1)
            QVERIFY(record.A() == a && record.B() == b);

        // No row expects a negative value, so a getter that left one of these untouched would be
        // caught.
        double userA = -1.0;
        double userB = -1.0;
        double userC = -1.0;
        record.getParameters_ConvertInternalToUser(userA, userB, userC);
        QVERIFY2(closeTo(userA, a), QByteArray::number(userA, 'g', 17));
        QVERIFY2(closeTo(userB, b), QByteArray::number(userB, 'g', 17));
        QVERIFY(userC == c);
    }

    // The unit is read when the parameters are set; switching it later converts nothing stored.
    void timeUnitSetTooLate()
    {
        Data_Storm_IDFRecord record;
        record.setParameters_ConvertUserToInternal(100.0, 0.1, 0.8);
        record.setIdfEquationTimeUnit(2);
        // The record still had its default unit, minutes, when the parameters were set, so they
        // were stored unconverted.
        QVERIFY(record.A() == 100.0);
        QVERIFY(record.B() == 0.1);
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        record.getParameters_ConvertInternalToUser(a, b, c);
        // Reading does use the new unit and divides by the hours factors, so the user gets about
        // 3.78 and 0.00167 and not the 100 and 0.1 that were entered.
        QVERIFY(closeTo(a, 100.0 / 26.455806186651618));
        QVERIFY(closeTo(b, 0.1 / 60.0));
    }

    // The minor-system indexes are 1 even while the list is empty, so they point at no record
    // until at least two have been added.
    void freshManager()
    {
        Data_StormManager manager;
        QCOMPARE(manager.numStorms(), 0);
        QVERIFY(manager.listRecords_IDF().isEmpty());
        QCOMPARE(manager.minorSystemEvent_UncontrolledFlows_IdfIndex(), qint64(1));
        QCOMPARE(manager.minorSystemEvent_ControlledFlows_IdfIndex(), qint64(1));
        QVERIFY(manager.m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled);
        QCOMPARE(manager.chicagoDistribution_DurationHours(), 3);
        QCOMPARE(manager.chicagoDistribution_TimestepMinutes(), 5);
        QVERIFY(manager.chicagoDistribution_PeakRatio() == 0.333);
    }

    void defaultRecords_data()
    {
        QTest::addColumn<UnitSystem>("system");
        QTest::addColumn<bool>("metric");
        QTest::newRow("metric") << UnitSystem(0) << true;
        QTest::newRow("imperial") << UnitSystem(1) << false;
        QTest::newRow("unknown system is imperial") << UnitSystem(3) << false;
    }

    void defaultRecords()
    {
        QFETCH(UnitSystem, system);
        QFETCH(bool, metric);
        Data_ProjectOptions::s_ProjectUnits_System = system;
        Data_StormManager manager;
        manager.setDefaultIDFRecords();
        // The unit system is a static shared with the other tests. It is put back before the first
        // check, because a failing QCOMPARE leaves the function at once and would otherwise leave
        // the imperial or unknown system in force.
        Data_ProjectOptions::s_ProjectUnits_System = 0;

        const QList<Event> &expected = metric ? metricEvents : imperialEvents;
        const QList<Data_Storm_IDFRecord *> records = manager.listRecords_IDF();
        QCOMPARE(manager.numStorms(), 6);
        // The sizes are compared first, so that the loop below can index both lists with the same
        // i.
        QCOMPARE(records.size(), expected.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const Data_Storm_IDFRecord *record = records.at(i);
            QCOMPARE(record->name(), expected.at(i).name);
            // Compared with == on purpose: the default unit is minutes, so the published figures
            // must arrive without any arithmetic on them.
            QVERIFY(record->A() == expected.at(i).a);
            QVERIFY(record->B() == expected.at(i).b);
            QVERIFY(record->C() == expected.at(i).c);
            QCOMPARE(record->idfEquation(), quint16(1));
            QCOMPARE(record->idfEquationTimeUnit(), quint16(1));
            QCOMPARE(record->RModifier(), QString());
        }
        QCOMPARE(manager.minorSystemEvent_UncontrolledFlows_IdfRecord(), records.at(1));
        QCOMPARE(manager.minorSystemEvent_ControlledFlows_IdfRecord()->name(), QStringLiteral("5-year"));
        QVERIFY(manager.m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled);
        QCOMPARE(manager.chicagoDistribution_DurationHours(), 3);
        QCOMPARE(manager.chicagoDistribution_TimestepMinutes(), 5);
        QVERIFY(manager.chicagoDistribution_PeakRatio() == 0.333);

        // A second call appends another six and leaves the indexes alone.
        manager.m_MinorSystemIDFRecordIndex_UncontrolledFlows = 4;
        // The index was moved off its default of 1 beforehand, so a call that reset it would show
        // up as 1 instead of 4.
        manager.setDefaultIDFRecords();
        QCOMPARE(manager.numStorms(), 12);
        QCOMPARE(manager.listRecords_IDF().at(6)->name(), QStringLiteral("2-year"));
        QCOMPARE(manager.minorSystemEvent_UncontrolledFlows_IdfIndex(), qint64(4));
    }

    void removeAllRecords()
    {
        Data_StormManager manager;
        manager.removeAllRecords_IDF();
        QCOMPARE(manager.numStorms(), 0);

        manager.setDefaultIDFRecords();
        auto *own = new Data_Storm_IDFRecord;
        own->setName(QStringLiteral("own"));
        manager.addRecord_IDF(own);
        QCOMPARE(manager.listRecords_IDF().last(), own);
        // The six defaults fill places 0 to 5, so the added record is at 6 and this index is still
        // valid. It no longer is after the removal below, which must keep it unchanged all the
        // same.
        manager.m_MinorSystemIDFRecordIndex_UncontrolledFlows = 6;
        manager.m_MinorSystemIDFRecordIndex_ControlledFlows = 2;
        manager.m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled = false;
        manager.m_ChicagoDistribution_DurationHours = 6;
        QCOMPARE(manager.minorSystemEvent_UncontrolledFlows_IdfRecord(), own);

        // Only the records go. The indexes, the match flag and the storm duration were all changed
        // from their defaults, so a removal that reset any of them would fail.
        manager.removeAllRecords_IDF();
        QCOMPARE(manager.numStorms(), 0);
        QCOMPARE(manager.minorSystemEvent_UncontrolledFlows_IdfIndex(), qint64(6));
        QCOMPARE(manager.minorSystemEvent_ControlledFlows_IdfIndex(), qint64(2));
        QVERIFY(!manager.m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled);
        QCOMPARE(manager.chicagoDistribution_DurationHours(), 6);
    }

    void minorSystemIndexOutsideTheList_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<qint64>("index");
        QTest::newRow("empty list") << 0 << qint64(1);
        // Six records have the indexes 0 to 5, so 6 is the first one outside the list.
        QTest::newRow("index at the end") << 6 << qint64(6);
        QTest::newRow("negative index") << 6 << qint64(-1);
        // The low 32 bits of 2^40 are all zero. If the index were cut to 32 bits before the range
        // check, it would become 0 and return the first record.
        QTest::newRow("huge index") << 6 << (qint64(1) << 40);
    }

    void minorSystemIndexOutsideTheList()
    {
        QFETCH(int, records);
        QFETCH(qint64, index);
        Data_StormManager manager;
        if (records > 0)
            manager.setDefaultIDFRecords();
        manager.m_MinorSystemIDFRecordIndex_UncontrolledFlows = index;
        manager.m_MinorSystemIDFRecordIndex_ControlledFlows = index;
        // An expected message must be announced before the call that prints it, and each
        // announcement covers one message, hence the pair. Qt Test also fails the test if an
        // announced message never comes.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ERROR: minor system event index"));
        QCOMPARE(manager.minorSystemEvent_UncontrolledFlows_IdfRecord(), nullptr);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ERROR: minor system event index"));
        QCOMPARE(manager.minorSystemEvent_ControlledFlows_IdfRecord(), nullptr);
        // The failed lookup must not correct the stored index, neither to a valid place nor to the
        // default.
        QCOMPARE(manager.minorSystemEvent_UncontrolledFlows_IdfIndex(), index);
    }
};

MORNVALE_TEST(tst_Data_Storm);
#include "tst_Data_Storm.moc"
