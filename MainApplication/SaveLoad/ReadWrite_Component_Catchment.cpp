/*
 * Moves a catchment's own fields between the component and the file buffer, with one routine for
 * both directions. Values are copied into locals, passed through the buffer calls in file order,
 * and set back on the component when reading. The link is the exception: its reference works on
 * the component's member directly.
 */
#include "SaveLoad/ReadWrite_Component_Catchment.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Link.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

// The one section dates from version 0, so no step for older files is passed.
bool SaveLoadManager::ReadWrite::Component::Catchment::exec(Data_Component_Catchment *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_Catchment>(__LINE__, component, {{0, &v0}});
}

bool SaveLoadManager::ReadWrite::Component::Catchment::v0(Data_Component_Catchment *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CATCHMENT v0"), __LINE__);
    QPointF position = component->position();
    double area = component->area();
    double runoffCoef = component->runoffCoef_Raw();
    double timeOfConcentration = component->timeOfConcentration();
    field_QPointF(__LINE__, "catchment->m_Position", &position);
    field_qreal(__LINE__, "catchment->m_Area", &area);
    field_qreal(__LINE__, "catchment->m_RunoffCoef", &runoffCoef);
    field_qreal(__LINE__, "catchment->m_TimeOfConcentration", &timeOfConcentration);
    QList<double> areas = component->listLandUseAreas();
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "catchment->m_ListLandUseAreas.size()", quint64(areas.size()));
        for (double landUseArea : std::as_const(areas))
            bufferAdd_qreal(__LINE__, "landUseArea", landUseArea);
    } else {
        quint64 count = 0;
        // The count precedes the areas in the file. If it is not accepted, the section ends before
        // any setter has run.
        if (!bufferTake_count(__LINE__, "numLandUseAreas", 8, &count))
            return false;
        // A stream that breaks partway ends the loop instead of letting it run through the rest of
        // the count.
        for (quint64 i = 0; i < count && streamOk(); ++i) {
            double landUseArea = 0.0;
            bufferTake_qreal(__LINE__, "landUseArea", &landUseArea);
            areas.append(landUseArea);
        }
    }
    // The result is not looked at, so a link that cannot be resolved does not fail the catchment.
    ComponentReference::lenient<Data_Component_Link>(__LINE__, "catchment->link()", &component->m_Link,
                                                     "oldLinkPointer");
    bool setManually = component->flag_AreaAndRunoffCoefSetManually();
    field_bool(__LINE__, "catchment->flag_AreaAndRunoffCoefSetManually()", &setManually);
    if (isReading()) {
        component->setPosition(position);
        component->setArea(area);
        component->setRunoffCoef(runoffCoef);
        component->setTimeOfConcentration(timeOfConcentration);
        component->setLandUseAreas(areas);
        component->setFlag_AreaAndRunoffCoefSetManually(setManually);
    }
    return true;
}
