#pragma once

#include "Plan/Component/Plan_Component_Path.h"

#include <QPointF>

#include <array>
#include <optional>

class Data_Component;
class Data_Component_Node;

// A link on the plan: a blue arrow from the edge of its source's symbol to the edge of its
// target's, drawn from the data, from the source item's current place while the source is dragged,
// or to a free point while its grip or its target is dragged. Its path is in plan coordinates.
class Plan_Component_Link : public Plan_Component_Path
{
public:
    explicit Plan_Component_Link(ComponentID id);
    ~Plan_Component_Link() override;

    // 0.4 plan units outside the node's drawn wall.
    static double getOffsetFromNode(const Data_Component_Node *node);

    // Redraws the arrow from the source item's current position.
    void sourceComponentMoved(Plan_Component *sourcePlan);
    // Redraws the arrow to the point: the cursor itself when atGrip, else the target's previewed
    // position, trimmed by the target's offset.
    void targetGripMoved(const QPointF &point, bool atGrip);

    void updateFromData() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;

private:
    void setArrow(const QPointF &source, const QPointF &target, double sourceOffset, double targetOffset);

    // The ends and trims the arrow was last built from, bit for bit: a refresh reaches every link
    // of a changed tree's manholes, and most of them draw what they drew.
    std::optional<std::array<double, 6>> m_ArrowFrom;
};
