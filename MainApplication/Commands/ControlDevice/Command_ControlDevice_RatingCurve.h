/*
 * Exchanges which ratingCurve a device holds, through its accessors; this class adds no handling
 * for the curve's own contents.
 */
#pragma once

#include "Commands/Command_PropertySwap.h"
#include "Data/Component/Data_Component_ControlDevice.h"

class Command_ControlDevice_RatingCurve
    : public Command_PropertySwap<Data_Component_ControlDevice, &Data_Component_ControlDevice::ratingCurve,
                                  &Data_Component_ControlDevice::setRatingCurve>
{
public:
    using Command_PropertySwap::Command_PropertySwap;
};
