/*
 * Passes the conduit results of the last design pass on to the next calculation, so they need not
 * be worked out twice. handOverResults() packs them if they still describe the written design, and
 * noteHandOverReports() then stamps them with the current report count. handedOverResultsServe()
 * compares scenario, record and count before use, and takeHandedOverResult() gives the results out
 * one by one.
 */
#include "Results/AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Storm/Data_StormManager.h"
#include "ProgramManager.h"
#include "Results/DesignVerification.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_Rational_ConduitCache.h"

std::unique_ptr<AutomatedDesignCalculations::HandedOverResults> AutomatedDesignCalculations::s_HandedOverResults;
quint64 AutomatedDesignCalculations::s_ReportsHeard = 0;
bool AutomatedDesignCalculations::s_HandingOver = false;

// Deletes only what nobody took, since taking a result removes it from the hash.
AutomatedDesignCalculations::HandedOverResults::~HandedOverResults()
{
    CALL_TRACE_GUARD();
    qDeleteAll(results);
}

void AutomatedDesignCalculations::handOverResults(bool ownComponents)
{
    CALL_TRACE_GUARD();
    s_HandedOverResults.reset();
    // The last pass worked out the results of the values written back only when it reached every
    // conduit, grew no pipe, read no storage results, and nothing of the run was put back after it.
    Data_Scenario *scenario = currentScenario();
    if (!scenario || DesignVerification::isVerifying() || s_RecomputeAllResultsPerConduit || ownComponents ||
        !s_PassReachedEveryConduit || s_ConduitSizeChanged || s_IterationLimitReached ||
        !s_ListControlDevices.isEmpty() || !scenario->listControlDevices().isEmpty() ||
        !s_ListConduitsOutsideDesign.isEmpty() || s_ListConduitResults.size() != s_ListConduits.size())
        return;
    Data_Project *project = ProgramManager::activeProject();
    auto handed = std::make_unique<HandedOverResults>();
    handed->scenario = scenario;
    handed->record = project ? project->stormManager()->minorSystemEvent_UncontrolledFlows_IdfRecord() : nullptr;
    handed->results.reserve(s_ListConduits.size());
    // A run that keeps its structure keeps its results for the next run's first pass, and hands over
    // their numbers; what it gathered points into its own results.
    const bool keeping = runKeptItsStructure();
    for (qsizetype i = 0; i < s_ListConduits.size(); ++i) {
        Result_Rational_Conduit *result = s_ListConduitResults[i];
        // Taken out before the move below would carry it into the copy. A kept result gets its
        // cache back; otherwise the cache ends with this iteration, and the result handed over has
        // none.
        std::unique_ptr<Result_Rational_ConduitCache> cache = std::move(result->m_Cache);
        if (keeping) {
            auto *numbers = new Result_Rational_Conduit(result->conduit());
            *numbers = std::move(*result);
            result->m_Cache = std::move(cache);
            result = numbers;
        }
        handed->results.insert(s_ListConduits.at(i), result);
    }
    // The holder now owns these objects, so the run's list must let go of them.
    if (!keeping)
        s_ListConduitResults.clear();
    s_HandedOverResults = std::move(handed);
}

void AutomatedDesignCalculations::noteHandOverReports()
{
    CALL_TRACE_GUARD();
    if (s_HandedOverResults)
        s_HandedOverResults->reports = s_ReportsHeard;
}

// Any mismatch drops the results for good, so a later call with matching arguments returns false
// too.
bool AutomatedDesignCalculations::handedOverResultsServe(const Data_Scenario *scenario,
                                                         const Data_Storm_IDFRecord *record)
{
    CALL_TRACE_GUARD();
    if (!s_HandedOverResults)
        return false;
    if (s_HandedOverResults->scenario == scenario && s_HandedOverResults->record == record &&
        s_HandedOverResults->reports == s_ReportsHeard)
        return true;
    s_HandedOverResults.reset();
    return false;
}

// Ownership passes to the caller. Null comes back when nothing was handed over, or when the
// conduit has no result there or it was already taken.
Result_Rational_Conduit *AutomatedDesignCalculations::takeHandedOverResult(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    Result_Rational_Conduit *result = s_HandedOverResults ? s_HandedOverResults->results.take(conduit) : nullptr;
    s_PartsFigures.resultsHandedOver += result != nullptr;
    return result;
}

void AutomatedDesignCalculations::dropHandedOverResults()
{
    CALL_TRACE_GUARD();
    s_HandedOverResults.reset();
}
