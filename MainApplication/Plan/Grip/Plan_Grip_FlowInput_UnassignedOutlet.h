#pragma once

#include "Plan/Grip/Plan_Grip_AssignLink.h"

class Plan_Component_FlowInput;

// Starts the outlet link of a flow input that has none; it sits at the bottom edge of the box.
class Plan_Grip_FlowInput_UnassignedOutlet : public Plan_Grip_AssignLink
{
public:
    explicit Plan_Grip_FlowInput_UnassignedOutlet(Plan_Component_FlowInput *owner);
};
