#include "CallTraceGuard.h"
#include "General/HistoryWayBack.h"
#include "ProgramManager.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/ResultsManager.h"
#include "Results/ResultsManager_Internal.h"

#include <QSet>

#include <memory>
#include <utility>

// The way back through the history: the results the update before a step worked out, kept for the
// undo or redo that returns to them. They are taken when a series or step starts, from stores that
// stand for the network then; the update after it keeps the conduit results it no longer holds
// instead of deleting them, so that every conduit result of a way back is either its own or in
// the stores. Whatever changes the stores otherwise drops the way back first.

namespace ResultsManager {

quint64 s_ResultsManagerStoreGeneration = 0;

struct ResultsManagerWayBack
{
    QList<Result_Rational_Conduit *> conduitResults;
    QList<Data_Component_Conduit *> conduits;
    QHash<const Data_Component_Conduit *, qsizetype> conduitIndex;
    // Its conduit results the stores no longer hold, and copies of the storage results: its own.
    QList<Result_Rational_Conduit *> owned;
    QList<Result_ScenarioRationalStorageAndPeakFlows *> storage;
    QHash<const Data_Scenario *, DataWalker::StorageGroupReads> storageReads;
    std::shared_ptr<ResultsManagerParts::Kept> parts;
    IssueManager::Report issues;
    ResultsManagerStorageInputs inputs;
    // The stores' generation it was taken from, then the one the update after it left.
    quint64 generation = 0;
    bool updated = false;

    ~ResultsManagerWayBack()
    {
        qDeleteAll(owned);
        qDeleteAll(storage);
    }
};

namespace {

HistoryWayBack<ResultsManagerWayBack> s_ResultsManagerWayBack;

// The stores stand for the network as it is: the last update's, no command since, nothing left to
// work out again.
bool resultsManagerStoresStand()
{
    CALL_TRACE_GUARD();
    if (!ProgramManager::activeProject() || IssueManager::checkForErrors() != 0 ||
        !ResultsManagerParts::resultsStand() || !s_ResultsManagerStaleScenarios.isEmpty() ||
        !s_ResultsManagerLastResults.isEmpty())
        return false;
    for (const Result_ScenarioRationalStorageAndPeakFlows *result : std::as_const(s_ResultsManagerScenarioResults))
        if (!s_ResultsManagerUpdatedStorage.contains(result))
            return false;
    return true;
}

std::unique_ptr<ResultsManagerWayBack> resultsManagerTakeWayBack()
{
    CALL_TRACE_GUARD();
    if (!resultsManagerStoresStand())
        return nullptr;
    auto taken = std::make_unique<ResultsManagerWayBack>();
    taken->conduitResults = s_ResultsManagerConduitResults;
    taken->conduits = s_ResultsManagerConduits;
    taken->conduitIndex = s_ResultsManagerConduitIndex;
    // The design of the coming series may store its own storage results in place of these.
    taken->storage.reserve(s_ResultsManagerScenarioResults.size());
    for (const Result_ScenarioRationalStorageAndPeakFlows *result : std::as_const(s_ResultsManagerScenarioResults))
        taken->storage.append(result->copy());
    taken->storageReads = s_ResultsManagerStorageReads;
    taken->parts = ResultsManagerParts::copyKept();
    taken->issues = IssueManager::report();
    taken->inputs = resultsManagerStorageInputs();
    taken->generation = s_ResultsManagerStoreGeneration;
    return taken;
}

} // namespace

struct ResultsManagerWayBacks
{
    HistoryWayBack<ResultsManagerWayBack> wayBack;
};

bool resultsManagerPutBackStep()
{
    CALL_TRACE_GUARD();
    std::unique_ptr<ResultsManagerWayBack> returning = s_ResultsManagerWayBack.takeReturning();
    if (!returning || returning->inputs != resultsManagerStorageInputs() ||
        !ResultsManagerParts::servesNow(returning->parts))
        return false;
    ResultsManagerWayBack *taken = s_ResultsManagerWayBack.taken();
    if (taken && taken->generation != s_ResultsManagerStoreGeneration)
        s_ResultsManagerWayBack.dropTaken();

    // The stores' conduit results that the results put back do not hold go to the way back through
    // this step, or are deleted.
    const QSet<const Result_Rational_Conduit *> returned(returning->conduitResults.cbegin(),
                                                         returning->conduitResults.cend());
    QList<Result_Rational_Conduit *> released;
    for (Result_Rational_Conduit *result : std::as_const(s_ResultsManagerConduitResults))
        if (!returned.contains(result))
            released.append(result);
    s_ResultsManagerConduitResults.clear();
    resultsManagerReleaseConduitResults(released);
    resultsManagerDeleteAll();

    s_ResultsManagerConduitResults = std::exchange(returning->conduitResults, {});
    s_ResultsManagerConduits = std::exchange(returning->conduits, {});
    s_ResultsManagerConduitIndex = std::exchange(returning->conduitIndex, {});
    returning->owned.clear();
    s_ResultsManagerScenarioResults = std::exchange(returning->storage, {});
    for (Result_ScenarioRationalStorageAndPeakFlows *result : std::as_const(s_ResultsManagerScenarioResults)) {
        if (!s_ResultsManagerScenarioIndex.contains(result->scenario()))
            s_ResultsManagerScenarioIndex.insert(result->scenario(), result);
        s_ResultsManagerUpdatedStorage.insert(result);
    }
    s_ResultsManagerStorageReads = std::exchange(returning->storageReads, {});
    ResultsManagerParts::putBack(returning->parts);
    IssueManager::restoreReport(returning->issues);
    resultsManagerWayBackUpdateDone();
    return true;
}

void resultsManagerWayBackUpdateStarting(bool afterEdit)
{
    CALL_TRACE_GUARD();
    s_ResultsManagerWayBack.dropKept();
    const ResultsManagerWayBack *taken = s_ResultsManagerWayBack.taken();
    if (taken && (!afterEdit || taken->updated || taken->generation != s_ResultsManagerStoreGeneration))
        s_ResultsManagerWayBack.dropTaken();
}

void resultsManagerReleaseConduitResults(const QList<Result_Rational_Conduit *> &results)
{
    CALL_TRACE_GUARD();
    ResultsManagerWayBack *taken = s_ResultsManagerWayBack.taken();
    for (Result_Rational_Conduit *result : results) {
        if (!result)
            continue;
        if (taken)
            taken->owned.append(result);
        else
            delete result;
    }
}

void resultsManagerWayBackUpdateDone()
{
    CALL_TRACE_GUARD();
    ++s_ResultsManagerStoreGeneration;
    if (ResultsManagerWayBack *taken = s_ResultsManagerWayBack.taken()) {
        taken->generation = s_ResultsManagerStoreGeneration;
        taken->updated = true;
    }
}

std::shared_ptr<ResultsManagerWayBacks> resultsManagerTakeWayBacks()
{
    CALL_TRACE_GUARD();
    auto wayBacks = std::make_shared<ResultsManagerWayBacks>();
    wayBacks->wayBack = std::exchange(s_ResultsManagerWayBack, {});
    return wayBacks;
}

void resultsManagerRestoreWayBacks(const std::shared_ptr<ResultsManagerWayBacks> &wayBacks)
{
    CALL_TRACE_GUARD();
    s_ResultsManagerWayBack = std::exchange(wayBacks->wayBack, {});
}

} // namespace ResultsManager

void ResultsManager::seriesStarting()
{
    CALL_TRACE_GUARD();
    s_ResultsManagerWayBack.seriesStarting(resultsManagerTakeWayBack());
}

void ResultsManager::historyStepStarting(const void *step, bool undo)
{
    CALL_TRACE_GUARD();
    // Taken only while the stores stand, which the way back needs too.
    std::unique_ptr<ResultsManagerWayBack> now = resultsManagerTakeWayBack();
    const ResultsManagerWayBack *kept = s_ResultsManagerWayBack.kept();
    const bool stands = now && kept && kept->generation == s_ResultsManagerStoreGeneration;
    s_ResultsManagerWayBack.stepStarting(step, undo, stands, std::move(now));
}

void ResultsManager::keepWayBack(const void *step, bool undo)
{
    CALL_TRACE_GUARD();
    // Only what the update right after the series or step filled, from the stores it left.
    const ResultsManagerWayBack *taken = s_ResultsManagerWayBack.taken();
    s_ResultsManagerWayBack.keep(step, undo,
                                 taken && taken->updated && taken->generation == s_ResultsManagerStoreGeneration);
}

void ResultsManager::forgetWayBack()
{
    CALL_TRACE_GUARD();
    s_ResultsManagerWayBack.forget();
}
