#pragma once

#include "Plan/Grip/Plan_GripShape.h"

#include <QGraphicsRectItem>

class Plan_Component_Node;

// Moves a node: while dragged the node, its conduits and what they pass the preview to show the
// move live; applying turns the previews into one "Move node" step.
class Plan_Grip_Node_Position : public Plan_GripShape<QGraphicsRectItem>
{
public:
    explicit Plan_Grip_Node_Position(Plan_Component_Node *node);

    void grabGrip() override;
    void dragGrip(const QPointF &scenePosition) override;
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

private:
    Plan_Component_Node *m_NodePlan;
};
