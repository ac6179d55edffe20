#pragma once

#include "Data/Component/Data_Component.h"

// A directed connection along which flow passes without routing: from a catchment, flow input,
// storage area, control device or node to what receives its flow, or from a flow gauge to a
// component it measures. The scenario owns links like every other component.
class Data_Component_Link : public Data_Component
{
public:
    Data_Component_Link();
    ~Data_Component_Link() override;

    Data_Component *source() const;
    Data_Component *target() const;

    // Set by the creating command right after construction and by the project file reader; the
    // reassign command changes the target. The link owns neither.
    Data_Component *m_Source;
    Data_Component *m_Target;
};
