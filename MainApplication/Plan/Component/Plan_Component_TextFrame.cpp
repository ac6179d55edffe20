/*
 * Handles the grips, the outlet lookup and the painter set-up shared by framed text items, while
 * derived kinds supply the link, the grip objects and the drop through virtual methods. Grips and
 * ghost are held by managers under this item's address, so the destructor has to remove both.
 */
#include "Plan_Component_TextFrame.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Link.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/PlanManager.h"

#include <QPainter>

namespace {

constexpr int k_PlanTextFrameGripPosition = 0;
constexpr int k_PlanTextFrameGripOutlet = 1;

} // namespace

Plan_Component_TextFrame::Plan_Component_TextFrame(ComponentID id, double zValue)
    : Plan_Component_Path(CALL_TRACE_INIT(id), zValue)
{
}

Plan_Component_TextFrame::~Plan_Component_TextFrame()
{
    CALL_TRACE_GUARD();
    // The derived part is already gone here, so labelItem() gives the base's null and no label is
    // recoloured.
    hideGhost();
    deleteGrips();
}

Plan_Component *Plan_Component_TextFrame::planLink()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Link *> link = dataLink();
    // Two separate cases: an empty Maybe means no component, a null value means a component
    // without an outlet link.
    if (!link.hasValue() || !link.value())
        return nullptr;
    return PlanManager::getPlanComponent(link.value()->id());
}

void Plan_Component_TextFrame::createGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::addGrip(this, newPositionGrip(), k_PlanTextFrameGripPosition);
    Maybe<Data_Component_Link *> link = dataLink();
    if (!link.hasValue())
        return;
    // A link that exists but has no target still counts as unassigned, so it gets the outlet grip
    // too.
    if (!link.value() || !link.value()->target())
        Plan_GripManager::addGrip(this, newUnassignedOutletGrip(), k_PlanTextFrameGripOutlet);
    updateGripPosition();
}

void Plan_Component_TextFrame::updateGripPosition()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::setGripPosition(this, scenePos(), k_PlanTextFrameGripPosition);
    // Ignored by the manager when no outlet grip was added. At y 20 with a drop of 3, the grip
    // goes to y 17.
    Plan_GripManager::setGripPosition(this, scenePos() - QPointF(0.0, outletGripDrop()),
                                      k_PlanTextFrameGripOutlet);
}

void Plan_Component_TextFrame::deleteGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::deleteGrip(this, k_PlanTextFrameGripPosition);
    Plan_GripManager::deleteGrip(this, k_PlanTextFrameGripOutlet);
}

void Plan_Component_TextFrame::setUpFillPainter(QPainter *painter)
{
    CALL_TRACE_GUARD();
    // Built once: a pen and a brush for every bubble on every paint are a cost at the plan's extents.
    static const QPen white = [] {
        QPen pen(Qt::white);
        pen.setCosmetic(true);
        return pen;
    }();
    static const QBrush fill(Qt::white, Qt::SolidPattern);
    painter->setPen(white);
    painter->setBrush(fill);
}

void Plan_Component_TextFrame::setUpTextPainter(QPainter *painter, const QFont &font) const
{
    CALL_TRACE_GUARD();
    // The flag is read at each paint; the base's issue methods request the repaint when it
    // changes.
    QPen text(m_HasIssue ? Qt::red : Qt::black);
    text.setCosmetic(true);
    painter->setPen(text);
    painter->setBrush(Qt::NoBrush);
    painter->setFont(font);
}
