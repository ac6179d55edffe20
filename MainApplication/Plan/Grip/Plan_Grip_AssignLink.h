#pragma once

#include "Plan/Grip/Plan_GripShape.h"

#include <QGraphicsEllipseItem>
#include <QPointF>

// Draws a new link out of its owner (or, for the upstream kinds, into it): picking it up hands the
// drawing to the component preview manager, which makes the link when a component is clicked. A
// click on empty plan leaves the grip picked up; Escape puts it back at its place beside the owner.
class Plan_Grip_AssignLink : public Plan_GripShape<QGraphicsEllipseItem>
{
public:
    // restOffset: the grip's place relative to the owner's centre; intoOwner: the owner is the new
    // link's target.
    Plan_Grip_AssignLink(Plan_Component *owner, double zValue, const QPointF &restOffset, bool intoOwner);

    void grabGrip() override;
    void dragGrip(const QPointF &scenePosition) override;
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

private:
    QPointF m_RestOffset;
    bool m_IntoOwner;
};
