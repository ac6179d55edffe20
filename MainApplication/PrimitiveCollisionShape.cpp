/*
 * Stores a shape as a kind plus five doubles that the kinds share, with free linework kept beside
 * them. Each kind's setter writes the slots its getters read, so the two must be changed together.
 * The class computes no geometry itself; it holds values and compares them exactly.
 */
#include "PrimitiveCollisionShape.h"

#include "CallTraceGuard.h"

PrimitiveCollisionShape::PrimitiveCollisionShape()
{
    CALL_TRACE_GUARD();
}

// Slot 1 holds the slope and slot 2 the intercept; slots 3 to 5 keep whatever they held before.
void PrimitiveCollisionShape::setShape_InfiniteSlopedLine(double slope, double intercept)
{
    CALL_TRACE_GUARD();
    m_ShapeType = CollisionShapeType::InfiniteSlopedLine;
    m_Parameter1 = slope;
    m_Parameter2 = intercept;
}

// A vertical line has no finite slope, so it is a kind of its own and needs only its x.
void PrimitiveCollisionShape::setShape_InfiniteVerticalLine(double xIntercept)
{
    CALL_TRACE_GUARD();
    m_ShapeType = CollisionShapeType::InfiniteVerticalLine;
    m_Parameter1 = xIntercept;
}

// The order of the points is kept: the same segment given from its other end compares as a
// different shape.
void PrimitiveCollisionShape::setShape_BoundedLine(const QPointF &point1, const QPointF &point2)
{
    CALL_TRACE_GUARD();
    m_ShapeType = CollisionShapeType::BoundedLine;
    m_Parameter1 = point1.x();
    m_Parameter2 = point1.y();
    m_Parameter3 = point2.x();
    m_Parameter4 = point2.y();
}

void PrimitiveCollisionShape::setShape_Circle(const QPointF &center, double radius)
{
    CALL_TRACE_GUARD();
    m_ShapeType = CollisionShapeType::Circle;
    m_Parameter1 = center.x();
    m_Parameter2 = center.y();
    m_Parameter3 = radius;
}

void PrimitiveCollisionShape::setShape_Rectangle(const QPointF &center, double length1, double length2,
                                                 double rotation)
{
    CALL_TRACE_GUARD();
    m_ShapeType = CollisionShapeType::Rectangle;
    m_Parameter1 = center.x();
    m_Parameter2 = center.y();
    m_Parameter3 = length1;
    m_Parameter4 = length2;
    m_Parameter5 = rotation;
}

// Only the centre is stored here; the outline has to come from setLinework.
void PrimitiveCollisionShape::setShape_Custom(const QPointF &center)
{
    CALL_TRACE_GUARD();
    m_ShapeType = CollisionShapeType::Custom;
    m_Parameter1 = center.x();
    m_Parameter2 = center.y();
}

// Independent of the kind: no setShape call touches the linework, so the two may be set in either
// order, and old linework stays until it is replaced here.
void PrimitiveCollisionShape::setLinework(const QPainterPath &linework)
{
    CALL_TRACE_GUARD();
    m_Linework = linework;
}

CollisionShapeType PrimitiveCollisionShape::shapeType() const
{
    CALL_TRACE_GUARD();
    return m_ShapeType;
}

// No getter checks the kind. After setShape_Circle with centre (3, 4) and radius 2, this one
// returns 3, so callers should look at shapeType first.
double PrimitiveCollisionShape::ifInfiniteSlopedLine_Slope() const
{
    CALL_TRACE_GUARD();
    return m_Parameter1;
}

double PrimitiveCollisionShape::ifInfiniteSlopedLine_Intercept() const
{
    CALL_TRACE_GUARD();
    return m_Parameter2;
}

double PrimitiveCollisionShape::ifInfiniteVerticalLine_XIntercept() const
{
    CALL_TRACE_GUARD();
    return m_Parameter1;
}

QPointF PrimitiveCollisionShape::ifBoundedLine_Point1() const
{
    CALL_TRACE_GUARD();
    return QPointF(m_Parameter1, m_Parameter2);
}

QPointF PrimitiveCollisionShape::ifBoundedLine_Point2() const
{
    CALL_TRACE_GUARD();
    return QPointF(m_Parameter3, m_Parameter4);
}

double PrimitiveCollisionShape::ifCircle_CenterX() const
{
    CALL_TRACE_GUARD();
    return m_Parameter1;
}

double PrimitiveCollisionShape::ifCircle_CenterY() const
{
    CALL_TRACE_GUARD();
    return m_Parameter2;
}

double PrimitiveCollisionShape::ifCircle_Radius() const
{
    CALL_TRACE_GUARD();
    return m_Parameter3;
}

double PrimitiveCollisionShape::ifRectangle_CenterX() const
{
    CALL_TRACE_GUARD();
    return m_Parameter1;
}

double PrimitiveCollisionShape::ifRectangle_CenterY() const
{
    CALL_TRACE_GUARD();
    return m_Parameter2;
}

double PrimitiveCollisionShape::ifRectangle_Length1() const
{
    CALL_TRACE_GUARD();
    return m_Parameter3;
}

double PrimitiveCollisionShape::ifRectangle_Length2() const
{
    CALL_TRACE_GUARD();
    return m_Parameter4;
}

double PrimitiveCollisionShape::ifRectangle_Rotation() const
{
    CALL_TRACE_GUARD();
    return m_Parameter5;
}

double PrimitiveCollisionShape::ifCustom_CenterX() const
{
    CALL_TRACE_GUARD();
    return m_Parameter1;
}

double PrimitiveCollisionShape::ifCustom_CenterY() const
{
    CALL_TRACE_GUARD();
    return m_Parameter2;
}

QPainterPath PrimitiveCollisionShape::linework() const
{
    CALL_TRACE_GUARD();
    return m_Linework;
}

// All five slots are compared whatever the kind, so values left from an earlier kind count too. A
// NaN in any slot makes a shape unequal even to itself.
bool PrimitiveCollisionShape::operator==(const PrimitiveCollisionShape &other) const
{
    CALL_TRACE_GUARD();
    if (m_ShapeType != other.m_ShapeType || m_Parameter1 != other.m_Parameter1 ||
        m_Parameter2 != other.m_Parameter2 || m_Parameter3 != other.m_Parameter3 ||
        m_Parameter4 != other.m_Parameter4 || m_Parameter5 != other.m_Parameter5)
        return false;
    // The linework comes last because it is the only part whose cost grows with its size.
    return sameLinework(m_Linework, other.m_Linework);
}

bool PrimitiveCollisionShape::sameLinework(const QPainterPath &a, const QPainterPath &b)
{
    CALL_TRACE_GUARD();
    // Equal counts are also what lets the loop index both paths by the count of the first.
    if (a.fillRule() != b.fillRule() || a.elementCount() != b.elementCount())
        return false;
    // Elements are matched in order, so the same square traced from another corner or in the other
    // direction is unequal.
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element elementA = a.elementAt(i);
        const QPainterPath::Element elementB = b.elementAt(i);
        if (elementA.type != elementB.type || elementA.x != elementB.x || elementA.y != elementB.y)
            return false;
    }
    return true;
}
