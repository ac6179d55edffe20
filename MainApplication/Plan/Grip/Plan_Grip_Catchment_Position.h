/*
 * Fills in, for a catchment, the two parts that the shared drag of Plan_Grip_ComponentPosition
 * leaves open: the outlet links and the move operation.
 */
#pragma once

#include "Plan/Grip/Plan_Grip_ComponentPosition.h"

class Plan_Component_Catchment;

// Moves a catchment by its centre.
class Plan_Grip_Catchment_Position : public Plan_Grip_ComponentPosition
{
public:
    explicit Plan_Grip_Catchment_Position(Plan_Component_Catchment *owner);

protected:
    QList<Plan_Component *> outLinks() override;
    void moveComponent(const QPointF &position) override;

private:
    Plan_Component_Catchment *m_Owner;
};
