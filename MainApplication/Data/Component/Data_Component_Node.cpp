#include "Data_Component_Node.h"

#include "CallTraceGuard.h"

Data_Component_Node::Data_Component_Node() : Data_Component(ComponentType::Node), m_CustomNodeTypeIndex(0)
{
    CALL_TRACE_GUARD();
}

Data_Component_Node::~Data_Component_Node()
{
    CALL_TRACE_GUARD();
}

qint32 Data_Component_Node::customNodeTypeIndex() const
{
    return m_CustomNodeTypeIndex;
}

void Data_Component_Node::setCustomNodeTypeIndex(qint32 index)
{
    m_CustomNodeTypeIndex = index;
}

QList<Data_Component_Conduit *> Data_Component_Node::listConduitsAll() const
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Conduit *> conduits;
    for (Data_Component *component : m_ListAttachedComponents)
        if (component->isConduit())
            conduits.append(component->toConduit());
    return conduits;
}

void Data_Component_Node::attachConduit(Data_Component *component)
{
    CALL_TRACE_GUARD();
    m_ListAttachedComponents.append(component);
}

void Data_Component_Node::detachConduit(Data_Component *component)
{
    CALL_TRACE_GUARD();
    m_ListAttachedComponents.removeOne(component);
}
