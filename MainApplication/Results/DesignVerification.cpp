/*
 * Checks a design or results update against a full recomputation by flattening both outcomes into
 * ordered lists of entries and comparing them bit for bit. The two verify methods share one
 * sequence: record the present outcome, move the stored data aside, rerun from a reset, record
 * again, put the first outcome back, then compare. The recorders append in a fixed order because
 * the comparison pairs entries by position, not by key. A mismatch ends the process with a message
 * naming the first entry that differs. File-level statics hold the on/off switch, the flag for a
 * running check and the counts of passed checks.
 */
#include "Results/DesignVerification.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManager.h"
#include "Results/ResultsManagerParts.h"

#include <bit>

namespace {

// Three states: -1 means the environment has not been read yet, 0 is off, 1 is on.
int s_DesignVerificationEnabled = -1;
// True only while a verify method does its full run and puts the kept state back. It is cleared
// before the comparison.
bool s_DesignVerificationRunning = false;
// Both counters go up only after a comparison has found no difference.
qint64 s_DesignVerificationDesignChecks = 0;
qint64 s_DesignVerificationResultsChecks = 0;

// Appends one entry. An index of -1 marks a value that stands alone, and describe() then prints no
// bracketed position.
void designVerificationAdd(DesignVerification::State &state, Data_Component *component,
                           DesignVerification::Field field, quint64 bits, qint64 index = -1)
{
    CALL_TRACE_GUARD();
    DesignVerification::Entry entry;
    entry.component = component;
    entry.field = field;
    entry.index = index;
    entry.bits = bits;
    state.append(entry);
}

// Stores the bit pattern of the double, so the comparison is exact: 0.0 and -0.0 count as
// different, while a NaN equals a NaN with the same bits. There is no tolerance for rounding.
void designVerificationAddDouble(DesignVerification::State &state, Data_Component *component,
                                 DesignVerification::Field field, double value)
{
    CALL_TRACE_GUARD();
    designVerificationAdd(state, component, field, std::bit_cast<quint64>(value));
    // Affects only how valueText() prints the entry; the comparison looks at the bits either way.
    state.last().isDouble = true;
}

// The name is kept as a pointer and later compared as one. Pass a string literal from a call site
// that both runs go through, never a temporary buffer.
void designVerificationAddResult(DesignVerification::State &state, Data_Component *component, const char *name,
                                 double value, qint64 index = -1)
{
    CALL_TRACE_GUARD();
    designVerificationAddDouble(state, component, DesignVerification::Field::Result, value);
    state.last().name = name;
    state.last().index = index;
}

// Records the size first, at index -1, then the values. The list {1.5, 2.0} gives three entries: 2
// at -1, 1.5 at 0 and 2.0 at 1. If the other run has three values, the size entry already differs,
// so the message reads as a changed count and not as a shifted value. An empty list still leaves
// its size of 0.
void designVerificationAddResults(DesignVerification::State &state, Data_Component *component, const char *name,
                                  const QList<double> &values)
{
    CALL_TRACE_GUARD();
    designVerificationAddResult(state, component, name, double(values.size()), -1);
    for (qsizetype i = 0; i < values.size(); ++i)
        designVerificationAddResult(state, component, name, values.at(i), i);
}

// Records which components a list holds, by address, with the size first as for plain values. The
// order counts: {A, B} against {B, A} differs at index 0.
template <typename T>
void designVerificationAddMembers(DesignVerification::State &state, Data_Component *owner, const char *name,
                                  const QList<T *> &components)
{
    CALL_TRACE_GUARD();
    designVerificationAddResult(state, owner, name, double(components.size()), -1);
    for (qsizetype i = 0; i < components.size(); ++i) {
        // The cast to the base class comes before the conversion to an integer, so a component
        // gives the same number whatever pointer type the list uses.
        designVerificationAdd(state, owner, DesignVerification::Field::Result,
                              quint64(quintptr(static_cast<const Data_Component *>(components.at(i)))), i);
        state.last().name = name;
    }
}

} // namespace

// Reads the environment on the first call only, and not at all if setEnabled() came earlier. Unset
// or non-numeric text reads as 0, and numbers other than 1 also mean off. The verify methods do
// not ask this themselves, so the decision to run them lies with the caller.
bool DesignVerification::isEnabled()
{
    CALL_TRACE_GUARD();
    if (s_DesignVerificationEnabled < 0)
        s_DesignVerificationEnabled = qEnvironmentVariableIntValue("MORNVALE_VERIFY_DESIGN") == 1 ? 1 : 0;
    return s_DesignVerificationEnabled == 1;
}

void DesignVerification::setEnabled(bool enabled)
{
    CALL_TRACE_GUARD();
    s_DesignVerificationEnabled = enabled ? 1 : 0;
}

// Lets other code tell the side run from an ordinary update.
bool DesignVerification::isVerifying()
{
    CALL_TRACE_GUARD();
    return s_DesignVerificationRunning;
}

qint64 DesignVerification::designChecks()
{
    CALL_TRACE_GUARD();
    return s_DesignVerificationDesignChecks;
}

qint64 DesignVerification::resultsChecks()
{
    CALL_TRACE_GUARD();
    return s_DesignVerificationResultsChecks;
}

// Takes a snapshot that serves two purposes: comparison, and input for restoreDesignState(). The
// pass counts come from the latest design run, so the snapshot has to be taken before another run
// replaces them.
DesignVerification::State DesignVerification::designState(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    State state;
    const QList<Data_Component_Conduit *> conduits = scenario->listConduits();
    const QList<Data_Component_Node *> nodes = scenario->listNodes();
    state.reserve(10 * conduits.size() + 9 * nodes.size() + 16);
    // The counts stand at the front, so a component added or lost is reported as a changed count
    // before the per-component values fall out of step.
    designVerificationAdd(state, nullptr, Field::ComponentCount, quint64(scenario->listComponents().size()));
    const QList<int> &passes = AutomatedDesignCalculations::lastPassCounts();
    for (qsizetype i = 0; i < passes.size(); ++i)
        designVerificationAdd(state, nullptr, Field::DesignPasses, quint64(passes.at(i)), i);
    visitDesignValues(scenario, [&state](Data_Component *component, Field field, quint64 bits, bool isDouble,
                                         qint64 index) {
        designVerificationAdd(state, component, field, bits, index);
        state.last().isDouble = isDouble;
    });
    return state;
}

// Writes values back through the ordinary setters, in recorded order. The entries hold raw
// component pointers, so the components must still exist; nothing is created or deleted here.
void DesignVerification::restoreDesignState(const State &state)
{
    CALL_TRACE_GUARD();
    for (const Entry &entry : state)
        restoreValue(entry.component, entry.field, entry.bits);
}

// Turns the stored bits back into the type that the field's setter takes. Count entries have a
// null component, which is harmless because their cases leave without touching it.
void DesignVerification::restoreValue(Data_Component *component, Field field, quint64 bits)
{
    CALL_TRACE_GUARD();
    // Computed for every field but meaningful only where the bits came from a double; the integer,
    // enum and flag cases read the bits directly.
    const double value = std::bit_cast<double>(bits);
    switch (field) {
    case Field::ConduitCatalogIndex:
        // The conversion back to signed keeps negative numbers: a -1 stored as 64 set bits returns
        // as -1.
        component->toConduit()->setCatalogIndex(qint64(bits));
        break;
    case Field::ConduitUnlockedInvertUS:
        component->toConduit()->setInvertUS(value);
        break;
    case Field::ConduitUnlockedInvertDS:
        component->toConduit()->setInvertDS(value);
        break;
    case Field::ConduitLockedElevationUS:
        component->toConduit()->setLockedElevationUS(value);
        break;
    case Field::ConduitLockedElevationDS:
        component->toConduit()->setLockedElevationDS(value);
        break;
    case Field::ConduitLockTypeUS:
        component->toConduit()->setLockedElevationTypeUS(LockedElevationType(bits));
        break;
    case Field::ConduitLockTypeDS:
        component->toConduit()->setLockedElevationTypeDS(LockedElevationType(bits));
        break;
    case Field::ConduitCatalogIndexLocked:
        component->toConduit()->setFlag_CatalogIndexLocked(bits != 0);
        break;
    case Field::NodeInvert:
        component->toNode()->setInvert(value);
        break;
    case Field::NodeTop:
        component->toNode()->setTop(value);
        break;
    case Field::NodeCatalogIndex:
        component->toNode()->setCatalogIndex(qint64(bits));
        break;
    case Field::NodeInvertLocked:
        component->toNode()->setFlag_InvertLocked(bits != 0);
        break;
    case Field::NodeTopLocked:
        component->toNode()->setFlag_TopLocked(bits != 0);
        break;
    case Field::NodeCatalogIndexLocked:
        component->toNode()->setFlag_CatalogIndexLocked(bits != 0);
        break;
    case Field::StorageAreaBottom:
        component->toStorageArea()->setFixedBottomElevation(value);
        break;
    case Field::ControlDeviceInvert:
        component->toControlDevice()->setInvert(value);
        break;
    case Field::ControlDeviceOverflow:
        component->toControlDevice()->setOverflowElevation(value);
        break;
    // The drawing and the counts are compared only: the design puts them back itself.
    case Field::ConduitNodeUS:
    case Field::ConduitNodeDS:
    case Field::NodeAttachedConduit:
    case Field::ComponentCount:
    case Field::DesignPasses:
    case Field::Result:
    case Field::IssueText:
        break;
    }
}

// Copies numbers, text and component addresses, and keeps no pointer to a result object. That lets
// the first snapshot outlive the results it was read from when verifyResults() takes the stores
// away.
DesignVerification::State DesignVerification::resultsState()
{
    CALL_TRACE_GUARD();
    State state;
    const QList<Result_Rational_Conduit *> conduitResults = ResultsManager::listConduitResults();
    state.reserve(9 * conduitResults.size() + 16);
    // Follows the list of results, not the list of conduits, so a result that is missing, extra or
    // in another place shows up as a mismatched entry.
    for (const Result_Rational_Conduit *result : conduitResults) {
        Data_Component_Conduit *conduit = result->conduit();
        designVerificationAddResult(state, conduit, "cumulative A x R", result->cumAxR());
        designVerificationAddResult(state, conduit, "time total", result->timeTotal());
        designVerificationAddResult(state, conduit, "cumulative constant flow", result->cumConstantFlow());
        designVerificationAddResult(state, conduit, "flow full", result->flowFull());
        designVerificationAddResult(state, conduit, "flow actual", result->flowActual());
        designVerificationAddResult(state, conduit, "flow ratio", result->flowRatio());
        designVerificationAddResult(state, conduit, "velocity full", result->velocityFull());
        designVerificationAddResult(state, conduit, "velocity actual", result->velocityActual());
    }
    // Without an active project the scenario part is left out, and the issue entries still follow.
    if (Data_Project *project = ProgramManager::activeProject())
        for (const Data_Scenario *scenario : project->scenarioManager()->listScenarios()) {
            const Result_ScenarioRationalStorageAndPeakFlows *storage =
                ResultsManager::getResult_RationalStorageAndPeakFlows(scenario);
            // A missing result leaves an entry of its own. If only one run lacks storage results,
            // this name meets "unmitigated flows, all" at the same position and the difference is
            // reported there.
            if (!storage) {
                designVerificationAddResult(state, nullptr, "scenario without storage results", 0.0);
                continue;
            }
            designVerificationAddResults(state, nullptr, "unmitigated flows, all",
                                         storage->m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs);
            designVerificationAddResults(state, nullptr, "unmitigated flows, uncontrolled",
                                         storage->m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs);
            const QList<Result_StorageGroup *> groups = storage->listStorageGroups();
            designVerificationAddResult(state, nullptr, "storage groups", double(groups.size()));
            for (const Result_StorageGroup *group : groups) {
                // A group is named by the first device it discharges through, or else its first unit.
                Data_Component *owner = !group->m_ListOutflowControls.isEmpty()
                                            ? static_cast<Data_Component *>(group->m_ListOutflowControls.first())
                                        : !group->m_ListNodesConduitsAndStorageAreas.isEmpty()
                                            ? group->m_ListNodesConduitsAndStorageAreas.first()
                                            : nullptr;
                // The owner only labels the entries of the group, but it is compared too, so a
                // different first outflow control is reported even where the numbers agree.
                designVerificationAddMembers(state, owner, "group outflow controls", group->m_ListOutflowControls);
                designVerificationAddMembers(state, owner, "group inflow controls", group->m_ListInflowControls);
                designVerificationAddMembers(state, owner, "group units", group->m_ListNodesConduitsAndStorageAreas);
                designVerificationAddMembers(state, owner, "group catchments", group->m_ListCatchments);
                designVerificationAddMembers(state, owner, "group flow inputs", group->m_ListConstantFlowInputs);
                designVerificationAddResults(state, owner, "high water levels", group->m_ListHighWaterLevels);
                designVerificationAddResults(state, owner, "unmitigated inflows", group->m_ListUnmitigatedInflows);
                designVerificationAddResults(state, owner, "controlled discharges", group->m_ListControlledDischarges);
                designVerificationAddResults(state, owner, "storage required", group->m_ListStorageRequired);
                designVerificationAddResults(state, owner, "storage provided", group->m_ListStorageProvided);
                // Converted so that the durations can use the same list helper; a 32-bit int fits
                // a double exactly.
                QList<double> durations;
                durations.reserve(group->m_ListCriticalStormDurations.size());
                for (int duration : group->m_ListCriticalStormDurations)
                    durations.append(double(duration));
                designVerificationAddResults(state, owner, "critical storm durations", durations);
            }
        }
    // The issue report is compared as one text, so a change in wording or order counts as a
    // difference.
    Entry report;
    report.field = Field::IssueText;
    report.text = IssueManager::issuesText();
    state.append(report);
    designVerificationAddMembers(state, nullptr, "components with issues", IssueManager::listComponentsWithIssues());
    return state;
}

// Names an entry for the message: component, field or result name, then the index if there is one.
QString DesignVerification::describe(const Entry &entry)
{
    CALL_TRACE_GUARD();
    // Looked up by the numeric value of Field, so the texts must stay in the order of the enum. A
    // new field needs its text at the matching place; otherwise later names shift or the lookup
    // runs past the end.
    static const char *const names[] = {
        "catalog index",        "unlocked invert US", "unlocked invert DS", "locked elevation US",
        "locked elevation DS",  "lock type US",       "lock type DS",       "catalog index locked",
        "upstream node",        "downstream node",    "invert",             "top",
        "catalog index",        "invert locked",      "top locked",         "catalog index locked",
        "attached conduit",     "fixed bottom",       "invert",             "overflow elevation",
        "component count",      "design passes",      "result",             "issue report"};
    QString text = entry.component ? QStringLiteral("\"%1\"").arg(entry.component->name())
                                   : QStringLiteral("(scenario)");
    text += QStringLiteral(", ");
    text += QString::fromLatin1(entry.name ? entry.name : names[int(entry.field)]);
    if (entry.index >= 0)
        text += QStringLiteral(" [%1]").arg(entry.index);
    return text;
}

// Seventeen significant digits tell apart any two different finite doubles. With fewer, a mismatch
// in the last bit could print the same number twice; 0.1 appears as 0.10000000000000001.
QString DesignVerification::valueText(const Entry &entry)
{
    CALL_TRACE_GUARD();
    if (entry.field == Field::IssueText)
        return QStringLiteral("\"%1\"").arg(entry.text);
    if (entry.isDouble)
        return QString::number(std::bit_cast<double>(entry.bits), 'g', 17);
    return QString::number(entry.bits);
}

// Walks both lists in step and describes the first mismatch, or returns an empty string when they
// agree. Later differences are often only consequences of the first.
QString DesignVerification::firstDifference(const State &kept, const State &full)
{
    CALL_TRACE_GUARD();
    const qsizetype common = std::min(kept.size(), full.size());
    for (qsizetype i = 0; i < common; ++i) {
        const Entry &a = kept.at(i);
        const Entry &b = full.at(i);
        // Identity is checked before value: once the entries stand for different things, comparing
        // their numbers would say nothing.
        if (a.component != b.component || a.field != b.field || a.name != b.name || a.index != b.index)
            return QStringLiteral("%1 stands where the full run has %2").arg(describe(a), describe(b));
        if (a.bits != b.bits || a.text != b.text)
            return QStringLiteral("%1: %2, the full run gives %3").arg(describe(a), valueText(a), valueText(b));
    }
    // Reached only when the shared part agrees. With 5 kept and 7 full entries, the message names
    // the entry at index 5 of the full list, the first without a partner.
    if (kept.size() != full.size())
        return QStringLiteral("%1 values where the full run has %2; the first unmatched: %3")
            .arg(kept.size())
            .arg(full.size())
            .arg(describe(kept.size() > full.size() ? kept.at(common) : full.at(common)));
    return QString();
}

// qFatal() ends the process, so the callers restore their state and clear the running flag first,
// and code after this call runs only on agreement.
void DesignVerification::abortOnDifference(const char *what, const State &kept, const State &full)
{
    CALL_TRACE_GUARD();
    const QString difference = firstDifference(kept, full);
    if (!difference.isEmpty())
        qFatal("DESIGN VERIFICATION FAILED (%s): %s", what, qPrintable(difference));
}

// Expects the design just made to be in place and "before" to be the snapshot from ahead of it, so
// that both runs start from the same values. On agreement the scenario is left with the kept
// values.
void DesignVerification::verifyDesign(Data_Scenario *scenario, const State &before)
{
    CALL_TRACE_GUARD();
    // Must come first: the steps below overwrite both the component values and the pass counts.
    const State kept = designState(scenario);
    s_DesignVerificationRunning = true;
    {
        // The side run's commands touch no history; the kept state is put back after it.
        CommandManager::setCommandsOnTheSide(true);
        const std::shared_ptr<ResultsManager::StoredStorage> storage = ResultsManager::takeStoredStorage();
        restoreDesignState(before);
        AutomatedDesignCalculations::reset();
        AutomatedDesignCalculations::updateDesign();
        // Read before the next line writes the kept values over the outcome of the full run.
        const State full = designState(scenario);
        restoreDesignState(kept);
        ResultsManager::restoreStoredStorage(storage);
        // Switched back only after the kept values are restored, since those setter calls belong
        // to the side run as well.
        CommandManager::setCommandsOnTheSide(false);
        s_DesignVerificationRunning = false;
        abortOnDifference("design", kept, full);
        ++s_DesignVerificationDesignChecks;
    }
}

// Same scheme as verifyDesign(), but no component values need rewinding here: only the results
// stores are swapped out and back.
void DesignVerification::verifyResults()
{
    CALL_TRACE_GUARD();
    const State kept = resultsState();
    s_DesignVerificationRunning = true;
    // The updates after edits go on from their own results and what they keep, not from the full run's.
    const std::shared_ptr<ResultsManager::Stores> stores = ResultsManager::takeStores();
    ResultsManager::resetKeepingDesignReads();
    ResultsManager::updateResults();
    // Has to be read while the full run's results are still in place; restoring the stores brings
    // the earlier ones back.
    const State full = resultsState();
    ResultsManager::restoreStores(stores);
    s_DesignVerificationRunning = false;
    abortOnDifference("results", kept, full);
    ++s_DesignVerificationResultsChecks;
}
