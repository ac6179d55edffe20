#pragma once

#include "Plan/Grip/Plan_GripShape.h"

#include <QGraphicsEllipseItem>

class Plan_Component_Link;

// Re-targets a link: it sits on the arrow's tip; dragged, the arrow ends at the cursor; dropped on
// a component the link may drain into, the link points there in one "Reassign Link" step. A click
// on empty plan leaves it picked up.
class Plan_Grip_Link : public Plan_GripShape<QGraphicsEllipseItem>
{
public:
    explicit Plan_Grip_Link(Plan_Component_Link *link);

    void grabGrip() override;
    void dragGrip(const QPointF &scenePosition) override;
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

private:
    Plan_Component_Link *m_LinkPlan;
};
