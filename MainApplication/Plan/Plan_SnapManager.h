#pragma once

#include "ComponentID.h"
#include "Maybe.h"

#include <QLineF>
#include <QList>
#include <QPointF>

class Plan_Component;
class Plan_Component_Conduit;
class Plan_Component_Node;
class QGraphicsPathItem;
class QGraphicsSceneMouseEvent;

// Decides which plan item the mouse is on while a component is drawn or a grip is dragged: the
// caller enables the kinds that may be snapped to and excludes the items that must not be, then
// every mouse move searches the items under the mouse (topmost first) and marks the chosen one with
// the snap icon. One for the whole program.
namespace Plan_SnapManager {

// Where a lateral conduit's downstream end lies on its main conduit for a given upstream point.
struct LateralConduitSnapPosition
{
    QPointF position;
    // The main conduit's end node the answer refers to (null when the request failed).
    Plan_Component_Node *endNode = nullptr;
    // The position is that end node's position.
    bool atEndNode = false;
    // The foot came too close to that end node.
    bool clearance = false;

    bool isValid() const;
};

// Makes the icon in the current plan scene; the scene calls it when it is made.
void init();
// The scene is going away and takes the icon with it.
void sceneDeleted();
bool isActive();
// Clears every switch, exclusion and the snapped item and hides the icon.
void deactivate();
void reset();
// Scene units per pixel, so that the icon keeps its size on the screen.
void setSnapIconScale(double scale);

void canSnapTo_Nodes();
void canSnapTo_CatchmentsOrFlowInputs();
void canSnapTo_StorageAreas();
void canSnapTo_ControlDevices();
// Offers the foot of the perpendicular from origin onto conduits; enables nothing by itself.
void canSnapTo_Conduits_Perpendicular(const QPointF &origin);

void excludeComponent(Plan_Component *item);
void excludeComponent(ComponentID id);
void excludeConduitEndNodes(Plan_Component_Conduit *conduitPlan);
// The components joined to the origin by a link or a conduit, as their flow would make a loop.
void excludeComponentsLinkedToOriginComponent(ComponentID id);
void excludeNodesLinkedToConduitUpstreamEndNode(Plan_Component_Conduit *conduitPlan);
void excludeNodesLinkedToConduitDownstreamEndNode(Plan_Component_Conduit *conduitPlan);
// The lateral conduits that join the node's conduits (one level only).
void excludeFirstOrderLateralConduitsFromNode(ComponentID id);
// Every component reached from the component in the direction (0 upstream, 1 downstream),
// following lateral connections.
void excludeAllComponentsInFlowDirectionIncludingLateralConnections(ComponentID id, int direction);
// Nodes that already drain through a conduit.
void excludeAllNodesThatHaveADownstreamConduit();
// Nodes and storage areas that already drain through a link into a node or a storage area (a link
// to a control device does not count).
void excludeAllNodeAndStorageAreasThatHaveANonControlDownstreamLink();
QList<Plan_Component *> excludedComponents();

void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
// Searches again at the last mouse position (after the switches changed).
void updateSnap();
Maybe<ComponentID> getSnappedComponentID();
// The icon's place: the snapped item's position or the perpendicular foot.
QPointF getSnapLocation();
// The icon item (tests look at its shape and place).
QGraphicsPathItem *snapIcon();

// The foot of the perpendicular from the point onto the segment, when it lies on the segment.
Maybe<QPointF> nearestPointOnLineFromAnotherPoint(const QLineF &segment, const QPointF &point);
LateralConduitSnapPosition getLateralConduitDownstreamSnapPosition_PlanPreview(Plan_Component_Conduit *lateralPlan,
                                                                               const QPointF &point);

} // namespace Plan_SnapManager
