#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QtGlobal>

enum class CollisionShapeType : quint32
{
    InfiniteSlopedLine = 0,
    InfiniteVerticalLine = 1,
    BoundedLine = 2,
    Circle = 3,
    Rectangle = 4,
    Custom = 5,
};

// The outline of a plan symbol: one primitive plus free straight linework. The linework is relative
// to the centre for circles, rectangles and custom shapes, absolute otherwise. Setters change only
// the parameters of their own kind; getters read their slot whatever the kind.
class PrimitiveCollisionShape
{
public:
    PrimitiveCollisionShape();

    void setShape_InfiniteSlopedLine(double slope, double intercept);
    void setShape_InfiniteVerticalLine(double xIntercept);
    void setShape_BoundedLine(const QPointF &point1, const QPointF &point2);
    void setShape_Circle(const QPointF &center, double radius);
    // Length 1 runs along x before the rotation, which is in degrees.
    void setShape_Rectangle(const QPointF &center, double length1, double length2, double rotation);
    void setShape_Custom(const QPointF &center);
    void setLinework(const QPainterPath &linework);

    CollisionShapeType shapeType() const;
    double ifInfiniteSlopedLine_Slope() const;
    double ifInfiniteSlopedLine_Intercept() const;
    double ifInfiniteVerticalLine_XIntercept() const;
    QPointF ifBoundedLine_Point1() const;
    QPointF ifBoundedLine_Point2() const;
    double ifCircle_CenterX() const;
    double ifCircle_CenterY() const;
    double ifCircle_Radius() const;
    double ifRectangle_CenterX() const;
    double ifRectangle_CenterY() const;
    double ifRectangle_Length1() const;
    double ifRectangle_Length2() const;
    double ifRectangle_Rotation() const;
    double ifCustom_CenterX() const;
    double ifCustom_CenterY() const;
    QPainterPath linework() const;

    // The same kind, parameters and linework, bit for bit: whatever is drawn from one shape is
    // drawn alike from the other.
    bool operator==(const PrimitiveCollisionShape &other) const;
    // The same fill rule and elements, bit for bit (QPainterPath's own comparison lets points a
    // fuzzy step apart pass as equal).
    static bool sameLinework(const QPainterPath &a, const QPainterPath &b);

private:
    // A new shape is an empty custom shape at the origin: it collides with nothing.
    CollisionShapeType m_ShapeType = CollisionShapeType::Custom;
    double m_Parameter1 = 0.0;
    double m_Parameter2 = 0.0;
    double m_Parameter3 = 0.0;
    double m_Parameter4 = 0.0;
    double m_Parameter5 = 0.0;
    QPainterPath m_Linework;
};
