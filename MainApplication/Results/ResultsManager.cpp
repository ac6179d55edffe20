/*
 * Keeps the conduit and storage results of the open project in shared stores, rebuilds them on an
 * update and answers lookups from them. An update moves the last results out, clears the stores
 * and works out each scenario's storage and then its conduit flows; after an edit it may take over
 * earlier results or put a whole earlier step back. Scenarios marked stale are recalculated when
 * their storage results are asked for. The take and restore functions move the stores out and back
 * in, so that other work can run on empty ones.
 */
#include "Results/ResultsManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "DataWalker.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/DesignVerification.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/ResultsManagerParts.h"
#include "Results/ResultsManager_Internal.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <functional>
#include <memory>
#include <utility>

// The stores and the updates. The conduits' results, the storage results and the design's reads of
// them are worked out in the other ResultsManager_*.cpp files.

namespace ResultsManager {

// The stores, rebuilt by every updateResults. The hashes beside the lists answer lookups; they
// hold the first index of each conduit and scenario, as a search of the list from the front would.
QList<Result_Rational_Conduit *> s_ResultsManagerConduitResults;
QList<Data_Component_Conduit *> s_ResultsManagerConduits;
// The values are positions in s_ResultsManagerConduitResults, so removing or reordering entries
// there without rebuilding this hash would make lookups return another conduit's result.
QHash<const Data_Component_Conduit *, qsizetype> s_ResultsManagerConduitIndex;
// This list owns the results. The index, the updated set and the design's result pointer refer to
// the same objects, so deleting one means clearing it from those as well, as forgetScenario does.
QList<Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerScenarioResults;
QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerScenarioIndex;
// Scenarios whose storage and peak flows are recomputed when next asked for.
QHash<const Data_Scenario *, Data_Scenario *> s_ResultsManagerStaleScenarios;
// Results that were in the stores right after an update calculated them. The next update takes
// over a stored result only if it is in here.
QSet<const Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerUpdatedStorage;
// These results are owned here and are not in the list above, so they are deleted separately.
QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerSetAsideStorage;
// Per scenario, what each device's group read upstream at the last calculation of its results.
QHash<const Data_Scenario *, DataWalker::StorageGroupReads> s_ResultsManagerStorageReads;
// The last update's conduit results while an update runs: the kept ones are taken from them, the
// rest deleted at its end.
QList<Result_Rational_Conduit *> s_ResultsManagerLastResults;
// Positions in s_ResultsManagerLastResults, which is why the two are moved in and cleared
// together.
QHash<const Data_Component_Conduit *, qsizetype> s_ResultsManagerLastIndex;

namespace {

// What the last update that got past its error check worked with. Storage results are carried over
// only while the present inputs equal these.
ResultsManagerStorageInputs s_ResultsManagerStorageInputsUsed;

std::function<void()> &resultsManagerUpdateObserver()
{
    static std::function<void()> observer;
    return observer;
}

} // namespace

// Empties the stores and deletes what they own, but leaves s_ResultsManagerStorageReads standing;
// resetKeepingDesignReads clears that itself.
void resultsManagerDeleteAll()
{
    CALL_TRACE_GUARD();
    // The number stands for the contents of the stores: it goes up when they are cleared, and
    // restoreStores brings the old number back along with the old contents.
    ++s_ResultsManagerStoreGeneration;
    qDeleteAll(s_ResultsManagerConduitResults);
    s_ResultsManagerConduitResults.clear();
    s_ResultsManagerConduits.clear();
    s_ResultsManagerConduitIndex.clear();
    qDeleteAll(s_ResultsManagerScenarioResults);
    s_ResultsManagerScenarioResults.clear();
    s_ResultsManagerScenarioIndex.clear();
    s_ResultsManagerUpdatedStorage.clear();
    qDeleteAll(std::exchange(s_ResultsManagerSetAsideStorage, {}));
    s_ResultsManagerStaleScenarios.clear();
    // It can point at one of the results just deleted, so it must not outlive them.
    s_ResultsManagerDesignResult = nullptr;
    resultsManagerConduitLookup() = ResultsManagerConduitLookup();
}

// Gathers the storm records and options the storage results depend on. Without an open project
// there are no records, but the options are still read.
ResultsManagerStorageInputs resultsManagerStorageInputs()
{
    CALL_TRACE_GUARD();
    ResultsManagerStorageInputs inputs;
    if (Data_Project *project = ProgramManager::activeProject())
        for (const Data_Storm_IDFRecord *record : project->stormManager()->listRecords_IDF())
            inputs.records.append(record);
    inputs.method = Data_ProjectOptions::requiredSWMStorage_CalculationMethod();
    inputs.timeOfConcentration = Data_ProjectOptions::requiredSWMStorage_TimeOfConcentration();
    inputs.increment = Data_ProjectOptions::requiredSWMStorage_StormDurationIncrement();
    inputs.highestTimeOfConcentration =
        Data_ProjectOptions::requiredSWMStorage_UseHighestContributingTimeOfConcentration();
    inputs.units = qint64(Data_ProjectOptions::projectUnits_System());
    return inputs;
}

namespace {

// The order matters throughout: errors stop the update before a store is touched, the last results
// are moved out before the stores are cleared, and they are deleted only after all scenarios had
// the chance to take from them. Issues and the optional verification come last because they look
// at the finished results.
void resultsManagerUpdate(bool afterEdit)
{
    // What the design handed over serves this update alone.
    const auto dropHandedOver = qScopeGuard([] { AutomatedDesignCalculations::dropHandedOverResults(); });
    // An update that does not follow an edit works without the design's results, so they go before
    // it starts. After an edit they stay until the scenarios are done.
    if (!afterEdit)
        AutomatedDesignCalculations::dropHandedOverResults();
    // Called ahead of the error check, so the observer also hears of updates that stop there or
    // that put a step back.
    if (resultsManagerUpdateObserver())
        resultsManagerUpdateObserver()();
    // While errors are pending the last results stand; nothing raises the flag yet.
    if (IssueManager::checkForErrors() != 0) {
        // The issues are still brought up to date, so the errors show although the results stay as
        // they were.
        IssueManager::updateAllIssues();
        return;
    }
    // An undo or redo back to the results the last update started from takes them as they were.
    if (afterEdit && resultsManagerPutBackStep()) {
        // A running verification must not start another one through the update it makes itself.
        if (DesignVerification::isEnabled() && !DesignVerification::isVerifying())
            DesignVerification::verifyResults();
        return;
    }
    // Has to run while the stores still hold the last results; the lines below empty them.
    resultsManagerWayBackUpdateStarting(afterEdit);
    ResultsManagerParts::beginUpdate(afterEdit);
    // Moved out, not copied: resultsManagerDeleteAll further down deletes what it finds in the
    // store and would take these along.
    s_ResultsManagerLastResults = std::exchange(s_ResultsManagerConduitResults, {});
    s_ResultsManagerLastIndex = std::exchange(s_ResultsManagerConduitIndex, {});
    // The last update's storage results, while the storm events and options stand.
    const ResultsManagerStorageInputs inputs = resultsManagerStorageInputs();
    // Holds at most one result per scenario and owns it until the end of the update.
    QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> lastStorage;
    for (Result_ScenarioRationalStorageAndPeakFlows *result :
         std::exchange(s_ResultsManagerScenarioResults, {})) {
        // Kept only after an edit, with unchanged inputs and if an update calculated it. A second
        // result for the same scenario is deleted, since the hash has room for one.
        if (afterEdit && inputs == s_ResultsManagerStorageInputsUsed &&
            s_ResultsManagerUpdatedStorage.contains(result) && !lastStorage.contains(result->scenario()))
            lastStorage.insert(result->scenario(), result);
        else
            delete result;
    }
    // Handled after the stored results, so a result set aside is used only for a scenario that has
    // none from the loop above.
    for (Result_ScenarioRationalStorageAndPeakFlows *result : std::exchange(s_ResultsManagerSetAsideStorage, {})) {
        if (afterEdit && inputs == s_ResultsManagerStorageInputsUsed && !lastStorage.contains(result->scenario()))
            lastStorage.insert(result->scenario(), result);
        else
            delete result;
    }
    // Replaced only now, because both loops compare against the inputs of the previous update.
    s_ResultsManagerStorageInputsUsed = inputs;
    // Also clears the updated set, which the first loop above still needed. The results to be kept
    // are already out of its reach.
    resultsManagerDeleteAll();
    resultsManagerTrimCoefficientTables();
    if (Data_Project *project = ProgramManager::activeProject()) {
        // Each scenario's parts first, for its storage groups and then its conduits.
        ResultsManagerStorageRun run = resultsManagerBeginStorage(project, false);
        for (Data_Scenario *scenario : project->scenarioManager()->listScenarios()) {
            const ResultsManagerParts::ScenarioPlan plan = resultsManagerPlanScenario(scenario);
            // The last result, null if none was kept, is lent for reading: lastStorage still owns
            // it and deletes it below. The reported set is passed only when the plan says the
            // reads stand.
            resultsManagerScenarioStorage(
                run, scenario, nullptr,
                {lastStorage.value(scenario, nullptr), &plan.standingDevices, plan.readsStand,
                 plan.readsStand ? &plan.nearReported : nullptr});
            // Marks the result so that the next update after an edit may take it over.
            if (Result_ScenarioRationalStorageAndPeakFlows *result =
                    s_ResultsManagerScenarioIndex.value(scenario))
                s_ResultsManagerUpdatedStorage.insert(result);
            resultsManagerDesignSheetFlows(scenario, plan);
        }
    }
    // Before the check, which works everything out from nothing.
    AutomatedDesignCalculations::dropHandedOverResults();
    // Waits until the loop is over, since the calculations were given pointers to these results.
    qDeleteAll(lastStorage);
    resultsManagerReleaseConduitResults(s_ResultsManagerLastResults);
    s_ResultsManagerLastResults.clear();
    s_ResultsManagerLastIndex.clear();
    IssueManager::updateAllIssues();
    ResultsManagerParts::endUpdate();
    resultsManagerWayBackUpdateDone();
    if (DesignVerification::isEnabled() && !DesignVerification::isVerifying())
        DesignVerification::verifyResults();
}

} // namespace

} // namespace ResultsManager

// For changes that are not a plain edit: no step is put back and the last storage results are all
// deleted.
void ResultsManager::updateResults()
{
    CALL_TRACE_GUARD();
    resultsManagerUpdate(false);
}

// Gives the same stores as updateResults, but may reach them by putting back an earlier step or by
// taking over results whose inputs stand.
void ResultsManager::updateResultsAfterEdit()
{
    CALL_TRACE_GUARD();
    resultsManagerUpdate(true);
}

// Goes one step further than resetKeepingDesignReads, which leaves the design's layout in place.
void ResultsManager::reset()
{
    CALL_TRACE_GUARD();
    resetKeepingDesignReads();
    resultsManagerForgetDesignLayout();
}

void ResultsManager::resetKeepingDesignReads()
{
    CALL_TRACE_GUARD();
    forgetWayBack();
    resultsManagerDeleteAll();
    s_ResultsManagerStorageReads.clear();
    ResultsManagerParts::forget();
    // Deleted with the rest; the next design's reads work out a new one.
    s_ResultsManagerDesignResult = nullptr;
    // Cleared along with the result, so that a later lookup does not treat this scenario as the
    // design's.
    s_ResultsManagerDesignScenario = nullptr;
    resultsManagerForgetCatchmentFlows();
}

// The pointers stay owned by the store, and an update or reset may delete what they point at;
// callers should not hold on to them.
QList<Result_Rational_Conduit *> ResultsManager::listConduitResults()
{
    CALL_TRACE_GUARD();
    return s_ResultsManagerConduitResults;
}

// Null for a conduit without a result, which includes any conduit after a reset.
Result_Rational_Conduit *ResultsManager::getResult_Rational_Conduit(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    const auto found = s_ResultsManagerConduitIndex.constFind(conduit);
    return found == s_ResultsManagerConduitIndex.constEnd()
               ? nullptr
               : s_ResultsManagerConduitResults.at(found.value());
}

Result_ScenarioRationalStorageAndPeakFlows *
ResultsManager::getResult_RationalStorageAndPeakFlows(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // Taking the mark off before calculating means a lookup of the same scenario from within the
    // calculation does not start it a second time.
    if (!s_ResultsManagerStaleScenarios.isEmpty())
        if (Data_Scenario *stale = s_ResultsManagerStaleScenarios.take(scenario)) {
            // The scenario the design is reading has its own calculation.
            if (stale == s_ResultsManagerDesignScenario)
                resultsManagerCalculateDesignStorage(stale);
            else
                calculate_RationalStorageAndPeakFlows(stale);
        }
    // Looked up after the recalculation, which may have put a new result in place of the old one.
    return s_ResultsManagerScenarioIndex.value(scenario, nullptr);
}

// There is one observer, so this replaces the former one; an empty function turns the calls off.
void ResultsManager::setUpdateObserver(const std::function<void()> &observer)
{
    CALL_TRACE_GUARD();
    resultsManagerUpdateObserver() = observer;
}

// Removes the scenario from the stores that use its address as key. Left behind, such an entry
// could be found again for a new scenario created at the same address.
void ResultsManager::forgetScenario(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // A scenario of the project goes: no way back serves. (The design's views of its parts are not
    // the project's and leave the stores as they were.)
    Data_Project *project = ProgramManager::activeProject();
    if (project && project->scenarioManager()->listScenarios().contains(scenario)) {
        forgetWayBack();
        ++s_ResultsManagerStoreGeneration;
    }
    ResultsManagerParts::forgetScenario(scenario);
    if (s_ResultsManagerDesignScenario == scenario)
        endDesignStorageReads();
    if (s_ResultsManagerDesignGroupsScenario == scenario)
        resultsManagerForgetDesignLayout();
    s_ResultsManagerStaleScenarios.remove(scenario);
    s_ResultsManagerStorageReads.remove(scenario);
    // take gives null when nothing was set aside, and deleting null does nothing.
    delete s_ResultsManagerSetAsideStorage.take(scenario);
    // The result leaves the list, the updated set and the design's pointer before it is deleted,
    // so none of them keeps a dangling pointer.
    if (Result_ScenarioRationalStorageAndPeakFlows *stored = s_ResultsManagerScenarioIndex.take(scenario)) {
        s_ResultsManagerScenarioResults.removeOne(stored);
        s_ResultsManagerUpdatedStorage.remove(stored);
        if (s_ResultsManagerDesignResult == stored)
            s_ResultsManagerDesignResult = nullptr;
        delete stored;
    }
}

// The storage part of the stores while it is moved out. It owns results and setAside; the index
// and the updated set only point at those objects.
struct ResultsManager::StoredStorage
{
    QList<Result_ScenarioRationalStorageAndPeakFlows *> results;
    QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> index;
    QSet<const Result_ScenarioRationalStorageAndPeakFlows *> updated;
    QHash<const Data_Scenario *, Data_Scenario *> stale;
    QHash<const Data_Scenario *, DataWalker::StorageGroupReads> reads;
    QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> setAside;

    // Frees the results if they are never restored. After a restore both containers are empty, so
    // nothing is deleted twice.
    ~StoredStorage()
    {
        qDeleteAll(results);
        qDeleteAll(setAside);
    }
};

// Leaves the stores empty, so storage calculated from here on starts without the earlier results
// and cannot change them.
std::shared_ptr<ResultsManager::StoredStorage> ResultsManager::takeStoredStorage()
{
    CALL_TRACE_GUARD();
    auto stored = std::make_shared<StoredStorage>();
    stored->results = std::exchange(s_ResultsManagerScenarioResults, {});
    stored->index = std::exchange(s_ResultsManagerScenarioIndex, {});
    stored->updated = std::exchange(s_ResultsManagerUpdatedStorage, {});
    stored->stale = std::exchange(s_ResultsManagerStaleScenarios, {});
    stored->reads = std::exchange(s_ResultsManagerStorageReads, {});
    stored->setAside = std::exchange(s_ResultsManagerSetAsideStorage, {});
    s_ResultsManagerDesignResult = nullptr;
    return stored;
}

// Deletes what was calculated in the meantime and moves the earlier contents back. It works once
// per taken set: a second call with the same one would delete the restored results and leave the
// stores empty.
void ResultsManager::restoreStoredStorage(const std::shared_ptr<StoredStorage> &stored)
{
    CALL_TRACE_GUARD();
    qDeleteAll(s_ResultsManagerScenarioResults);
    qDeleteAll(s_ResultsManagerSetAsideStorage);
    s_ResultsManagerScenarioResults = std::exchange(stored->results, {});
    s_ResultsManagerScenarioIndex = std::exchange(stored->index, {});
    s_ResultsManagerUpdatedStorage = std::exchange(stored->updated, {});
    s_ResultsManagerStaleScenarios = std::exchange(stored->stale, {});
    s_ResultsManagerStorageReads = std::exchange(stored->reads, {});
    s_ResultsManagerSetAsideStorage = std::exchange(stored->setAside, {});
    s_ResultsManagerDesignResult = nullptr;
}

struct ResultsManager::Stores
{
    QList<Result_Rational_Conduit *> conduitResults;
    QList<Data_Component_Conduit *> conduits;
    QHash<const Data_Component_Conduit *, qsizetype> conduitIndex;
    std::shared_ptr<StoredStorage> storage;
    std::shared_ptr<ResultsManagerParts::Kept> parts;
    std::shared_ptr<ResultsManagerWayBacks> wayBacks;
    IssueManager::Report issues;
    ResultsManagerStorageInputs inputsUsed;
    quint64 generation = 0;

    // The conduit results are the only plain pointers owned here; the storage results are freed
    // through their own holder.
    ~Stores()
    {
        qDeleteAll(conduitResults);
    }
};

std::shared_ptr<ResultsManager::Stores> ResultsManager::takeStores()
{
    CALL_TRACE_GUARD();
    auto stores = std::make_shared<Stores>();
    // Read before resultsManagerDeleteAll below raises it, so that it belongs to the contents
    // being taken.
    stores->generation = s_ResultsManagerStoreGeneration;
    stores->wayBacks = resultsManagerTakeWayBacks();
    stores->conduitResults = std::exchange(s_ResultsManagerConduitResults, {});
    stores->conduits = std::exchange(s_ResultsManagerConduits, {});
    stores->conduitIndex = std::exchange(s_ResultsManagerConduitIndex, {});
    stores->storage = takeStoredStorage();
    stores->parts = ResultsManagerParts::takeKept();
    stores->issues = IssueManager::report();
    stores->inputsUsed = s_ResultsManagerStorageInputsUsed;
    // The lists were moved out above, so no taken result is deleted. The call still raises the
    // generation and resets the conduit lookup.
    resultsManagerDeleteAll();
    return stores;
}

// Counterpart of takeStores, for use once per taken set, as the contents are moved out of it. What
// the stores gathered in between is deleted first.
void ResultsManager::restoreStores(const std::shared_ptr<Stores> &stores)
{
    CALL_TRACE_GUARD();
    forgetWayBack();
    resultsManagerDeleteAll();
    s_ResultsManagerConduitResults = std::exchange(stores->conduitResults, {});
    s_ResultsManagerConduits = std::exchange(stores->conduits, {});
    s_ResultsManagerConduitIndex = std::exchange(stores->conduitIndex, {});
    restoreStoredStorage(stores->storage);
    ResultsManagerParts::restoreKept(stores->parts);
    IssueManager::restoreReport(stores->issues);
    s_ResultsManagerStorageInputsUsed = stores->inputsUsed;
    // Comes after forgetWayBack at the top, which would otherwise drop the ways back being
    // restored.
    resultsManagerRestoreWayBacks(stores->wayBacks);
    // Set last, because resultsManagerDeleteAll above has raised the number for contents that are
    // now gone.
    s_ResultsManagerStoreGeneration = stores->generation;
}
