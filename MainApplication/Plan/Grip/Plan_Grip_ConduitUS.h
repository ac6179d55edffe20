#pragma once

#include "Plan/Grip/Plan_GripShape.h"

#include <QGraphicsEllipseItem>

class Plan_Component_Conduit;

// Moves the upstream end of a conduit: while dragged the conduit previews its new course
// ending square at the cursor; dropped on a node, it reconnects that end in one "Move conduit" step.
class Plan_Grip_ConduitUS : public Plan_GripShape<QGraphicsEllipseItem>
{
public:
    explicit Plan_Grip_ConduitUS(Plan_Component_Conduit *conduit);

    void grabGrip() override;
    void dragGrip(const QPointF &scenePosition) override;
    // Declines (the grip stays grabbed) unless a snap target is under the cursor.
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

private:
    Plan_Component_Conduit *m_ConduitPlan;
};
