#pragma once

#include "Plan/Component/Plan_Component_Icon.h"

#include <QList>

class Plan_Component_Link;

// A storage area on the plan: its icon (a tank with a water line), a grip to move it and the two
// grips that draw a link out of it and into it.
class Plan_Component_StorageArea : public Plan_Component_Icon
{
public:
    explicit Plan_Component_StorageArea(ComponentID id);
    ~Plan_Component_StorageArea() override;

    // The items of the storage area's outlet links, in the data's order; links without an item are
    // left out, and the list is empty when the storage area is not found.
    QList<Plan_Component_Link *> planLinksDS();

    void updateFromData() override;
    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;
};
