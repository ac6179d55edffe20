/*
 * Adapts the shared component position grip to a storage area: the overrides supply its links and
 * store its new position, both through the typed owner pointer.
 */
#pragma once

#include "Plan/Grip/Plan_Grip_ComponentPosition.h"

class Plan_Component_StorageArea;

// Moves a storage area by its centre.
class Plan_Grip_StorageArea_Position : public Plan_Grip_ComponentPosition
{
public:
    explicit Plan_Grip_StorageArea_Position(Plan_Component_StorageArea *owner);

protected:
    QList<Plan_Component *> outLinks() override;
    void moveComponent(const QPointF &position) override;

private:
    Plan_Component_StorageArea *m_Owner;
};
