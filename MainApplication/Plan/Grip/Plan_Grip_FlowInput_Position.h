/*
 * Adapts the shared component position grip to a flow input by overriding its two hooks, outLinks
 * and moveComponent, and keeps a typed owner pointer.
 */
#pragma once

#include "Plan/Grip/Plan_Grip_ComponentPosition.h"

class Plan_Component_FlowInput;

// Moves a constant flow input by its centre.
class Plan_Grip_FlowInput_Position : public Plan_Grip_ComponentPosition
{
public:
    explicit Plan_Grip_FlowInput_Position(Plan_Component_FlowInput *owner);

protected:
    QList<Plan_Component *> outLinks() override;
    void moveComponent(const QPointF &position) override;

private:
    Plan_Component_FlowInput *m_Owner;
};
