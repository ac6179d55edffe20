/*
 * Keeps how and where one conduit's plan label is placed. A new label starts automatic, tied to no
 * conduit and with its centre at (0, 0), and changing the position type leaves the stored centre
 * as it was.
 */
#include "Data_Component_ConduitLabel.h"

Data_Component_ConduitLabel::Data_Component_ConduitLabel()
    : Data_Component(ComponentType::ConduitLabel), m_ConduitComponent(nullptr),
      m_PositionType(ConduitLabelPositionTypes::Automatic)
{
}

Data_Component_ConduitLabel::~Data_Component_ConduitLabel() {}

Data_Component_Conduit *Data_Component_ConduitLabel::conduit() const
{
    return m_ConduitComponent;
}

ConduitLabelPositionType Data_Component_ConduitLabel::positionType() const
{
    return m_PositionType;
}

void Data_Component_ConduitLabel::setPositionType(ConduitLabelPositionType type)
{
    m_PositionType = type;
}

QPointF Data_Component_ConduitLabel::relativePosition() const
{
    return m_CentroidPosition;
}

void Data_Component_ConduitLabel::setRelativePosition(const QPointF &position)
{
    m_CentroidPosition = position;
}
