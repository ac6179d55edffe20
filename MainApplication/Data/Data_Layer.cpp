/*
 * Gives access to a layer's names, parent and rules, with the short name optionally taken from the
 * parent.
 */
#include "Data/Data_Layer.h"

#include "CallTraceGuard.h"

Data_Layer::Data_Layer()
{
    CALL_TRACE_GUARD();
}

Maybe<Data_Layer *> Data_Layer::parent() const
{
    CALL_TRACE_GUARD();
    if (m_ParentLayer)
        return Maybe<Data_Layer *>(m_ParentLayer);
    return Maybe<Data_Layer *>();
}

QString Data_Layer::nameFull() const
{
    CALL_TRACE_GUARD();
    return m_NameFull;
}

QString Data_Layer::nameShort() const
{
    CALL_TRACE_GUARD();
    // This climbs until a layer does not inherit or has no parent, so parent links must not form a
    // cycle.
    if (m_InheritNameShortFromParent && m_ParentLayer)
        return m_ParentLayer->nameShort();
    return m_NameShort;
}

Data_LayerRules *Data_Layer::rules()
{
    CALL_TRACE_GUARD();
    return &m_Rules;
}
