#pragma once

#include "Plan/Grip/Plan_GripShape.h"

#include <QGraphicsRectItem>

class Plan_Component_ConduitLabel;

// Drags a conduit label, laid out upright as a manual label while held; dropped, the label
// becomes manual there in one "Move conduit label" step. Escape puts it back where the data has it.
class Plan_Grip_ConduitLabel : public Plan_GripShape<QGraphicsRectItem>
{
public:
    explicit Plan_Grip_ConduitLabel(Plan_Component_ConduitLabel *label);

    void grabGrip() override;
    void dragGrip(const QPointF &scenePosition) override;
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

private:
    Plan_Component_ConduitLabel *m_LabelPlan;
};
