#pragma once

#include "Plan/Grip/Plan_Grip_AssignLink.h"

class Plan_Component_StorageArea;

// Draws an outlet link of a storage area; 2 plan units below its centre.
class Plan_Grip_StorageArea_AssignDownstreamLink : public Plan_Grip_AssignLink
{
public:
    explicit Plan_Grip_StorageArea_AssignDownstreamLink(Plan_Component_StorageArea *owner);
};
