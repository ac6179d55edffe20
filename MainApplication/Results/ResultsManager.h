#pragma once

#include <QList>
#include <QSharedPointer>

#include <functional>
#include <memory>

class Data_Component_Catchment;
class Data_Component_Conduit;
class Data_Component_FlowGage;
class Data_Scenario;
class Data_Storm_IDFRecord;
class Result_Rational_Conduit;
class Result_Rational_ConduitPassRecord;
class Result_ScenarioRationalStorageAndPeakFlows;
class Result_StorageGroup;
class Timeseries;

// Holds every rational-method result of the open project and rebuilds all of them, from nothing,
// on every updateResults (after an edit, only what the edit can have moved): the design-sheet flows of every
// conduit and, per scenario, the peak flows and the storage of its storage groups for every storm event.
// Internal units throughout (m3/s, ha, minutes, m/s, m, m3). Pointers handed out stay valid until the next
// updateResults.
namespace ResultsManager {

// Per scenario, its storage and peak flows first (a conduit below a control device takes the
// device's discharge from them), then its conduit results; then the issue report.
void updateResults();
// The same after an edit, undo or redo: the parts of each scenario that no command touched since
// the last update keep their conduits' results, their storage groups' results and their issues,
// with the same values the full update gives them.
void updateResultsAfterEdit();
// Discards every result.
void reset();
// The same, but what the design's storage reads keep for the next design (the layout of the
// storage groups, and what was worked out on it) stays: for the check that works every result out
// from nothing between edits, which leaves the next design as it would find things without it.
void resetKeepingDesignReads();

// The way back through the history. An undo or redo of the step the last update followed returns
// the network to the state the update before it had worked out: those results are kept until the
// next series or step and put back instead of being worked out again, when no command reported
// anything since the update and they serve the network as it is (the same components, rules,
// rainfall and options). CommandManager tells when its outermost series starts, when an undo or
// redo of a step starts, and after the update that follows either which step takes the network
// back (null when none was pushed) and whether by undo or by redo.
void seriesStarting();
void historyStepStarting(const void *step, bool undo);
void keepWayBack(const void *step, bool undo);
void forgetWayBack();

QList<Result_Rational_Conduit *> listConduitResults();
// Null when the conduit has no result.
Result_Rational_Conduit *getResult_Rational_Conduit(const Data_Component_Conduit *conduit);
Result_ScenarioRationalStorageAndPeakFlows *
getResult_RationalStorageAndPeakFlows(const Data_Scenario *scenario);
double getResult_Rational_CatchmentPeakFlow(const Data_Component_Catchment *catchment);
double getResult_Rational_DesignSheetPeakFlowToFlowGage(const Data_Component_FlowGage *gage);
double getResult_Rational_UnmitigatedPeakFlowToFlowGage(const Data_Scenario *scenario,
                                                        Data_Component_FlowGage *gage);

void calculate_RationalDesignSheetFlows(Data_Scenario *scenario);
// Fills result for conduit. The two lists are parallel and the caller's: the results of the
// conduits upstream must already stand in results at the index of their conduit in conduits.
// With keepCache, the result keeps what the numbers are worked out from: what flows into the
// conduit (its upstream conduits' results, catchments, flow inputs and control devices), gathered at
// the first call for result, and the last intermediate numbers with their inputs. Later calls for it
// gather nothing and work out again only the numbers whose inputs changed, with the same values: for
// a caller whose drawing, catalogs and lists stay the same between those calls, as the automated
// design's do through a run. With keepCache, passRecord (when not null) receives the flows with what
// they followed from; taken (when not null, and possibly passRecord itself) is such a record of the
// same drawing and catalogs, whose flows are taken over when the inputs are the same (then true).
bool calculate_RationalConduitResults(Data_Scenario *scenario, const Data_Storm_IDFRecord *record,
                                      const QList<Data_Component_Conduit *> *conduits,
                                      const QList<Result_Rational_Conduit *> *results,
                                      Data_Component_Conduit *conduit, Result_Rational_Conduit *result,
                                      bool keepCache = false,
                                      const Result_Rational_ConduitPassRecord *taken = nullptr,
                                      Result_Rational_ConduitPassRecord *passRecord = nullptr);
// For results kept from a run on the same drawing with their upstream results: what flows into each
// conduit stays as gathered, the sums over its catchments and flow inputs are taken again from their
// values now, and every number worked out from them is forgotten.
void regatherRationalConduitSums(const Data_Storm_IDFRecord *record, const QList<Result_Rational_Conduit *> &results);

void calculate_RationalStorageAndPeakFlows();
// The same for one scenario, in place of its stored result (added when it has none).
void calculate_RationalStorageAndPeakFlows(Data_Scenario *scenario);
// The scenario's storage and peak flows are recomputed as above when next asked for. The automated
// design marks them after each change that can move them, so that only the reads pay for it.
void invalidateRationalStorageAndPeakFlows(Data_Scenario *scenario);
// Drops what is kept for a scenario about to be deleted (the design's parts of the network), so
// that no later scenario at the same address is taken for it.
void forgetScenario(const Data_Scenario *scenario);
// The stored storage results, set aside while the check of the design runs it in full on the same
// scenarios and put back after it (what the check stored in between is dropped), so that the next
// update after an edit keeps what the updates made, not what the check's design left.
struct StoredStorage;
std::shared_ptr<StoredStorage> takeStoredStorage();
void restoreStoredStorage(const std::shared_ptr<StoredStorage> &stored);
// Every store, the issue report and what the updates keep, set aside while the check of the
// results works everything out from nothing, and put back after it (what the check made is
// dropped), so that the updates go on from their own results.
struct Stores;
std::shared_ptr<Stores> takeStores();
void restoreStores(const std::shared_ptr<Stores> &stores);
// Between these two, the recomputations of the scenario's storage results serve the design's pipe
// sizing, which reads only its devices' discharges for the controlled-flows event: they work out
// that event alone, on the storage groups found at the first, or found before when sameDrawing
// tells that no component came or went and no link changed since. The end leaves the scenario to
// be recomputed in full when next asked for.
void beginDesignStorageReads(Data_Scenario *scenario, bool sameDrawing);
void endDesignStorageReads();
// Between them: of what the design's reads kept, only the layout of the storage groups stays;
// every group and the catchments are worked out again when next asked for.
void forgetDesignResults();
// Between them: the storage groups the reads work on, found now if not yet, so that the design
// need not walk the drawing for them a second time.
const QList<Result_StorageGroup *> &designStorageGroups();
// How many times the design's reads have walked a drawing for its storage groups since the program
// started, for the benchmark and the tests.
qint64 designStorageGroupSearches();
// Under the design check, between them: the storage groups kept from an earlier run are those the
// drawing gives now, or the program stops naming the first group that differs.
void verifyDesignStorageGroups();
// Between them: the conduit was resized, so the storage groups holding it, and the groups they
// discharge into, are worked out again when next asked for; the others keep their values.
void invalidateDesignStorageOfResized(const Data_Component_Conduit *conduit);
// Storage required (m3) by the modified rational method for a constant inflow qConst (m3/s), a
// catchment of area (ha) and runoff coefficient c, and a controlled discharge qControlled (m3/s).
// Durations in whole minutes; an increment below 1 minute is taken as 1.
double storageRequired_ModifiedRationalMethod_A_CriticalStormDurationLinearDischarge(
    double qConst, double area, double c, const Data_Storm_IDFRecord *record, double inletTime, int increment,
    double qControlled, int *criticalDuration);
double storageRequired_ModifiedRationalMethod_B_CriticalStormDurationStaticDischarge(
    double qConst, double area, double c, const Data_Storm_IDFRecord *record, int increment,
    double qControlled, int *criticalDuration);
// The search for a storage group's high water level between its lowest outflow invert and its
// lowest overflow elevation (both already rounded): the overflow elevation when the storage is
// inadequate there (adequateAtOverflow false), else the lowest level of the elevation grid found
// adequate by bisection. At most 200 trial levels after the first, so no value keeps it going.
double findHighWaterLevel(double lowestInvert, double lowestOverflow,
                          const std::function<bool(double)> &isAdequate, bool *adequateAtOverflow);
double storageRequired_ModifiedRationalMethod_C_ChicagoStormHyetographStaticDischarge(
    double qConst, double area, double c, double qControlled, const QSharedPointer<Timeseries> &hyetograph);

// Called at the start of every update; tests use it to see when results are recalculated. An
// empty function removes it.
void setUpdateObserver(const std::function<void()> &observer);

} // namespace ResultsManager
