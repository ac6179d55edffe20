/*
 * Finds what a drag in the plan would attach to and marks the place with one shared icon. Callers
 * switch on the kinds of target they accept, add the components that must not be offered, then
 * feed mouse moves in; each move picks the topmost acceptable component under the cursor, which
 * the caller reads back as an id and a location. Everything is held in file-level state, so there
 * is one snap session at a time, and deactivate() ends it. The exclusion helpers walk the
 * project's data and translate what they find into plan items. A separate calculation places a
 * lateral conduit's end on its main conduit during previews.
 */
#include "Plan_SnapManager.h"

#include "CallTraceGuard.h"
#include "ComponentPathBase.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "DataWalker.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Grip/Plan_Grip.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_PathManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"
#include "ProgramManager.h"

#include <QDebug>
#include <QGraphicsPathItem>
#include <QGraphicsSceneMouseEvent>
#include <QSet>

#include <cmath>

namespace {

constexpr double k_PlanSnapIconZValue = 19.0;
// A foot within this fraction of the segment past either end still counts as on it: rounding puts
// the foot of a horizontal or vertical segment a hair off its zero-width box.
constexpr double k_PlanSnapSegmentTolerance = 1e-9;

// Raised by the node, catchment or flow input, storage area and control device switches, but not
// by the perpendicular one, so isActive() says nothing about conduit snapping.
bool s_SnapActive = false;
bool s_SnapNodes = false;
bool s_SnapCatchmentsOrFlowInputs = false;
bool s_SnapStorageAreas = false;
bool s_SnapControlDevices = false;
bool s_SnapConduitsPerpendicular = false;
// Taken once, when perpendicular snapping is switched on. It does not follow the mouse, so a
// caller whose origin moves has to pass it in again.
QPointF s_SnapPerpendicularOrigin;
// The list keeps the order; the set answers "already excluded?" on every mouse move.
QList<Plan_Component *> s_SnapExcludedList;
QSet<const Plan_Component *> s_SnapExcludedSet;
Plan_Component *s_SnappedComponent = nullptr;
// Remembered so that updateSnap() can be run again without a new mouse event, for example after
// the exclusions have changed.
QPointF s_SnapMousePosition;
// Its position doubles as the stored snap location, see getSnapLocation(). Null before init() and
// after sceneDeleted(), which is why its users test it.
QGraphicsPathItem *s_SnapIcon = nullptr;

// Looked up afresh on each call instead of being cached, so a change of project or scenario is
// picked up. Null while no project is active.
Data_Scenario *planSnapScenario()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->currentScenario() : nullptr;
}

// Bridges the two object models: the data walks yield data components, while the exclusion set
// holds plan items, matched by id. Null is ignored, so callers can pass a link's source or target
// unchecked.
void planSnapExcludeData(Data_Component *component)
{
    CALL_TRACE_GUARD();
    if (component)
        Plan_SnapManager::excludeComponent(component->id());
}

void planSnapShowIcon(const QPainterPath &shape, const QPointF &location)
{
    CALL_TRACE_GUARD();
    if (!s_SnapIcon)
        return;
    s_SnapIcon->setPath(shape);
    s_SnapIcon->setPos(location);
    s_SnapIcon->show();
}

// One link ending at a node or storage area is enough. Links without a target, or ending at
// something else such as a control device, do not count.
bool planSnapDrainsIntoNodeOrStorage(const QList<Data_Component_Link *> &links)
{
    CALL_TRACE_GUARD();
    for (const Data_Component_Link *link : links)
        if (link->target() && (link->target()->isNode() || link->target()->isStorageArea()))
            return true;
    return false;
}

// The conduit test: a main conduit, no grip of a conduit with laterals on it being dragged, and a
// foot on the segment clear of both end nodes.
Maybe<QPointF> planSnapConduitFoot(Plan_Component *candidate, Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    if (!candidate->isConduit())
        return {};
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(candidate->componentID(), scenario);
    if (!found.hasValue() || found.value()->isLateralConduit())
        return {};
    Data_Component_Conduit *conduit = found.value();
    // This depends on the drag, not on the candidate: while the grip belongs to a conduit that has
    // laterals, no conduit at all is offered.
    if (Plan_Grip *grip = Plan_GripManager::activeGrip()) {
        Plan_Component *owner = grip->componentPlan();
        if (owner && owner->isConduit()) {
            Maybe<Data_Component_Conduit *> dragged = DataGetter::Component::conduit(owner->componentID(), scenario);
            if (dragged.hasValue() && !scenario->getLateralNodesFromMainConduit(dragged.value()).isEmpty())
                return {};
        }
    }
    // The foot is dropped from the stored origin, not from the mouse. The mouse only chooses which
    // conduit is tested, so the icon can appear some way from the cursor.
    Plan_Component_Conduit *conduitPlan = candidate->toConduit();
    Maybe<QPointF> foot = Plan_SnapManager::nearestPointOnLineFromAnotherPoint(
        QLineF(conduitPlan->positionEndUS(), conduitPlan->positionEndDS()), s_SnapPerpendicularOrigin);
    if (!foot.hasValue())
        return {};
    // A foot inside an end node's outer half dimension rejects the conduit outright instead of
    // moving to the node. With a half dimension of 0.6, a foot 0.5 from the node's position is
    // refused and one at 0.7 is kept.
    for (Data_Component_Node *end : {conduit->nodeUS(), conduit->nodeDS()})
        if (end && QLineF(foot.value(), end->position()).length() < end->outerHalfDimension1())
            return {};
    return foot;
}

} // namespace

// The end node is filled in on each successful path of the lateral calculation, so a null one
// marks a result that was returned early.
bool Plan_SnapManager::LateralConduitSnapPosition::isValid() const
{
    CALL_TRACE_GUARD();
    return endNode != nullptr;
}

// Needs the scene to exist, since the icon is added to it here. The icon starts hidden and at the
// current view scale; later zoom changes have to arrive through setSnapIconScale().
void Plan_SnapManager::init()
{
    CALL_TRACE_GUARD();
    s_SnapIcon = new QGraphicsPathItem(Plan_PathManager::snapIcon_Rectangle());
    s_SnapIcon->setPen(Plan_Pens::snapIconPen());
    s_SnapIcon->setZValue(k_PlanSnapIconZValue);
    s_SnapIcon->setScale(Plan_Scene::viewportScale());
    s_SnapIcon->hide();
    Plan_Scene::addItem(s_SnapIcon);
}

// The pointer is dropped without a delete because a QGraphicsScene owns and deletes its items.
// deactivate() may still hide the icon, so the item has to be alive when this is called.
void Plan_SnapManager::sceneDeleted()
{
    CALL_TRACE_GUARD();
    deactivate();
    s_SnapIcon = nullptr;
}

bool Plan_SnapManager::isActive()
{
    CALL_TRACE_GUARD();
    return s_SnapActive;
}

void Plan_SnapManager::deactivate()
{
    CALL_TRACE_GUARD();
    // Perpendicular snapping and exclusions can both be set without raising s_SnapActive. Testing
    // that flag alone would leave them behind to affect the next session.
    if (!s_SnapActive && !s_SnapConduitsPerpendicular && s_SnapExcludedList.isEmpty())
        return;
    s_SnapActive = false;
    s_SnapNodes = false;
    s_SnapCatchmentsOrFlowInputs = false;
    s_SnapStorageAreas = false;
    s_SnapControlDevices = false;
    s_SnapConduitsPerpendicular = false;
    s_SnappedComponent = nullptr;
    s_SnapExcludedList.clear();
    s_SnapExcludedSet.clear();
    if (s_SnapIcon)
        s_SnapIcon->hide();
}

void Plan_SnapManager::reset()
{
    CALL_TRACE_GUARD();
    deactivate();
}

void Plan_SnapManager::setSnapIconScale(double scale)
{
    CALL_TRACE_GUARD();
    if (s_SnapIcon)
        s_SnapIcon->setScale(scale);
}

// The switches add up: calling several accepts a target of any of those kinds. None of them can be
// lowered singly; deactivate() lowers them all together.
void Plan_SnapManager::canSnapTo_Nodes()
{
    CALL_TRACE_GUARD();
    s_SnapActive = true;
    s_SnapNodes = true;
}

void Plan_SnapManager::canSnapTo_CatchmentsOrFlowInputs()
{
    CALL_TRACE_GUARD();
    s_SnapActive = true;
    s_SnapCatchmentsOrFlowInputs = true;
}

void Plan_SnapManager::canSnapTo_StorageAreas()
{
    CALL_TRACE_GUARD();
    s_SnapActive = true;
    s_SnapStorageAreas = true;
}

void Plan_SnapManager::canSnapTo_ControlDevices()
{
    CALL_TRACE_GUARD();
    s_SnapActive = true;
    s_SnapControlDevices = true;
}

// Leaves s_SnapActive alone, as the flag covers only the other four kinds.
void Plan_SnapManager::canSnapTo_Conduits_Perpendicular(const QPointF &origin)
{
    CALL_TRACE_GUARD();
    s_SnapPerpendicularOrigin = origin;
    s_SnapConduitsPerpendicular = true;
}

// The set and the list must change together: the set answers the test in updateSnap(), the list is
// what excludedComponents() returns. Null and repeated items are ignored, so overlapping exclusion
// helpers can be combined freely.
void Plan_SnapManager::excludeComponent(Plan_Component *item)
{
    CALL_TRACE_GUARD();
    if (!item || s_SnapExcludedSet.contains(item))
        return;
    s_SnapExcludedSet.insert(item);
    s_SnapExcludedList.append(item);
}

void Plan_SnapManager::excludeComponent(ComponentID id)
{
    CALL_TRACE_GUARD();
    excludeComponent(PlanManager::getPlanComponent(id));
}

void Plan_SnapManager::excludeConduitEndNodes(Plan_Component_Conduit *conduitPlan)
{
    CALL_TRACE_GUARD();
    if (!conduitPlan)
        return;
    if (Maybe<Plan_Component_Node *> upstream = conduitPlan->planNodeUS(); upstream.hasValue())
        excludeComponent(upstream.value());
    if (Maybe<Plan_Component_Node *> downstream = conduitPlan->planNodeDS(); downstream.hasValue())
        excludeComponent(downstream.value());
}

// Excludes the direct neighbours only, one step up and one step down, and not the origin itself.
// This stops a drag from offering a connection to something already connected. Any type but node,
// storage area or control device is reported and changes nothing.
void Plan_SnapManager::excludeComponentsLinkedToOriginComponent(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = planSnapScenario();
    Maybe<Data_Component *> found = DataGetter::Component::any(id, scenario);
    if (!found.hasValue())
        return;
    Data_Component *origin = found.value();
    const quint16 type = origin->id().componentType();
    if (type != ComponentType::Node && type != ComponentType::StorageArea && type != ComponentType::ControlDevice) {
        qDebug() << "ERROR: Wrong type of ComponentID passed in (not a node)";
        return;
    }
    // Incoming links are asked of the scenario for all three types; the outgoing side differs by
    // type and is handled in the branches below.
    for (Data_Component_Link *link : scenario->getUpstreamLinks(origin))
        planSnapExcludeData(link->source());
    if (type == ComponentType::Node) {
        Data_Component_Node *node = origin->toNode();
        for (Data_Component_Link *link : node->listLinksDS())
            planSnapExcludeData(link->target());
        // Conduits join nodes without being in the link lists read above, so the node at the far
        // end of each is collected separately.
        for (Data_Component_Conduit *conduit : node->listConduitsUS())
            planSnapExcludeData(conduit->nodeUS());
        for (Data_Component_Conduit *conduit : node->listConduitsDS())
            planSnapExcludeData(conduit->nodeDS());
    } else if (type == ComponentType::StorageArea) {
        for (Data_Component_Link *link : origin->toStorageArea()->listLinksDS())
            planSnapExcludeData(link->target());
    } else {
        // A control device has a single downstream location in place of a list of links, and it
        // may be null.
        planSnapExcludeData(origin->toControlDevice()->downstreamControlLocation());
    }
}

// Works on the neighbours of the upstream end node, not on that node; excludeConduitEndNodes() is
// the call that adds the end nodes themselves.
void Plan_SnapManager::excludeNodesLinkedToConduitUpstreamEndNode(Plan_Component_Conduit *conduitPlan)
{
    CALL_TRACE_GUARD();
    if (!conduitPlan)
        return;
    Maybe<Data_Component_Conduit *> conduit =
        DataGetter::Component::conduit(conduitPlan->componentID(), planSnapScenario());
    if (conduit.hasValue() && conduit.value()->nodeUS())
        excludeComponentsLinkedToOriginComponent(conduit.value()->nodeUS()->id());
}

void Plan_SnapManager::excludeNodesLinkedToConduitDownstreamEndNode(Plan_Component_Conduit *conduitPlan)
{
    CALL_TRACE_GUARD();
    if (!conduitPlan)
        return;
    Maybe<Data_Component_Conduit *> conduit =
        DataGetter::Component::conduit(conduitPlan->componentID(), planSnapScenario());
    if (conduit.hasValue() && conduit.value()->nodeDS())
        excludeComponentsLinkedToOriginComponent(conduit.value()->nodeDS()->id());
}

// Goes from the node to its conduits, from each of those to the lateral nodes lying on it, and
// excludes the conduit attached there. Laterals of those laterals are not followed, and the
// lateral nodes themselves are not added.
void Plan_SnapManager::excludeFirstOrderLateralConduitsFromNode(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = planSnapScenario();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, scenario);
    if (!found.hasValue())
        return;
    for (Data_Component_Conduit *conduit : found.value()->listConduitsAll())
        for (Data_Component_Node *lateral : scenario->getLateralNodesFromMainConduit(conduit)) {
            // Only the first conduit in the lateral node's list is taken; a lateral node without
            // conduits is passed over.
            const QList<Data_Component_Conduit *> lateralConduits = lateral->listConduitsAll();
            if (!lateralConduits.isEmpty())
                planSnapExcludeData(lateralConduits.first());
        }
}

// Collects the starting points, walks the network from them and excludes whatever the walk
// returns. It keeps a drag from closing a loop through components already upstream or downstream.
// A type without a starting point, such as a catchment, excludes nothing.
void Plan_SnapManager::excludeAllComponentsInFlowDirectionIncludingLateralConnections(ComponentID id, int direction)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = planSnapScenario();
    Maybe<Data_Component *> found = DataGetter::Component::any(id, scenario);
    if (!found.hasValue())
        return;
    Data_Component *component = found.value();
    QList<Data_Component *> start;
    const quint16 type = id.componentType();
    if (type == ComponentType::Conduit) {
        Data_Component_Conduit *conduit = component->toConduit();
        // A conduit is replaced by its ends, as the walk begins from those. Downstream needs the
        // downstream node only; any other direction value is treated as upstream, where the
        // laterals flowing into the conduit are starting points too.
        if (direction == PathDirections::Downstream) {
            if (conduit->nodeDS())
                start.append(conduit->nodeDS());
        } else {
            if (conduit->nodeUS())
                start.append(conduit->nodeUS());
            for (Data_Component_Node *lateral : scenario->getLateralNodesFromMainConduit(conduit))
                start.append(lateral);
        }
    } else if (type == ComponentType::Node || type == ComponentType::StorageArea
               || type == ComponentType::ControlDevice) {
        start.append(component);
    }
    if (start.isEmpty())
        return;
    const QList<Data_Component *> reached =
        DataWalker::getWalkthroughList_StartingFromComponents(scenario, start, direction, true);
    for (Data_Component *each : reached)
        planSnapExcludeData(each);
}

// For drags that would give a node an outgoing conduit: nodes that already have one are taken off
// the offer. Links that are not conduits play no part here.
void Plan_SnapManager::excludeAllNodesThatHaveADownstreamConduit()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = planSnapScenario();
    if (!scenario)
        return;
    for (Data_Component_Node *node : scenario->listNodes())
        if (!node->listConduitsDS().isEmpty())
            planSnapExcludeData(node);
}

// Nodes and storage areas whose only downstream links lead to control devices stay available,
// since those links do not count as draining into a node or storage area.
void Plan_SnapManager::excludeAllNodeAndStorageAreasThatHaveANonControlDownstreamLink()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = planSnapScenario();
    if (!scenario)
        return;
    for (Data_Component_Node *node : scenario->listNodes())
        if (planSnapDrainsIntoNodeOrStorage(node->listLinksDS()))
            planSnapExcludeData(node);
    for (Data_Component_StorageArea *storage : scenario->listStorageAreas())
        if (planSnapDrainsIntoNodeOrStorage(storage->listLinksDS()))
            planSnapExcludeData(storage);
}

QList<Plan_Component *> Plan_SnapManager::excludedComponents()
{
    CALL_TRACE_GUARD();
    return s_SnapExcludedList;
}

// Does not test isActive(). With no kind switched on, each candidate fails the tests in
// updateSnap() and the icon is simply hidden.
void Plan_SnapManager::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    CALL_TRACE_GUARD();
    s_SnapMousePosition = event->scenePos();
    updateSnap();
}

// Candidates come topmost first and the first acceptable one wins, so the stacking order decides
// between overlapping items, not the distance to the cursor. An excluded item is skipped without
// hiding those beneath it.
void Plan_SnapManager::updateSnap()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = planSnapScenario();
    const QList<Plan_Component *> candidates = Plan_Scene::getPlanComponentsAtPoint(s_SnapMousePosition);
    for (Plan_Component *candidate : candidates) {
        // Without a scenario nothing can be looked up, so each candidate is passed over and the
        // code after the loop clears the previous snap.
        if (s_SnapExcludedSet.contains(candidate) || !scenario)
            continue;
        QGraphicsItem *graphics = candidate->graphicsItem();
        if (s_SnapNodes && candidate->isNode()) {
            Maybe<Data_Component_Node *> node = DataGetter::Component::node(candidate->componentID(), scenario);
            // A lateral connection point is never a target.
            if (node.hasValue() && !node.value()->isLateral()) {
                s_SnappedComponent = candidate;
                // The icon goes to the component's own origin, not to the cursor, so
                // getSnapLocation() yields the exact point to attach to.
                planSnapShowIcon(Plan_PathManager::snapIcon_Rectangle(), graphics->scenePos());
                return;
            }
        }
        if (s_SnapConduitsPerpendicular) {
            if (Maybe<QPointF> foot = planSnapConduitFoot(candidate, scenario); foot.hasValue()) {
                s_SnappedComponent = candidate;
                planSnapShowIcon(Plan_PathManager::snapIcon_RightAngle(), foot.value());
                return;
            }
        }
        if ((s_SnapCatchmentsOrFlowInputs && (candidate->isCatchment() || candidate->isFlowInput()))
            || (s_SnapStorageAreas && candidate->isStorageArea())
            || (s_SnapControlDevices && candidate->isControlDevice())) {
            s_SnappedComponent = candidate;
            planSnapShowIcon(Plan_PathManager::snapIcon_Rectangle(), graphics->scenePos());
            return;
        }
    }
    // Reached when nothing matched. Forgetting the component here is what makes
    // getSnappedComponentID() empty once the cursor leaves a target.
    s_SnappedComponent = nullptr;
    if (s_SnapIcon)
        s_SnapIcon->hide();
}

Maybe<ComponentID> Plan_SnapManager::getSnappedComponentID()
{
    CALL_TRACE_GUARD();
    if (!s_SnappedComponent)
        return {};
    return s_SnappedComponent->componentID();
}

// Hiding the icon does not reset its position, so after a snap is lost this still returns the last
// place. Ask getSnappedComponentID() first and use the location only if that has a value.
QPointF Plan_SnapManager::getSnapLocation()
{
    CALL_TRACE_GUARD();
    return s_SnapIcon ? s_SnapIcon->pos() : QPointF();
}

QGraphicsPathItem *Plan_SnapManager::snapIcon()
{
    CALL_TRACE_GUARD();
    return s_SnapIcon;
}

// Projects the point onto the segment. For a segment from (0,0) to (10,0) and the point (4,3), t
// is 40 / 100 = 0.4 and the foot is (4,0); for (12,3), t is 1.2 and the result is empty. A segment
// of zero length has no direction and also gives an empty result.
Maybe<QPointF> Plan_SnapManager::nearestPointOnLineFromAnotherPoint(const QLineF &segment, const QPointF &point)
{
    CALL_TRACE_GUARD();
    const QPointF direction = segment.p2() - segment.p1();
    const double squaredLength = QPointF::dotProduct(direction, direction);
    if (squaredLength <= 0.0)
        return {};
    // The projection parameter decides "on the segment": a bounding-box test fails for a
    // horizontal or vertical segment whenever rounding puts the foot a hair off the box.
    const double t = QPointF::dotProduct(point - segment.p1(), direction) / squaredLength;
    // t is a share of the length, so dividing by the length makes the slack a fixed distance of
    // 1e-9 scene units. On a segment 100 long, t may overshoot by 1e-11.
    const double tolerance = k_PlanSnapSegmentTolerance / std::sqrt(squaredLength);
    if (t < -tolerance || t > 1.0 + tolerance)
        return {};
    // Clamping pulls a foot accepted through the tolerance back onto the end point, so the result
    // never lies beyond the segment by that slack.
    return segment.p1() + std::clamp(t, 0.0, 1.0) * direction;
}

// Decides where a lateral's downstream end belongs on its main conduit for a given point: at the
// foot on the centre line, or at an end node when the foot is missing or too close to one. Nothing
// is moved here; the caller gets a position to draw. The result stays invalid if the lateral, its
// main conduit or either plan end node cannot be found.
Plan_SnapManager::LateralConduitSnapPosition
Plan_SnapManager::getLateralConduitDownstreamSnapPosition_PlanPreview(Plan_Component_Conduit *lateralPlan,
                                                                      const QPointF &point)
{
    CALL_TRACE_GUARD();
    LateralConduitSnapPosition result;
    Data_Scenario *scenario = planSnapScenario();
    if (!lateralPlan || !scenario)
        return result;
    Maybe<Data_Component_Conduit *> lateral = DataGetter::Component::conduit(lateralPlan->componentID(), scenario);
    if (!lateral.hasValue())
        return result;
    if (!lateral.value()->isLateralConduit()) {
        qDebug() << "ERROR: this is not a lateral conduit";
        return result;
    }
    // The main conduit is found through the lateral's downstream node, the one that sits on it.
    Data_Component_Conduit *mainConduit = scenario->getMainConduitFromLateralNode(lateral.value()->nodeDS());
    Plan_Component *mainItem = mainConduit ? PlanManager::getPlanComponent(mainConduit->id()) : nullptr;
    if (!mainItem)
        return result;
    Plan_Component_Conduit *mainPlan = mainItem->toConduit();
    Maybe<Plan_Component_Node *> upstreamPlan = mainPlan->planNodeUS();
    Maybe<Plan_Component_Node *> downstreamPlan = mainPlan->planNodeDS();
    if (!upstreamPlan.hasValue() || !downstreamPlan.hasValue())
        return result;
    Plan_Component_Node *upstreamEnd = upstreamPlan.value();
    Plan_Component_Node *downstreamEnd = downstreamPlan.value();
    const QPointF upstreamPosition = upstreamEnd->pos();
    const QPointF downstreamPosition = downstreamEnd->pos();
    // The main item's drawn centre line follows a preview while a grip is dragged.
    const QLineF mainLine(mainPlan->positionEndUS(), mainPlan->positionEndDS());
    Maybe<QPointF> foot = nearestPointOnLineFromAnotherPoint(mainLine, point);
    if (!foot.hasValue()) {
        // The point lies past an end of the main line, or the line has no length, so the nearer
        // end node is used. Equal distances go to the downstream node.
        const bool upstreamNearer =
            QLineF(point, upstreamPosition).length() < QLineF(point, downstreamPosition).length();
        result.endNode = upstreamNearer ? upstreamEnd : downstreamEnd;
        result.position = upstreamNearer ? upstreamPosition : downstreamPosition;
        result.atEndNode = true;
        return result;
    }
    const double halfWidth = lateral.value()->outerHalfWidth();
    const Data_Component_Node *upstreamData = mainConduit->nodeUS();
    const Data_Component_Node *downstreamData = mainConduit->nodeDS();
    // The lateral needs room for its own half width beside the node. With a half width of 0.15 and
    // a node half dimension of 0.6 the limit is 0.75: a foot 0.7 away moves to the node, one at
    // 0.8 stays. The clearance flag tells this case from a point past the end. The upstream node
    // is tested first, so it wins on a main conduit short enough for both to apply.
    if (QLineF(foot.value(), upstreamPosition).length() < halfWidth + upstreamData->outerHalfDimension1()) {
        result.endNode = upstreamEnd;
        result.position = upstreamPosition;
        result.atEndNode = true;
        result.clearance = true;
        return result;
    }
    if (QLineF(foot.value(), downstreamPosition).length() < halfWidth + downstreamData->outerHalfDimension1()) {
        result.endNode = downstreamEnd;
        result.position = downstreamPosition;
        result.atEndNode = true;
        result.clearance = true;
        return result;
    }
    // Along the free part of the conduit the downstream node is still given, since isValid()
    // depends on it, but the position is the foot and atEndNode is not set.
    result.endNode = downstreamEnd;
    result.position = foot.value();
    return result;
}
