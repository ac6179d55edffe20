#include "Command_Link_Destroy.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"

#include <QDebug>

Command_Link_Destroy::Command_Link_Destroy(const Data_Component_Link *link)
    : m_Link(CALL_TRACE_INIT(link->id()))
{
}

void Command_Link_Destroy::detachFromSource(Data_Component_Link *link)
{
    CALL_TRACE_GUARD();
    Data_Component *source = link->source();
    switch (source ? source->componentType() : ComponentType::None) {
    case ComponentType::Catchment:
        source->toCatchment()->m_Link = nullptr;
        break;
    case ComponentType::ControlDevice:
        source->toControlDevice()->m_Link = nullptr;
        break;
    case ComponentType::FlowGage:
        source->toFlowGage()->m_ListLinks.removeOne(link);
        break;
    case ComponentType::FlowInput:
        source->toFlowInput()->m_Link = nullptr;
        break;
    case ComponentType::Node:
        source->toNode()->m_ListAttachedComponents.removeOne(link);
        break;
    case ComponentType::StorageArea:
        source->toStorageArea()->m_listLinksDS.removeOne(link);
        break;
    default:
        qDebug() << "ERROR: This component type is not supported yet";
    }
}

void Command_Link_Destroy::attachToSource(Data_Component_Link *link)
{
    CALL_TRACE_GUARD();
    Data_Component *source = link->source();
    switch (source ? source->componentType() : ComponentType::None) {
    case ComponentType::Catchment:
        source->toCatchment()->m_Link = link;
        break;
    case ComponentType::ControlDevice:
        source->toControlDevice()->m_Link = link;
        break;
    case ComponentType::FlowGage:
        source->toFlowGage()->m_ListLinks.append(link);
        break;
    case ComponentType::FlowInput:
        source->toFlowInput()->m_Link = link;
        break;
    case ComponentType::Node:
        source->toNode()->m_ListAttachedComponents.append(link);
        break;
    case ComponentType::StorageArea:
        source->toStorageArea()->m_listLinksDS.append(link);
        break;
    default:
        qDebug() << "ERROR: This component type is not supported yet";
    }
}

void Command_Link_Destroy::redo()
{
    CALL_TRACE_GUARD();
    if (!takeOutOfScenario({m_Link}))
        return;
    Data_Component_Link *link = m_Link.rawPointer()->toLink();
    currentScenario()->removeLink(link, link->target());
    detachFromSource(link);
    ComponentUpdateTracker::componentUpdated(link->source() ? link->source()->id() : ComponentID::INVALID_ID);
    ComponentUpdateTracker::componentRemoved(m_Link);
}

void Command_Link_Destroy::undo()
{
    CALL_TRACE_GUARD();
    if (!putIntoScenario({m_Link}))
        return;
    Data_Component_Link *link = m_Link.rawPointer()->toLink();
    currentScenario()->addLink(link, link->target());
    attachToSource(link);
    ComponentUpdateTracker::componentUpdated(link->source() ? link->source()->id() : ComponentID::INVALID_ID);
    ComponentUpdateTracker::componentAdded(m_Link);
}
