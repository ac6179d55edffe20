#pragma once

#include "Plan/Grip/Plan_Grip_AssignLink.h"

class Plan_Component_Catchment;

// Starts the outlet link of a catchment that has none; it sits at the bottom of the bubble.
class Plan_Grip_Catchment_UnassignedOutlet : public Plan_Grip_AssignLink
{
public:
    explicit Plan_Grip_Catchment_UnassignedOutlet(Plan_Component_Catchment *owner);
};
