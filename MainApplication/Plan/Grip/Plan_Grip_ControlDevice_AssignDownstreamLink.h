#pragma once

#include "Plan/Grip/Plan_Grip_AssignLink.h"

class Plan_Component_ControlDevice;

// Draws the outlet link of a control device that has none; 2 plan units below its centre.
class Plan_Grip_ControlDevice_AssignDownstreamLink : public Plan_Grip_AssignLink
{
public:
    explicit Plan_Grip_ControlDevice_AssignDownstreamLink(Plan_Component_ControlDevice *owner);
};
