#pragma once

#include "Plan/Grip/Plan_GripShape.h"

#include <QGraphicsEllipseItem>

class Plan_Component_Conduit;

// Moves the downstream end of a conduit: while dragged the conduit previews its new course
// ending square at the cursor; dropped on a node or on another conduit (which gains a
// lateral connection there), it reconnects that end in one "Move conduit" step.
class Plan_Grip_ConduitDS : public Plan_GripShape<QGraphicsEllipseItem>
{
public:
    explicit Plan_Grip_ConduitDS(Plan_Component_Conduit *conduit);

    void grabGrip() override;
    void dragGrip(const QPointF &scenePosition) override;
    // Declines (the grip stays grabbed) unless a snap target is under the cursor.
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

private:
    Plan_Component_Conduit *m_ConduitPlan;
};
