#pragma once

#include "Data/Component/Data_Component.h"

#include <QPointF>

// How a conduit label is placed.
using ConduitLabelPositionType = quint16;
namespace ConduitLabelPositionTypes {
constexpr ConduitLabelPositionType Automatic = 0; // in line with the conduit
constexpr ConduitLabelPositionType Manual = 1;    // at the stored centre
} // namespace ConduitLabelPositionTypes

// Where the plan label of one conduit is placed.
class Data_Component_ConduitLabel : public Data_Component
{
public:
    Data_Component_ConduitLabel();
    ~Data_Component_ConduitLabel() override;

    Data_Component_Conduit *conduit() const;
    ConduitLabelPositionType positionType() const;
    void setPositionType(ConduitLabelPositionType type);
    // Centre of a manually placed label.
    QPointF relativePosition() const;
    void setRelativePosition(const QPointF &position);

    // Set by the creator right after construction, together with the conduit's label.
    Data_Component_Conduit *m_ConduitComponent;

private:
    ConduitLabelPositionType m_PositionType;
    QPointF m_CentroidPosition;
};
