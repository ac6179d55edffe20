// Storage areas: stage-area tables placed by each reference, volumes by average end areas
// (checked by hand), damaged tables, and the question whether only storage lies downstream, which
// must end even on looped outlet links.
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

bool close(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-9;
}

// Outlet links that the test owns, from one component to another.
class Links
{
public:
    // Sets both ends of the link but enters it only in the outlet list of the upstream storage
    // area; the target learns nothing of it. The list gets a plain pointer while m_Links keeps
    // ownership, so this object must live as long as questions are asked of the storage area.
    void connect(Data_Component_StorageArea *from, Data_Component *to)
    {
        auto link = std::make_unique<Data_Component_Link>();
        link->m_Source = from;
        link->m_Target = to;
        // The pointer has to be taken before the move below, which leaves link empty; in the other
        // order the outlet list would receive a null pointer.
        from->m_listLinksDS.append(link.get());
        m_Links.push_back(std::move(link));
    }

private:
    // Holding the links by pointer keeps their addresses fixed when the vector grows, so the
    // entries already in the outlet lists stay valid after further calls of connect.
    std::vector<std::unique_ptr<Data_Component_Link>> m_Links;
};

// Writes the two lists straight into the fields, with no check that they have equal length or
// rising elevations. The damaged tables below depend on that.
void setTable(Data_Component_StorageArea &storage, const QList<double> &elevations,
              const QList<double> &areas)
{
    storage.m_ListRelativeElevations = elevations;
    storage.m_ListAreas = areas;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the rows for
// the slot of the same name, which then runs once per row. The tests build their own components,
// so no state passes from one to the next and their order does not matter.
class tst_Data_StorageArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the state that the other tests start from: reference 0, bottom 0.0, no rows and no
    // outlets. An empty table must give a volume of 0.0 and not fail on a missing first row.
    void newStorageArea()
    {
        const Data_Component_StorageArea storage;
        QCOMPARE(storage.componentType(), ComponentType::StorageArea);
        QCOMPARE(storage.position(), QPointF(0.0, 0.0));
        QCOMPARE(storage.bottomRelativeTo(), BottomRelativeTo(0));
        QCOMPARE(storage.fixedBottomElevation(), 0.0);
        QCOMPARE(storage.relativeBottomElevationAdjustment(), 0.0);
        QCOMPARE(storage.numEntries(), 0);
        QVERIFY(!storage.tableHasValues());
        QVERIFY(storage.listLinksDS().isEmpty());
        QCOMPARE(storage.totalVolume(), 0.0);
    }

    void storedFields()
    {
        Data_Component_StorageArea storage;
        storage.setPosition(QPointF(7.0, 8.0));
        storage.setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        storage.setFixedBottomElevation(95.0);
        storage.setRelativeBottomElevationAdjustment(0.25);
        setTable(storage, {0.0, 1.0}, {100.0, 300.0});
        QCOMPARE(storage.position(), QPointF(7.0, 8.0));
        // Compares the named code with the bare number, so renumbering the codes fails here; the
        // rows below that use 0 to 3 directly rely on the same numbering.
        QCOMPARE(storage.bottomRelativeTo(), BottomRelativeTo(2));
        QCOMPARE(storage.fixedBottomElevation(), 95.0);
        QCOMPARE(storage.relativeBottomElevationAdjustment(), 0.25);
        QCOMPARE(storage.listElevations_Relative(), QList<double>({0.0, 1.0}));
        QCOMPARE(storage.listAreas(), QList<double>({100.0, 300.0}));
        QCOMPARE(storage.numEntries(), 2);
        QVERIFY(storage.tableHasValues());
        // Changing the reference converts nothing by itself.
        storage.setBottomRelativeTo(BottomRelativeToCodes::AbsoluteElevations);
        QCOMPARE(storage.listElevations_Relative(), QList<double>({0.0, 1.0}));
    }

    // Rows (0, 100) and (1, 300) hold (100 + 300) / 2 × 1 = 200 m³; half-way up, the area is 200 and
    // the volume (100 + 200) / 2 × 0.5 = 75 m³. For references 0 to 2 the table stands on the fixed
    // bottom 95.0, for reference 3 at its own elevations.
    void placementAndVolume_data()
    {
        QTest::addColumn<BottomRelativeTo>("reference");
        QTest::addColumn<double>("water");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("volume");
        // No outlets are linked in this test, yet references 0 and 1 expect the same bottom as
        // reference 2. The placement must therefore come from the stored fixed bottom and not from
        // a search of the outlets.
        for (BottomRelativeTo reference : {0, 1, 2}) {
            const QByteArray name = "reference " + QByteArray::number(reference);
            QTest::newRow(name + ", empty below") << reference << 94.0 << 95.0 << 96.0 << 0.0;
            QTest::newRow(name + ", at the bottom") << reference << 95.0 << 95.0 << 96.0 << 0.0;
            QTest::newRow(name + ", half-way") << reference << 95.5 << 95.0 << 96.0 << 75.0;
            QTest::newRow(name + ", at the top") << reference << 96.0 << 95.0 << 96.0 << 200.0;
            QTest::newRow(name + ", above the top") << reference << 99.0 << 95.0 << 96.0 << 200.0;
        }
        const BottomRelativeTo absolute = BottomRelativeToCodes::AbsoluteElevations;
        QTest::newRow("absolute, at 0") << absolute << 0.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("absolute, 0.5") << absolute << 0.5 << 0.0 << 1.0 << 75.0;
        QTest::newRow("absolute, 1") << absolute << 1.0 << 0.0 << 1.0 << 200.0;
        // Above the last row the volume stays at 200; the area of 300 is not carried on upwards,
        // which would give 200 + 300 × 4 = 1400 here.
        QTest::newRow("absolute, 5") << absolute << 5.0 << 0.0 << 1.0 << 200.0;
        // With an unknown code the bottom and top are both 0.0, while the volume still follows the
        // table's own elevations: water at 0.5 is half-way between 0 and 1, which gives 75.
        QTest::newRow("unknown reference") << BottomRelativeTo(9) << 0.5 << 0.0 << 0.0 << 75.0;
    }

    void placementAndVolume()
    {
        QFETCH(BottomRelativeTo, reference);
        QFETCH(double, water);
        QFETCH(double, bottom);
        QFETCH(double, top);
        QFETCH(double, volume);
        Data_Component_StorageArea storage;
        storage.setBottomRelativeTo(reference);
        storage.setFixedBottomElevation(95.0);
        setTable(storage, {0.0, 1.0}, {100.0, 300.0});
        QCOMPARE(storage.bottom(), bottom);
        QCOMPARE(storage.top(), top);
        // The table has two rows, so its placed elevations are exactly the bottom and the top. For
        // reference 2 they are 95.0 + 0.0 and 95.0 + 1.0; for the unknown code both are 0.0.
        QCOMPARE(storage.listElevations_Absolute(), QList<double>({bottom, top}));
        QVERIFY2(close(storage.volumeAtElevation(water), volume),
                 qPrintable(QString::number(storage.volumeAtElevation(water), 'g', 17)));
        // The total is checked for references 0 to 3 only; the row with reference 9 skips it.
        if (reference <= BottomRelativeToCodes::AbsoluteElevations)
            QVERIFY(close(storage.totalVolume(), 200.0));
    }

    // A storage area drained into a node of invert 94.0 (top 96.0), or a device of invert 94.0,
    // whose bottom the design set 0.5 above the invert: the table starts at 94.5, so at 95.0 it
    // holds the 75 m³ of its lower half, not the full 200.
    void volumeStandsOnTheDesignedBottom_data()
    {
        QTest::addColumn<BottomRelativeTo>("reference");
        QTest::addColumn<bool>("toNode");
        QTest::newRow("invert of the lowest linked node")
            << BottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked) << true;
        QTest::newRow("top of the lowest linked node")
            << BottomRelativeTo(BottomRelativeToCodes::TopLowestLinked) << true;
        QTest::newRow("invert of the linked device")
            << BottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked) << false;
    }

    void volumeStandsOnTheDesignedBottom()
    {
        QFETCH(BottomRelativeTo, reference);
        QFETCH(bool, toNode);
        Data_Component_Node node;
        node.setInvert(94.0);
        node.setTop(96.0);
        Data_Component_ControlDevice device;
        device.setInvert(94.0);
        Data_Component_StorageArea storage;
        Links links;
        // The cast gives both branches the common base type; without it the conditional would mix
        // a node pointer with a device pointer and not compile.
        links.connect(&storage, toNode ? static_cast<Data_Component *>(&node) : &device);
        storage.setBottomRelativeTo(reference);
        storage.setRelativeBottomElevationAdjustment(0.5);
        // The stored bottom already includes the adjustment: 94.0 + 0.5. Adding the 0.5 again
        // would start the table at 95.0, and measuring afresh from the node's top would start it
        // at 96.5; in both cases the volume at 95.0 would be 0 instead of 75.
        storage.setFixedBottomElevation(94.5);
        setTable(storage, {0.0, 1.0}, {100.0, 300.0});
        QCOMPARE(storage.bottom(), 94.5);
        QCOMPARE(storage.top(), 95.5);
        QVERIFY(close(storage.volumeAtElevation(95.0), 75.0));
        QVERIFY(close(storage.volumeAtElevation(94.5), 0.0));
        QVERIFY(close(storage.volumeAtElevation(95.5), 200.0));
        QVERIFY(close(storage.totalVolume(), 200.0));
    }

    // A three-row table, absolute: (10, 100), (11, 300), (12, 500).
    //   10.5: (100 + 200) / 2 × 0.5 = 75;  11: 200;  11.5: 200 + (300 + 400) / 2 × 0.5 = 375;  12: 600.
    void volumeOfSeveralSlices_data()
    {
        QTest::addColumn<double>("water");
        QTest::addColumn<double>("volume");
        QTest::newRow("below") << 9.0 << 0.0;
        QTest::newRow("first slice") << 10.5 << 75.0;
        QTest::newRow("inner row") << 11.0 << 200.0;
        QTest::newRow("second slice") << 11.5 << 375.0;
        QTest::newRow("top") << 12.0 << 600.0;
        QTest::newRow("above") << 20.0 << 600.0;
        // The expected 0.0 must be a real zero: if the level ran through into the sum, the result
        // would not be a number and close() would refuse it.
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }

    void volumeOfSeveralSlices()
    {
        QFETCH(double, water);
        QFETCH(double, volume);
        Data_Component_StorageArea storage;
        storage.setBottomRelativeTo(BottomRelativeToCodes::AbsoluteElevations);
        setTable(storage, {10.0, 11.0, 12.0}, {100.0, 300.0, 500.0});
        QVERIFY(close(storage.volumeAtElevation(water), volume));
    }

    // Tables that the stage-storage dialog would refuse but a damaged file may carry.
    void damagedTables_data()
    {
        QTest::addColumn<QList<double>>("elevations");
        QTest::addColumn<QList<double>>("areas");
        QTest::addColumn<double>("water");
        QTest::addColumn<double>("volume");
        QTest::newRow("no rows") << QList<double>{} << QList<double>{} << 5.0 << 0.0;
        // Volume needs a slice between two rows. A single row has an area but no height, so even
        // water far above it holds nothing.
        QTest::newRow("one row holds nothing") << QList<double>{0.0} << QList<double>{100.0} << 5.0 << 0.0;
        // (0, 100), (1, 300), (1, 500), (2, 500): 200 + 0 + 500 × 0.5.
        QTest::newRow("two rows at one elevation")
            << QList<double>{0.0, 1.0, 1.0, 2.0} << QList<double>{100.0, 300.0, 500.0, 500.0} << 1.5 << 450.0;
        // Water exactly at the doubled level counts the slice below it, (100 + 300) / 2 × 1 = 200.
        // The step in area from 300 to 500 has no height and adds nothing.
        QTest::newRow("at a repeated elevation")
            << QList<double>{0.0, 1.0, 1.0, 2.0} << QList<double>{100.0, 300.0, 500.0, 500.0} << 1.0 << 200.0;
        // The slice has height 0, so interpolating the area across it would divide zero by zero or
        // a number by zero. The result must still be 0.0.
        QTest::newRow("all rows at one elevation")
            << QList<double>{1.0, 1.0} << QList<double>{100.0, 300.0} << 2.0 << 0.0;
        // A falling row adds no negative volume: (0, 100), (2, 300) holds 400; the fall to 1 adds none.
        QTest::newRow("falling row") << QList<double>{0.0, 2.0, 1.0} << QList<double>{100.0, 300.0, 200.0}
                                     << 3.0 << 400.0;
        // The slices next to a level that is not a number hold nothing, and water below the next
        // good slice adds no negative volume: (1.5, 800), (3, 1000) holds 1350 when full.
        const QList<double> withNaN{0.0, std::nan(""), 1.5, 3.0};
        const QList<double> withNaNAreas{300.0, 450.0, 800.0, 1000.0};
        // Water at 1.0 lies below 1.5, where the only usable slice starts. Without a lower limit
        // that slice would count a height of 1.0 - 1.5 = -0.5.
        QTest::newRow("below a level that is not a number") << withNaN << withNaNAreas << 1.0 << 0.0;
        QTest::newRow("above a level that is not a number") << withNaN << withNaNAreas << 3.0 << 1350.0;
        // The third area, 900, has no elevation to go with it and is ignored, so the first two
        // rows give 200.
        QTest::newRow("more areas than elevations")
            << QList<double>{0.0, 1.0} << QList<double>{100.0, 300.0, 900.0} << 5.0 << 200.0;
        // The elevation 2.0 has no area. The table must end with the last complete pair, at 1.0,
        // and not read past the end of the shorter list.
        QTest::newRow("fewer areas than elevations")
            << QList<double>{0.0, 1.0, 2.0} << QList<double>{100.0, 300.0} << 5.0 << 200.0;
    }

    // The absolute reference makes the elevations count as written, so the expected volumes follow
    // from the row alone, with no fixed bottom to add.
    void damagedTables()
    {
        QFETCH(QList<double>, elevations);
        QFETCH(QList<double>, areas);
        QFETCH(double, water);
        QFETCH(double, volume);
        Data_Component_StorageArea storage;
        storage.setBottomRelativeTo(BottomRelativeToCodes::AbsoluteElevations);
        setTable(storage, elevations, areas);
        const double v = storage.volumeAtElevation(water);
        QVERIFY2(close(v, volume), qPrintable(QString::number(v, 'g', 17)));
    }

    // Without rows, bottom and top fall together at the place where a relative elevation of 0.0
    // lands: the fixed bottom for references 0 to 2, and 0.0 for the absolute and the unknown
    // reference.
    void emptyTablePlacement_data()
    {
        QTest::addColumn<BottomRelativeTo>("reference");
        QTest::addColumn<double>("expected");
        QTest::newRow("invert") << BottomRelativeTo(0) << 95.0;
        QTest::newRow("top") << BottomRelativeTo(1) << 95.0;
        QTest::newRow("fixed") << BottomRelativeTo(2) << 95.0;
        QTest::newRow("absolute") << BottomRelativeTo(3) << 0.0;
        QTest::newRow("unknown") << BottomRelativeTo(4) << 0.0;
    }

    void emptyTablePlacement()
    {
        QFETCH(BottomRelativeTo, reference);
        QFETCH(double, expected);
        Data_Component_StorageArea storage;
        storage.setBottomRelativeTo(reference);
        storage.setFixedBottomElevation(95.0);
        QCOMPARE(storage.bottom(), expected);
        QCOMPARE(storage.top(), expected);
        QCOMPARE(storage.totalVolume(), 0.0);
        QCOMPARE(storage.convertRelativeElevationToAbsoluteElevation(0.0), expected);
    }

    void downstreamAndUpstream()
    {
        Data_Scenario scenario;
        auto *storage = new Data_Component_StorageArea;
        auto *device = new Data_Component_ControlDevice;
        auto *other = new Data_Component_StorageArea;
        auto *catchment = new Data_Component_Catchment;
        for (Data_Component *component : QList<Data_Component *>{storage, device, other, catchment})
            scenario.addComponent(component);
        auto link = [&](Data_Component *from, Data_Component *to) {
            auto *link = new Data_Component_Link;
            link->m_Source = from;
            link->m_Target = to;
            scenario.addComponent(link);
            scenario.addLink(link, to);
            return link;
        };
        Data_Component_Link *toDevice = link(storage, device);
        Data_Component_Link *toOther = link(storage, other);
        // The outlet list is assigned outright, so it holds exactly these two links in this order.
        // The checks below compare whole lists, order included.
        storage->m_listLinksDS = {toDevice, toOther};
        Data_Component_Link *fromCatchment = link(catchment, storage);

        QCOMPARE(storage->listLinksDS(), QList<Data_Component_Link *>({toDevice, toOther}));
        QCOMPARE(storage->listComponentsDS(), QList<Data_Component *>({device, other}));
        // A storage area lists only its outlets itself, so the upstream question needs the
        // scenario to search. Of the three links, only the one that ends at this storage area may
        // be returned, not its own two outlets.
        QCOMPARE(storage->listLinksUS(&scenario), QList<Data_Component_Link *>({fromCatchment}));
        QCOMPARE(storage->listComponentsUS(&scenario), QList<Data_Component *>({catchment}));
        QVERIFY(other->listLinksUS(&scenario).size() == 1);
    }

    // Outlets of storage areas s0..s3 as pairs (from, to); "N" stands for a node, "D" for a control
    // device. The question is asked of s0.
    void onlyStorageDownstream_data()
    {
        QTest::addColumn<QStringList>("outlets");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no outlets") << QStringList{} << true;
        QTest::newRow("chain ending without outlets") << QStringList{"0>1", "1>2", "2>3"} << true;
        QTest::newRow("chain ending at a node") << QStringList{"0>1", "1>2", "2>N"} << false;
        QTest::newRow("second outlet reaches a device") << QStringList{"0>1", "0>2", "2>D"} << false;
        QTest::newRow("direct node") << QStringList{"0>N"} << false;
        QTest::newRow("self loop") << QStringList{"0>0"} << true;
        QTest::newRow("loop of two") << QStringList{"0>1", "1>0"} << true;
        QTest::newRow("loop of three") << QStringList{"0>1", "1>2", "2>0"} << true;
        // Meeting s0 again must end only that branch. If it ended the whole search with "yes", the
        // outlet from s1 to s2 and the node behind it would be missed.
        QTest::newRow("loop, then a node") << QStringList{"0>1", "1>0", "1>2", "2>N"} << false;
        // s3 is reached twice without any loop; the second visit must count neither as a failure
        // nor as an outlet to something else.
        QTest::newRow("diamond") << QStringList{"0>1", "0>2", "1>3", "2>3"} << true;
        QTest::newRow("loop behind a diamond, then a node")
            << QStringList{"0>1", "0>2", "1>3", "2>3", "3>1", "3>D"} << false;
    }

    void onlyStorageDownstream()
    {
        QFETCH(QStringList, outlets);
        QFETCH(bool, expected);
        Data_Component_StorageArea storages[4];
        Data_Component_Node node;
        Data_Component_ControlDevice device;
        Links links;
        for (const QString &outlet : outlets) {
            // An outlet reads as one digit, a separator and one target character, so only s0 to s3
            // can be named, which are the four elements of the array.
            Data_Component_StorageArea *from = &storages[outlet.at(0).digitValue()];
            const QChar to = outlet.at(2);
            links.connect(from, to == QLatin1Char('N')   ? static_cast<Data_Component *>(&node)
                                : to == QLatin1Char('D') ? static_cast<Data_Component *>(&device)
                                                         : &storages[to.digitValue()]);
        }
        QCOMPARE(storages[0].isOnlyLinkedToOtherStorageAreasDownstream(), expected);
    }

    // Reference 0 measures from the lowest bottom or invert of the outlets, reference 1 from the
    // highest top; here from a node (invert 93.2, top 93.8), a storage area (bottom 93.0, top 94.0)
    // and a device (invert 93.5). Other kinds count as 0.
    void absoluteToStored()
    {
        Data_Component_Node node;
        node.setInvert(93.2);
        node.setTop(93.8);
        Data_Component_StorageArea downstream;
        downstream.setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        downstream.setFixedBottomElevation(93.0);
        setTable(downstream, {0.0, 1.0}, {10.0, 20.0});
        Data_Component_ControlDevice device;
        device.setInvert(93.5);

        Data_Component_StorageArea storage;
        storage.setFixedBottomElevation(90.0);
        // A new storage area has reference 0, and with no outlets there is nothing to measure
        // from, so 95.0 comes back unchanged. The fixed bottom of 90.0 plays no part.
        QCOMPARE(storage.convertAbsoluteElevationToRelativeElevation(95.0), 95.0); // no outlets
        Links links;
        links.connect(&storage, &node);
        storage.setBottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked);
        // With the node as the only outlet the results are 95.0 - 93.2 = 1.8 and, from its top,
        // 95.0 - 93.8 = 1.2.
        QVERIFY(close(storage.convertAbsoluteElevationToRelativeElevation(95.0), 1.8));
        storage.setBottomRelativeTo(BottomRelativeToCodes::TopLowestLinked);
        QVERIFY(close(storage.convertAbsoluteElevationToRelativeElevation(95.0), 1.2));
        links.connect(&storage, &device);
        links.connect(&storage, &downstream);

        storage.setBottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked);
        // With all three outlets the lowest of 93.2, 93.5 and 93.0 is the storage area's bottom,
        // which gives 2.0. The highest top is that storage area's 94.0, which gives 1.0 below. The
        // storage area is linked last, so taking the first outlet would fail.
        QCOMPARE(storage.convertAbsoluteElevationToRelativeElevation(95.0), 2.0);
        storage.setBottomRelativeTo(BottomRelativeToCodes::TopLowestLinked);
        QCOMPARE(storage.convertAbsoluteElevationToRelativeElevation(95.0), 1.0);
        storage.setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        QCOMPARE(storage.convertAbsoluteElevationToRelativeElevation(95.0), 5.0);
        storage.setBottomRelativeTo(BottomRelativeToCodes::AbsoluteElevations);
        QCOMPARE(storage.convertAbsoluteElevationToRelativeElevation(95.0), 95.0);
        storage.setBottomRelativeTo(7);
        // An unknown code gives the same result here as the reference to the highest top: 95.0 -
        // 94.0.
        QCOMPARE(storage.convertAbsoluteElevationToRelativeElevation(95.0), 1.0);

        // A catchment downstream is no reference: it counts as 0.
        Data_Component_Catchment catchment;
        links.connect(&storage, &catchment);
        storage.setBottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked);
        // Counting as 0 makes the catchment the lowest outlet, so nothing is subtracted. For the
        // highest top it cannot displace the 94.0, and the result below stays 1.0.
        QCOMPARE(storage.convertAbsoluteElevationToRelativeElevation(95.0), 95.0);
        storage.setBottomRelativeTo(BottomRelativeToCodes::TopLowestLinked);
        QCOMPARE(storage.convertAbsoluteElevationToRelativeElevation(95.0), 1.0);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included at the end; without
// it the members that Q_OBJECT declares would have no definition.
MORNVALE_TEST(tst_Data_StorageArea);
#include "tst_Data_StorageArea.moc"
