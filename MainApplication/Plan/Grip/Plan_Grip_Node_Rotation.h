#pragma once

#include "Plan/Grip/Plan_Grip.h"

#include <QGraphicsPathItem>

class Plan_Component_Node;
class QGraphicsLineItem;

// Turns a node: an arrowhead beside the node pointing along its rotation; while dragged it sits
// under the cursor with a dashed guide line from the node, and the node previews the angle.
class Plan_Grip_Node_Rotation : public Plan_Grip, public QGraphicsPathItem
{
public:
    explicit Plan_Grip_Node_Rotation(Plan_Component_Node *node);

    QPointF gripPosition() override;
    void setGripPosition(const QPointF &position) override;
    void setGripScale(double scale) override;
    void grabGrip() override;
    void dragGrip(const QPointF &scenePosition) override;
    bool applyGrip(const QPointF &scenePosition) override;
    void cancelGrip() override;

    // The resting item rotation: minus the node's stored rotation.
    double rotationFromData();
    // The item rotation while dragged; the node's previewed rotation is minus this.
    double rotationFromGripPosition();

    // The one guide line of the program, present only while a rotation grip is active.
    static void createGuideLine(const QPointF &nodePosition, const QPointF &gripPosition);
    static void deleteGuideLine();
    static QGraphicsLineItem *guideLine();

private:
    void restoreRestingLook();

    Plan_Component_Node *m_NodePlan;
    static QGraphicsLineItem *s_GuideLine;
};
