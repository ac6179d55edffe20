// A node's plan geometry: its collision shape under the node width styles, the node symbol's
// linework, where conduits pass through its wall, its automatic rotation and the separation of
// pipe openings in a circular manhole.
#include "Application/AppDataSandbox.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "NetworkFixture.h"
#include "Plan/Component/Plan_Component_NodeGeometry.h"
#include "ProgramManager.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QLineF>
#include <QtTest>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The tolerance applies to x and y separately and the comparison is strict, so a NaN coordinate
// makes the result false. The default of 1e-12 leaves room for rounding in coordinates of a few
// tens, where neighbouring doubles lie below 1e-14 apart.
bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-12)
{
    return qAbs(a.x() - b.x()) < tolerance && qAbs(a.y() - b.y()) < tolerance;
}

// The point at a distance and a direction (as QLineF::angle counts it) from another.
QPointF towards(const QPointF &from, double angle, double distance = 10.0)
{
    // QLineF counts angles counter-clockwise as seen on screen, where y grows downwards. An angle
    // of 90 with distance 10 therefore gives the offset (0, -10), not (0, 10).
    return from + QLineF::fromPolar(distance, angle).p2();
}

// The straight segments of a path, as pairs of end points.
QList<QLineF> segments(const QPainterPath &path)
{
    // Curves add nothing to the list, so a wall circle in the path goes unnoticed here and has to
    // be checked in another way, such as by its bounding rectangle.
    QList<QLineF> list;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isLineTo())
            list.append(QLineF(current, element));
        // Updated for moves and curve points too, not only lines. A line after a move then starts
        // at the moved-to point, and a line after a curve starts at the curve's last point, its
        // end.
        current = element;
    }
    return list;
}

// Turns an optional number into a string, so that a data table can hold "none" beside numbers in
// one column. Nine fixed decimals absorb the last digits of rounding, and both the expected and
// the computed value must go through this function to compare equal.
QString text(Maybe<double> maybe)
{
    return maybe.hasValue() ? QString::number(maybe.value(), 'f', 9) : QStringLiteral("none");
}

} // namespace

// Qt Test calls the private slots in order and pairs a slot with its _data() function where there
// is one. init() and cleanup() surround each data row, not just each slot, while the _data()
// functions run outside that pair. They must therefore build plain values only and not touch the
// project, the options or a network. The width style is a static option, so a test sets it at its
// start and relies on the defaults being set again before the next row.
class tst_NodeWalls : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

private Q_SLOTS:
    void init()
    {
        // Created before the reset and the default options, and released after them in cleanup(),
        // so that in both places those calls run while the sandbox exists.
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        Data_ProjectOptions::setDefaultOptions();
    }
    void cleanup()
    {
        // Repeats the steps of init() so that static state changed by the last row does not
        // outlive this class; Qt Test runs cleanup() even when the test has failed.
        ProgramManager::reset();
        Data_ProjectOptions::setDefaultOptions();
        m_Sandbox.reset();
    }

    void lateralNodeCollidesAsABar_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QPointF>("end1");
        QTest::addColumn<QPointF>("end2");
        // Offset of a bar end along each axis at 45 degrees: 0.5 / sqrt(2) = 0.35355, which puts
        // the end 0.5 from the centre.
        const double half = 0.5 / std::sqrt(2.0);
        // A bar of length 1 through (10, 20), across the facing direction.
        QTest::newRow("0") << 0.0 << QPointF(10, 20.5) << QPointF(10, 19.5);
        // The order of the ends is part of the expectation. Simply turning the bar of row "0" by
        // 90 degrees would bring its first end to (10.5, 20), but the first end expected here is
        // (9.5, 20).
        QTest::newRow("90") << 90.0 << QPointF(9.5, 20) << QPointF(10.5, 20);
        QTest::newRow("45") << 45.0 << QPointF(10 - half, 20 - half) << QPointF(10 + half, 20 + half);
        // Half a turn gives the same bar as no turn, with the ends in the same order and not
        // swapped.
        QTest::newRow("180") << 180.0 << QPointF(10, 20.5) << QPointF(10, 19.5);
    }

    void lateralNodeCollidesAsABar()
    {
        QFETCH(double, rotation);
        QFETCH(QPointF, end1);
        QFETCH(QPointF, end2);
        // A null catalog is what selects the bar; the record index 0 then refers to nothing.
        const PrimitiveCollisionShape shape =
            Data_Component_Node::collisionShape(0, nullptr, 0, QPointF(10, 20), rotation);
        QCOMPARE(shape.shapeType(), CollisionShapeType::BoundedLine);
        QVERIFY(near(shape.ifBoundedLine_Point1(), end1));
        QVERIFY(near(shape.ifBoundedLine_Point2(), end2));
        QVERIFY(shape.linework().isEmpty());
    }

    void manholesCollideByWidthStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("circleRadius");
        QTest::addColumn<double>("rectangleLength1");
        QTest::addColumn<double>("rectangleLength2");
        // Circle of 1.2 with a 0.127 wall; box of 2.0 x 1.0 with a 0.2 wall.
        QTest::newRow("both walls") << 0 << 0.727 << 2.4 << 1.4;
        // Half of 1.2 is 0.6, and the box keeps its inner sizes. With the outer wall drawn, the
        // wall counts once in the radius (0.6 + 0.127 = 0.727) but twice in the box lengths (2.0 +
        // 2 * 0.2 = 2.4).
        QTest::newRow("inner wall only") << 1 << 0.6 << 2.0 << 1.0;
        QTest::newRow("outer wall only") << 2 << 0.727 << 2.4 << 1.4;
        // A value outside 0 to 2 must still give a usable shape, so it is treated like style 0.
        QTest::newRow("unknown style draws both") << 7 << 0.727 << 2.4 << 1.4;
    }

    void manholesCollideByWidthStyle()
    {
        QFETCH(int, style);
        // The shape functions take no style argument and read this static option, so it has to be
        // set before they are called.
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = quint16(style);
        NetworkFixture network;
        // Has to exist before the shapes are computed, because the check at the end covers only
        // messages raised during its lifetime.
        PopUpRecorder popUps;

        Data_Component_Node *manhole = network.node(QPointF(3, 4), network.circularManhole(1.2, 0.127));
        const PrimitiveCollisionShape circle = manhole->collisionShape_FromData();
        QCOMPARE(circle.shapeType(), CollisionShapeType::Circle);
        QCOMPARE(circle.ifCircle_CenterX(), 3.0);
        QCOMPARE(circle.ifCircle_CenterY(), 4.0);
        QTEST(circle.ifCircle_Radius(), "circleRadius");

        Data_Component_Node *box = network.node(QPointF(-1, 2), network.rectangularManhole(2.0, 1.0, 0.2));
        // The turn must show up in the rectangle's rotation alone. Its lengths stay those of the
        // unturned box, and its centre stays at the node.
        box->setRotation(30.0);
        const PrimitiveCollisionShape rectangle = box->collisionShape_FromData();
        QCOMPARE(rectangle.shapeType(), CollisionShapeType::Rectangle);
        QCOMPARE(rectangle.ifRectangle_CenterX(), -1.0);
        QCOMPARE(rectangle.ifRectangle_CenterY(), 2.0);
        QTEST(rectangle.ifRectangle_Length1(), "rectangleLength1");
        QTEST(rectangle.ifRectangle_Length2(), "rectangleLength2");
        QCOMPARE(rectangle.ifRectangle_Rotation(), 30.0);

        // The preview of the same node collides the same way.
        const PrimitiveCollisionShape preview = Data_Component_Node::collisionShape_Preview(
            box->customNodeTypeIndex(), box->catalog(), box->catalogIndex(), box->position(),
            box->rotation());
        QCOMPARE(preview.ifRectangle_Length1(), rectangle.ifRectangle_Length1());
        QVERIFY(popUps.messages.isEmpty());
    }

    void customAndWrongCatalogs()
    {
        NetworkFixture network;
        Data_Catalog_Node_ManholeAndCatchbasin *custom = network.manholeCatalog(CatalogGeometry::Custom);
        // The sizes are zero, so the result cannot come from them: the catalog's geometry decides
        // the shape type and the node's position gives the centre.
        custom->addRecord(0, "Headwall", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        const PrimitiveCollisionShape headwall =
            Data_Component_Node::collisionShape(0, custom, 0, QPointF(5, 6), 0.0);
        QCOMPARE(headwall.shapeType(), CollisionShapeType::Custom);
        QCOMPARE(headwall.ifCustom_CenterX(), 5.0);
        QCOMPARE(headwall.ifCustom_CenterY(), 6.0);

        // A pipe catalog never stands on a node: no shape at the node, and a debug line.
        QTest::ignoreMessage(QtDebugMsg, "ERROR: wrong catalog type");
        // The expected message must be registered before this call. Registering it also makes it
        // compulsory, as Qt Test fails a test whose ignored message never arrives.
        const PrimitiveCollisionShape wrong =
            Data_Component_Node::collisionShape(0, network.circularPipe(0.3, 0.05), 0, QPointF(5, 6), 0.0);
        QCOMPARE(wrong.shapeType(), CollisionShapeType::Custom);
        // The shape type is Custom here as well as for the headwall, so the type does not tell the
        // two apart. The centre does: it stays at 0 instead of taking the 5 that was passed in.
        QCOMPARE(wrong.ifCustom_CenterX(), 0.0);
        QVERIFY(wrong.linework().isEmpty());
    }

    void lineworkOfTheSymbolTurnsWithTheNode()
    {
        Data_Project *project = ProgramManager::createEmptyProject();
        Data_CustomNodeType type;
        type.m_ShortName = QStringLiteral("CB");
        type.m_Linework.moveTo(-1, 0);
        type.m_Linework.lineTo(0, 0);
        // As the first entry of a new project's list, this type gets index 0, the index passed to
        // the shape functions below.
        project->catalogManager()->m_ListCustomNodeTypes.append(type);

        NetworkFixture network;
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = network.circularManhole(1.2, 0.127);
        // Three sources each contribute one line of its own length or direction: this record, the
        // lines shared by all sizes of the catalog, and the node type. The expected list therefore
        // also fixes their order: record, all sizes, type.
        catalog->m_ListRecords[0].m_Linework.moveTo(0, 0);
        catalog->m_ListRecords[0].m_Linework.lineTo(1, 0);
        catalog->m_Linework_AllSizes.moveTo(0, 0);
        catalog->m_Linework_AllSizes.lineTo(0, 0.5);

        // Turning by 90 degrees maps (x, y) to (y, -x) in plan coordinates.
        const QList<QLineF> expected = {QLineF(0, 0, 0, -1), QLineF(0, 0, 0.5, 0), QLineF(0, 1, 0, 0)};
        const QPainterPath path = Plan_Component_NodeGeometry::shapePath_Rotated(0, catalog, 0, 90.0, true);
        // Under the winding rule, overlapping outlines drawn in the same direction stay filled;
        // the odd-even rule, QPainterPath's default, would leave a hole where they overlap.
        QCOMPARE(path.fillRule(), Qt::WindingFill);
        const QList<QLineF> found = segments(path);
        // Must come before the loop: QCOMPARE leaves the function on a mismatch, which keeps
        // found.at(i) within range.
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(near(found.at(i).p1(), expected.at(i).p1(), 1e-12) &&
                         near(found.at(i).p2(), expected.at(i).p2(), 1e-12),
                     qPrintable(QString::number(i)));

        // The collision shape carries that linework relative to the node centre.
        const PrimitiveCollisionShape shape =
            Data_Component_Node::collisionShape(0, catalog, 0, QPointF(50, 50), 90.0);
        QCOMPARE(segments(shape.linework()).size(), 3);
        // The node stands at (50, 50), so an end point in plan coordinates would be (50, 49).
        // Getting (0, -1) shows that the turn is applied and the position is not.
        QVERIFY(near(segments(shape.linework()).first().p2(), QPointF(0, -1)));

        // With the walls: the outer circle bounds the symbol under style 0, the inner one under
        // style 1. A type index outside the project's list adds no linework.
        catalog->m_ListRecords[0].m_Linework = QPainterPath();
        // Both lineworks are emptied because they would spoil the measurement: the record's line
        // reaches 1.0 from the centre, beyond the outer wall at 0.727, and would widen the
        // bounding rectangle.
        catalog->m_Linework_AllSizes = QPainterPath();
        // The outer width is the inner diameter plus the wall on both sides: 1.2 + 2 * 0.127 =
        // 1.454.
        for (auto [style, width] : {std::pair{0, 1.454}, std::pair{1, 1.2}}) {
            Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = quint16(style);
            // One registration covers one message, so it is repeated inside the loop. The only
            // type has index 0, which makes 1 the first index out of range.
            QTest::ignoreMessage(QtDebugMsg, "ERROR: custom node type 1 is outside the 1 custom node types");
            const QRectF bounds =
                Plan_Component_NodeGeometry::shapePath_Rotated(1, catalog, 0, 0.0, false).boundingRect();
            QVERIFY2(qAbs(bounds.width() - width) < 1e-9 && qAbs(bounds.height() - width) < 1e-9,
                     qPrintable(QString::number(style)));
        }
        // Type 0 still has its line at this point, yet the path is empty: without a catalog not
        // even the node type's linework is drawn.
        QVERIFY(Plan_Component_NodeGeometry::shapePath_Rotated(0, nullptr, 0, 0.0, false).isEmpty());
    }

    void displayWidths_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        QTest::newRow("both") << 0 << 1.2 << 1.454;
        // A width of 0.0 stands for a wall that is not drawn.
        QTest::newRow("inner only") << 1 << 1.2 << 0.0;
        QTest::newRow("outer only") << 2 << 0.0 << 1.454;
    }

    void displayWidths()
    {
        QFETCH(int, style);
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = quint16(style);
        NetworkFixture network;
        // The start values are impossible widths, so an output left unset cannot pass for the
        // valid result 0.0.
        double inner = -1.0;
        double outer = -1.0;
        Plan_Component_NodeGeometry::getDisplayWidths_Preview(network.circularManhole(1.2, 0.127), 0, inner, outer);
        QTEST(inner, "inner");
        QTEST(outer, "outer");
        // Both start as true, so under style 2 the call has to clear the first flag and under
        // style 1 the second.
        bool drawInner = true;
        bool drawOuter = true;
        Plan_Component_NodeGeometry::determineWhichWallsToDraw(drawInner, drawOuter);
        QCOMPARE(drawInner, style != 2);
        QCOMPARE(drawOuter, style != 1);
    }

    void wallEntrances_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QPointF>("farOffset"); // of the conduit's other node from this one
        QTest::addColumn<double>("expected");
        QTest::newRow("circular: inner radius") << "circle" << 0 << 0.0 << QPointF(10, 0) << 0.6;
        // The direction plays no part for a circle, and style 2 still gives the inner radius 0.6
        // rather than 0.727.
        QTest::newRow("circular, any direction") << "circle" << 2 << 0.0 << QPointF(-3, 7) << 0.6;
        QTest::newRow("custom") << "custom" << 0 << 0.0 << QPointF(10, 0) << 0.0;
        QTest::newRow("no catalog") << "none" << 0 << 0.0 << QPointF(10, 0) << 0.0;
        // Box of 2.0 x 1.0 with a 0.2 wall: the inner rectangle, whatever the width style.
        QTest::newRow("box along x, inner walls drawn") << "box" << 1 << 0.0 << QPointF(10, 0) << 1.0;
        QTest::newRow("box along x, both walls drawn") << "box" << 0 << 0.0 << QPointF(10, 0) << 1.0;
        QTest::newRow("box along x, outer wall drawn") << "box" << 2 << 0.0 << QPointF(-10, 0) << 1.0;
        QTest::newRow("box, vertical conduit") << "box" << 0 << 0.0 << QPointF(0, 10) << 0.5;
        // The line to (0.0009, -10) leaves through the side at y = -0.5 with x = 0.000045, so the
        // distance differs from 0.5 by about 2e-9, far within the tolerance of the test.
        QTest::newRow("box, nearly vertical conduit") << "box" << 0 << 0.0 << QPointF(0.0009, -10) << 0.5;
        // The first length, 2.0, lies along the facing direction. Turned by 90 degrees it runs
        // vertically, so a conduit along x meets the half width 0.5.
        QTest::newRow("box turned 90, along x") << "box" << 1 << 90.0 << QPointF(10, 0) << 0.5;
        QTest::newRow("box turned 90, vertical") << "box" << 1 << 90.0 << QPointF(0, 10) << 1.0;
        QTest::newRow("box turned 30, along its facing")
            << "box" << 1 << 30.0 << towards(QPointF(), 30.0) << 1.0;
        QTest::newRow("box turned 30, across it") << "box" << 1 << 30.0 << towards(QPointF(), 120.0) << 0.5;
        // y = x leaves the box through its long side at (0.5, 0.5): sqrt(0.5).
        QTest::newRow("box, diagonal") << "box" << 1 << 0.0 << QPointF(10, 10) << std::sqrt(0.5);
    }

    void wallEntrances()
    {
        QFETCH(QString, kind);
        QFETCH(int, style);
        QFETCH(double, rotation);
        QFETCH(QPointF, farOffset);
        QFETCH(double, expected);
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = quint16(style);
        NetworkFixture network;
        // Stays null for the kind "none", which gives a node without a catalog.
        Data_Catalog *catalog = nullptr;
        if (kind == QLatin1String("circle"))
            catalog = network.circularManhole(1.2, 0.127);
        else if (kind == QLatin1String("box"))
            catalog = network.rectangularManhole(2.0, 1.0, 0.2);
        else if (kind == QLatin1String("custom")) {
            Data_Catalog_Node_ManholeAndCatchbasin *custom = network.manholeCatalog(CatalogGeometry::Custom);
            // The record has sizes other than zero, so the expected distance 0.0 follows from the
            // custom geometry and not from an empty record.
            custom->addRecord(0, "Headwall", 1.0, 1.0, 0.1, 0.0, 0.0, 0.0);
            catalog = custom;
        }
        // Away from the origin, so that a distance measured from (0, 0) instead of from the node
        // would fail.
        const QPointF center(100, 200);
        Data_Component_Node *node = network.node(center, catalog);
        node->setRotation(rotation);
        // The same whether the conduit leaves the node or enters it.
        Data_Component_Conduit *leaving = network.conduit(node, network.node(center + farOffset));
        // Both conduits are attached to the node at once, each with a far node of its own at the
        // same place; the result has to follow the conduit passed in.
        Data_Component_Conduit *entering = network.conduit(network.node(center + farOffset), node);
        PopUpRecorder popUps;
        QVERIFY(qAbs(node->distanceFromCenterToWallEntranceOfConduit(leaving) - expected) < 1e-5);
        QVERIFY(qAbs(node->distanceFromCenterToWallEntranceOfConduit(entering) - expected) < 1e-5);
        QVERIFY(popUps.messages.isEmpty());
    }

    void wallEntranceWithoutAConduit()
    {
        NetworkFixture network;
        Data_Component_Node *box = network.node(QPointF(), network.rectangularManhole(2.0, 1.0, 0.2));
        box->setRotation(90.0);
        // With no conduit there is no direction to follow. The result is half the first length,
        // 2.0 / 2, and the 90 degree turn does not change it to 0.5.
        QCOMPARE(box->distanceFromCenterToWallEntranceOfConduit(nullptr), 1.0);
        Data_Component_Node *manhole = network.node(QPointF(), network.circularManhole(1.5, 0.1));
        QCOMPARE(manhole->distanceFromCenterToWallEntranceOfConduit(nullptr), 0.75);
    }

    void rotationIfSinglePipe_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPointF>("far");
        QTest::addColumn<double>("expected");
        // The node is at the origin. A pipe from the west flows at 0 degrees, as does one that
        // leaves to the east.
        QTest::newRow("from west, face downstream") << 0 << 0 << QPointF(-10, 0) << 0.0;
        QTest::newRow("from west, face upstream") << 1 << 0 << QPointF(-10, 0) << 180.0;
        QTest::newRow("from west, face away") << 2 << 0 << QPointF(-10, 0) << 0.0;
        // Facing the pipe depends on which way it flows. An incoming pipe lies against the flow,
        // so the angle is flow + 180; an outgoing one lies along it, so the flow angle itself is
        // used, as in the last "to east" row.
        QTest::newRow("from west, face towards") << 3 << 0 << QPointF(-10, 0) << 180.0;
        QTest::newRow("to east, face downstream") << 0 << 1 << QPointF(10, 0) << 0.0;
        QTest::newRow("to east, face upstream") << 1 << 1 << QPointF(10, 0) << 180.0;
        QTest::newRow("to east, face away") << 2 << 1 << QPointF(10, 0) << 180.0;
        QTest::newRow("to east, face towards") << 3 << 1 << QPointF(10, 0) << 0.0;
        // Flow at 315 degrees turned by 180 is not brought back below 360.
        QTest::newRow("no wrap past 360") << 1 << 0 << QPointF(-10, -10) << 495.0;
        // The flow here is at 315 degrees, so the expected 0.0 can only be the fallback and not a
        // flow angle that happens to be zero. The same holds for the unknown direction below.
        QTest::newRow("unknown rule") << 4 << 0 << QPointF(-10, -10) << 0.0;
        QTest::newRow("unknown direction") << 0 << 2 << QPointF(-10, -10) << 0.0;
    }

    void rotationIfSinglePipe()
    {
        QFETCH(int, rule);
        QFETCH(int, direction);
        QFETCH(QPointF, far);
        NetworkFixture network;
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = network.circularManhole(1.2, 0.1);
        catalog->m_DefaultRotationIfSinglePipe = quint16(rule);
        // The function is static and takes positions, so no node or conduit has to be built; the
        // rule comes from the catalog.
        QTEST(Data_Component_Node::rotationIfSinglePipe(QPointF(0, 0), catalog, direction, far), "expected");
    }

    void automaticRotation()
    {
        NetworkFixture network;
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = network.circularManhole(1.2, 0.1);
        catalog->m_DefaultRotationIfSinglePipe = 3; // face towards the pipe
        Data_Component_Node *node = network.node(QPointF(0, 0), catalog);
        // An angle that none of the pipes below would produce, so it can be recognised when the
        // node's own rotation is returned.
        node->setRotation(37.0);
        // With no pipe attached the answer is 0, not the 37 set on the node.
        QCOMPARE(node->automaticRotation(), 0.0);
        Data_Component_Conduit *incoming = network.conduit(network.node(QPointF(-10, 0)), node);
        QCOMPARE(node->automaticRotation(), 180.0);
        // Brings the node back to no pipes, so that the next conduit is again its single one.
        node->detachConduit(incoming);
        // Leaving up the screen (towards -y) flows at 90 degrees; facing the pipe keeps that.
        network.conduit(node, network.node(QPointF(0, -10)));
        QCOMPARE(node->automaticRotation(), 90.0);
        network.conduit(network.node(QPointF(-10, 0)), node);
        // With two pipes the single-pipe rule no longer applies, and the node's present rotation
        // comes back unchanged.
        QCOMPARE(node->automaticRotation(), 37.0);

        // Without a catalog the node faces downstream.
        Data_Component_Node *lateral = network.node(QPointF(0, 0));
        // The pipe comes from below on the screen, so its flow points up, at 90 degrees.
        network.conduit(network.node(QPointF(0, 10)), lateral);
        QCOMPARE(lateral->automaticRotation(), 90.0);
    }

    void pipeSeparation_data()
    {
        QTest::addColumn<QList<double>>("angles");    // directions in which the pipes leave the centre
        QTest::addColumn<QList<double>>("diameters"); // inner; every wall is 0.05
        QTest::addColumn<QList<bool>>("temporary");
        QTest::addColumn<QString>("expected");
        // Manhole of inner radius 0.6. A pipe of outer width 0.3 spans 2 asin(0.25) = 0.5054 rad.
        const QString opposite = text(1.5817392859833814); // 0.6 (pi - 0.50536)
        // The result must depend neither on the start direction nor on the order of the pipes: 170
        // gives the pair 170 and 350, and 350 gives the same pair reversed.
        for (double base : {0.0, 45.0, 170.0, 350.0})
            QTest::newRow(qPrintable(QStringLiteral("opposite, from %1").arg(base)))
                << QList<double>{base, std::fmod(base + 180.0, 360.0)} << QList<double>{0.2, 0.2}
                << QList<bool>{false, false} << opposite;
        // 60 degrees apart across 0: the smaller gap counts.
        QTest::newRow("across 0 degrees")
            << QList<double>{330.0, 30.0} << QList<double>{0.2, 0.2} << QList<bool>{false, false}
            << text(0.3251022245474642) /* 0.6 (pi/3 - 0.50536) */;
        // Two pipes leaving in one direction overlap: a negative separation.
        QTest::newRow("overlapping") << QList<double>{90.0, 90.0, 270.0} << QList<double>{0.2, 0.2, 0.2}
                                     << QList<bool>{false, false, false}
                                     << text(-0.3032163061704944) /* 0.6 (0 - 0.50536) */;
        // One pipe left with itself around the wall.
        QTest::newRow("other pipe temporary")
            << QList<double>{0.0, 180.0} << QList<double>{0.2, 0.2} << QList<bool>{false, true}
            << text(3.466694878137257) /* 0.6 (2 pi - 0.50536) */;
        // Temporary pipes are left out before the gaps are measured. With one remaining, the row
        // above expects the rest of the wall; with none remaining there is no value.
        QTest::newRow("all temporary")
            << QList<double>{0.0, 180.0} << QList<double>{0.2, 0.2} << QList<bool>{true, true} << "none";
        // A node with a single conduit gives no value, unlike two conduits of which one is
        // temporary.
        QTest::newRow("one pipe") << QList<double>{0.0} << QList<double>{0.2} << QList<bool>{false} << "none";
        // A pipe of outer width 1.5 is wider than the manhole: it spans half the wall (pi).
        QTest::newRow("too wide and a small one")
            << QList<double>{0.0, 180.0} << QList<double>{1.4, 0.2} << QList<bool>{false, false}
            << text(0.7908696429916907) /* 0.6 (pi - pi/2 - 0.25268) */;
        // Half the width over the radius is 0.75 / 0.6 = 1.25, for which asin has no real value,
        // so the span is held at pi. Each pipe takes pi / 2 to either side, and a gap of pi / 2
        // less pi leaves -pi / 2.
        QTest::newRow("two too wide")
            << QList<double>{0.0, 90.0} << QList<double>{1.4, 1.4} << QList<bool>{false, false}
            << text(-0.9424777960769379) /* 0.6 (pi/2 - pi) */;
    }

    void pipeSeparation()
    {
        QFETCH(QList<double>, angles);
        QFETCH(QList<double>, diameters);
        QFETCH(QList<bool>, temporary);
        NetworkFixture network;
        const QPointF center(20, -30);
        // The inner radius is 0.6, the value behind the expected figures. A separation is that
        // radius times the angle between two neighbouring pipes less half the span of each, and
        // the smallest one counts.
        Data_Component_Node *node = network.node(center, network.circularManhole(1.2, 0.1));
        node->setRotation(123.0); // the separations do not depend on it
        for (qsizetype i = 0; i < angles.size(); ++i) {
            // A catalog per pipe lets the diameters differ within a row. The outer width is the
            // diameter plus 2 * 0.05, so 0.2 becomes 0.3.
            Data_Catalog_Conduit_Pipe *pipe = network.circularPipe(diameters.at(i), 0.05);
            Data_Component_Node *far = network.node(towards(center, angles.at(i)));
            // Alternate entering and leaving pipes: the angle is where each one leaves the centre.
            Data_Component_Conduit *conduit =
                i % 2 ? network.conduit(node, far, pipe) : network.conduit(far, node, pipe);
            conduit->setFlag_Temporary(temporary.at(i));
        }
        QTEST(text(node->minManholeInnerSeparationBetweenPipes()), "expected");
    }

    void separationOnlyForCircularManholes()
    {
        NetworkFixture network;
        Data_Component_Node *box = network.node(QPointF(), network.rectangularManhole(2.0, 1.0, 0.2));
        Data_Component_Node *plain = network.node(QPointF());
        // Two opposite pipes would give a number in a circular manhole, so "none" is due to the
        // node: a box in one case, no catalog in the other.
        for (Data_Component_Node *node : {box, plain}) {
            network.conduit(network.node(QPointF(-10, 0)), node, network.circularPipe(0.3, 0.05));
            network.conduit(node, network.node(QPointF(10, 0)), network.circularPipe(0.3, 0.05));
            QCOMPARE(text(node->minManholeInnerSeparationBetweenPipes()), QStringLiteral("none"));
        }
    }
};

// The .moc include below supplies the meta-object code for the Q_OBJECT class. Because the class
// is defined in a .cpp file, that include has to follow its full definition.
MORNVALE_TEST(tst_NodeWalls);
#include "tst_NodeWalls.moc"
