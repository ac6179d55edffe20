// A node's shape is rebuilt by setting one kind after another: each setter must leave the other
// slots and the linework as they were.
#include "PrimitiveCollisionShape.h"
#include "Support/TestRegistry.h"

#include <QtTest>

// Sets one shape object to six kinds in turn and checks after each step both the new values and
// some left by earlier steps. The order matters, since later checks rely on numbers stored before,
// such as the rotation of 30 from the rectangle. The linework is set once at the start and
// compared again at the end.
class tst_PrimitiveCollisionShape : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newShapeIsEmptyCustom()
    {
        const PrimitiveCollisionShape shape;
        QCOMPARE(shape.shapeType(), CollisionShapeType::Custom);
        QCOMPARE(shape.ifCustom_CenterX(), 0.0);
        QCOMPARE(shape.ifCustom_CenterY(), 0.0);
        QVERIFY(shape.linework().isEmpty());
    }

    void settersKeepTheOtherSlots()
    {
        PrimitiveCollisionShape shape;
        QPainterPath path;
        path.moveTo(0, 0);
        path.lineTo(1, 1);
        shape.setLinework(path);

        shape.setShape_Rectangle(QPointF(1, 2), 3, 4, 30);
        QCOMPARE(shape.shapeType(), CollisionShapeType::Rectangle);
        // Pins the number behind the name, so reordering the enum fails here even though the named
        // comparison above would still pass.
        QCOMPARE(quint32(shape.shapeType()), 4u);
        QCOMPARE(shape.ifRectangle_CenterX(), 1.0);
        QCOMPARE(shape.ifRectangle_CenterY(), 2.0);
        QCOMPARE(shape.ifRectangle_Length1(), 3.0);
        QCOMPARE(shape.ifRectangle_Length2(), 4.0);
        QCOMPARE(shape.ifRectangle_Rotation(), 30.0);

        shape.setShape_Circle(QPointF(5, 6), 7);
        QCOMPARE(quint32(shape.shapeType()), 3u);
        QCOMPARE(shape.ifCircle_Radius(), 7.0);
        // The circle's radius and the rectangle's first length share one slot: setting the radius
        // to 7 turns the earlier 3 into 7, while the second length stays 4.
        QCOMPARE(shape.ifRectangle_Length1(), 7.0);
        QCOMPARE(shape.ifRectangle_Length2(), 4.0);
        QCOMPARE(shape.ifRectangle_Rotation(), 30.0);

        shape.setShape_InfiniteVerticalLine(9);
        QCOMPARE(quint32(shape.shapeType()), 1u);
        QCOMPARE(shape.ifInfiniteVerticalLine_XIntercept(), 9.0);
        // Still the 6 of the circle's centre (5, 6): the vertical line stores its 9 elsewhere.
        QCOMPARE(shape.ifCircle_CenterY(), 6.0);

        shape.setShape_InfiniteSlopedLine(0.5, -2);
        QCOMPARE(quint32(shape.shapeType()), 0u);
        QCOMPARE(shape.ifInfiniteSlopedLine_Slope(), 0.5);
        QCOMPARE(shape.ifInfiniteSlopedLine_Intercept(), -2.0);
        QCOMPARE(shape.ifCircle_Radius(), 7.0);

        shape.setShape_BoundedLine(QPointF(-1, -2), QPointF(-3, -4));
        QCOMPARE(quint32(shape.shapeType()), 2u);
        QCOMPARE(shape.ifBoundedLine_Point1(), QPointF(-1, -2));
        QCOMPARE(shape.ifBoundedLine_Point2(), QPointF(-3, -4));
        // Left from the first step, through four later setters.
        QCOMPARE(shape.ifRectangle_Rotation(), 30.0);

        shape.setShape_Custom(QPointF(8, 9));
        QCOMPARE(quint32(shape.shapeType()), 5u);
        QCOMPARE(shape.ifCustom_CenterX(), 8.0);
        QCOMPARE(shape.ifCustom_CenterY(), 9.0);
        QCOMPARE(shape.ifBoundedLine_Point2(), QPointF(-3, -4));
        QCOMPARE(shape.linework(), path);

        // The linework getter hands out a copy.
        QPainterPath copy = shape.linework();
        copy.lineTo(5, 5);
        QCOMPARE(shape.linework(), path);
    }
};

MORNVALE_TEST(tst_PrimitiveCollisionShape);
#include "tst_PrimitiveCollisionShape.moc"
