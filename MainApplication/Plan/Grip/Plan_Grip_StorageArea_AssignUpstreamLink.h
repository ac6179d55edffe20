#pragma once

#include "Plan/Grip/Plan_Grip_AssignLink.h"

class Plan_Component_StorageArea;

// Draws a link into a storage area; 2 plan units above its centre.
class Plan_Grip_StorageArea_AssignUpstreamLink : public Plan_Grip_AssignLink
{
public:
    explicit Plan_Grip_StorageArea_AssignUpstreamLink(Plan_Component_StorageArea *owner);
};
