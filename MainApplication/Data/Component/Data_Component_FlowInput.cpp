/*
 * Keeps a plan position, a constant flow and the one link that carries the flow away, and finds
 * the receiving component through that link.
 */
#include "Data_Component_FlowInput.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Link.h"

Data_Component_FlowInput::Data_Component_FlowInput()
    : Data_Component(CALL_TRACE_INIT(ComponentType::FlowInput)), m_Link(nullptr), m_Position(0.0, 0.0),
      m_Flow(0.0)
{
}

Data_Component_FlowInput::~Data_Component_FlowInput()
{
    CALL_TRACE_GUARD();
}

QPointF Data_Component_FlowInput::position() const
{
    CALL_TRACE_GUARD();
    return m_Position;
}

void Data_Component_FlowInput::setPosition(const QPointF &position)
{
    CALL_TRACE_GUARD();
    m_Position = position;
}

double Data_Component_FlowInput::flow() const
{
    CALL_TRACE_GUARD();
    return m_Flow;
}

void Data_Component_FlowInput::setFlow(double flow)
{
    CALL_TRACE_GUARD();
    m_Flow = flow;
}

Data_Component_Link *Data_Component_FlowInput::link() const
{
    CALL_TRACE_GUARD();
    return m_Link;
}

Data_Component *Data_Component_FlowInput::outlet() const
{
    CALL_TRACE_GUARD();
    // The target is read from the link at each call, so a reassigned link takes effect without any
    // update here. Null can mean no link or a link without a target.
    return m_Link ? m_Link->target() : nullptr;
}
