#pragma once

#include "Plan/Grip/Plan_GripShape.h"

#include <QGraphicsRectItem>
#include <QList>

// Moves a component drawn at a point (catchment, flow input, control device, flow gauge, storage
// area): while dragged the item follows the cursor over a ghost of its old place, its other grips
// keep their offsets, its outlet links are redrawn from it and the links that end at it follow it;
// any click drops it there in one step of its kind's move operation. The kinds differ in their
// outlet links, in whether links end at them and in the operation; m_Mode 1 lets the grip move
// alone (only the flow gauge's Ctrl key sets it).
class Plan_Grip_ComponentPosition : public Plan_GripShape<QGraphicsRectItem>
{
public:
    Plan_Grip_ComponentPosition(Plan_Component *owner, double zValue);

    void grabGrip() override;
    void dragGrip(const QPointF &scenePosition) override;
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

    int mode() const;

protected:
    // The owner's outlet link items.
    virtual QList<Plan_Component *> outLinks() = 0;
    // Whether links may end at the owner (all but the flow gauge).
    virtual bool followsLinksIn() const;
    // The kind's operation that moves the component.
    virtual void moveComponent(const QPointF &position) = 0;

    void showOwnerAndOutLinkGhosts();
    void restoreOwnerAndOutLinks();

    int m_Mode = 0;
};
