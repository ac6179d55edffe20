/*
 * Keeps a node's symbol in step with its data and shows what a drag would do before anything is
 * stored. updateFromData places the item and its outline from the data; updatePreview moves and
 * turns the item alone; applyPreview sends the same changes as commands. Both halves of a drag
 * share calculateRotationAngleIfAutoRotatable, for a node that turns to face its one conduit, and
 * slideLateralNode, for a lateral node that follows its main conduit. The node's data is looked up
 * through nodeData in each method that needs it and is not held in a member, so a missing node
 * mostly ends a method early.
 */
#include "Plan_Component_Node.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "ComponentPathBase.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Data/Component/Data_Component_Link.h"
#include "Plan/Component/Plan_Component_NodeGeometry.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/Grip/Plan_Grip_Node_Position.h"
#include "Plan/Grip/Plan_Grip_Node_Rotation.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_SnapManager.h"
#include "Data/Data_Scenario.h"
#include "ProgramManager.h"

#include <QPainter>
#include <QTransform>

namespace {

constexpr double k_PlanNodeZValue = 7.0;
// createGrips ties each index to a grip class, and the casts to Plan_Grip_Node_Rotation in this
// file rely on index 1 holding that class.
constexpr int k_PlanNodeGripPosition = 0;
constexpr int k_PlanNodeGripRotation = 1;

// The conduits' items in the given order; a conduit without an item gives a null entry.
QList<Plan_Component *> planNodeConduitItems(const QList<Data_Component_Conduit *> &conduits)
{
    CALL_TRACE_GUARD();
    QList<Plan_Component *> items;
    items.reserve(conduits.size());
    for (Data_Component_Conduit *conduit : conduits)
        items.append(PlanManager::getPlanComponent(conduit->id()));
    // Null entries stay in, so the size equals the number of conduits in the data.
    // calculateRotationAngleIfAutoRotatable counts on that, and users of the list must test an
    // entry before calling through it.
    return items;
}

} // namespace

Plan_Component_Node::Plan_Component_Node(ComponentID id)
    : Plan_Component_Path(CALL_TRACE_INIT(id), k_PlanNodeZValue)
{
    // Resolves to this class's own override, as virtual calls do in a constructor. For a node that
    // is not in the scenario, neither position nor outline is set here.
    updateFromData();
}

Plan_Component_Node::~Plan_Component_Node()
{
    CALL_TRACE_GUARD();
    // Done here and not left to the base class, whose destructor can no longer reach this class's
    // deleteGrips.
    hideGhost();
    deleteGrips();
}

void Plan_Component_Node::determineWhichWallsToDraw(bool &drawInnerWall, bool &drawOuterWall)
{
    CALL_TRACE_GUARD();
    Plan_Component_NodeGeometry::determineWhichWallsToDraw(drawInnerWall, drawOuterWall);
}

// Makes the same call as getDisplayWidths_Preview, so the two give equal widths for the same
// catalog entry.
void Plan_Component_Node::getDisplayWidths(Data_Catalog *catalog, qint64 catalogIndex, double &innerWidth,
                                           double &outerWidth)
{
    CALL_TRACE_GUARD();
    Plan_Component_NodeGeometry::getDisplayWidths_Preview(catalog, catalogIndex, innerWidth, outerWidth);
}

void Plan_Component_Node::getDisplayWidths_Preview(Data_Catalog *catalog, qint64 catalogIndex,
                                                   double &innerWidth, double &outerWidth)
{
    CALL_TRACE_GUARD();
    Plan_Component_NodeGeometry::getDisplayWidths_Preview(catalog, catalogIndex, innerWidth, outerWidth);
}

void Plan_Component_Node::getDisplayWidths_FromData(const Data_Component_Node *node, double &innerWidth,
                                                    double &outerWidth)
{
    CALL_TRACE_GUARD();
    // The node is dereferenced unchecked, so callers must pass one that exists; the same goes for
    // the other methods here that take a node.
    Plan_Component_NodeGeometry::getDisplayWidths_Preview(node->catalog(), node->catalogIndex(), innerWidth,
                                                          outerWidth);
}

QPainterPath Plan_Component_Node::shapePath(qint32 customNodeTypeIndex, Data_Catalog *catalog,
                                            qint64 catalogIndex, bool lineworkOnly)
{
    CALL_TRACE_GUARD();
    return Plan_Component_NodeGeometry::shapePath_Rotated(customNodeTypeIndex, catalog, catalogIndex, 0.0,
                                                          lineworkOnly);
}

QPainterPath Plan_Component_Node::rotatePath(const QPainterPath &path, double angle)
{
    CALL_TRACE_GUARD();
    // Turns the path about the origin, which is right because the symbol is drawn about the node's
    // position. The sign is flipped: an angle of 90 takes the point (1, 0) to (0, -1), which is
    // counter-clockwise on a y-down view. The rotation grip uses the same flip.
    return QTransform().rotate(-angle).map(path);
}

QPainterPath Plan_Component_Node::shapePath_Rotated(qint32 customNodeTypeIndex, Data_Catalog *catalog,
                                                    qint64 catalogIndex, double angle, bool lineworkOnly)
{
    CALL_TRACE_GUARD();
    return Plan_Component_NodeGeometry::shapePath_Rotated(customNodeTypeIndex, catalog, catalogIndex, angle,
                                                          lineworkOnly);
}

QPainterPath Plan_Component_Node::shapePath_FromData(const Data_Component_Node *node, double angle,
                                                     bool lineworkOnly)
{
    CALL_TRACE_GUARD();
    return shapePath_Rotated(node->customNodeTypeIndex(), node->catalog(), node->catalogIndex(), angle,
                             lineworkOnly);
}

QPainterPath Plan_Component_Node::shapePath_FromDataAtStoredRotation(const Data_Component_Node *node,
                                                                     bool lineworkOnly)
{
    CALL_TRACE_GUARD();
    return shapePath_FromData(node, node->rotation(), lineworkOnly);
}

Plan_Component_NodeGeometry::ShapeInputs
Plan_Component_Node::shapeInputs_FromData(const Data_Component_Node *node, bool withPosition)
{
    CALL_TRACE_GUARD();
    // Without the position the inputs are the same wherever the node stands, so an outline worked
    // out from them still fits after a move.
    return Plan_Component_NodeGeometry::shapeInputs(node->customNodeTypeIndex(), node->catalog(),
                                                    node->catalogIndex(), node->rotation(),
                                                    withPosition ? node->position() : QPointF());
}

Maybe<Data_Component_Node *> Plan_Component_Node::nodeData() const
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    // With no active project the result is empty, just as for an id that the scenario does not
    // hold, so callers need one test for both.
    if (!project)
        return {};
    return DataGetter::Component::node(m_ComponentID, project->currentScenario());
}

QList<Plan_Component *> Plan_Component_Node::listPlanConduits()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> node = nodeData();
    return node.hasValue() ? planNodeConduitItems(node.value()->listConduitsAll()) : QList<Plan_Component *>();
}

QList<Plan_Component *> Plan_Component_Node::listPlanConduitsUS()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> node = nodeData();
    return node.hasValue() ? planNodeConduitItems(node.value()->listConduitsUS()) : QList<Plan_Component *>();
}

QList<Plan_Component *> Plan_Component_Node::listPlanConduitsDS()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> node = nodeData();
    return node.hasValue() ? planNodeConduitItems(node.value()->listConduitsDS()) : QList<Plan_Component *>();
}

QList<Plan_Component_Link *> Plan_Component_Node::listPlanLinksDS()
{
    CALL_TRACE_GUARD();
    QList<Plan_Component_Link *> items;
    Maybe<Data_Component_Node *> node = nodeData();
    if (!node.hasValue())
        return items;
    // Unlike the conduit lists, this one leaves out links that have no item, so its size may be
    // smaller than the data's and its entries need no null test.
    for (Data_Component_Link *link : node.value()->listLinksDS())
        if (auto *item = dynamic_cast<Plan_Component_Link *>(PlanManager::getPlanComponent(link->id())))
            items.append(item);
    return items;
}

void Plan_Component_Node::restoreLinks()
{
    CALL_TRACE_GUARD();
    // The two PlanManager calls work from the node's id; the loop below handles the links that
    // start here, undoing the arrows that sourceComponentMoved drew during the drag.
    PlanManager::Links::update(m_ComponentID);
    PlanManager::Links::hideGhosts(m_ComponentID);
    for (Plan_Component_Link *link : listPlanLinksDS()) {
        link->updateFromData();
        link->hideGhost();
    }
}

bool Plan_Component_Node::canPreviewRotation(Plan_Component *conduitPlan)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = nodeData();
    if (!found.hasValue())
        return false;
    Data_Component_Node *node = found.value();
    if (node->flag_RotationLocked() || node->isLateral())
        return false;
    const QList<Data_Component_Conduit *> conduits = node->listConduitsAll();
    // With no conduit at all nothing else fixes the node's direction, so it may turn whatever item
    // was passed, null included.
    if (conduits.isEmpty())
        return true;
    // conduitPlan is tested before the comparison because a conduit without an item gives null,
    // and a null argument would otherwise match it.
    return conduits.size() == 1 && conduitPlan && PlanManager::getPlanComponent(conduits.first()->id()) == conduitPlan;
}

Maybe<double> Plan_Component_Node::calculateRotationAngleIfAutoRotatable(bool fromData)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = nodeData();
    if (!found.hasValue())
        return {};
    Data_Component_Node *node = found.value();
    // A locked node keeps its angle, a lateral node is placed by slideLateralNode, and with no
    // conduit or several there is no single direction to face. An empty result means that the
    // rotation is to be left alone.
    if (node->flag_RotationLocked() || node->isLateral() || listPlanConduits().size() != 1)
        return {};
    QPointF otherEnd;
    // Stands for a conduit that enters the node, whose far end is its upstream one. It is replaced
    // below when the conduit leaves the node.
    PathDirection direction = PathDirections::Upstream;
    const QList<Plan_Component *> entering = listPlanConduitsUS();
    if (!entering.isEmpty() && entering.first())
        otherEnd = entering.first()->toConduit()->positionEndUS();
    const QList<Plan_Component *> leaving = listPlanConduitsDS();
    if (!leaving.isEmpty() && leaving.first()) {
        direction = PathDirections::Downstream;
        Plan_Component_Conduit *conduitPlan = leaving.first()->toConduit();
        // planNodeConduitItems keeps the data's order, so the first conduit here is the one that
        // the first item in leaving belongs to.
        const QList<Data_Component_Conduit *> conduits = node->listConduitsDS();
        if (conduits.first()->isLateralConduit()) {
            // A lateral ends where it meets its main conduit, wherever its lateral node stood.
            if (!fromData && conduitPlan->isEndDSDragged()) {
                // While the downstream end itself is being dragged, the drawn end is what the node
                // should face, not a snap onto the main conduit.
                otherEnd = conduitPlan->positionEndDS();
            } else {
                // The snap is worked out from this node's item position, so it moves along the
                // main conduit as the node is dragged. Without a valid snap there is nothing to
                // face and the node does not turn.
                const Plan_SnapManager::LateralConduitSnapPosition snap =
                    Plan_SnapManager::getLateralConduitDownstreamSnapPosition_PlanPreview(conduitPlan, pos());
                if (!snap.isValid())
                    return {};
                otherEnd = snap.position;
            }
        } else if (fromData) {
            otherEnd = conduits.first()->positionDS();
        } else {
            otherEnd = conduitPlan->positionEndDS();
        }
    }
    // Uses the item's position and not the stored one, so during a drag the angle is measured from
    // where the node is drawn.
    return Data_Component_Node::rotationIfSinglePipe(pos(), node->catalog(), direction, otherEnd);
}

// Changes only the path: no command is sent and the grip is not turned, so updateFromData brings
// back the outline at the stored rotation.
void Plan_Component_Node::previewRotation(const QPointF &otherEnd, quint32 direction)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = nodeData();
    if (!found.hasValue())
        return;
    Data_Component_Node *node = found.value();
    const double angle = Data_Component_Node::rotationIfSinglePipe(node->position(), node->catalog(),
                                                                   PathDirection(direction), otherEnd);
    setPath(rotatePath(shapePath_FromDataAtStoredRotation(node, false), angle));
}

void Plan_Component_Node::updateFromData()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = nodeData();
    if (!found.hasValue())
        return;
    Data_Component_Node *node = found.value();
    setPos(node->position());
    // The outline is passed as nested functions, so that m_Outline and m_OutlineBuilt decide
    // whether it has to be worked out. The inputs leave the position out because setPos has
    // already placed the item.
    setPath(m_Outline.value([this, node] {
        return m_OutlineBuilt.value(shapeInputs_FromData(node, false),
                                    [node] { return shapePath_FromDataAtStoredRotation(node, false); });
    }));
    // The label may be missing from the data, or have no item on the plan yet; in both cases the
    // node is refreshed alone.
    if (Data_Component_NodeLabel *label = node->nodeLabel())
        if (Plan_Component *labelPlan = PlanManager::getPlanComponent(label->id()))
            labelPlan->updateFromData();
    // Comes last so that the grips are set at the position given above.
    updateGripPosition();
}

void Plan_Component_Node::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    Plan_Component::paintOutline(painter, path(), isSelected(), m_HasIssue);
}

Plan_Component_Label *Plan_Component_Node::labelItem()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = nodeData();
    if (!found.hasValue() || !found.value()->nodeLabel())
        return nullptr;
    // The cast gives null when the label has no item or the item is of another class, so callers
    // get null in those cases as well as for a missing node or label.
    return dynamic_cast<Plan_Component_NodeLabel *>(PlanManager::getPlanComponent(found.value()->nodeLabel()->id()));
}

bool Plan_Component_Node::liesOutside(const QRectF &area, Plan_Component *&along)
{
    CALL_TRACE_GUARD();
    // Cleared first so that the early returns below leave the caller with a defined value.
    along = nullptr;
    if (!drawnOutside(area))
        return false;
    Maybe<Data_Component_Node *> found = nodeData();
    // The drawn item and the stored position must both be outside. A node whose data has moved
    // into the area while its item is still drawn elsewhere does not count as outside.
    if (!found.hasValue() || !boxOutside(area, QRectF(found.value()->position(), QSizeF())))
        return false;
    return labelOutside(area, found.value()->nodeLabel(), along);
}

void Plan_Component_Node::createGrips()
{
    CALL_TRACE_GUARD();
    // Both grips are added before updateGripPosition runs, since that looks up the rotation grip
    // and stops when there is none.
    Plan_GripManager::addGrip(this, new Plan_Grip_Node_Position(this), k_PlanNodeGripPosition);
    Plan_GripManager::addGrip(this, new Plan_Grip_Node_Rotation(this), k_PlanNodeGripRotation);
    updateGripPosition();
}

void Plan_Component_Node::updateGripPosition()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::setGripPosition(this, scenePos(), k_PlanNodeGripPosition);
    Maybe<Plan_Grip *> rotationGrip = Plan_GripManager::getGrip(this, k_PlanNodeGripRotation);
    if (!rotationGrip.hasValue())
        return;
    // Both grips sit on the node's position, so the rotation grip shows the node's direction by
    // its own angle, set from the stored rotation below.
    rotationGrip.value()->setGripPosition(scenePos());
    Maybe<Data_Component_Node *> node = nodeData();
    if (node.hasValue())
        setRotationGripAngle(node.value()->rotation());
}

void Plan_Component_Node::deleteGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::deleteGrip(this, k_PlanNodeGripPosition);
    Plan_GripManager::deleteGrip(this, k_PlanNodeGripRotation);
}

QList<Plan_Component *> Plan_Component_Node::listOfComponentsToPropogatePreviewTo()
{
    CALL_TRACE_GUARD();
    QList<Plan_Component *> items = listPlanConduits();
    // Nulls are dropped here, so whoever passes the preview on can call each item without a test.
    items.removeAll(nullptr);
    return items;
}

bool Plan_Component_Node::isOwnGripActive(int index)
{
    CALL_TRACE_GUARD();
    return Plan_GripManager::isActive(this, index);
}

void Plan_Component_Node::setRotationGripAngle(double angle)
{
    CALL_TRACE_GUARD();
    Maybe<Plan_Grip *> rotationGrip = Plan_GripManager::getGrip(this, k_PlanNodeGripRotation);
    // The cast is unchecked and holds because createGrips puts a Plan_Grip_Node_Rotation at this
    // index. The item angle is the negative of the node's: a rotation of 30 gives
    // setRotation(-30), which matches rotatePath.
    if (rotationGrip.hasValue())
        static_cast<Plan_Grip_Node_Rotation *>(rotationGrip.value())->setRotation(-angle);
}

void Plan_Component_Node::updatePreview()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = nodeData();
    if (!found.hasValue())
        return;
    Data_Component_Node *node = found.value();
    // The move comes first because the automatic angle and the links below are worked out from
    // pos().
    if (isOwnGripActive(k_PlanNodeGripPosition))
        setPos(Plan_GripManager::activeGripPosition());
    if (isOwnGripActive(k_PlanNodeGripRotation)) {
        auto *rotationGrip = static_cast<Plan_Grip_Node_Rotation *>(Plan_GripManager::activeGrip());
        // Turns the grip's angle back into the node's: a grip at -30 draws the symbol at 30. A
        // turn by hand takes precedence over the automatic one and is not stopped by a rotation
        // lock here.
        setPath(shapePath_FromData(node, -rotationGrip->rotationFromGripPosition(), false));
    } else if (Maybe<double> angle = calculateRotationAngleIfAutoRotatable(false); angle.hasValue()) {
        setPath(shapePath_FromData(node, angle.value(), false));
        // Needed in this branch only; in the one above the grip itself gives the angle.
        setRotationGripAngle(angle.value());
    }
    // May move the item once more, so it has to run before the links are redrawn, or their ends
    // would miss the node.
    slideLateralNode(false);
    // The links that end and start at the node follow it.
    PlanManager::Links::downstreamComponentPreviewMoved(m_ComponentID, pos());
    for (Plan_Component_Link *link : listPlanLinksDS())
        link->sourceComponentMoved(this);
}

void Plan_Component_Node::applyPreview()
{
    CALL_TRACE_GUARD();
    if (!nodeData().hasValue())
        return;
    // Nothing is sent for a position unless this node's own grip was dragged; a node that only
    // turns to follow a neighbour gets a rotation command alone.
    if (isOwnGripActive(k_PlanNodeGripPosition))
        CommandManager::Data::Node::position(m_ComponentID, pos());
    if (isOwnGripActive(k_PlanNodeGripRotation)) {
        auto *rotationGrip = static_cast<Plan_Grip_Node_Rotation *>(Plan_GripManager::activeGrip());
        // The last argument tells a turn made by hand (true) from the automatic one below (false).
        CommandManager::Data::Node::rotation(m_ComponentID, -rotationGrip->rotationFromGripPosition(), true);
    } else if (Maybe<double> angle = calculateRotationAngleIfAutoRotatable(true); angle.hasValue()) {
        CommandManager::Data::Node::rotation(m_ComponentID, angle.value(), false);
    }
    slideLateralNode(true);
}

void Plan_Component_Node::slideLateralNode(bool apply)
{
    CALL_TRACE_GUARD();
    Plan_Grip *grip = Plan_GripManager::activeGrip();
    // When the node's own grip is dragged it must follow the cursor, and with no active grip there
    // is nothing to follow. Only a drag of another item gets past this point.
    if (!grip || grip->componentPlan() == this)
        return;
    Maybe<Data_Component_Node *> found = nodeData();
    if (!found.hasValue() || !found.value()->isLateral())
        return;
    const QList<Plan_Component *> conduits = listPlanConduits();
    if (conduits.isEmpty() || !conduits.first())
        return;
    // The first conduit is taken as the lateral, and the node at its upstream end is the one the
    // perpendicular is dropped from.
    Plan_Component_Conduit *lateralPlan = conduits.first()->toConduit();
    Maybe<Plan_Component_Node *> upstream = lateralPlan->planNodeUS();
    if (!upstream.hasValue())
        return;
    // The upstream node's item position is used, so the foot follows that node while it is being
    // dragged.
    const Plan_SnapManager::LateralConduitSnapPosition snap =
        Plan_SnapManager::getLateralConduitDownstreamSnapPosition_PlanPreview(lateralPlan, upstream.value()->pos());
    // Without a usable snap, or with one at an end node, the lateral node stays where it is, in
    // the preview and when applied.
    if (!snap.isValid() || snap.atEndNode)
        return;
    if (!apply) {
        setPos(snap.position);
        return;
    }
    // activeProject needs no test here: nodeData returned a node above, which it does only with an
    // active project.
    Data_Component_Conduit *mainConduit =
        ProgramManager::activeProject()->currentScenario()->getMainConduitFromLateralNode(found.value());
    if (!mainConduit)
        return;
    // The stored position is worked out afresh on the main conduit's line. For a main from (0, 0)
    // to (10, 0) and an upstream node at (4, 3) the foot is (4, 0). An empty result sends no
    // command.
    Maybe<QPointF> foot = Plan_SnapManager::nearestPointOnLineFromAnotherPoint(mainConduit->lineUpstreamToDownstream(),
                                                                               upstream.value()->pos());
    if (foot.hasValue())
        CommandManager::Data::Node::position(m_ComponentID, foot.value());
}
