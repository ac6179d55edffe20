/*
 * Implements a small value that identifies a component by address and carries its kind beside it.
 * Validity, equality and hashing look at the address alone, while the kind queries look at the
 * stored code alone. An ID with a null address and the Node code would therefore answer true to
 * isNode and false to isValid.
 */
#include "ComponentID.h"

#include "CallTraceGuard.h"

#include <QHashFunctions>

// Default construction gives it a null address and the kind None. Since equality ignores the kind,
// it equals every other ID whose address is null.
const ComponentID ComponentID::INVALID_ID;

ComponentID::ComponentID() : m_Pointer(CALL_TRACE_INIT(nullptr)), m_ComponentType(ComponentType::None) {}

ComponentID::ComponentID(Data_Component *pointer, quint16 componentType)
    : m_Pointer(CALL_TRACE_INIT(pointer)), m_ComponentType(componentType)
{
}

bool ComponentID::isValid() const
{
    CALL_TRACE_GUARD();
    return m_Pointer != nullptr;
}

quint64 ComponentID::pointer() const
{
    CALL_TRACE_GUARD();
    // The step through quintptr lets an address of either 32 or 64 bits widen to the same integer
    // type.
    return quint64(reinterpret_cast<quintptr>(m_Pointer));
}

Data_Component *ComponentID::rawPointer() const
{
    CALL_TRACE_GUARD();
    return m_Pointer;
}

quint16 ComponentID::componentType() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType;
}

bool ComponentID::operator==(const ComponentID &other) const
{
    CALL_TRACE_GUARD();
    return m_Pointer == other.m_Pointer;
}

bool ComponentID::isCatchment() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Catchment;
}

bool ComponentID::isConduit() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Conduit;
}

bool ComponentID::isControlDevice() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::ControlDevice;
}

bool ComponentID::isFlowGage() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::FlowGage;
}

bool ComponentID::isFlowInput() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::FlowInput;
}

bool ComponentID::isImage() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Image;
}

bool ComponentID::isLink() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Link;
}

bool ComponentID::isNode() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Node;
}

bool ComponentID::isStorageArea() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::StorageArea;
}

bool ComponentID::isNodeLabel() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::NodeLabel;
}

bool ComponentID::isConduitLabel() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::ConduitLabel;
}

// Equal IDs must hash alike, so the kind has to stay out of the hash for as long as operator==
// ignores it.
size_t qHash(const ComponentID &id, size_t seed)
{
    CALL_TRACE_GUARD();
    return qHash(id.pointer(), seed);
}
