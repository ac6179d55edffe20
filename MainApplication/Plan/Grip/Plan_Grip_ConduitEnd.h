#pragma once

#include "Plan/Grip/Plan_GripShape.h"

#include <QGraphicsEllipseItem>

class Plan_Component_Conduit;

// What the two end grips of a conduit share: while dragged the conduit previews its new course
// ending square at the cursor; dropped on a snap target that end accepts, it reconnects the end in
// one "Move conduit" step; cancelled, the conduit is drawn from its data again. Each end sets its
// own snap rules when grabbed.
class Plan_Grip_ConduitEnd : public Plan_GripShape<QGraphicsEllipseItem>
{
public:
    explicit Plan_Grip_ConduitEnd(Plan_Component_Conduit *conduit);

    void dragGrip(const QPointF &scenePosition) override;
    // Declines (the grip stays grabbed) unless a snap target the end accepts is under the cursor.
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

protected:
    // Whether the end may be dropped on a snapped component of this type.
    virtual bool acceptsSnapTarget(quint16 componentType) const = 0;

    Plan_Component_Conduit *m_ConduitPlan;
};
