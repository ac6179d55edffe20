#pragma once

#include "DataWalker.h"
#include "Results/ResultsManagerDesignVolumes.h"
#include "Results/ResultsManagerParts.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSharedPointer>


class Data_Component_Catchment;
class Data_Component_Conduit;
class Data_Component_ControlDevice;
class Data_Project;
class Data_Scenario;
class Data_Storm_IDFRecord;
class Result_Rational_Conduit;
class Result_ScenarioRationalStorageAndPeakFlows;
class Result_StorageGroup;
class Timeseries;

// What the sources of ResultsManager share, for them alone: the stores, and the steps one file
// takes that another calls. ResultsManager.cpp holds the stores and runs the updates;
// ResultsManager_ConduitResults.cpp works out the conduits' design-sheet flows along each
// scenario's walk; ResultsManager_Storage.cpp the storage and peak flows of the storage groups and
// the storage-required methods; ResultsManager_DesignStorage.cpp what the design's pipe sizing reads
// of them, on a layout of groups kept through its run.
namespace ResultsManager {

// ---- The stores (ResultsManager.cpp) ------------------------------------------------------------

// Rebuilt by every update. The hashes beside the lists answer lookups; they hold the first index
// of each conduit and scenario, as a search of the list from the front would.
extern QList<Result_Rational_Conduit *> s_ResultsManagerConduitResults;
extern QList<Data_Component_Conduit *> s_ResultsManagerConduits;
extern QHash<const Data_Component_Conduit *, qsizetype> s_ResultsManagerConduitIndex;
extern QList<Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerScenarioResults;
extern QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerScenarioIndex;
// Scenarios whose storage and peak flows are recomputed when next asked for.
extern QHash<const Data_Scenario *, Data_Scenario *> s_ResultsManagerStaleScenarios;
// The storage results the last update made that are stored still: the next update after an edit
// keeps the groups of standing parts.
extern QSet<const Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerUpdatedStorage;
// Per scenario, the last update's storage result a design's own took the place of: the next update
// after an edit keeps from it what it would keep from the result itself.
extern QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerSetAsideStorage;
// Per scenario, what each device's group read upstream at the last calculation of its results.
extern QHash<const Data_Scenario *, DataWalker::StorageGroupReads> s_ResultsManagerStorageReads;
// The last update's conduit results while an update runs: the kept ones are taken from them, the
// rest deleted at its end.
extern QList<Result_Rational_Conduit *> s_ResultsManagerLastResults;
extern QHash<const Data_Component_Conduit *, qsizetype> s_ResultsManagerLastIndex;

// Counts every change of the stores, so that what was taken from them is known to be what they
// still hold.
extern quint64 s_ResultsManagerStoreGeneration;

// What the storage results were worked out with besides the components: the next update after an
// edit keeps the groups of standing parts only while these stand.
struct ResultsManagerStorageInputs
{
    QList<const void *> records;
    quint16 method = 0;
    qint32 timeOfConcentration = 0;
    qint32 increment = 0;
    bool highestTimeOfConcentration = false;
    qint64 units = -1;

    bool operator==(const ResultsManagerStorageInputs &) const = default;
};
ResultsManagerStorageInputs resultsManagerStorageInputs();
void resultsManagerDeleteAll();

// ---- The way back through the history (ResultsManager_History.cpp) -------------------------------

// At the start of an update after an edit, undo or redo: puts back the results the step returns
// to, when it returns to the way back; true when it did, and the update is done.
bool resultsManagerPutBackStep();
// At the start of any other update: what was taken for the way back still serves only when the
// stores are those it was taken from and the update follows an edit.
void resultsManagerWayBackUpdateStarting(bool afterEdit);
// The conduit results the update no longer holds: the way back keeps them, or they are deleted.
void resultsManagerReleaseConduitResults(const QList<Result_Rational_Conduit *> &results);
// At the end of every update, once the stores hold its results.
void resultsManagerWayBackUpdateDone();
// Set aside with the stores.
struct ResultsManagerWayBacks;
std::shared_ptr<ResultsManagerWayBacks> resultsManagerTakeWayBacks();
void resultsManagerRestoreWayBacks(const std::shared_ptr<ResultsManagerWayBacks> &wayBacks);

// ---- The design's storage reads (ResultsManager_DesignStorage.cpp) -------------------------------

// The scenario whose pipes the design is sizing, and the scenario of the layout of storage groups
// found for it.
extern Data_Scenario *s_ResultsManagerDesignScenario;
extern const Data_Scenario *s_ResultsManagerDesignGroupsScenario;
// Beside the layout: the first group each device leaves, and the groups resized since the design's
// last result.
extern QHash<const Data_Component_ControlDevice *, qsizetype> s_ResultsManagerDesignGroupOfOutflow;
extern QList<bool> s_ResultsManagerDesignGroupsResized;
extern const Result_ScenarioRationalStorageAndPeakFlows *s_ResultsManagerDesignResult;
// The storm event that result worked out, and the number of events each of its groups has values for.
extern qint64 s_ResultsManagerDesignResultEvent;
extern qsizetype s_ResultsManagerDesignResultEventCount;
// Per group of the layout, what its units store.
extern QList<ResultsManagerDesignVolumes> s_ResultsManagerDesignVolumes;

void resultsManagerClearDesignGroupsResized();
void resultsManagerForgetDesignLayout();
void resultsManagerForgetDesignEvent();
void resultsManagerCalculateDesignStorage(Data_Scenario *scenario);

// ---- Conduit results (ResultsManager_ConduitResults.cpp) -----------------------------------------

// Finds conduits in a caller's conduit list without searching it from the front every time: the
// index is built as the list grows and checked against the list on every hit, and a miss indexes
// the list anew, so a list that was refilled since is never misread.
class ResultsManagerConduitLookup
{
public:
    qsizetype indexOf(const QList<Data_Component_Conduit *> *list, const Data_Component_Conduit *conduit)
    {
        if (list != m_List || list->size() < m_Indexed)
            rebuild(list);
        extend();
        const auto hit = m_Index.constFind(conduit);
        if (hit != m_Index.constEnd() && hit.value() < list->size() && list->at(hit.value()) == conduit)
            return hit.value();
        rebuild(list);
        extend();
        return m_Index.value(conduit, -1);
    }

private:
    void rebuild(const QList<Data_Component_Conduit *> *list)
    {
        m_List = list;
        m_Index.clear();
        m_Indexed = 0;
    }

    void extend()
    {
        for (; m_Indexed < m_List->size(); ++m_Indexed)
            if (!m_Index.contains(m_List->at(m_Indexed)))
                m_Index.insert(m_List->at(m_Indexed), m_Indexed);
    }

    const QList<Data_Component_Conduit *> *m_List = nullptr;
    QHash<const Data_Component_Conduit *, qsizetype> m_Index;
    qsizetype m_Indexed = 0;
};

ResultsManagerConduitLookup &resultsManagerConduitLookup();
void resultsManagerTrimCoefficientTables();
// The table of the record's adjustment equation; null without a record.
QHash<double, double> *resultsManagerCoefficientTable(const Data_Storm_IDFRecord *record);
double resultsManagerAdjustedRunoffCoefficient(const Data_Component_Catchment *catchment,
                                               const Data_Storm_IDFRecord *record,
                                               QHash<double, double> *table);
// The rational peak flow of a catchment on its own time of concentration; 0 without a record.
double resultsManagerCatchmentPeakFlow(const Data_Component_Catchment *catchment,
                                       const Data_Storm_IDFRecord *record, QHash<double, double> *table);
ResultsManagerParts::ScenarioPlan resultsManagerPlanScenario(Data_Scenario *scenario);
void resultsManagerDesignSheetFlows(Data_Scenario *scenario, const ResultsManagerParts::ScenarioPlan &plan);

// ---- Storage and peak flows (ResultsManager_Storage.cpp) -----------------------------------------

class ResultsManagerIntensityTable;

// What one storm event needs from its record, built once for all the groups and levels.
struct ResultsManagerStormEvent
{
    const Data_Storm_IDFRecord *record = nullptr;
    QSharedPointer<Timeseries> hyetograph;
    QSharedPointer<ResultsManagerIntensityTable> intensities;
    QHash<double, double> *coefficients = nullptr;
    // Peak flows and adjusted runoff coefficients of the scenario's group catchments, in the order
    // of the groups' lists; the coefficients only when the event has a record.
    QList<double> groupCatchmentFlows;
    QList<double> groupCatchmentCoefficients;

    double adjustedCoefficient(const Data_Component_Catchment *catchment) const
    {
        return resultsManagerAdjustedRunoffCoefficient(catchment, record, coefficients);
    }

    double peakFlow(const Data_Component_Catchment *catchment) const
    {
        return resultsManagerCatchmentPeakFlow(catchment, record, coefficients);
    }
};

// What the design's storm event gives on the design's layout of groups, kept with the layout: the
// intensity table of its record, and the peak flows and adjusted runoff coefficients of the groups'
// catchments in the order of the layout's lists. They follow from the record and the catchments
// alone, which a design run leaves as they are.
struct ResultsManagerDesignEvent
{
    const Data_Storm_IDFRecord *record = nullptr;
    QSharedPointer<ResultsManagerIntensityTable> intensities;
    bool catchmentsKnown = false;
    QList<double> groupCatchmentFlows;
    QList<double> groupCatchmentCoefficients;
    // What the critical-storm-duration methods required, with the inputs it followed from.
    struct RequiredStorage
    {
        int method = -1;
        double qConst = 0.0;
        double area = 0.0;
        double c = 0.0;
        double inletTime = 0.0;
        int increment = 0;
        double qControlled = 0.0;
        double required = 0.0;
        int criticalDuration = 0;
    };
    // Per group of the layout, the sums over its catchments and constant flow inputs, and the
    // storage required by controlled discharge.
    struct GroupInflow
    {
        bool known = false;
        double qCatchments = 0.0;
        double area = 0.0;
        double sumAC = 0.0;
        double timeMax = 0.0;
        double qFlowInputs = 0.0;
        QHash<double, RequiredStorage> required;
    };
    QList<GroupInflow> groupInflows;
};
// Kept with the design's layout (ResultsManager_DesignStorage.cpp).
extern ResultsManagerDesignEvent s_ResultsManagerDesignEvent;

// One storage calculation's storm events and options, shared by the scenarios it works out. For the
// design, only what its pipe sizing reads: the groups' levels for the controlled-flows event, each
// worked out exactly as in the full calculation (an event reads no other event's values), on the
// layout of groups given; no totals.
struct ResultsManagerStorageRun
{
    QList<ResultsManagerStormEvent> events;
    bool design = false;
    qint64 designEvent = -1;
    int increment = 1;

    bool isWorkedOut(int e) const
    {
        return !design || e == designEvent;
    }
};

// What an update after an edit may keep of a scenario's last storage results: the groups of
// devices whose parts stand, and the reads of every device when the drawing stands, with the
// groups none of whose components are near what was reported since.
struct ResultsManagerStorageKeep
{
    const Result_ScenarioRationalStorageAndPeakFlows *previous = nullptr;
    const QSet<const Data_Component_ControlDevice *> *standingDevices = nullptr;
    bool readsStand = false;
    const QSet<const Data_Component *> *nearReported = nullptr;
};

void resultsManagerForgetCatchmentFlows();
// Appends the group's entries for the event, or with inPlaceGroup (the group's index in the
// design's layout) puts them in place of the ones it has. In place, the groups from inPlaceGroup on
// count as having no level for the event yet, as in a result built afresh in the order of the groups.
void resultsManagerCalculateGroupEvent(Result_ScenarioRationalStorageAndPeakFlows *scenarioResult,
                                       Result_StorageGroup *group, int eventIndex,
                                       ResultsManagerStormEvent &event, qsizetype firstCatchmentFlow,
                                       QHash<double, double> *volumes,
                                       ResultsManagerDesignVolumes *designVolumes,
                                       ResultsManagerDesignEvent::GroupInflow *designInflow, int increment,
                                       qsizetype inPlaceGroup = -1);
ResultsManagerStorageRun resultsManagerBeginStorage(Data_Project *project, bool design);
// One scenario's storage results, stored in place of its last ones.
void resultsManagerScenarioStorage(ResultsManagerStorageRun &run, Data_Scenario *scenario,
                                   const QList<Result_StorageGroup *> *designLayout,
                                   const ResultsManagerStorageKeep &keep = {});
void resultsManagerCalculateStorageAndPeakFlows(Data_Project *project,
                                                const QList<Data_Scenario *> &scenarios,
                                                const QList<Result_StorageGroup *> *designLayout = nullptr);

// ---- The design's storage reads, continued -------------------------------------------------------

// The design's last result of the scenario brought up to date in place of a new one; false when
// there is no such result to update.
bool resultsManagerUpdateDesignResultInPlace(const Data_Scenario *scenario, QList<ResultsManagerStormEvent> &events,
                                             qint64 designEvent, int increment);

} // namespace ResultsManager
