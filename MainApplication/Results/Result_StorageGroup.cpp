/*
 * Answers two kinds of question about one storage group. Given an elevation, it asks the group's
 * components for their discharge, volume and lowest levels; given a storm event, it reads the
 * per-event lists, which have to be filled beforehand. The event results build on one another:
 * adequacy decides whether there is overflow, and overflow is added to the controlled discharge to
 * give the mitigated outflow.
 */
#include "Results/Result_StorageGroup.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Formulas/Storage/Storage.h"
#include "PopUpMessageManager.h"

#include <algorithm>

QList<Data_Component_ControlDevice *> Result_StorageGroup::listComponents_OutflowControls() const
{
    CALL_TRACE_GUARD();
    return m_ListOutflowControls;
}

QList<Data_Component_ControlDevice *> Result_StorageGroup::listComponents_InflowControls() const
{
    CALL_TRACE_GUARD();
    return m_ListInflowControls;
}

QList<Data_Component *> Result_StorageGroup::listComponents_NodesConduitsAndStorageAreas() const
{
    CALL_TRACE_GUARD();
    return m_ListNodesConduitsAndStorageAreas;
}

QList<Data_Component_Catchment *> Result_StorageGroup::listComponents_Catchments() const
{
    CALL_TRACE_GUARD();
    return m_ListCatchments;
}

QList<Data_Component_FlowInput *> Result_StorageGroup::listComponents_ConstantFlowInputs() const
{
    CALL_TRACE_GUARD();
    return m_ListConstantFlowInputs;
}

QList<double> Result_StorageGroup::listResults_HWL() const
{
    CALL_TRACE_GUARD();
    return m_ListHighWaterLevels;
}

QList<double> Result_StorageGroup::listResults_UnmitigatedInflow() const
{
    CALL_TRACE_GUARD();
    return m_ListUnmitigatedInflows;
}

QList<double> Result_StorageGroup::listResults_ControlledDischarge() const
{
    CALL_TRACE_GUARD();
    return m_ListControlledDischarges;
}

QList<double> Result_StorageGroup::listResults_StorageRequired() const
{
    CALL_TRACE_GUARD();
    return m_ListStorageRequired;
}

QList<double> Result_StorageGroup::listResults_StorageProvided() const
{
    CALL_TRACE_GUARD();
    return m_ListStorageProvided;
}

QList<int> Result_StorageGroup::listResults_CriticalStormDuration() const
{
    CALL_TRACE_GUARD();
    return m_ListCriticalStormDurations;
}

double Result_StorageGroup::result_DischargeFromOutflowControl(const Data_Component_ControlDevice *device,
                                                               int event, bool *found) const
{
    CALL_TRACE_GUARD();
    // found is written without a check and must not be null. It lets the caller tell the 0 of a
    // device that is not in this group from the 0 of one that is.
    if (!m_ListOutflowControls.contains(device)) {
        *found = false;
        return 0.0;
    }
    *found = true;
    // A group later in the order has no level for the event yet.
    if (event < 0 || event >= m_ListHighWaterLevels.size())
        return 0.0;
    // The group stores one controlled discharge per event, not one per device, so a single
    // device's flow is worked out from the event's water level.
    return device->flow(m_ListHighWaterLevels.at(event));
}

// Takes the same water level for all outflow controls and adds their flows; without outflow
// controls it is 0.
double Result_StorageGroup::calculateControlledDischarge(double elevation) const
{
    CALL_TRACE_GUARD();
    double discharge = 0.0;
    for (const Data_Component_ControlDevice *device : m_ListOutflowControls)
        discharge += device->flow(elevation);
    return discharge;
}

double Result_StorageGroup::calculateStorageVolume(double elevation) const
{
    CALL_TRACE_GUARD();
    double volume = 0.0;
    for (Data_Component *unit : m_ListNodesConduitsAndStorageAreas)
        volume += calculateStorageVolumeOfUnit(unit, elevation);
    return volume;
}

// The kind is tested before the matching conversion. A component of another kind brings up an
// error message and counts as 0, so calculateStorageVolume still goes on with the remaining units.
double Result_StorageGroup::calculateStorageVolumeOfUnit(Data_Component *unit, double elevation) const
{
    CALL_TRACE_GUARD();
    if (unit->isNode())
        return Storage::storageProvided_Node(unit->toNode(), elevation);
    if (unit->isConduit())
        return Storage::storageProvided_Conduit(unit->toConduit(), elevation);
    if (unit->isStorageArea())
        return unit->toStorageArea()->volumeAtElevation(elevation);
    PopUpMessageManager::popup(QStringLiteral("ERROR"),
                               QStringLiteral("Wrong component type in storage calcs."),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
    return 0.0;
}

void Result_StorageGroup::calculateLowestOutflowControlInvertAndOverflowElevation(
    const Data_Scenario *scenario, double *invert, double *overflowElevation) const
{
    CALL_TRACE_GUARD();
    Q_UNUSED(scenario);
    *invert = 0.0;
    *overflowElevation = 0.0;
    // The first device sets both values, because the starting 0 would otherwise win against any
    // positive elevation. The two minimums are taken separately and can come from different
    // devices: inverts 100.8 and 101.2 with overflow elevations 103.0 and 102.5 give 100.8 and
    // 102.5.
    for (qsizetype i = 0; i < m_ListOutflowControls.size(); ++i) {
        const Data_Component_ControlDevice *device = m_ListOutflowControls.at(i);
        *invert = i == 0 ? device->invert() : std::min(*invert, device->invert());
        *overflowElevation =
            i == 0 ? device->overflowElevation() : std::min(*overflowElevation, device->overflowElevation());
    }
}

// The comparison has no tolerance: 49.9 provided against 50 required is inadequate, 50 against 50
// is adequate.
bool Result_StorageGroup::isAdequateStorageProvided(int event) const
{
    CALL_TRACE_GUARD();
    const double required = m_ListStorageRequired.value(event, 0.0);
    // An event without an entry also reads as 0 here, so one that has not been calculated counts
    // as adequate.
    if (required == 0.0)
        return true;
    return m_ListStorageProvided.value(event, 0.0) >= required;
}

// Has as many entries as there are unmitigated inflows. Once storage falls short, by however
// little, the whole inflow beyond the controlled discharge overflows: with inflow 12, discharge 5
// and 50 required, providing 40 gives an overflow of 7, and providing 50 gives 0.
QList<double> Result_StorageGroup::listResults_Overflow() const
{
    CALL_TRACE_GUARD();
    QList<double> overflow;
    overflow.reserve(m_ListUnmitigatedInflows.size());
    for (int e = 0; e < m_ListUnmitigatedInflows.size(); ++e)
        overflow.append(isAdequateStorageProvided(e)
                            ? 0.0
                            : m_ListUnmitigatedInflows.at(e) - m_ListControlledDischarges.value(e, 0.0));
    return overflow;
}

// With adequate storage this is just the controlled discharge. Otherwise the overflow brings it
// back up to the unmitigated inflow: discharge 5 plus overflow 7 is the inflow of 12.
QList<double> Result_StorageGroup::listResults_MitigatedOutflow() const
{
    CALL_TRACE_GUARD();
    const QList<double> overflow = listResults_Overflow();
    QList<double> outflow;
    outflow.reserve(overflow.size());
    for (int e = 0; e < overflow.size(); ++e)
        outflow.append(m_ListControlledDischarges.value(e, 0.0) + overflow.at(e));
    return outflow;
}
