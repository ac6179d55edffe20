/*
 * Saves and loads a flow input's position, flow and link in one section for both directions.
 * Position and flow go through locals and are set when reading, while the link reference works on
 * the member directly.
 */
#include "SaveLoad/ReadWrite_Component_FlowInput.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

// No upgrade step is passed, so with a file older than 3 nothing here sets these fields.
bool SaveLoadManager::ReadWrite::Component::FlowInput::exec(Data_Component_FlowInput *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_FlowInput>(__LINE__, component, {{3, &v3}});
}

bool SaveLoadManager::ReadWrite::Component::FlowInput::v3(Data_Component_FlowInput *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" FLOW INPUT v3"), __LINE__);
    QPointF position = component->position();
    double flow = component->flow();
    field_QPointF(__LINE__, "flowInput->m_Position", &position);
    field_qreal(__LINE__, "flowInput->m_Flow", &flow);
    // The result is not looked at, so an unresolved link does not fail the flow input.
    ComponentReference::lenient<Data_Component_Link>(__LINE__, "flowInput->m_Link", &component->m_Link,
                                                     "oldLinkPointer");
    if (isReading()) {
        component->setPosition(position);
        component->setFlow(flow);
    }
    return true;
}
