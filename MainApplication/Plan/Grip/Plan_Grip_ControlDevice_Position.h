/*
 * Fits the shared drag of point components to a control device by supplying its outlet link and
 * its move command, with the owner also kept under its own type.
 */
#pragma once

#include "Plan/Grip/Plan_Grip_ComponentPosition.h"

class Plan_Component_ControlDevice;

// Moves a control device by its centre.
class Plan_Grip_ControlDevice_Position : public Plan_Grip_ComponentPosition
{
public:
    explicit Plan_Grip_ControlDevice_Position(Plan_Component_ControlDevice *owner);

protected:
    QList<Plan_Component *> outLinks() override;
    void moveComponent(const QPointF &position) override;

private:
    Plan_Component_ControlDevice *m_Owner;
};
