#include "Plan_Component_FlowInput.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_ProjectOptions.h"
#include "DataGetter.h"
#include "FontManager.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_FlowInput_Position.h"
#include "Plan/Grip/Plan_Grip_FlowInput_UnassignedOutlet.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_GhostManager.h"
#include "Plan/Plan_PathManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"
#include "UnitsManager.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double k_PlanFlowInputZValue = 9.0;
constexpr int k_PlanFlowInputGripPosition = 0;
constexpr int k_PlanFlowInputGripOutlet = 1;

} // namespace

Plan_Component_FlowInput::Plan_Component_FlowInput(ComponentID id) : Plan_Component(CALL_TRACE_INIT(id))
{
    Plan_Scene::addItem(this);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setZValue(k_PlanFlowInputZValue);
    updateFromData();
}

Plan_Component_FlowInput::~Plan_Component_FlowInput()
{
    CALL_TRACE_GUARD();
    hideGhost();
    deleteGrips();
}

double Plan_Component_FlowInput::boxWidth()
{
    CALL_TRACE_GUARD();
    return Data_ProjectOptions::plan_IconWidth();
}

QString Plan_Component_FlowInput::flowText() const
{
    CALL_TRACE_GUARD();
    return m_FlowText;
}

QString Plan_Component_FlowInput::flowUnitText() const
{
    CALL_TRACE_GUARD();
    return m_FlowUnitText;
}

Plan_Component *Plan_Component_FlowInput::planLink()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_FlowInput *> flowInput =
        DataGetter::Component::flowInput(m_ComponentID, currentScenario());
    if (!flowInput.hasValue() || !flowInput.value()->link())
        return nullptr;
    return PlanManager::getPlanComponent(flowInput.value()->link()->id());
}

void Plan_Component_FlowInput::updateFromData()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_FlowInput *> found =
        DataGetter::Component::flowInput(m_ComponentID, currentScenario());
    if (!found.hasValue())
        return;
    Data_Component_FlowInput *flowInput = found.value();
    setPos(flowInput->position());
    setPath(Plan_PathManager::flowInputBox_Frame(boxWidth()));
    m_FlowText =
        QString::number(UnitsManager::convertUnitsFromInternalToUser(flowInput->flow(), UnitRoles::Flow), 'f',
                        int(UnitsManager::unitPrecision(UnitRoles::Flow)));
    m_FlowUnitText = UnitsManager::unitString(UnitRoles::Flow);
    update();
    updateGripPosition();
}

void Plan_Component_FlowInput::displayNoIssue()
{
    CALL_TRACE_GUARD();
    m_HasIssue = false;
    update();
}

void Plan_Component_FlowInput::displayHavingIssue()
{
    CALL_TRACE_GUARD();
    m_HasIssue = true;
    update();
}

void Plan_Component_FlowInput::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    QPen white(Qt::white);
    white.setCosmetic(true);
    painter->setPen(white);
    painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter->drawPath(path());
    Plan_Component::paintOutline(painter, path(), isSelected(), m_HasIssue);

    const double w = boxWidth();
    const QFont font = FontManager::planLableFont();
    const double fw = QFontMetricsF(font).horizontalAdvance(m_FlowText);
    if (!(fw > 0.0))
        return;
    QPen text(m_HasIssue ? Qt::red : Qt::black);
    text.setCosmetic(true);
    painter->setPen(text);
    painter->setBrush(Qt::NoBrush);
    painter->setFont(font);
    const double s = 0.9 * w / fw;
    const double u = w / s;
    painter->save();
    painter->scale(s, -s);
    painter->drawText(QRectF(-u / 2.0, -0.45 * u, u, u / 2.0), Qt::AlignCenter, m_FlowText);
    painter->drawText(QRectF(-u / 2.0, -0.05 * u, u, u / 2.0), Qt::AlignCenter, m_FlowUnitText);
    painter->restore();
}

void Plan_Component_FlowInput::displayUnselected()
{
    CALL_TRACE_GUARD();
    setSelected(false);
    setPen(QPen());
    deleteGrips();
}

void Plan_Component_FlowInput::displaySelected()
{
    CALL_TRACE_GUARD();
    setSelected(true);
    // Never drawn with: it widens the bounding rectangle to the highlight's 8 pixels.
    QPen wide;
    wide.setWidth(8);
    setPen(wide);
    createGrips();
}

void Plan_Component_FlowInput::showGhost()
{
    CALL_TRACE_GUARD();
    auto *ghost = new QGraphicsPathItem(path());
    ghost->setPos(scenePos());
    ghost->setPen(Plan_Pens::componentGhostPen());
    Plan_GhostManager::addGhost(this, ghost);
}

void Plan_Component_FlowInput::hideGhost()
{
    CALL_TRACE_GUARD();
    Plan_GhostManager::deleteGhost(this);
}

void Plan_Component_FlowInput::createGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::addGrip(this, new Plan_Grip_FlowInput_Position(this), k_PlanFlowInputGripPosition);
    Maybe<Data_Component_FlowInput *> flowInput =
        DataGetter::Component::flowInput(m_ComponentID, currentScenario());
    if (!flowInput.hasValue())
        return;
    if (!flowInput.value()->outlet())
        Plan_GripManager::addGrip(this, new Plan_Grip_FlowInput_UnassignedOutlet(this),
                                  k_PlanFlowInputGripOutlet);
    updateGripPosition();
}

void Plan_Component_FlowInput::updateGripPosition()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::setGripPosition(this, scenePos(), k_PlanFlowInputGripPosition);
    Plan_GripManager::setGripPosition(this, scenePos() - QPointF(0.0, 0.5 * boxWidth()),
                                      k_PlanFlowInputGripOutlet);
}

void Plan_Component_FlowInput::deleteGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::deleteGrip(this, k_PlanFlowInputGripPosition);
    Plan_GripManager::deleteGrip(this, k_PlanFlowInputGripOutlet);
}
