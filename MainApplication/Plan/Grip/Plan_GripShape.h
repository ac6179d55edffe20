#pragma once

#include "CallTraceGuard.h"
#include "Plan/Grip/Plan_Grip.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"

#include <QRectF>

// The common look of the square and circular grips: a 10 by 10 pixel shape centred on the grip's
// position, with the grip pen and the idle brush, scaled by the view's scene units per pixel so that
// it keeps that size on the screen at every zoom. ShapeItem is QGraphicsRectItem or
// QGraphicsEllipseItem; the kind gives its z value (11 to 17) and its behaviour.
template <typename ShapeItem> class Plan_GripShape : public Plan_Grip, public ShapeItem
{
public:
    Plan_GripShape(Plan_Component *owner, double zValue)
        : Plan_Grip(owner), ShapeItem(QRectF(-5.0, -5.0, 10.0, 10.0))
    {
        CALL_TRACE_GUARD();
        ShapeItem::setPen(Plan_Pens::gripPen());
        ShapeItem::setBrush(Plan_Grip::s_BrushIdle);
        ShapeItem::setZValue(zValue);
        ShapeItem::setScale(Plan_Scene::viewportScale());
        Plan_Scene::addItem(this);
    }

    QPointF gripPosition() override
    {
        CALL_TRACE_GUARD();
        return ShapeItem::scenePos();
    }

    void setGripPosition(const QPointF &position) override
    {
        CALL_TRACE_GUARD();
        ShapeItem::setPos(position);
    }

    void setGripScale(double scale) override
    {
        CALL_TRACE_GUARD();
        ShapeItem::setScale(scale);
    }
};
