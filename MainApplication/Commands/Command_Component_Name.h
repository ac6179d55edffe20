/*
 * Swaps a component's stored name, with undo and reporting inherited unchanged from
 * Command_PropertySwap.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component.h"

class Command_Component_Name
    : public Command_PropertySwap<Data_Component, &Data_Component::name, &Data_Component::setName>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
