/*
 * Lets a design run take over passes of the run before it when they start from the same pipe
 * records, and stores the passes it works out itself. Pass n is compared with pass n of
 * s_LastRunPasses; on a match the stored inverts, elevations and node records are written back and
 * the record moves to s_RunPasses. recordPass appends there too, so the size of s_RunPasses is the
 * number of the pass to come. Values are matched by position, so the conduit and node lists must
 * keep their order from storing to replaying.
 */
#include "Results/AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Scenario.h"

QList<AutomatedDesignCalculations::PassRecord> AutomatedDesignCalculations::s_LastRunPasses;
QList<AutomatedDesignCalculations::PassRecord> AutomatedDesignCalculations::s_RunPasses;
bool AutomatedDesignCalculations::s_RecordingPasses = false;
// Can hold when s_RecordingPasses does not: calculateResults may still reuse flows in a run whose
// elevations are not replayed.
bool AutomatedDesignCalculations::s_RecordingFlows = false;

QList<qint64> AutomatedDesignCalculations::conduitRecordsNow()
{
    CALL_TRACE_GUARD();
    QList<qint64> records(s_ListConduits.size());
    qint64 *record = records.data();
    for (const Data_Component_Conduit *conduit : std::as_const(s_ListConduits))
        *record++ = conduit->catalogIndex();
    return records;
}

// The checks all come before the first write, so a false return leaves conduits and nodes as they
// were.
bool AutomatedDesignCalculations::replayPass()
{
    CALL_TRACE_GUARD();
    // Decided at the first pass, once the run knows its structure and relative components.
    if (s_RunPasses.isEmpty()) {
        const Data_Scenario *scenario = currentScenario();
        s_RecordingFlows = s_RunStructureFound && !s_RecomputeAllResultsPerConduit;
        s_RecordingPasses = s_RecordingFlows && s_ListControlDevices.isEmpty() &&
                            scenario->listStorageAreas().isEmpty() && s_ListConduitsOutsideDesign.isEmpty();
    }
    const qsizetype pass = s_RunPasses.size();
    if (!s_RecordingPasses || pass >= s_LastRunPasses.size())
        return false;
    PassRecord &last = s_LastRunPasses[pass];
    if (last.conduitRecords.size() != s_ListConduits.size() || last.nodeRecords.size() != s_ListNodes.size())
        return false;
    const qint64 *records = last.conduitRecords.constData();
    for (qsizetype i = 0; i < s_ListConduits.size(); ++i)
        if (std::as_const(s_ListConduits)[i]->catalogIndex() != records[i])
            return false;
    // Conduit i has its inverts at 2i and 2i + 1, upstream first: conduit 3 reads entries 6 and 7.
    const double *inverts = last.conduitInverts.constData();
    for (Data_Component_Conduit *conduit : std::as_const(s_ListConduits)) {
        conduit->setInvertUS(*inverts++);
        conduit->setInvertDS(*inverts++);
    }
    const double *elevations = last.nodeElevations.constData();
    const qint64 *nodeRecords = last.nodeRecords.constData();
    for (Data_Component_Node *node : std::as_const(s_ListNodes)) {
        node->setInvert(*elevations++);
        node->setTop(*elevations++);
        node->setCatalogIndex(*nodeRecords++);
    }
    // Without storage areas and devices it only empties the pass's lists of their new elevations.
    assignRelativeElevations();
    // The flows in conduitResults move along, as calculateResults reads them from the last entry
    // of s_RunPasses before putting its own in their place.
    s_RunPasses.append(std::move(last));
    ++s_PartsFigures.passesTakenOver;
    return true;
}

// Leaves conduitResults empty; calculateResults sizes and fills it.
void AutomatedDesignCalculations::recordPass(QList<qint64> conduitRecords)
{
    CALL_TRACE_GUARD();
    PassRecord record;
    record.conduitRecords = std::move(conduitRecords);
    record.conduitInverts.resize(2 * s_ListConduits.size());
    double *inverts = record.conduitInverts.data();
    for (const Data_Component_Conduit *conduit : std::as_const(s_ListConduits)) {
        *inverts++ = conduit->unlockedInvertUS();
        *inverts++ = conduit->unlockedInvertDS();
    }
    record.nodeElevations.resize(2 * s_ListNodes.size());
    record.nodeRecords.resize(s_ListNodes.size());
    double *elevations = record.nodeElevations.data();
    qint64 *nodeRecords = record.nodeRecords.data();
    for (const Data_Component_Node *node : std::as_const(s_ListNodes)) {
        *elevations++ = node->invert();
        *elevations++ = node->top();
        *nodeRecords++ = node->catalogIndex();
    }
    s_RunPasses.append(std::move(record));
}
