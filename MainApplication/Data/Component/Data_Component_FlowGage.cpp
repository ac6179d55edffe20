/*
 * Keeps a plan position and a list of links, and resolves the links to the components they point
 * at when asked.
 */
#include "Data_Component_FlowGage.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Link.h"

Data_Component_FlowGage::Data_Component_FlowGage()
    : Data_Component(CALL_TRACE_INIT(ComponentType::FlowGage)), m_Position(0.0, 0.0)
{
}

Data_Component_FlowGage::~Data_Component_FlowGage()
{
    CALL_TRACE_GUARD();
}

QPointF Data_Component_FlowGage::position() const
{
    CALL_TRACE_GUARD();
    return m_Position;
}

void Data_Component_FlowGage::setPosition(const QPointF &position)
{
    CALL_TRACE_GUARD();
    m_Position = position;
}

QList<Data_Component_Link *> Data_Component_FlowGage::links() const
{
    CALL_TRACE_GUARD();
    return m_ListLinks;
}

QList<Data_Component *> Data_Component_FlowGage::gagedComponents() const
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> components;
    components.reserve(m_ListLinks.size());
    // A link without a target still adds a null entry, so index i here and in links() belong to
    // the same link. The links themselves must not be null.
    for (const Data_Component_Link *link : m_ListLinks)
        components.append(link->target());
    return components;
}
