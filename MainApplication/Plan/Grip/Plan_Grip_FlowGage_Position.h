#pragma once

#include "Plan/Grip/Plan_Grip_ComponentPosition.h"

class Plan_Component_FlowGage;

// Moves a flow gauge by its centre; Ctrl lets the grip move alone and back.
class Plan_Grip_FlowGage_Position : public Plan_Grip_ComponentPosition
{
public:
    explicit Plan_Grip_FlowGage_Position(Plan_Component_FlowGage *owner);

    void toggleGrip() override;

protected:
    QList<Plan_Component *> outLinks() override;
    void moveComponent(const QPointF &position) override;
    bool followsLinksIn() const override;

private:
    Plan_Component_FlowGage *m_Owner;
};
