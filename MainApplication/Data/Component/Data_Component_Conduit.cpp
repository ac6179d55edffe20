#include "Data_Component_Conduit.h"

#include "CallTraceGuard.h"

Data_Component_Conduit::Data_Component_Conduit()
    : Data_Component(ComponentType::Conduit), m_NodeUS(nullptr), m_NodeDS(nullptr)
{
    CALL_TRACE_GUARD();
}

Data_Component_Conduit::~Data_Component_Conduit()
{
    CALL_TRACE_GUARD();
}

Data_Component_Node *Data_Component_Conduit::nodeUS() const
{
    CALL_TRACE_GUARD();
    return m_NodeUS;
}

Data_Component_Node *Data_Component_Conduit::nodeDS() const
{
    CALL_TRACE_GUARD();
    return m_NodeDS;
}
