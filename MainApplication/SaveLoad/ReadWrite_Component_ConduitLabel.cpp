/*
 * Saves and loads the conduit a label belongs to and the label's placement, in a single section
 * that exists since version 12. For files before that, the conduit's upgrade step makes the label
 * with automatic placement instead.
 */
#include "SaveLoad/ReadWrite_Component_ConduitLabel.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::Component::ConduitLabel::exec(Data_Component_ConduitLabel *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_ConduitLabel>(__LINE__, component, {{12, &v12}});
}

bool SaveLoadManager::ReadWrite::Component::ConduitLabel::v12(Data_Component_ConduitLabel *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONDUIT LABEL v12"), __LINE__);
    // The conduit is required, so a label whose conduit cannot be resolved is refused before its
    // placement is read.
    if (!ComponentReference::strict<Data_Component_Conduit>(
            __LINE__, "conduitLabel->m_ConduitComponent", &component->m_ConduitComponent,
            "Conduit Label corresponding conduit does not exist.", "oldConduitPointer"))
        return false;
    quint16 positionType = component->positionType();
    QPointF centroid = component->relativePosition();
    field_quint16(__LINE__, "(quint16)conduitLabel->m_PositionType", &positionType, "positionType");
    field_QPointF(__LINE__, "conduitLabel->m_CentroidPosition", &centroid);
    // The type code is checked before either setter runs, so a refused code leaves the placement
    // unchanged, though the conduit pointer has been handled by then.
    if (!FieldDomains::readAccepts(FieldDomains::Field::ConduitLabelPositionType, positionType))
        return false;
    if (isReading()) {
        component->setPositionType(positionType);
        component->setRelativePosition(centroid);
    }
    return true;
}
