#pragma once

#include "Plan/Component/Plan_Component_Icon.h"

// A control device (orifice, weir, rating curve or constant discharge) on the plan: its icon, a
// grip to move it, one to draw its outlet link while it has none and one to draw a link into it.
class Plan_Component_ControlDevice : public Plan_Component_Icon
{
public:
    explicit Plan_Component_ControlDevice(ComponentID id);
    ~Plan_Component_ControlDevice() override;

    // The item of the device's downstream link, or null.
    Plan_Component *planLink();

    void updateFromData() override;
    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;
};
