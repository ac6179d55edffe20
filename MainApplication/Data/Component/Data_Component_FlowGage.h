#pragma once

#include "Data/Component/Data_Component.h"

// A measuring point whose links name the components it reports together.
class Data_Component_FlowGage : public Data_Component
{
public:
    Data_Component_FlowGage();
    ~Data_Component_FlowGage() override;
};
