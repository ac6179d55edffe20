#pragma once

#include "Plan/Component/Plan_Component_Icon.h"

#include <QList>

// A flow gauge on the plan: its icon, a grip to move it and one to link it to a component it gauges.
class Plan_Component_FlowGage : public Plan_Component_Icon
{
public:
    explicit Plan_Component_FlowGage(ComponentID id);
    ~Plan_Component_FlowGage() override;

    // Below the centre, in plan units: the single-precision 1.62 the grip has always used.
    static double assignGripOffset();

    // The items of the gauge's links, in the data's order; empty when the gauge is not found.
    QList<Plan_Component *> listPlanLinks();

    void updateFromData() override;
    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;
};
