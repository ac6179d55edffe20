/*
 * Picks the member of the source that holds a link by the source's component type, then removes
 * the link from it or puts it in. Both switches have to cover the same types, or a link could
 * leave a source and not return on undo. A null source counts as ComponentType::None and ends in
 * the logged default branch.
 */
#include "Command_Link_SourceAttachment.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"

#include <QDebug>

namespace {

// Clears a single-link member only if it holds this very link; a source that points at another
// link keeps it, and the result is false.
bool linkAttachmentClear(Data_Component_Link *&member, const Data_Component_Link *link)
{
    CALL_TRACE_GUARD();
    if (member != link)
        return false;
    member = nullptr;
    return true;
}

} // namespace

bool Command_Link_SourceAttachment::detachFromSource(Data_Component_Link *link)
{
    CALL_TRACE_GUARD();
    Data_Component *source = link->source();
    switch (source ? source->componentType() : ComponentType::None) {
    case ComponentType::Catchment:
        return linkAttachmentClear(source->toCatchment()->m_Link, link);
    case ComponentType::ControlDevice:
        return linkAttachmentClear(source->toControlDevice()->m_Link, link);
    case ComponentType::FlowGage:
        // removeOne drops the first match only and returns false when the list does not hold the
        // link.
        return source->toFlowGage()->m_ListLinks.removeOne(link);
    case ComponentType::FlowInput:
        return linkAttachmentClear(source->toFlowInput()->m_Link, link);
    case ComponentType::Node:
        return source->toNode()->m_ListAttachedComponents.removeOne(link);
    case ComponentType::StorageArea:
        return source->toStorageArea()->m_listLinksDS.removeOne(link);
    default:
        qDebug() << "ERROR: This component type is not supported yet";
        return false;
    }
}

// Expects the link to be detached: the lists append without looking for it, so a second call would
// enter it twice, while a single-link member is just overwritten.
void Command_Link_SourceAttachment::attachToSource(Data_Component_Link *link)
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
