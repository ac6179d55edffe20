/*
 * Saves and loads the section of one node label, with the same calls serving both directions. The
 * node reference comes first, then position type, centroid and alignment, in the order the bytes
 * have in the file. The section has a single part, tied to minor version 12. Values travel through
 * locals, and reading hands them to the setters once both codes are accepted.
 */
#include "SaveLoad/ReadWrite_Component_NodeLabel.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::Component::NodeLabel::exec(Data_Component_NodeLabel *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_NodeLabel>(__LINE__, component, {{12, &v12}});
}

bool SaveLoadManager::ReadWrite::Component::NodeLabel::v12(Data_Component_NodeLabel *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" NODE LABEL v12"), __LINE__);
    if (!ComponentReference::strict<Data_Component_Node>(
            __LINE__, "nodeLabel->m_NodeComponent", &component->m_NodeComponent,
            "Node Label corresponding node does not exist.", "oldNodePointer"))
        return false;
    // The locals start with the component's present values: writing sends these, and reading
    // overwrites them.
    quint16 positionType = component->positionType();
    QPointF centroid = component->relativePosition();
    quint16 alignment = component->automaticPositionAlignment();
    field_quint16(__LINE__, "(quint16)nodeLabel->m_PositionType", &positionType, "positionType");
    field_QPointF(__LINE__, "nodeLabel->m_CentroidPosition", &centroid);
    field_quint16(__LINE__, "(quint16)nodeLabel->m_AutomaticPositionAlignment", &alignment,
                  "automaticPositionAlignment");
    // Both codes are tested before the setters run, so a refused one leaves placement and
    // alignment unchanged.
    if (!FieldDomains::readAccepts(FieldDomains::Field::NodeLabelPositionType, positionType) ||
        !FieldDomains::readAccepts(FieldDomains::Field::NodeLabelAlignment, alignment))
        return false;
    if (isReading()) {
        component->setPositionType(positionType);
        component->setRelativePosition(centroid);
        component->setAutomaticPositionAlignment(alignment);
    }
    return true;
}
