#include "Plan_Component.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Data_Project.h"
#include "Plan/Component/Plan_Component_Catchment.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_ControlDevice.h"
#include "Plan/Component/Plan_Component_FlowGage.h"
#include "Plan/Component/Plan_Component_FlowInput.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Component/Plan_Component_StorageArea.h"
#include "Plan/Component/Plan_PathSpine.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Pens.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"

#include <QDebug>

#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include <cstdlib>

namespace {

// A shape drawn smaller than this, in screen pixels, shows as a dot.
constexpr double k_PlanComponentDotPixels = 1.0;
// How much of a pixel a hairline around a dot-sized path inks, per pixel of its size, and at
// least: what the antialiased stroke of such paths leaves, measured.
constexpr double k_PlanComponentDotInkPerPixel = 3.0;
constexpr double k_PlanComponentFaintestDot = 0.35;
// How far, in screen pixels, a path may lie from its spine for a wide pen to stroke the spine
// instead: half the quarter pixel to which Qt's filler flattens the pen's round ends. At the
// extents of a large network a pipe's walls and arrowhead lie that close to its centre line.
// Stroked as one path their outlines overlap in one fill, whose edges Qt's filler adds up (a halo
// half a pixel too heavy), and each costs the stroker's joins and caps and a hundred edges.
constexpr double k_PlanComponentSpineSpreadPixels = 0.125;

// Whether every subpath of the path ends where it starts.
bool planComponentPathIsClosed(const QPainterPath &path)
{
    CALL_TRACE_GUARD();
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (!element.isMoveTo())
            continue;
        if (i > 0 && QPointF(path.elementAt(i - 1)) != start)
            return false;
        start = element;
    }
    return path.elementCount() == 0 || QPointF(path.elementAt(path.elementCount() - 1)) == start;
}

} // namespace

Plan_Component::Plan_Component(ComponentID id) : m_ComponentID(CALL_TRACE_INIT(id))
{
}

Plan_Component::~Plan_Component()
{
    CALL_TRACE_GUARD();
    // The kind's part is gone by now: asked for from here on, it is cast again, as before any call.
    m_GraphicsItem = nullptr;
    leavePreviewGroup(this);
    // Every index a kind may use, so that no grip outlives its owner whatever the kind did.
    for (int index = 0; index < Plan_GripManager::k_GripsPerOwner; ++index)
        Plan_GripManager::deleteGrip(this, index);
}

ComponentID Plan_Component::componentID() const
{
    CALL_TRACE_GUARD();
    return m_ComponentID;
}

quint16 Plan_Component::componentType() const
{
    CALL_TRACE_GUARD();
    return m_ComponentID.componentType();
}

bool Plan_Component::isCatchment() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Catchment;
}

bool Plan_Component::isConduit() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Conduit;
}

bool Plan_Component::isControlDevice() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::ControlDevice;
}

bool Plan_Component::isFlowGage() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::FlowGage;
}

bool Plan_Component::isFlowInput() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::FlowInput;
}

bool Plan_Component::isImage() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Image;
}

bool Plan_Component::isLink() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Link;
}

bool Plan_Component::isNode() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Node;
}

bool Plan_Component::isStorageArea() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::StorageArea;
}

bool Plan_Component::isNodeLabel() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::NodeLabel;
}

bool Plan_Component::isConduitLabel() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::ConduitLabel;
}

Plan_Component_Conduit *Plan_Component::toConduit()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::Conduit);
    return static_cast<Plan_Component_Conduit *>(this);
}

Plan_Component_Node *Plan_Component::toNode()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::Node);
    return static_cast<Plan_Component_Node *>(this);
}

Plan_Component_Catchment *Plan_Component::toCatchment()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::Catchment);
    return static_cast<Plan_Component_Catchment *>(this);
}

Plan_Component_ControlDevice *Plan_Component::toControlDevice()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::ControlDevice);
    return static_cast<Plan_Component_ControlDevice *>(this);
}

Plan_Component_FlowGage *Plan_Component::toFlowGage()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::FlowGage);
    return static_cast<Plan_Component_FlowGage *>(this);
}

Plan_Component_FlowInput *Plan_Component::toFlowInput()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::FlowInput);
    return static_cast<Plan_Component_FlowInput *>(this);
}

Plan_Component_Link *Plan_Component::toLink()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::Link);
    return static_cast<Plan_Component_Link *>(this);
}

Plan_Component_StorageArea *Plan_Component::toStorageArea()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::StorageArea);
    return static_cast<Plan_Component_StorageArea *>(this);
}

void Plan_Component::checkTypeBeforeCasting(quint16 expectedType) const
{
    CALL_TRACE_GUARD();
    if (componentType() == expectedType)
        return;
    PopUpMessageManager::popup(QStringLiteral("ERROR"),
                               QStringLiteral("Casting to wrong data component type. Program aborting."),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
    qDebug() << "Casting plan item of type" << componentType() << "to type" << expectedType;
    std::abort();
}

bool Plan_Component::liesOutside(const QRectF &, Plan_Component *&along)
{
    CALL_TRACE_GUARD();
    along = nullptr;
    return false;
}

bool Plan_Component::drawnOutside(const QRectF &area)
{
    CALL_TRACE_GUARD();
    QGraphicsItem *item = graphicsItem();
    return item && boxOutside(area, item->sceneBoundingRect());
}

bool Plan_Component::boxOutside(const QRectF &area, const QRectF &box)
{
    CALL_TRACE_GUARD();
    const QRectF b = box.normalized();
    return b.right() < area.left() || b.left() > area.right() || b.bottom() < area.top() || b.top() > area.bottom();
}

bool Plan_Component::labelOutside(const QRectF &area, const Data_Component *label, Plan_Component *&along)
{
    CALL_TRACE_GUARD();
    along = label ? PlanManager::getPlanComponent(label->id()) : nullptr;
    Plan_Component *none = nullptr;
    return !along || along->liesOutside(area, none);
}

void Plan_Component::displayNoIssue()
{
    CALL_TRACE_GUARD();
}

void Plan_Component::displayHavingIssue()
{
    CALL_TRACE_GUARD();
}

Data_Scenario *Plan_Component::currentScenario()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->currentScenario() : nullptr;
}

QGraphicsItem *Plan_Component::graphicsItem()
{
    CALL_TRACE_GUARD();
    if (!m_GraphicsItem)
        m_GraphicsItem = dynamic_cast<QGraphicsItem *>(this);
    return m_GraphicsItem;
}

void Plan_Component::setGraphicsItem(QGraphicsItem *item)
{
    CALL_TRACE_GUARD();
    m_GraphicsItem = item;
}

double Plan_Component::pixelsPerUnit(const QPainter *painter)
{
    CALL_TRACE_GUARD();
    return QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
}

bool Plan_Component::showsAsDot(const QRectF &bounds, double pixelsPerUnit)
{
    CALL_TRACE_GUARD();
    return qMax(bounds.width(), bounds.height()) * pixelsPerUnit < k_PlanComponentDotPixels;
}

void Plan_Component::strokeOutline(QPainter *painter, const QPainterPath &path, const QPen &pen, bool dots,
                                   const Plan_PathSpine *spine)
{
    CALL_TRACE_GUARD();
    const QRectF bounds = path.boundingRect();
    const double pixelsPerUnit = Plan_Component::pixelsPerUnit(painter);
    const double pixels = qMax(bounds.width(), bounds.height()) * pixelsPerUnit;
    if (!dots || !(pixels < k_PlanComponentDotPixels)) {
        painter->setPen(pen);
        if (spine && pen.widthF() > 1.0 && spine->spread * pixelsPerUnit <= k_PlanComponentSpineSpreadPixels)
            painter->drawLine(spine->line);
        else
            painter->drawPath(path);
        return;
    }
    const double opacity = painter->opacity();
    if (pen.widthF() <= 1.0) {
        // Under a pixel a hairline's stroke of the whole path inks about one pixel, the fainter
        // the smaller the path: one dot in the pen, as faint.
        painter->setPen(pen);
        painter->setOpacity(opacity * qBound(k_PlanComponentFaintestDot, k_PlanComponentDotInkPerPixel * pixels, 1.0));
        painter->drawPoint(bounds.center());
        painter->setOpacity(opacity);
        return;
    }
    // A wide pen around a path under a pixel: an open line leaves a disc the pen's width across; a
    // closed outline leaves only a ring that wide, as thick as the outline is across.
    const double radius = pen.widthF() / 2.0 / pixelsPerUnit;
    if (planComponentPathIsClosed(path)) {
        static const QPen hairline = [] {
            QPen ring;
            ring.setCosmetic(true);
            ring.setWidthF(1.0);
            return ring;
        }();
        QPen ring = hairline;
        ring.setColor(pen.color());
        painter->setPen(ring);
        painter->setBrush(Qt::NoBrush);
        painter->setOpacity(opacity * pixels);
        painter->drawEllipse(bounds.center(), radius, radius);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(pen.color());
        painter->drawEllipse(bounds.center(), radius, radius);
        painter->setBrush(Qt::NoBrush);
    }
    painter->setOpacity(opacity);
}

void Plan_Component::paintOutline(QPainter *painter, const QPainterPath &path, bool selected, bool hasIssue, bool dots,
                                  const Plan_PathSpine *spine)
{
    CALL_TRACE_GUARD();
    // Built once: a pen for every item on every paint is a cost at the plan's extents.
    static const QPen unselectedPen = Plan_Pens::componentUnselectedPen();
    static const QPen selectedPen = Plan_Pens::componentSelectedPen();
    static const QPen highlightPen = Plan_Pens::componentHighlightPen();
    static const QPen issueSelectedPen = Plan_Pens::componentHighlightIssueSelectedPen();
    static const QPen issueUnselectedPen = Plan_Pens::componentHighlightIssueUnselectedPen();
    painter->setBrush(Qt::NoBrush);
    if (selected) {
        painter->setOpacity(0.5);
        strokeOutline(painter, path, hasIssue ? issueSelectedPen : highlightPen, dots, spine);
        painter->setOpacity(1.0);
        strokeOutline(painter, path, selectedPen, dots, spine);
        return;
    }
    if (hasIssue) {
        painter->setOpacity(0.5);
        strokeOutline(painter, path, issueUnselectedPen, dots, spine);
        painter->setOpacity(1.0);
    }
    strokeOutline(painter, path, unselectedPen, dots);
}
