#pragma once

#include "Data/Component/Data_Component.h"

#include <QPointF>

// How a node label is placed.
using NodeLabelPositionType = quint16;
namespace NodeLabelPositionTypes {
constexpr NodeLabelPositionType Automatic = 0; // beside the node, on the side of its alignment
constexpr NodeLabelPositionType Manual = 1;    // at the stored centre
} // namespace NodeLabelPositionTypes

// The side of the node at which an automatically placed label stands.
using NodeLabelAutomaticPositionAlignment = quint16;
namespace NodeLabelAutomaticPositionAlignments {
constexpr NodeLabelAutomaticPositionAlignment TopLeft = 0;
constexpr NodeLabelAutomaticPositionAlignment Top = 1;
constexpr NodeLabelAutomaticPositionAlignment TopRight = 2;
constexpr NodeLabelAutomaticPositionAlignment Right = 3;
constexpr NodeLabelAutomaticPositionAlignment BottomRight = 4;
constexpr NodeLabelAutomaticPositionAlignment Bottom = 5;
constexpr NodeLabelAutomaticPositionAlignment BottomLeft = 6;
constexpr NodeLabelAutomaticPositionAlignment Left = 7;
} // namespace NodeLabelAutomaticPositionAlignments

// Where and how the plan label of one node is placed.
class Data_Component_NodeLabel : public Data_Component
{
public:
    Data_Component_NodeLabel();
    ~Data_Component_NodeLabel() override;

    Data_Component_Node *node() const;
    NodeLabelPositionType positionType() const;
    void setPositionType(NodeLabelPositionType type);
    // Centre of a manually placed label in plan coordinates; moving the node leaves it.
    QPointF relativePosition() const;
    void setRelativePosition(const QPointF &position);
    NodeLabelAutomaticPositionAlignment automaticPositionAlignment() const;
    void setAutomaticPositionAlignment(NodeLabelAutomaticPositionAlignment alignment);

    // Set by the creator right after construction, together with the node's label.
    Data_Component_Node *m_NodeComponent;

private:
    NodeLabelPositionType m_PositionType;
    QPointF m_CentroidPosition;
    NodeLabelAutomaticPositionAlignment m_AutomaticPositionAlignment;
};
