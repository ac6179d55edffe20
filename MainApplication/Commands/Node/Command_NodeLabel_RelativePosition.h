/*
 * Swaps a label's relative position with the stored one and leaves its position type to a separate
 * command.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_NodeLabel.h"

class Command_NodeLabel_RelativePosition
    : public Command_PropertySwap<Data_Component_NodeLabel, &Data_Component_NodeLabel::relativePosition,
                                  &Data_Component_NodeLabel::setRelativePosition>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
