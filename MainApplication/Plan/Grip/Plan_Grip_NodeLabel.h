#pragma once

#include "Plan/Grip/Plan_GripShape.h"

#include <QGraphicsRectItem>

class Plan_Component_NodeLabel;

// Drags a node label by the centre of its text box; dropped, the label becomes manual there in one
// "Move node label" step. Escape puts it back where the data has it.
class Plan_Grip_NodeLabel : public Plan_GripShape<QGraphicsRectItem>
{
public:
    explicit Plan_Grip_NodeLabel(Plan_Component_NodeLabel *label);

    void grabGrip() override;
    void dragGrip(const QPointF &scenePosition) override;
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

private:
    Plan_Component_NodeLabel *m_LabelPlan;
};
