/*
 * Draws a constant flow input as a box holding its flow value and unit. updateFromData copies the
 * position, builds the frame path and stores both texts in the user's units; paint only reads
 * those stored results and fits the text to the box. A change of flow, units or icon width
 * therefore shows correctly only after updateFromData has run again. The protected overrides
 * supply the text frame base with the link, the grips and the grip distance of this kind.
 */
#include "Plan_Component_FlowInput.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Data_ProjectOptions.h"
#include "DataGetter.h"
#include "FontManager.h"
#include "General/FixedText.h"
#include "Plan/Grip/Plan_Grip_FlowInput_Position.h"
#include "Plan/Grip/Plan_Grip_FlowInput_UnassignedOutlet.h"
#include "Plan/Plan_PathManager.h"
#include "UnitsManager.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double k_PlanFlowInputZValue = 9.0;

} // namespace

Plan_Component_FlowInput::Plan_Component_FlowInput(ComponentID id)
    : Plan_Component_TextFrame(CALL_TRACE_INIT(id), k_PlanFlowInputZValue)
{
    // Called here, not left to the base constructor, because only now does the virtual call reach
    // this class's version.
    updateFromData();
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

Maybe<Data_Component_Link *> Plan_Component_FlowInput::dataLink()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_FlowInput *> flowInput =
        DataGetter::Component::flowInput(m_ComponentID, currentScenario());
    // An input that is not found reports an empty Maybe, the same type of answer as link() gives
    // for one that is found.
    if (!flowInput.hasValue())
        return Maybe<Data_Component_Link *>();
    return flowInput.value()->link();
}

Plan_Grip *Plan_Component_FlowInput::newPositionGrip()
{
    CALL_TRACE_GUARD();
    return new Plan_Grip_FlowInput_Position(this);
}

Plan_Grip *Plan_Component_FlowInput::newUnassignedOutletGrip()
{
    CALL_TRACE_GUARD();
    return new Plan_Grip_FlowInput_UnassignedOutlet(this);
}

double Plan_Component_FlowInput::outletGripDrop() const
{
    CALL_TRACE_GUARD();
    // Half the side of the square: a box 2 units wide gives a drop of 1.
    return 0.5 * boxWidth();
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
    // The data holds the flow in internal units; it is converted first and then rounded to the
    // user's flow precision, so the stored text is for display and not for calculation.
    m_FlowText = FixedText::number(UnitsManager::convertUnitsFromInternalToUser(flowInput->flow(), UnitRoles::Flow),
                                   int(UnitsManager::unitPrecision(UnitRoles::Flow)));
    m_FlowUnitText = UnitsManager::unitString(UnitRoles::Flow);
    // Requests a repaint even when the frame path is unchanged and only the texts differ.
    update();
    updateGripPosition();
}

void Plan_Component_FlowInput::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    setUpFillPainter(painter);
    painter->drawPath(path());
    Plan_Component::paintOutline(painter, path(), isSelected(), m_HasIssue);

    const double w = boxWidth();
    const QFont font = FontManager::planLableFont();
    const double fw = QFontMetricsF(font).horizontalAdvance(m_FlowText);
    // An empty flow text has no width and would make the scale below a division by zero. Written
    // as a negation, the test also stops on NaN.
    if (!(fw > 0.0))
        return;
    setUpTextPainter(painter, font);
    // The flow text alone sets the scale, filling 90% of the width, and the unit shares it. With w
    // = 2 and fw = 6, s is 0.3 and the text spans 1.8; u, the box width in text units, is about
    // 6.67.
    const double s = 0.9 * w / fw;
    const double u = w / s;
    painter->save();
    // The negative y factor turns the text upright on the y-up plan, so negative y in the
    // rectangles below lies above the centre. For w = 2 the flow is centred 0.4 above it and the
    // unit 0.4 below.
    painter->scale(s, -s);
    painter->drawText(QRectF(-u / 2.0, -0.45 * u, u, u / 2.0), Qt::AlignCenter, m_FlowText);
    painter->drawText(QRectF(-u / 2.0, -0.05 * u, u, u / 2.0), Qt::AlignCenter, m_FlowUnitText);
    painter->restore();
}
