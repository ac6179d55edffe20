#pragma once

#include "Plan/Grip/Plan_Grip_AssignLink.h"

class Plan_Component_FlowGage;

// Links a flow gauge to one more component it gauges.
class Plan_Grip_FlowGage_AssignGagedComponent : public Plan_Grip_AssignLink
{
public:
    explicit Plan_Grip_FlowGage_AssignGagedComponent(Plan_Component_FlowGage *owner);
};
