#pragma once

#include "Plan/Grip/Plan_Grip_AssignLink.h"

class Plan_Component_ControlDevice;

// Draws a link into a control device; 2 plan units above its centre.
class Plan_Grip_ControlDevice_AssignUpstreamLink : public Plan_Grip_AssignLink
{
public:
    explicit Plan_Grip_ControlDevice_AssignUpstreamLink(Plan_Component_ControlDevice *owner);
};
