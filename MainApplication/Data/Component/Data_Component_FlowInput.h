#pragma once

#include "Data/Component/Data_Component.h"

#include <QPointF>

// A constant inflow that drains through one link into a node or a storage area.
class Data_Component_FlowInput : public Data_Component
{
public:
    Data_Component_FlowInput();
    ~Data_Component_FlowInput() override;

    QPointF position() const;
    void setPosition(const QPointF &position);
    // m³/s.
    double flow() const;
    void setFlow(double flow);
    Data_Component_Link *link() const;
    // The link's target, null without a link.
    Data_Component *outlet() const;

    // Written by the assign-link commands and the project file reader; not owned.
    Data_Component_Link *m_Link;

private:
    QPointF m_Position;
    double m_Flow;
};
