#pragma once

#include "Data/Component/Data_Component.h"

// A background image under the plan; owned by the project's image manager, shown by scenarios.
class Data_Component_Image : public Data_Component
{
public:
    Data_Component_Image();
    ~Data_Component_Image() override;
};
