/*
 * Checks the water volumes held in pipes, manholes and a small network above a control device, and
 * the storage volume needed to hold back a storm. The pipe formulas are first called directly and
 * compared with hand-worked values, with a numerical slicing of the same pipe and with the full
 * volume as a ceiling. Later tests build conduits and nodes through a fixture and go through the
 * network-level calls, so the hand values there also depend on plan distances, inverts and
 * catalogs. Each test builds its own data, but the last one relies on the project's unit system
 * being metric.
 */
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/NetworkFixture.h"
#include "Formulas/Storage/Storage.h"
#include "Formulas/Storage/Storage_CircularPipe.h"
#include "Formulas/Storage/Storage_RectangularPipe.h"
#include "Support/TestRegistry.h"
#include "Timeseries/Timeseries.h"

#include <QSharedPointer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

const double k_Pi = 3.141592653589793;

// The tolerance is relative above 1 and absolute below it, so an expected volume of 0 can still be
// compared: 7.85 allows an error of 7.85e-9, while 0 allows 1e-9. A NaN on either side makes the
// comparison false and fails the check.
bool closeTo(double actual, double expected, double tolerance = 1e-9)
{
    return std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}

// Water held below the level, found by slicing the pipe perpendicular to its axis: the section at
// axial distance x from the lower end holds water to the depth (level - zL - x sin a) / cos a,
// measured in the section plane. Midpoint rule with many slices; independent of the closed forms.
double slicedVolume(const std::function<double(double)> &sectionArea, double sectionHeight, double length,
                    double invertLower, double invertUpper, double level)
{
    // The sine is rise over length, so length is measured along the sloping axis, not in plan, and
    // must exceed the rise for the cosine to be real and non-zero.
    const double s = (invertUpper - invertLower) / length;
    const double c = std::sqrt(1.0 - s * s);
    const int slices = 400000;
    const double dx = length / slices;
    double volume = 0.0;
    for (int i = 0; i < slices; ++i) {
        const double x = (i + 0.5) * dx;
        // Clamping covers all fillings in one expression: slices above the water line count as 0
        // and submerged ones as the full section. It also keeps the depth within the range that
        // the section area function accepts.
        const double depth = std::clamp((level - invertLower - x * s) / c, 0.0, sectionHeight);
        volume += sectionArea(depth) * dx;
    }
    return volume;
}

// Area of the circle below a chord: sector minus triangle. The distance from the centre turns
// negative above half depth, which makes the triangle term add instead of subtract, so depth 0
// gives 0, depth r gives half the circle and depth 2r gives pi r^2. The depth must lie between 0
// and the diameter, otherwise acos returns NaN.
double circularSegmentArea(double diameter, double depth)
{
    const double r = diameter * 0.5;
    const double fromCentre = r - depth;
    return r * r * std::acos(fromCentre / r) -
           fromCentre * std::sqrt(std::max(0.0, r * r - fromCentre * fromCentre));
}

} // namespace

// QtTest runs each private slot as a test and takes its rows from the slot of the same name with
// the suffix _data, so the two must be renamed together.
class tst_Storage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void circularPipe_handValues_data()
    {
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("invertLower");
        QTest::addColumn<double>("invertUpper");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("expected");

        // Full volume of the horizontal rows: pi 0.5^2 times 10 m, about 7.854 m3. The level at
        // 100.5 must give half of it, and the level at 105 no more than the level at the crown.
        const double fullMetre = k_Pi * 0.25 * 10.0;
        QTest::newRow("horizontal half full") << 1.0 << 10.0 << 100.0 << 100.0 << 100.5 << fullMetre / 2.0;
        QTest::newRow("horizontal to crown") << 1.0 << 10.0 << 100.0 << 100.0 << 101.0 << fullMetre;
        QTest::newRow("horizontal above crown") << 1.0 << 10.0 << 100.0 << 100.0 << 105.0 << fullMetre;
        // depth D/4: half angle pi/3, segment 0.25 (pi/3 - sin(2 pi/3)/2) per metre
        QTest::newRow("horizontal quarter depth")
            << 1.0 << 10.0 << 100.0 << 100.0 << 100.25 << 0.25 * (k_Pi / 3.0 - std::sqrt(3.0) / 4.0) * 10.0;
        // The lower end's invert is 0.2 above the upper one. The expected volume is 0 although the
        // level lies above most of the pipe, so this input is treated as holding nothing rather
        // than having its ends swapped.
        QTest::newRow("adverse slope holds nothing") << 1.0 << 10.0 << 100.2 << 100.0 << 101.0 << 0.0;
        QTest::newRow("level at invert") << 1.0 << 10.0 << 100.0 << 100.1 << 100.0 << 0.0;
        QTest::newRow("no diameter") << 0.0 << 10.0 << 100.0 << 100.1 << 101.0 << 0.0;
        QTest::newRow("no length") << 1.0 << 0.0 << 100.0 << 100.0 << 101.0 << 0.0;
        // rise 1 over 100: sin a = 0.01, cos a = sqrt(0.9999)
        const double c = std::sqrt(0.9999);
        // The diameter stands perpendicular to the axis, so the crown is only D cos a above the
        // invert. The upper crown is therefore at 101 + c, just below 102, and the pipe is full
        // from there on: pi 0.25 times 100 m.
        QTest::newRow("sloped full at upper top")
            << 1.0 << 100.0 << 100.0 << 101.0 << 101.0 + c << k_Pi * 25.0;
        // wedge with y/c = r: r^3 / tan a * 2/3
        QTest::newRow("wedge to half the lower section")
            << 1.0 << 100.0 << 100.0 << 101.0 << 100.0 + 0.5 * c << 0.125 * (c / 0.01) * 2.0 / 3.0;
        // rise 2 over 100: wedge with y/c = D is pi r^3 / tan a
        const double c2 = std::sqrt(1.0 - 0.0004);
        // The level 100 + c2 stays below the upper invert at 102, so the upper end is dry and the
        // water ends inside the pipe. The wedge is half a cylinder of length D / tan a, about
        // 49.99 m, which gives about 19.63 m3.
        QTest::newRow("wedge to the lower crown")
            << 1.0 << 100.0 << 100.0 << 102.0 << 100.0 + c2 << k_Pi * 0.125 * (c2 / 0.02);
    }

    void circularPipe_handValues()
    {
        QFETCH(double, diameter);
        QFETCH(double, length);
        QFETCH(double, invertLower);
        QFETCH(double, invertUpper);
        QFETCH(double, level);
        QFETCH(double, expected);
        const double actual = Storage_CircularPipe::volume(diameter, length, invertLower, invertUpper, level);
        QVERIFY2(closeTo(actual, expected), qPrintable(QString::number(actual, 'g', 17)));
    }

    // Every case against the sliced pipe, the case borders (lower crown, upper invert, upper top)
    // approached from both sides.
    void pipes_matchSlicedVolume_data()
    {
        QTest::addColumn<bool>("circular");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("rise");

        // Circular rows must repeat the diameter as width and height, since the section area uses
        // the first and the depth limit the second. In the gentle rows the rise is less than the
        // section height, so the upper invert lies below the lower crown; in the steep rows it
        // lies above. The two orders of these borders lead to different shapes of water body.
        QTest::newRow("circular gentle") << true << 0.6 << 0.6 << 50.0 << 0.25;
        QTest::newRow("circular steep") << true << 0.45 << 0.45 << 12.0 << 1.5;
        QTest::newRow("circular horizontal") << true << 0.9 << 0.9 << 30.0 << 0.0;
        QTest::newRow("rectangular gentle") << false << 1.2 << 0.8 << 40.0 << 0.3;
        QTest::newRow("rectangular steep") << false << 2.0 << 0.5 << 10.0 << 1.0;
        QTest::newRow("rectangular horizontal") << false << 1.5 << 0.6 << 20.0 << 0.0;
    }

    void pipes_matchSlicedVolume()
    {
        QFETCH(bool, circular);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, length);
        QFETCH(double, rise);
        const double zL = 100.0;
        const double zU = zL + rise;
        const double c = std::sqrt(1.0 - (rise / length) * (rise / length));
        const double topL = zL + height * c;
        const double topU = zU + height * c;
        const auto area = [&](double depth) {
            return circular ? circularSegmentArea(width, depth) : width * depth;
        };
        const double full = area(height) * length;
        QList<double> levels;
        // Starts at 1 because level zL is simply empty, and ends exactly at the upper crown. For
        // the circular gentle pipe the steps are about 0.035 m.
        for (int i = 1; i <= 24; ++i)
            levels.append(zL + (topU - zL) * i / 24.0);
        for (double border : {topL, zU, topU})
            for (double offset : {-1e-7, 0.0, 1e-7})
                levels.append(border + offset);
        for (double level : levels) {
            const double actual =
                circular ? Storage_CircularPipe::volume(width, length, zL, zU, level)
                         : Formulas::Storage_RectangularPipe::volume(width, height, length, zL, zU, level);
            const double expected = slicedVolume(area, height, length, zL, zU, level);
            // The error is measured against the full volume, not the expected one, because slicing
            // cannot keep a relative accuracy for the tiny volumes near the invert. For the
            // circular gentle pipe, 14.14 m3 when full, this allows about 1.4e-5 m3.
            QVERIFY2(std::fabs(actual - expected) <= 1e-6 * full,
                     qPrintable(QStringLiteral("level %1: %2 against %3")
                                    .arg(level, 0, 'g', 12)
                                    .arg(actual, 0, 'g', 12)
                                    .arg(expected, 0, 'g', 12)));
        }
    }

    // The design decides that a group lacks storage when even its pipes counted full fall short by
    // a hundredth: no level may make a pipe's formulas give more than full, nearly flat pipes (whose
    // closed forms divide by the sine of the slope) and very short ones included.
    void pipes_neverAboveFull_data()
    {
        QTest::addColumn<bool>("circular");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("rise");

        for (const bool circular : {true, false}) {
            const char *shape = circular ? "circular" : "rectangular";
            QTest::addRow("%s flat", shape) << circular << 40.0 << 0.0;
            // Near 100 neighbouring doubles are about 1.4e-14 apart, so a rise of 1e-12 survives
            // the addition to the lower invert as a very small but non-zero slope and does not
            // fall back to the flat case.
            QTest::addRow("%s rise 1e-12", shape) << circular << 40.0 << 1e-12;
            QTest::addRow("%s rise 1e-7", shape) << circular << 40.0 << 1e-7;
            QTest::addRow("%s one millimetre", shape) << circular << 40.0 << 0.001;
            QTest::addRow("%s gentle", shape) << circular << 40.0 << 0.2;
            QTest::addRow("%s steep", shape) << circular << 3.0 << 2.5;
            QTest::addRow("%s shorter than wide", shape) << circular << 0.3 << 0.01;
        }
    }

    void pipes_neverAboveFull()
    {
        QFETCH(bool, circular);
        QFETCH(double, length);
        QFETCH(double, rise);
        const double width = 1.2;
        const double height = circular ? width : 0.9;
        const double zL = 100.0;
        const double zU = zL + rise;
        // The circular full volume takes the radius, while the volume at a level takes the
        // diameter.
        const double full = circular ? Storage_CircularPipe::volume_Full(width * 0.5, length)
                                     : Formulas::Storage_RectangularPipe::volume_Full(width, height, length);
        double most = 0.0;
        for (int i = 0; i <= 4000; ++i) {
            // Runs from 0.1 below the lower invert to at least 0.1 above the upper crown, as the
            // crown rises by no more than the section height. For the flat circular pipe that is
            // 1.4 m in steps of 0.35 mm.
            const double level = zL - 0.1 + (rise + height + 0.2) * i / 4000.0;
            const double volume =
                circular ? Storage_CircularPipe::volume(width, length, zL, zU, level)
                         : Formulas::Storage_RectangularPipe::volume(width, height, length, zL, zU, level);
            QVERIFY2(volume <= full * (1.0 + 1e-9), qPrintable(QStringLiteral("level %1: %2 above full %3")
                                                                   .arg(level, 0, 'g', 15)
                                                                   .arg(volume, 0, 'g', 17)
                                                                   .arg(full, 0, 'g', 17)));
            // The ceiling alone would also accept a formula that returns 0 everywhere, so the
            // largest volume is kept and must equal the full one.
            most = std::max(most, volume);
        }
        // The sweep reaches the full pipe.
        QVERIFY(closeTo(most, full));
    }

    void rectangularPipe_handValues_data()
    {
        QTest::addColumn<double>("invertUpper");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("expected");

        // width 2, height 0.5, length 10, lower invert 100
        QTest::newRow("horizontal part full") << 100.0 << 100.2 << 2.0 * 0.2 * 10.0;
        QTest::newRow("horizontal full") << 100.0 << 100.6 << 10.0;
        QTest::newRow("adverse slope") << 99.0 << 100.3 << 0.0;
        // rise 1: sin a = 0.1, cos a = sqrt(0.99); triangle 0.5 w h^2 / (s c)
        const double c = std::sqrt(0.99);
        // At the lower end the water stands 0.3 / c deep in the section plane, and it reaches 0.3
        // / s = 3 m along the axis. Half their product times the width gives about 0.9045 m3.
        QTest::newRow("lower triangle") << 101.0 << 100.3 << 0.5 * 2.0 * 0.09 / (0.1 * c);
        // lower end submerged, upper dry: full run up to the crown crossing, then half
        QTest::newRow("steep, lower end submerged")
            << 101.0 << 100.7 << 0.5 * 2.0 * 0.5 * ((0.7 - 0.5 * c) + 0.7) / 0.1;
        // The sloped rows climb past the borders in turn. The lower crown is at about 100.4975,
        // the upper invert at 101 and the upper crown at about 101.4975: level 100.3 is below all
        // three, 100.7 is between the first two and gives 4.5125 m3, and this one reaches the
        // last.
        QTest::newRow("steep full") << 101.0 << 101.0 + 0.5 * c << 10.0;
    }

    void rectangularPipe_handValues()
    {
        QFETCH(double, invertUpper);
        QFETCH(double, level);
        QFETCH(double, expected);
        const double actual =
            Formulas::Storage_RectangularPipe::volume(2.0, 0.5, 10.0, 100.0, invertUpper, level);
        QVERIFY2(closeTo(actual, expected), qPrintable(QString::number(actual, 'g', 17)));
    }

    void conduit_byCatalog()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *upstream = net.node("U", QPointF(30, 0));
        auto *downstream = net.node("D", QPointF(0, 40));
        // 50 m in plan, inverts 101 and 100
        auto *pipe = net.conduit("P", upstream, downstream);
        pipe->setInvertUS(101.0);
        pipe->setInvertDS(100.0);
        // The plan distance of (30, 0) and (0, 40) is 50 and the rise is 1, so the length along
        // the axis is sqrt(50^2 + 1^2), about 50.01. Full volumes use this length, not the 50 m.
        const double length3D = std::sqrt(2501.0);
        pipe->setCatalog(net.circularPipe(0.6, 0.05));
        QVERIFY(closeTo(Storage::storageFull_Conduit(pipe), k_Pi * 0.09 * length3D));
        QVERIFY(closeTo(Storage::storageProvided_Conduit(pipe, 110.0), k_Pi * 0.09 * length3D));
        // below the lower crown and the upper invert: the wedge to half the lower section
        const double c = std::sqrt(1.0 - 1.0 / 2501.0);
        // With a rise of 1, 1 / tan a equals c times length3D, which is the plan length of 50. The
        // wedge is 0.3^3 x 50 x 2/3 = 0.9 m3.
        QVERIFY(closeTo(Storage::storageProvided_Conduit(pipe, 100.0 + 0.3 * c),
                        0.027 * (c * length3D) * 2.0 / 3.0));

        Data_Catalog_Conduit_Pipe *box = net.pipeCatalog(CatalogGeometry::Rectangular);
        box->addRecord(0, QStringLiteral("Box"), QString(), 1.5, 0.5, 0.1, false, 100.0, 0.005, 0.1, 1.0);
        pipe->setCatalog(box);
        const double width = pipe->innerWidth();
        const double height = pipe->innerHeight();
        // The expected volumes below are built from these two sizes, so zeros would let the
        // comparison pass without testing anything. The triangle further down also needs the level
        // 100.2 to stay below the lower crown.
        QVERIFY(width > 0.0 && height > 0.0);
        QVERIFY(closeTo(Storage::storageFull_Conduit(pipe), width * height * length3D));
        // triangle 0.5 w h^2 / (s c), s = 1 / length3D
        QVERIFY(closeTo(Storage::storageProvided_Conduit(pipe, 100.2), 0.5 * width * 0.04 * length3D / c));

        // falling upstream: no storage
        pipe->setInvertUS(99.0);
        QCOMPARE(Storage::storageProvided_Conduit(pipe, 110.0), 0.0);
    }

    void conduit_badData_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("manhole catalog") << 0;
        QTest::newRow("no catalog") << 1;
        QTest::newRow("NaN invert") << 2;
    }

    // Starts from a conduit that would be full at level 110 and spoils one thing at a time, so a
    // result of 0 can only come from the fault being handled.
    void conduit_badData()
    {
        QFETCH(int, fault);
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *pipe = net.conduit("P", net.node("U", QPointF(50, 0)), net.node("D"));
        pipe->setInvertUS(101.0);
        pipe->setInvertDS(100.0);
        pipe->setCatalog(net.circularPipe(0.6, 0.05));
        if (fault == 0)
            pipe->setCatalog(net.circularManhole(1.2, 0.1));
        else if (fault == 1)
            pipe->setCatalog(nullptr);
        else
            pipe->setInvertDS(std::numeric_limits<double>::quiet_NaN());
        const char *message = fault == 2 ? "ERROR: NaN encountered" : "ERROR: wrong catalog type";
        // Must be set before the call that logs. QtTest fails the test if the announced message
        // does not arrive, so this checks the text as well as silencing it.
        QTest::ignoreMessage(QtDebugMsg, message);
        QCOMPARE(Storage::storageProvided_Conduit(pipe, 110.0), 0.0);
    }

    void node_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("expected");
        // circular manhole of 1.2 m inner diameter, invert 100, top 103
        const double area = k_Pi * 0.36;
        // Depth times plan area, with the depth held between 0 and the 3 m from invert to top: 1.5
        // m gives about 1.696 m3, level 104 gives no more than 103 would, and level 99 gives 0
        // rather than a negative volume.
        QTest::newRow("part full") << 101.5 << 1.5 * area;
        QTest::newRow("above top") << 104.0 << 3.0 * area;
        QTest::newRow("below invert") << 99.0 << 0.0;
    }

    void node()
    {
        QFETCH(double, level);
        QFETCH(double, expected);
        NetworkFixture net;
        auto *manhole = net.node(QPointF(), net.circularManhole(1.2, 0.1));
        manhole->setInvert(100.0);
        manhole->setTop(103.0);
        QVERIFY(closeTo(Storage::storageProvided_Node(manhole, level), expected));
    }

    // A device at O fed by two branches that join at J and come through a storage area S: J and
    // what lies above it are counted once.
    void upstreamOfControlDevice_countsSharedComponentsOnce()
    {
        Data_Scenario scenario;
        NetworkFixture net(&scenario);
        auto *manholes = net.circularManhole(1.2, 0.1);
        auto *o = net.node("O", QPointF(0, 0));
        auto *a = net.node("A", QPointF(40, 0));
        auto *j = net.node("J", QPointF(80, 0));
        for (auto *n : {o, a, j}) {
            n->setCatalog(manholes);
            n->setInvert(100.0);
            n->setTop(103.0);
        }
        auto *pipes = net.circularPipe(0.6, 0.05);
        // Water runs from J through A to O, where the device is linked, and S joins at J. A search
        // from the device has to pass all of these to reach S.
        auto *oa = net.conduit("OA", a, o);
        auto *aj = net.conduit("AJ", j, a);
        for (auto *conduit : {oa, aj}) {
            conduit->setCatalog(pipes);
            conduit->setInvertUS(100.0);
            conduit->setInvertDS(100.0);
        }
        auto *s = net.storageArea("S");
        // A fixed bottom at 100 turns level 100.3 into a relative elevation of 0.3, and the
        // constant area of 100 makes the volume 30 m3.
        s->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        s->setFixedBottomElevation(100.0);
        s->m_ListRelativeElevations = {0.0, 2.0};
        s->m_ListAreas = {100.0, 100.0};
        net.link(s, j);

        auto *device = net.controlDevice("OR");
        net.link(device, o);

        const QList<Data_Component *> upstream =
            Storage::listComponents_UpstreamOfControlDevice(&scenario, device);
        QVERIFY(upstream.contains(static_cast<Data_Component *>(s)));
        // Each component must appear once, as the volumes are summed over this list. A second J
        // would add about 0.339 m3, which the total below would also show.
        for (Data_Component *component : upstream)
            QCOMPARE(upstream.count(component), 1);

        // horizontal pipes of 0.6 m half full, three manholes to 100.3, the area to 0.3
        const double level = 100.3;
        // Level 100.3 is exactly at the axis of the 0.6 m pipes, so the circular section is half
        // full along the whole length. With the manholes and the area the total is about 42.33 m3.
        const double pipesHalf = k_Pi * 0.09 * 0.5 * (oa->length3D() + aj->length3D());
        const double expected = 3.0 * 0.3 * k_Pi * 0.36 + pipesHalf + 30.0;
        QVERIFY2(
            closeTo(Storage::storageProvided_UpstreamOfControlDevice(&scenario, device, level), expected),
            qPrintable(
                QString::number(Storage::storageProvided_UpstreamOfControlDevice(&scenario, device, level))));
        // The list-based sum must agree with the call that finds the components itself.
        QVERIFY(closeTo(Storage::storageProvided_Components(upstream, level), expected));
    }

    void storageRequired_data()
    {
        QTest::addColumn<double>("intensity");
        QTest::addColumn<double>("expected");
        // C 0.5, A 2 ha, 10-minute steps, six of them, release 50 L/s (30 m3 a step);
        // inflow per step 0.002778 * (0.5 * 2 * i) * 600
        QTest::newRow("exceeds") << 36.0 << 6.0 * (0.002778 * 36.0 * 600.0 - 30.0);
        // Inflow is 16.668 m3 a step against 30 released. The surplus of release must not turn
        // into a negative storage.
        QTest::newRow("never exceeds") << 10.0 << 0.0;
    }

    void storageRequired()
    {
        QFETCH(double, intensity);
        QFETCH(double, expected);
        // The expected values use the metric constant 0.002778, so the test stops here if the
        // project units are not metric.
        QCOMPARE(Data_ProjectOptions::projectUnits_System(), 0);
        auto series = QSharedPointer<Timeseries>::create();
        series->m_Timestep = 10;
        series->m_Values = QList<double>(6, intensity);
        QVERIFY(closeTo(Storage::storageRequired_Rational_Hyetograph(0.5, 2.0, 50.0, series), expected));
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included here, after the class.
MORNVALE_TEST(tst_Storage);
#include "tst_Storage.moc"
