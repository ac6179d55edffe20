/*
 * Gives a component its identity, name and layer, and turns a base pointer into a pointer to its
 * concrete class. Each cast compares the type code fixed at construction with the one it wants and
 * goes to checkTypeBeforeCasting on a mismatch; that call does not return then, so the static_cast
 * runs only for a matching code. The headers of the concrete classes are included because a
 * static_cast down the hierarchy needs the complete types.
 */
#include "Data_Component.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "PopUpMessageManager.h"

#include <QDebug>

#include <cstdlib>

// The type code goes both into the ID and into its own constant member, so a component can't
// change its kind later. A derived class must pass its own code here, as the casts trust it and
// nothing else. The layer stays null until setLayer is called.
Data_Component::Data_Component(quint16 componentType)
    : m_ComponentID(CALL_TRACE_INIT(this), componentType), m_ComponentType(componentType), m_Layer(nullptr)
{
}

Data_Component::~Data_Component()
{
    CALL_TRACE_GUARD();
}

ComponentID Data_Component::id() const
{
    CALL_TRACE_GUARD();
    return m_ComponentID;
}

QString Data_Component::name() const
{
    CALL_TRACE_GUARD();
    return m_Name;
}

void Data_Component::setName(const QString &name)
{
    CALL_TRACE_GUARD();
    m_Name = name;
}

// Stores only the pointer: the layer is not told about the component, and the destructor does not
// delete it.
void Data_Component::setLayer(Data_Layer *layer)
{
    CALL_TRACE_GUARD();
    m_Layer = layer;
}

// The pattern for the casts below. They read a member first, so the caller must rule out a null
// pointer. The codes are compared for equality, so a conduit label, for example, does not pass as
// a conduit.
Data_Component_Catchment *Data_Component::toCatchment()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::Catchment)
        checkTypeBeforeCasting(ComponentType::Catchment);
    return static_cast<Data_Component_Catchment *>(this);
}

Data_Component_Conduit *Data_Component::toConduit()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::Conduit)
        checkTypeBeforeCasting(ComponentType::Conduit);
    return static_cast<Data_Component_Conduit *>(this);
}

Data_Component_ControlDevice *Data_Component::toControlDevice()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::ControlDevice)
        checkTypeBeforeCasting(ComponentType::ControlDevice);
    return static_cast<Data_Component_ControlDevice *>(this);
}

Data_Component_FlowGage *Data_Component::toFlowGage()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::FlowGage)
        checkTypeBeforeCasting(ComponentType::FlowGage);
    return static_cast<Data_Component_FlowGage *>(this);
}

Data_Component_FlowInput *Data_Component::toFlowInput()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::FlowInput)
        checkTypeBeforeCasting(ComponentType::FlowInput);
    return static_cast<Data_Component_FlowInput *>(this);
}

Data_Component_Image *Data_Component::toImage()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::Image)
        checkTypeBeforeCasting(ComponentType::Image);
    return static_cast<Data_Component_Image *>(this);
}

Data_Component_Link *Data_Component::toLink()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::Link)
        checkTypeBeforeCasting(ComponentType::Link);
    return static_cast<Data_Component_Link *>(this);
}

Data_Component_Node *Data_Component::toNode()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::Node)
        checkTypeBeforeCasting(ComponentType::Node);
    return static_cast<Data_Component_Node *>(this);
}

Data_Component_StorageArea *Data_Component::toStorageArea()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::StorageArea)
        checkTypeBeforeCasting(ComponentType::StorageArea);
    return static_cast<Data_Component_StorageArea *>(this);
}

Data_Component_NodeLabel *Data_Component::toNodeLabel()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::NodeLabel)
        checkTypeBeforeCasting(ComponentType::NodeLabel);
    return static_cast<Data_Component_NodeLabel *>(this);
}

Data_Component_ConduitLabel *Data_Component::toConduitLabel()
{
    CALL_TRACE_GUARD();
    if (m_ComponentType != ComponentType::ConduitLabel)
        checkTypeBeforeCasting(ComponentType::ConduitLabel);
    return static_cast<Data_Component_ConduitLabel *>(this);
}

// Tests the kind again, so that it can also be called on its own: with a matching type it returns
// and has no effect.
void Data_Component::checkTypeBeforeCasting(quint16 expectedType)
{
    CALL_TRACE_GUARD();
    if (m_ComponentType == expectedType)
        return;
    PopUpMessageManager::popup(QStringLiteral("ERROR"),
                               QStringLiteral("Casting to wrong data component type. Program aborting."),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
    qDebug() << "Casting component of type" << m_ComponentType << "to type" << expectedType;
    // Has to stay the last step: if this function returned on a mismatch, the calling cast would
    // go on to its static_cast.
    std::abort();
}
