/*
 * Builds the outline of a conduit between its two nodes, from stored data or while something is
 * being dragged, and turns a finished drag into commands. updateFromData and updatePreview each
 * work out two end positions and two end shapes and pass them to setConduitPath. That method makes
 * the path, its spine, the arrowhead and the trimmed end points together, and returns early when
 * its inputs equal the ones it last drew from. The grips sit on the trimmed end points, so they
 * are placed after the path is set. applyPreview leaves the drawing alone: it chooses the end
 * nodes from the snap and issues one move command per end.
 */
#include "Plan_Component_Conduit.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "ComponentPathBase.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "Formulas/Geometry.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Grip/Plan_Grip_ConduitDS.h"
#include "Plan/Grip/Plan_Grip_ConduitUS.h"
#include "Plan/Grip/Plan_Grip_Node_Rotation.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_PathManager.h"
#include "Plan/Plan_SnapManager.h"
#include "PrimitiveCollisionShape.h"
#include "ProgramManager.h"

#include <QDebug>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double k_PlanConduitZValue = 6.0;
// The same two numbers are used to add, place, delete and query the grips, so they have to agree
// across all those calls. They count within this item; a node item numbers its own grips
// separately.
constexpr int k_PlanConduitGripUS = 0;
constexpr int k_PlanConduitGripDS = 1;
// Any other mode value draws the widths as the catalog gives them.
constexpr quint16 k_PlanConduitDrawMode_Schematic = 1;
constexpr quint16 k_PlanConduitDrawMode_PerCatalog = 0;
// Any other style value keeps both the inner and the outer lines.
constexpr quint16 k_PlanConduitWidthStyle_InnerOnly = 1;
constexpr quint16 k_PlanConduitWidthStyle_OuterOnly = 2;

// The pipe catalog, or null when there is none or it is of another kind.
Data_Catalog_Conduit_Pipe *planConduitPipeCatalog(Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    if (!catalog || catalog->type() != CatalogType::Conduit_Pipe)
        return nullptr;
    return Data_Catalog::toCatalog_Conduit_Pipe(catalog);
}

// The node's symbol outline at a previewed place and angle.
PrimitiveCollisionShape planConduitNodeShape(Data_Component_Node *node, const QPointF &position, double angle)
{
    CALL_TRACE_GUARD();
    return Data_Component_Node::collisionShape_Preview(node->customNodeTypeIndex(), node->catalog(),
                                                       node->catalogIndex(), position, angle);
}

// The dragged end: the line through the cursor square to the conduit's course.
PrimitiveCollisionShape planConduitSquareCut(const QPointF &upstream, const QPointF &downstream,
                                             const QPointF &cursor)
{
    CALL_TRACE_GUARD();
    PrimitiveCollisionShape shape;
    const double slope = Formulas::Geometry::slopeOfLine(upstream, downstream);
    // A horizontal course has no finite perpendicular slope, so its cut is set directly as a
    // vertical line through the cursor.
    if (slope == 0.0) {
        shape.setShape_InfiniteVerticalLine(cursor.x());
        return shape;
    }
    const double perpendicular = Formulas::Geometry::perpendicularSlopeToLine(slope);
    if (std::isinf(perpendicular) || std::isnan(perpendicular)) {
        // A vertical course: the cut is horizontal through the cursor.
        shape.setShape_InfiniteSlopedLine(0.0, cursor.y());
        return shape;
    }
    // The intercept is chosen so that the cut passes through the cursor. For a course of slope 0.5
    // the perpendicular is -2; with the cursor at (10, 5) the intercept is 5 + 20 = 25, and -2 *
    // 10 + 25 gives 5 again.
    shape.setShape_InfiniteSlopedLine(perpendicular, cursor.y() - perpendicular * cursor.x());
    return shape;
}

// The node's angle in a conduit preview: the one its own rotation grip shows, the one it turns to
// face the conduit, or its stored one.
double planConduitPreviewNodeAngle(Plan_Component_Node *nodePlan, Data_Component_Node *node,
                                   Plan_Component *conduitPlan, const QPointF &position, PathDirection direction,
                                   const QPointF &farEnd)
{
    CALL_TRACE_GUARD();
    // Grip 1 of a node has to be its rotation grip, because the static cast does not check it.
    // This test comes first so that an angle the user is setting by hand wins over the automatic
    // turn.
    if (Plan_GripManager::isActive(nodePlan, 1))
        return -static_cast<Plan_Grip_Node_Rotation *>(Plan_GripManager::activeGrip())->rotationFromGripPosition();
    // The direction says on which side of the node the conduit lies: Downstream when asked for the
    // upstream node, Upstream for the downstream one. farEnd is the conduit's opposite end, which
    // the node turns to face.
    if (nodePlan->canPreviewRotation(conduitPlan))
        return Data_Component_Node::rotationIfSinglePipe(position, node->catalog(), direction, farEnd);
    return node->rotation();
}

} // namespace

Plan_Component_Conduit::Plan_Component_Conduit(ComponentID id)
    : Plan_Component_Path(CALL_TRACE_INIT(id), k_PlanConduitZValue)
{
    // If the conduit or one of its nodes is missing, the item starts with an empty path and stays
    // so until a later update finds them.
    updateFromData();
}

Plan_Component_Conduit::~Plan_Component_Conduit()
{
    CALL_TRACE_GUARD();
    // Done while the object is still a whole conduit: once the base destructors run, virtual calls
    // no longer reach this class's functions.
    hideGhost();
    deleteGrips();
}

QPointF Plan_Component_Conduit::positionEndUS() const
{
    CALL_TRACE_GUARD();
    return m_PositionEndUS;
}

QPointF Plan_Component_Conduit::positionEndDS() const
{
    CALL_TRACE_GUARD();
    return m_PositionEndDS;
}

bool Plan_Component_Conduit::isEndDSDragged()
{
    CALL_TRACE_GUARD();
    return Plan_GripManager::isActive(this, k_PlanConduitGripDS);
}

Maybe<Data_Component_Conduit *> Plan_Component_Conduit::conduitData() const
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return {};
    return DataGetter::Component::conduit(m_ComponentID, project->currentScenario());
}

Maybe<Plan_Component_Node *> Plan_Component_Conduit::planNodeUS()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> conduit = conduitData();
    if (!conduit.hasValue() || !conduit.value()->nodeUS())
        return {};
    // A node can be in the data without having a plan item. The lookup is then null and the result
    // empty, so callers have to test it.
    Plan_Component *item = PlanManager::getPlanComponent(conduit.value()->nodeUS()->id());
    if (!item)
        return {};
    return item->toNode();
}

Maybe<Plan_Component_Node *> Plan_Component_Conduit::planNodeDS()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> conduit = conduitData();
    if (!conduit.hasValue() || !conduit.value()->nodeDS())
        return {};
    Plan_Component *item = PlanManager::getPlanComponent(conduit.value()->nodeDS()->id());
    if (!item)
        return {};
    return item->toNode();
}

void Plan_Component_Conduit::getDisplayWidths(Data_Catalog *catalog, qint64 catalogIndex, double &innerWidth,
                                              double &outerWidth)
{
    CALL_TRACE_GUARD();
    // Set before the early return, so the caller gets defined values in each case. A width of 0
    // means that no line is drawn at that width.
    innerWidth = 0.0;
    outerWidth = 0.0;
    // Without a catalog the conduit still draws: its centre line.
    Data_Catalog_Conduit_Pipe *pipes = planConduitPipeCatalog(catalog);
    if (!pipes || catalogIndex < 0 || catalogIndex >= pipes->numRecords())
        return;
    // Length 1 is the diameter of a circular pipe and the width of a rectangular one.
    innerWidth = pipes->dimension1(catalogIndex);
    // The wall counts on both sides: an inner width of 12 with a wall of 1 gives an outer width of
    // 14.
    outerWidth = innerWidth + 2.0 * pipes->wallThickness(catalogIndex);
    const quint16 mode = Data_ProjectOptions::plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual();
    // The schematic mode reduces each conduit to its centre line; the per-catalog mode leaves that
    // choice to the pipe's own record.
    if (mode == k_PlanConduitDrawMode_Schematic
        || (mode == k_PlanConduitDrawMode_PerCatalog && pipes->drawSchematically(catalogIndex))) {
        innerWidth = 0.0;
        outerWidth = 0.0;
    }
    const quint16 style = Data_ProjectOptions::plan_PhysicalComponentDrawMode_Conduit_WidthStyle();
    // Applied last, so it removes one of two real widths: 12 and 14 become 12 and 0, or 0 and 14.
    // After a schematic result both are 0 already and the style changes nothing.
    if (style == k_PlanConduitWidthStyle_InnerOnly)
        outerWidth = 0.0;
    else if (style == k_PlanConduitWidthStyle_OuterOnly)
        innerWidth = 0.0;
}

void Plan_Component_Conduit::getDisplayWidths_Preview(Data_Catalog *catalog, qint64 catalogIndex,
                                                      double &innerWidth, double &outerWidth)
{
    CALL_TRACE_GUARD();
    getDisplayWidths(catalog, catalogIndex, innerWidth, outerWidth);
}

void Plan_Component_Conduit::getDisplayWidths_FromData(const Data_Component_Conduit *conduit, double &innerWidth,
                                                       double &outerWidth)
{
    CALL_TRACE_GUARD();
    getDisplayWidths(conduit->catalog(), conduit->catalogIndex(), innerWidth, outerWidth);
}

double Plan_Component_Conduit::lateralCutDistance(Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    // The main conduit is found through the node at which the lateral ends, so this gives 0 when
    // that node belongs to no main conduit.
    Data_Component_Conduit *mainConduit =
        project ? project->currentScenario()->getMainConduitFromLateralNode(conduit->nodeDS()) : nullptr;
    if (!mainConduit)
        return 0.0;
    double inner = 0.0;
    double outer = 0.0;
    getDisplayWidths_FromData(mainConduit, inner, outer);
    // The lateral stops at the outermost line drawn for the main conduit. Widths of 12 and 14 give
    // a cut of 7, an inner line alone gives 6, and a main conduit drawn as its centre line gives
    // 0.
    if (outer > 0.0)
        return 0.5 * outer;
    if (inner > 0.0)
        return 0.5 * inner;
    return 0.0;
}

bool Plan_Component_Conduit::DrawnFrom::operator==(const DrawnFrom &other) const
{
    CALL_TRACE_GUARD();
    // Coordinates are compared one by one because the equality of QPointF is approximate: a very
    // small move would otherwise count as unchanged and leave the old path standing.
    return upstream.x() == other.upstream.x() && upstream.y() == other.upstream.y() &&
           downstream.x() == other.downstream.x() && downstream.y() == other.downstream.y() &&
           inner == other.inner && outer == other.outer && toMainConduit == other.toMainConduit &&
           cut == other.cut && upstreamShape == other.upstreamShape && downstreamShape == other.downstreamShape;
}

void Plan_Component_Conduit::setConduitPath(Data_Component_Conduit *conduit, const QPointF &upstream,
                                            const QPointF &downstream,
                                            const PrimitiveCollisionShape &upstreamShape,
                                            const PrimitiveCollisionShape &downstreamShape, bool toMainConduit)
{
    CALL_TRACE_GUARD();
    double inner = 0.0;
    double outer = 0.0;
    // The widths depend on project options and the catalog as well as on the conduit, so they are
    // read on each call and a change in them leads to a new path.
    getDisplayWidths_FromData(conduit, inner, outer);
    // A lateral's downstream shape is not drawn from: only its cut is.
    DrawnFrom from{upstream, downstream, inner, outer, upstreamShape,
                   toMainConduit ? PrimitiveCollisionShape() : downstreamShape, toMainConduit,
                   toMainConduit ? lateralCutDistance(conduit) : 0.0};
    // The end points, spine and arrowhead follow from the same inputs as the path, so they can
    // stay as they are. Whatever else the path is made to depend on has to join DrawnFrom, or a
    // change in it would not show.
    if (m_DrawnFrom && *m_DrawnFrom == from)
        return;
    // Starts as the line from node to node. The builders receive its address and may shorten it,
    // and what is left gives the end points and the spine below.
    QLineF centreLine(upstream, downstream);
    QPainterPath drawn;
    if (toMainConduit)
        drawn = Plan_PathManager::lateralConduitFromShape(upstream, downstream, inner, outer, upstreamShape,
                                                          from.cut, &centreLine);
    else
        drawn = Plan_PathManager::conduitBetweenTwoShapes(upstream, downstream, inner, outer, upstreamShape,
                                                          downstreamShape, &centreLine);
    // Moved no earlier than here, because the lateral builder above still reads the cut from it.
    // Previews are recorded too, so an update from data after an abandoned drag sees different
    // inputs and draws the stored state again.
    m_DrawnFrom = std::move(from);
    m_PositionEndUS = centreLine.p1();
    m_PositionEndDS = centreLine.p2();
    m_Spine = Plan_PathSpine::along(drawn, centreLine);
    setPath(drawn);
    // Cleared before the search, so a drawing without an arrowhead does not keep the previous one.
    m_Arrowhead.clear();
    // Walks back to the start of the last subpath. With two wall lines in elements 0 to 3 and a
    // closed triangle in 4 to 7, it goes from 7 to 4. An empty path starts at -1 and is turned
    // away by the test below.
    int last = drawn.elementCount() - 1;
    while (last > 0 && !drawn.elementAt(last).isMoveTo())
        --last;
    // An arrowhead has at least three points and ends where it began. A last subpath that is a
    // plain wall line has two points and fails this.
    if (last < 0 || drawn.elementCount() - last < 3 ||
        QPointF(drawn.elementAt(last)) != QPointF(drawn.elementAt(drawn.elementCount() - 1)))
        return;
    // The outline is copied point by point with straight lines, which suits an arrowhead made of
    // straight sides.
    m_Arrowhead.moveTo(drawn.elementAt(last));
    for (int i = last + 1; i < drawn.elementCount(); ++i)
        m_Arrowhead.lineTo(drawn.elementAt(i));
}

void Plan_Component_Conduit::updateFromData()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = conduitData();
    if (!found.hasValue())
        return;
    Data_Component_Conduit *conduit = found.value();
    Data_Component_Node *upstream = conduit->nodeUS();
    Data_Component_Node *downstream = conduit->nodeDS();
    // Without both nodes there is no course to draw, and the item keeps its last drawing, label
    // and grips.
    if (!upstream || !downstream)
        return;
    // The outlines are handed over as callables, so this statement alone builds neither.
    // m_EndShapes decides whether the outer one runs, and the two inner holders, which also
    // receive the node's shape inputs, decide whether an outline has to be built.
    const auto [upstreamShape, downstreamShape] = m_EndShapes.value([this, upstream, downstream] {
        return std::pair(
            m_UpstreamShapeBuilt.value(Plan_Component_Node::shapeInputs_FromData(upstream, true),
                                       [upstream] { return upstream->collisionShape_FromData(); }),
            m_DownstreamShapeBuilt.value(Plan_Component_Node::shapeInputs_FromData(downstream, true),
                                         [downstream] { return downstream->collisionShape_FromData(); }));
    });
    setConduitPath(conduit, upstream->position(), downstream->position(), upstreamShape, downstreamShape,
                   conduit->isLateralConduit());
    // The label is updated even when setConduitPath found nothing to redraw, since its own data
    // may have changed. Coming after the path, it can rely on the conduit's new end points. A
    // label without a plan item is passed over.
    if (Data_Component_ConduitLabel *label = conduit->conduitLabel())
        if (Plan_Component *labelPlan = PlanManager::getPlanComponent(label->id()))
            labelPlan->updateFromData();
    updateGripPosition();
}

void Plan_Component_Conduit::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    // Drawn before the arrowhead's fill, which then covers the part of this stroke that falls
    // inside the arrowhead.
    Plan_Component::paintOutline(painter, path(), isSelected(), m_HasIssue, true, &m_Spine);
    // The wall lines enclose nothing: only the arrowhead fills. Under a pixel its outline's stroke
    // covers it already.
    static const QBrush arrowheadFill(Qt::black);
    if (!showsAsDot(m_Arrowhead.boundingRect(), pixelsPerUnit(painter)))
        painter->fillPath(m_Arrowhead, arrowheadFill);
}

QBrush Plan_Component_Conduit::ghostBrush() const
{
    CALL_TRACE_GUARD();
    return QBrush(Qt::lightGray);
}

Plan_Component_Label *Plan_Component_Conduit::labelItem()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = conduitData();
    if (!found.hasValue() || !found.value()->conduitLabel())
        return nullptr;
    // The dynamic cast passes null through, so a label without a plan item gives the same answer
    // as no label at all.
    return dynamic_cast<Plan_Component_ConduitLabel *>(
        PlanManager::getPlanComponent(found.value()->conduitLabel()->id()));
}

bool Plan_Component_Conduit::liesOutside(const QRectF &area, Plan_Component *&along)
{
    CALL_TRACE_GUARD();
    // Reset first, so each early return leaves the caller without a label to put off.
    along = nullptr;
    // Tested on the drawn item before any data is fetched: a conduit drawn within the area has its
    // answer here.
    if (!drawnOutside(area))
        return false;
    // A missing conduit or node answers false, so the item is not put off as lying far away.
    Maybe<Data_Component_Conduit *> found = conduitData();
    if (!found.hasValue() || !found.value()->nodeUS() || !found.value()->nodeDS() ||
        !boxOutside(area, QRectF(found.value()->nodeUS()->position(), found.value()->nodeDS()->position())))
        return false;
    // The label can stand apart from the conduit, so it has the last word: one that reaches into
    // the area keeps the conduit from being put off.
    return labelOutside(area, found.value()->conduitLabel(), along);
}

void Plan_Component_Conduit::createGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::addGrip(this, new Plan_Grip_ConduitUS(this), k_PlanConduitGripUS);
    Plan_GripManager::addGrip(this, new Plan_Grip_ConduitDS(this), k_PlanConduitGripDS);
    // New grips are placed at once at the ends of the path already drawn.
    updateGripPosition();
}

void Plan_Component_Conduit::updateGripPosition()
{
    CALL_TRACE_GUARD();
    // Without a path there are no drawn ends to put the grips on.
    if (path().isEmpty())
        return;
    Plan_GripManager::setGripPosition(this, m_PositionEndUS, k_PlanConduitGripUS);
    Plan_GripManager::setGripPosition(this, m_PositionEndDS, k_PlanConduitGripDS);
}

void Plan_Component_Conduit::deleteGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::deleteGrip(this, k_PlanConduitGripUS);
    Plan_GripManager::deleteGrip(this, k_PlanConduitGripDS);
}

QList<Plan_Component *> Plan_Component_Conduit::listOfComponentsToPropogatePreviewTo()
{
    CALL_TRACE_GUARD();
    QList<Plan_Component *> items;
    Maybe<Data_Component_Conduit *> found = conduitData();
    if (!found.hasValue())
        return items;
    Data_Component_Conduit *conduit = found.value();
    Plan_Grip *grip = Plan_GripManager::activeGrip();
    // Tells a drag of this conduit's own end from a preview that reached it through another item,
    // such as a moved node.
    const bool ownGrip = grip && grip->componentPlan() == this;
    Maybe<Plan_Component_Node *> upstream = planNodeUS();
    Maybe<Plan_Component_Node *> downstream = planNodeDS();
    const bool upstreamTurns = upstream.hasValue() && upstream.value()->canPreviewRotation(this);
    const bool downstreamTurns = downstream.hasValue() && downstream.value()->canPreviewRotation(this);
    // The dragged end is leaving its node, so the node at the fixed end is the one that may turn
    // to follow the conduit.
    if (ownGrip && Plan_GripManager::isActive(this, k_PlanConduitGripUS)) {
        if (downstreamTurns)
            items.append(downstream.value());
    } else if (ownGrip && Plan_GripManager::isActive(this, k_PlanConduitGripDS)) {
        if (upstreamTurns)
            items.append(upstream.value());
    } else if (!ownGrip) {
        // No end of this conduit is being dragged, so both nodes stay attached and either may
        // turn.
        if (upstreamTurns)
            items.append(upstream.value());
        if (downstreamTurns)
            items.append(downstream.value());
    }
    // The junction of a lateral slides along its main conduit as the lateral moves, so its node
    // has to follow whether or not it may turn.
    if (conduit->isLateralConduit() && downstream.hasValue())
        items.append(downstream.value());
    // The other way round, laterals that join this conduit have to move with it.
    const QList<Data_Component_Node *> laterals =
        ProgramManager::activeProject()->currentScenario()->getLateralNodesFromMainConduit(conduit);
    for (Data_Component_Node *lateral : laterals)
        if (Plan_Component *lateralPlan = PlanManager::getPlanComponent(lateral->id()))
            items.append(lateralPlan);
    return items;
}

void Plan_Component_Conduit::updatePreview()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = conduitData();
    if (!found.hasValue())
        return;
    Data_Component_Conduit *conduit = found.value();
    Maybe<Plan_Component_Node *> upstreamPlan = planNodeUS();
    Maybe<Plan_Component_Node *> downstreamPlan = planNodeDS();
    if (!upstreamPlan.hasValue() || !downstreamPlan.hasValue())
        return;
    Data_Component_Node *upstream = conduit->nodeUS();
    Data_Component_Node *downstream = conduit->nodeDS();
    Plan_Component_Node *downstreamItem = downstreamPlan.value();

    const bool draggingUS = Plan_GripManager::isActive(this, k_PlanConduitGripUS);
    const bool draggingDS = Plan_GripManager::isActive(this, k_PlanConduitGripDS);
    // Read from the plan items and not from the data, because a node that is itself being moved
    // shows its previewed place in its item while the data still hold the old one.
    QPointF upstreamPosition = upstreamPlan.value()->pos();
    QPointF downstreamPosition = downstreamItem->pos();
    if (draggingUS)
        upstreamPosition = Plan_GripManager::activeGrip()->gripPosition();
    if (draggingDS)
        downstreamPosition = Plan_GripManager::activeGrip()->gripPosition();

    bool toMainConduit = conduit->isLateralConduit();
    Maybe<double> mainConduitAngle;
    // A lateral whose downstream end is not held by the cursor finds its junction anew from the
    // upstream position, so it slides along the main conduit during the drag.
    if (conduit->isLateralConduit() && !draggingDS) {
        const Plan_SnapManager::LateralConduitSnapPosition snap =
            Plan_SnapManager::getLateralConduitDownstreamSnapPosition_PlanPreview(this, upstreamPosition);
        if (snap.isValid()) {
            downstreamPosition = snap.position;
            Maybe<Data_Component_Node *> endNode;
            // The junction has run to an end of the main conduit. If the node there is not found
            // in the data, the lateral is still drawn to the snap position as a lateral.
            if (snap.atEndNode && snap.endNode) {
                Data_Project *project = ProgramManager::activeProject();
                endNode = DataGetter::Component::node(snap.endNode->componentID(), project->currentScenario());
            }
            if (endNode.hasValue()) {
                // Drawn as an ordinary conduit to the main conduit's end node, which may turn along it.
                toMainConduit = false;
                // Node and item are replaced together: the shape below is built from one and the
                // turning rules are asked of the other.
                downstream = endNode.value();
                downstreamItem = snap.endNode;
                // Asked with the conduit's stored downstream node, since the local variable now
                // holds the end node and no longer the junction on the main conduit.
                Data_Component_Conduit *mainConduit =
                    ProgramManager::activeProject()->currentScenario()->getMainConduitFromLateralNode(conduit->nodeDS());
                Plan_Component *mainPlan = mainConduit ? PlanManager::getPlanComponent(mainConduit->id()) : nullptr;
                if (mainPlan && downstreamItem->canPreviewRotation(mainPlan)) {
                    Plan_Component_Conduit *mainItem = mainPlan->toConduit();
                    // The end node keeps in line with the main conduit as currently drawn, not
                    // with the lateral that reaches it. QLineF counts angles with y pointing down,
                    // so a line from (0, 0) to (10, 10) gives 315 degrees.
                    mainConduitAngle = QLineF(mainItem->positionEndUS(), mainItem->positionEndDS()).angle();
                }
            }
        }
    }

    const double upstreamAngle = planConduitPreviewNodeAngle(upstreamPlan.value(), upstream, this, upstreamPosition,
                                                             PathDirections::Downstream, downstreamPosition);
    double downstreamAngle = 0.0;
    // A node being turned by its own grip keeps that angle even at the end of a main conduit. The
    // main conduit's angle is there only if the snap reached an end node that may turn along it.
    if (Plan_GripManager::isActive(downstreamItem, 1) || !mainConduitAngle.hasValue())
        downstreamAngle = planConduitPreviewNodeAngle(downstreamItem, downstream, this, downstreamPosition,
                                                      PathDirections::Upstream, upstreamPosition);
    else
        downstreamAngle = mainConduitAngle.value();

    PrimitiveCollisionShape upstreamShape = planConduitNodeShape(upstream, upstreamPosition, upstreamAngle);
    PrimitiveCollisionShape downstreamShape = planConduitNodeShape(downstream, downstreamPosition, downstreamAngle);
    const QPointF cursor = Plan_GripManager::activeGripPosition();
    // A dragged end has no node outline to stop at, so the node's shape is replaced by a square
    // cut at the cursor.
    if (draggingUS)
        upstreamShape = planConduitSquareCut(upstreamPosition, downstreamPosition, cursor);
    if (draggingDS)
        downstreamShape = planConduitSquareCut(upstreamPosition, downstreamPosition, cursor);
    // setConduitPath ignores the downstream shape of a lateral. A lateral dragged by its
    // downstream end is therefore passed as an ordinary conduit, so that the square cut at the
    // cursor takes effect.
    setConduitPath(conduit, upstreamPosition, downstreamPosition, upstreamShape, downstreamShape,
                   toMainConduit && !draggingDS);
    updateGripPosition();
}

void Plan_Component_Conduit::applyPreview()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = conduitData();
    if (!found.hasValue())
        return;
    Data_Component_Conduit *conduit = found.value();
    Data_Scenario *scenario = ProgramManager::activeProject()->currentScenario();
    // The stored nodes are the starting point; the steps below replace the ones that the drag has
    // changed.
    Data_Component_Node *upstream = conduit->nodeUS();
    Data_Component_Node *downstream = conduit->nodeDS();
    Plan_Grip *grip = Plan_GripManager::activeGrip();
    // When another item was dragged, this conduit has no snap target of its own and goes straight
    // to the lateral rule below.
    if (grip && grip->componentPlan() == this) {
        Maybe<ComponentID> snapped = Plan_SnapManager::getSnappedComponentID();
        // An end dropped on nothing cannot be attached, so the method returns before any command
        // is issued.
        if (!snapped.hasValue()) {
            qDebug() << "ERROR: missing snap component";
            return;
        }
        const ComponentID target = snapped.value();
        if (target.componentType() == ComponentType::Node) {
            Maybe<Data_Component_Node *> node = DataGetter::Component::node(target, scenario);
            if (!node.hasValue()) {
                qDebug() << "ERROR: missing snap node";
                return;
            }
            if (Plan_GripManager::isActive(this, k_PlanConduitGripUS))
                upstream = node.value();
            else
                downstream = node.value();
        } else if (target.componentType() == ComponentType::Conduit) {
            Maybe<Data_Component_Conduit *> mainConduit = DataGetter::Component::conduit(target, scenario);
            if (!mainConduit.hasValue())
                return;
            // A drop on another conduit needs a node to end on, so a lateral node is created at
            // the snap location first. The command returns its ID, through which the node is then
            // fetched.
            const ComponentID lateral = CommandManager::Data::Node::createLateral(
                Plan_SnapManager::getSnapLocation(), mainConduit.value());
            Maybe<Data_Component_Node *> created = DataGetter::Component::node(lateral, scenario);
            if (!created.hasValue())
                return;
            downstream = created.value();
        }
    }
    // Evaluated before either end is moved, and with the upstream node just chosen, so the
    // junction is sought from where the conduit will start.
    if (conduit->isLateralConduit() && upstream) {
        const Plan_SnapManager::LateralConduitSnapPosition snap =
            Plan_SnapManager::getLateralConduitDownstreamSnapPosition_PlanPreview(this, upstream->position());
        // A lateral that runs to an end of its main conduit is attached to the node there.
        // Anywhere else along the main conduit it keeps the node chosen so far.
        if (snap.isValid() && snap.atEndNode && snap.endNode) {
            Maybe<Data_Component_Node *> endNode = DataGetter::Component::node(snap.endNode->componentID(), scenario);
            if (endNode.hasValue())
                downstream = endNode.value();
        }
    }
    // The last argument names the end: 0 upstream, 1 downstream. Both ends are sent, including one
    // whose node has not changed.
    if (upstream)
        CommandManager::Data::Conduit::moveEnd(m_ComponentID, upstream->id(), 0);
    if (downstream)
        CommandManager::Data::Conduit::moveEnd(m_ComponentID, downstream->id(), 1);
}
