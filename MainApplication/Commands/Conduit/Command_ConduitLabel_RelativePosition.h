/*
 * Command that changes a conduit label's relative position; the swap logic and the constructors
 * both come from the Command_PropertySwap base.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ConduitLabel.h"

class Command_ConduitLabel_RelativePosition
    : public Command_PropertySwap<Data_Component_ConduitLabel, &Data_Component_ConduitLabel::relativePosition,
                                  &Data_Component_ConduitLabel::setRelativePosition>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
