/*
 * Draws the arrow between two components and keeps it in step with them. The ends are worked out
 * in one of three ways: updateFromData takes both from the data, sourceComponentMoved takes the
 * source from its item on the plan, and targetGripMoved takes the target from a given point. Each
 * looks the link up again in the current scenario, gets stored positions and trims from the
 * helpers at the top, and hands the result to setArrow, which rebuilds the path only when a value
 * has changed and then places the grip.
 */
#include "Plan_Component_Link.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_ProjectOptions.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component_Catchment.h"
#include "Plan/Component/Plan_Component_FlowInput.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_Link.h"
#include "Plan/Plan_PathManager.h"
#include "Plan/Plan_Pens.h"
#include "PopUpMessageManager.h"

#include <QDebug>
#include <QPainter>

namespace {

// Lower than the 7.0 that nodes pass to the same base constructor, so as a Qt z value it puts
// links beneath nodes.
constexpr double k_PlanLinkZValue = 5.0;
// The index under which the link's single grip is added, positioned and deleted; the three calls
// must agree on it.
constexpr int k_PlanLinkGrip = 0;

// Which of the three ways the arrow is drawn: the end offsets of some kinds differ between them.
enum class PlanLinkDrawing
{
    FromData,
    SourceMoved,
    TargetMoved
};

// The stored position of a component drawn at a point of its own.
bool planLinkStoredPosition(Data_Component *component, QPointF &position)
{
    CALL_TRACE_GUARD();
    // A null component is switched on as 0. The cases call through the pointer, so no kind handled
    // here may have that value.
    switch (component ? component->componentType() : quint16(0)) {
    case ComponentType::Catchment:
        position = component->toCatchment()->position();
        return true;
    case ComponentType::ControlDevice:
        position = component->toControlDevice()->position();
        return true;
    case ComponentType::FlowGage:
        position = component->toFlowGage()->position();
        return true;
    case ComponentType::FlowInput:
        position = component->toFlowInput()->position();
        return true;
    case ComponentType::Node:
        position = component->toNode()->position();
        return true;
    case ComponentType::StorageArea:
        position = component->toStorageArea()->position();
        return true;
    default:
        return false;
    }
}

// How far the arrow stays from the source's position; false for a kind a link never starts from.
bool planLinkSourceOffset(Data_Component *source, double &offset)
{
    CALL_TRACE_GUARD();
    switch (source ? source->componentType() : quint16(0)) {
    case ComponentType::Catchment:
        offset = Plan_Component_Catchment::bubbleRadius();
        return true;
    case ComponentType::ControlDevice:
    case ComponentType::FlowGage:
    case ComponentType::StorageArea:
        offset = 0.0;
        return true;
    case ComponentType::FlowInput:
        offset = Plan_Component_FlowInput::boxWidth() / 2.0;
        return true;
    case ComponentType::Node:
        offset = Plan_Component_Link::getOffsetFromNode(source->toNode());
        return true;
    default:
        return false;
    }
}

// How far the arrow stops before the target's position; false for a kind the drawing does not
// handle (a flow gauge is never a target; a flow input is not one while its own place previews).
bool planLinkTargetOffset(Data_Component *target, PlanLinkDrawing drawing, double &offset)
{
    CALL_TRACE_GUARD();
    const double r = Plan_Component_Catchment::bubbleRadius();
    switch (target ? target->componentType() : quint16(0)) {
    case ComponentType::Catchment:
        // The trim is half a unit longer in both previews: with a bubble radius of 10 the arrow
        // stops 10 short of the catchment's position when drawn from the data, and 10.5 short
        // during a drag.
        offset = drawing == PlanLinkDrawing::FromData ? r : r + 0.5;
        return true;
    case ComponentType::ControlDevice:
    case ComponentType::StorageArea:
        offset = 1.2 * r;
        return true;
    case ComponentType::FlowInput:
        // On this false targetGripMoved falls back to a trim of 0, so the arrow runs right up to
        // the previewed point. The other two drawings go on to use half the box width.
        if (drawing == PlanLinkDrawing::TargetMoved)
            return false;
        offset = Plan_Component_FlowInput::boxWidth() / 2.0;
        return true;
    case ComponentType::Node:
        offset = Plan_Component_Link::getOffsetFromNode(target->toNode());
        return true;
    default:
        return false;
    }
}

} // namespace

Plan_Component_Link::Plan_Component_Link(ComponentID id)
    : Plan_Component_Path(CALL_TRACE_INIT(id), k_PlanLinkZValue)
{
    // A virtual call in a constructor runs this class's own version, not one from a derived class.
    // If the link is not in the scenario, no path is set here.
    updateFromData();
}

Plan_Component_Link::~Plan_Component_Link()
{
    CALL_TRACE_GUARD();
    // The ghost and the grip must go while the item is still a Plan_Component_Link: once the base
    // destructor runs, deleteGrips no longer resolves to the override in this class.
    hideGhost();
    deleteGrips();
}

double Plan_Component_Link::getOffsetFromNode(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    if (!node)
        return 0.0;
    // The larger dimension serves for both axes, so the trim is the same from whichever side the
    // link arrives. A node of 4 by 6 outside gives 0.5 * 6 + 0.4 = 3.4; draw style 1 measures the
    // inner dimensions instead.
    const double larger = Data_ProjectOptions::plan_PhysicalComponentDrawMode_Node_WidthStyle() == 1
                              ? qMax(node->innerDimension1(), node->innerDimension2())
                              : qMax(node->outerDimension1(), node->outerDimension2());
    return 0.5 * larger + 0.4;
}

void Plan_Component_Link::setArrow(const QPointF &source, const QPointF &target, double sourceOffset,
                                   double targetOffset)
{
    CALL_TRACE_GUARD();
    const std::array<double, 6> from{source.x(), source.y(), target.x(), target.y(), sourceOffset, targetOffset};
    // m_ArrowFrom is empty until the first arrow is built, so the first call builds a path
    // whatever the values are.
    if (!m_ArrowFrom || *m_ArrowFrom != from) {
        QLineF line(source, target);
        setPath(Plan_PathManager::linkArrow(line, sourceOffset, targetOffset));
        m_ArrowFrom = from;
    }
    // Done even when the path was kept, so the grip returns to the arrow's end on each call.
    updateGripPosition();
}

void Plan_Component_Link::updateFromData()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Link *> found = DataGetter::Component::link(m_ComponentID, currentScenario());
    // A link that is not in the current scenario keeps the arrow it last had.
    if (!found.hasValue())
        return;
    Data_Component_Link *link = found.value();
    QPointF source;
    QPointF target;
    double sourceOffset = 0.0;
    double targetOffset = 0.0;
    // The position may already be filled in when the offset lookup fails, as the two accept
    // different kinds. Both are therefore reset, and the arrow starts untrimmed at the plan's
    // origin.
    if (!planLinkStoredPosition(link->source(), source) ||
        !planLinkSourceOffset(link->source(), sourceOffset)) {
        qDebug() << "This Link source component type is not currently supported";
        source = QPointF();
        sourceOffset = 0.0;
    }
    if (!planLinkStoredPosition(link->target(), target) ||
        !planLinkTargetOffset(link->target(), PlanLinkDrawing::FromData, targetOffset)) {
        qDebug() << "This Link target component type is not currently supported";
        target = QPointF();
        targetOffset = 0.0;
    }
    setArrow(source, target, sourceOffset, targetOffset);
}

void Plan_Component_Link::sourceComponentMoved(Plan_Component *sourcePlan)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    Maybe<Data_Component_Link *> found = DataGetter::Component::link(m_ComponentID, scenario);
    if (!found.hasValue() || !sourcePlan)
        return;
    Data_Component_Link *link = found.value();
    // While the source is dragged its item is ahead of the data, so the item's position is used
    // and not the stored one.
    QPointF source = sourcePlan->graphicsItem()->pos();
    double sourceOffset = 0.0;
    // The source's data is looked up by the item's id because only the kind and size are needed
    // from it, for the trim.
    Maybe<Data_Component *> sourceData = DataGetter::Component::any(sourcePlan->componentID(), scenario);
    const bool sourceFound = sourceData.hasValue();
    if (!sourceFound || !planLinkSourceOffset(sourceData.value(), sourceOffset)) {
        // A kind a link never starts from is a fault worth showing; a source that is gone is not.
        if (sourceFound)
            PopUpMessageManager::popup(QStringLiteral("ERROR"),
                                       QStringLiteral("Link source component type not supported."),
                                       PopUpMessageManager::Critical, __FILE__, __LINE__);
        source = QPointF();
        sourceOffset = 0.0;
    }
    QPointF target;
    double targetOffset = 0.0;
    // The target is not being moved here, so its stored position holds. A null target or an
    // unsupported kind ends in the message below and an arrow to the origin.
    if (!planLinkStoredPosition(link->target(), target) ||
        !planLinkTargetOffset(link->target(), PlanLinkDrawing::SourceMoved, targetOffset)) {
        PopUpMessageManager::popup(QStringLiteral("ERROR"),
                                   QStringLiteral("Link target component type not supported."),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        target = QPointF();
        targetOffset = 0.0;
    }
    setArrow(source, target, sourceOffset, targetOffset);
}

void Plan_Component_Link::targetGripMoved(const QPointF &point, bool atGrip)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    Maybe<Data_Component_Link *> found = DataGetter::Component::link(m_ComponentID, scenario);
    if (!found.hasValue())
        return;
    Data_Component_Link *link = found.value();
    // Without a source in the scenario there is no start to draw from, so the last arrow stays as
    // it is.
    if (!link->source() || !DataGetter::Component::any(link->source()->id(), scenario).hasValue())
        return;
    QPointF source;
    double sourceOffset = 0.0;
    if (!planLinkStoredPosition(link->source(), source) ||
        !planLinkSourceOffset(link->source(), sourceOffset)) {
        qDebug() << "Component type not handled by Link";
        source = QPointF();
        sourceOffset = 0.0;
    }
    double targetOffset = 0.0;
    // atGrip is tested first: with the cursor itself as the end, the link's stored target is not
    // consulted and the trim stays 0.
    if (!atGrip && !planLinkTargetOffset(link->target(), PlanLinkDrawing::TargetMoved, targetOffset)) {
        qDebug() << "Component type not handled by Link";
        targetOffset = 0.0;
    }
    setArrow(source, point, sourceOffset, targetOffset);
}

void Plan_Component_Link::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    // The pens are built on the first paint and shared by the links from then on, so a later
    // change in Plan_Pens does not reach them.
    static const QPen highlightPen = Plan_Pens::componentHighlightPen();
    static const QPen selectedPen = Plan_Pens::componentSelectedPen();
    static const QPen linkPen = [] {
        QPen pen = Plan_Pens::componentUnselectedPen();
        pen.setColor(Qt::blue);
        return pen;
    }();
    painter->setBrush(Qt::NoBrush);
    if (isSelected()) {
        // The highlight goes down first at half opacity. Opacity must be back at 1.0 before the
        // selected pen is drawn over it, or that line would be faint too.
        painter->setOpacity(0.5);
        strokeOutline(painter, path(), highlightPen);
        painter->setOpacity(1.0);
        strokeOutline(painter, path(), selectedPen);
        return;
    }
    strokeOutline(painter, path(), linkPen);
}

void Plan_Component_Link::createGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::addGrip(this, new Plan_Grip_Link(this), k_PlanLinkGrip);
    updateGripPosition();
}

void Plan_Component_Link::updateGripPosition()
{
    CALL_TRACE_GUARD();
    const QPainterPath arrow = path();
    // An empty path has no element 1 to read, so the grip is left where it is.
    if (arrow.elementCount() < 2)
        return;
    // Element 1 is the second point of the path, so the order in which Plan_PathManager::linkArrow
    // adds its points decides where the grip sits.
    Plan_GripManager::setGripPosition(this, arrow.elementAt(1), k_PlanLinkGrip);
}

void Plan_Component_Link::deleteGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::deleteGrip(this, k_PlanLinkGrip);
}
