/*
 * Swaps a label's automatic alignment with the stored one; switching a manual label to automatic
 * is left to a separate command.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_NodeLabel.h"

class Command_NodeLabel_AutomaticPositionAlignment
    : public Command_PropertySwap<Data_Component_NodeLabel,
                                  &Data_Component_NodeLabel::automaticPositionAlignment,
                                  &Data_Component_NodeLabel::setAutomaticPositionAlignment>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
