/*
 * Holds how one node's label is placed, either by an alignment beside the node or at a stored
 * point; the setters store what they are given without checking it.
 */
#include "Data_Component_NodeLabel.h"

Data_Component_NodeLabel::Data_Component_NodeLabel()
    : Data_Component(ComponentType::NodeLabel), m_NodeComponent(nullptr),
      m_PositionType(NodeLabelPositionTypes::Automatic),
      m_AutomaticPositionAlignment(NodeLabelAutomaticPositionAlignments::TopRight)
{
}

Data_Component_NodeLabel::~Data_Component_NodeLabel() {}

Data_Component_Node *Data_Component_NodeLabel::node() const
{
    return m_NodeComponent;
}

NodeLabelPositionType Data_Component_NodeLabel::positionType() const
{
    return m_PositionType;
}

void Data_Component_NodeLabel::setPositionType(NodeLabelPositionType type)
{
    m_PositionType = type;
}

QPointF Data_Component_NodeLabel::relativePosition() const
{
    return m_CentroidPosition;
}

// Storing a position does not make the label manual: the position type has to be set separately,
// and the stored point survives a change back to automatic.
void Data_Component_NodeLabel::setRelativePosition(const QPointF &position)
{
    m_CentroidPosition = position;
}

NodeLabelAutomaticPositionAlignment Data_Component_NodeLabel::automaticPositionAlignment() const
{
    return m_AutomaticPositionAlignment;
}

void Data_Component_NodeLabel::setAutomaticPositionAlignment(NodeLabelAutomaticPositionAlignment alignment)
{
    m_AutomaticPositionAlignment = alignment;
}
