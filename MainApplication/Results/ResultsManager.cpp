#include "Results/ResultsManager.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "DataWalker.h"
#include "Formulas/RainfallDistributions.h"
#include "Formulas/Rational.h"
#include "Formulas/Storage/Storage.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/DesignVerification.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_Rational_ConduitCache.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManagerDesignVolumes.h"
#include "Results/ResultsManagerParts.h"
#include "Timeseries/Timeseries.h"
#include "UnitsManager.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <utility>

namespace {

// The stores, rebuilt by every updateResults. The hashes beside the lists answer lookups; they
// hold the first index of each conduit and scenario, as a search of the list from the front would.
QList<Result_Rational_Conduit *> s_ResultsManagerConduitResults;
QList<Data_Component_Conduit *> s_ResultsManagerConduits;
QHash<const Data_Component_Conduit *, qsizetype> s_ResultsManagerConduitIndex;
QList<Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerScenarioResults;
QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerScenarioIndex;
// Scenarios whose storage and peak flows are recomputed when next asked for.
QHash<const Data_Scenario *, Data_Scenario *> s_ResultsManagerStaleScenarios;
// The storage results the last update made that are stored still, and what they were worked out
// with besides the components: the next update after an edit keeps the groups of standing parts.
QSet<const Result_ScenarioRationalStorageAndPeakFlows *> s_ResultsManagerUpdatedStorage;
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
ResultsManagerStorageInputs s_ResultsManagerStorageInputsUsed;
// Per scenario, what each device's group read upstream at the last calculation of its results.
QHash<const Data_Scenario *, DataWalker::StorageGroupReads> s_ResultsManagerStorageReads;
// The scenario whose pipes the design is sizing, and the layout of its storage groups, found at
// its first recomputation within the design's reads and kept while the drawing stays the same.
Data_Scenario *s_ResultsManagerDesignScenario = nullptr;
QList<Result_StorageGroup *> s_ResultsManagerDesignGroups;
bool s_ResultsManagerDesignGroupsFound = false;
const Data_Scenario *s_ResultsManagerDesignGroupsScenario = nullptr;
// Beside the layout: the groups holding each unit, the first group each device leaves, and the
// groups resized since the design's last result, which the next one works out again together with
// the groups they discharge into; the others keep their values from that result.
QHash<const Data_Component *, QList<qsizetype>> s_ResultsManagerDesignGroupsOfUnit;
QHash<const Data_Component_ControlDevice *, qsizetype> s_ResultsManagerDesignGroupOfOutflow;
QList<bool> s_ResultsManagerDesignGroupsResized;
// The same groups as a list, so that bringing the result up to date visits only them.
QList<qsizetype> s_ResultsManagerDesignResizedGroups;
// Per group of the layout: the groups after it that one of its devices discharges into, and where
// its catchments start in an event's list of the groups' catchment flows.
QList<QList<qsizetype>> s_ResultsManagerDesignGroupsFed;
QList<qsizetype> s_ResultsManagerDesignFirstCatchmentFlows;
const Result_ScenarioRationalStorageAndPeakFlows *s_ResultsManagerDesignResult = nullptr;
// The last update's conduit results while an update runs: the kept ones are taken from them, the
// rest deleted at its end.
QList<Result_Rational_Conduit *> s_ResultsManagerLastResults;
QHash<const Data_Component_Conduit *, qsizetype> s_ResultsManagerLastIndex;
// The storm event that result worked out, and the number of events each of its groups has values for.
qint64 s_ResultsManagerDesignResultEvent = -1;
qsizetype s_ResultsManagerDesignResultEventCount = -1;
// Per group of the layout, what its units store.
QList<ResultsManagerDesignVolumes> s_ResultsManagerDesignVolumes;
// Where each unit stands in the layout: its group and its index in the group's list.
QHash<const Data_Component *, QList<std::pair<qsizetype, qsizetype>>> s_ResultsManagerDesignUnitPlaces;

void resultsManagerForgetDesignEvent();
void resultsManagerForgetCatchmentFlows();

// Marks no group as resized, visiting only those that are.
void resultsManagerClearDesignGroupsResized()
{
    CALL_TRACE_GUARD();
    for (qsizetype g : std::as_const(s_ResultsManagerDesignResizedGroups))
        s_ResultsManagerDesignGroupsResized[g] = false;
    s_ResultsManagerDesignResizedGroups.clear();
}

void resultsManagerForgetDesignLayout()
{
    qDeleteAll(s_ResultsManagerDesignGroups);
    s_ResultsManagerDesignGroups.clear();
    s_ResultsManagerDesignGroupsFound = false;
    s_ResultsManagerDesignGroupsScenario = nullptr;
    s_ResultsManagerDesignGroupsOfUnit.clear();
    s_ResultsManagerDesignGroupOfOutflow.clear();
    s_ResultsManagerDesignGroupsResized.clear();
    s_ResultsManagerDesignResizedGroups.clear();
    s_ResultsManagerDesignGroupsFed.clear();
    s_ResultsManagerDesignFirstCatchmentFlows.clear();
    s_ResultsManagerDesignResult = nullptr;
    s_ResultsManagerDesignVolumes.clear();
    s_ResultsManagerDesignUnitPlaces.clear();
    resultsManagerForgetDesignEvent();
}

void resultsManagerCalculateDesignStorage(Data_Scenario *scenario);

std::function<void()> &resultsManagerUpdateObserver()
{
    static std::function<void()> observer;
    return observer;
}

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

ResultsManagerConduitLookup &resultsManagerConduitLookup()
{
    static ResultsManagerConduitLookup lookup;
    return lookup;
}

void resultsManagerDeleteAll()
{
    qDeleteAll(s_ResultsManagerConduitResults);
    s_ResultsManagerConduitResults.clear();
    s_ResultsManagerConduits.clear();
    s_ResultsManagerConduitIndex.clear();
    qDeleteAll(s_ResultsManagerScenarioResults);
    s_ResultsManagerScenarioResults.clear();
    s_ResultsManagerScenarioIndex.clear();
    s_ResultsManagerUpdatedStorage.clear();
    s_ResultsManagerStaleScenarios.clear();
    s_ResultsManagerDesignResult = nullptr;
    resultsManagerConduitLookup() = ResultsManagerConduitLookup();
}

Data_StormManager *resultsManagerStormManager()
{
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->stormManager() : nullptr;
}

// The record whose intensities size the pipes; null, with a debug line, when the project has none.
const Data_Storm_IDFRecord *resultsManagerUncontrolledRecord()
{
    Data_StormManager *storms = resultsManagerStormManager();
    const Data_Storm_IDFRecord *record =
        storms ? storms->minorSystemEvent_UncontrolledFlows_IdfRecord() : nullptr;
    if (!record)
        qDebug() << "ERROR: no rainfall record for the design flows; peak flows taken as 0";
    return record;
}

// Adjusted runoff coefficients by adjustment equation and raw coefficient. The adjustment is a
// pure function of the two, and parsing the equation for every catchment and storm event on every
// recalculation would cost more than everything else, so the tables outlive the recalculations;
// a recalculation empties them first when they have grown large. The map keeps each table in
// place while others are added.
struct ResultsManagerCoefficientTables
{
    std::map<QString, QHash<double, double>> byEquation;
    qsizetype entries = 0;
};

ResultsManagerCoefficientTables &resultsManagerCoefficientTables()
{
    static ResultsManagerCoefficientTables tables;
    return tables;
}

// The full-flow factors of circular sizes by diameter, roughness and unit system. They are a pure
// function of the three and a network has few sizes, so the table outlives the recalculations and
// is emptied with the coefficient tables when it has grown large.
struct ResultsManagerSizeTermsKey
{
    quint64 diameter = 0;
    quint64 roughness = 0;
    UnitSystem units = UnitSystems::Metric;

    bool operator==(const ResultsManagerSizeTermsKey &other) const = default;
};

size_t qHash(const ResultsManagerSizeTermsKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.diameter, key.roughness, key.units);
}

QHash<ResultsManagerSizeTermsKey, Rational::CircularPipe::FullFlow::SizeTerms> &resultsManagerSizeTermsTable()
{
    static QHash<ResultsManagerSizeTermsKey, Rational::CircularPipe::FullFlow::SizeTerms> table;
    return table;
}

Rational::CircularPipe::FullFlow::SizeTerms resultsManagerCircularSizeTerms(double diameter, double roughness,
                                                                            UnitSystem units)
{
    auto &table = resultsManagerSizeTermsTable();
    const ResultsManagerSizeTermsKey key{std::bit_cast<quint64>(diameter), std::bit_cast<quint64>(roughness),
                                         units};
    const auto found = table.constFind(key);
    if (found != table.constEnd())
        return found.value();
    const Rational::CircularPipe::FullFlow::SizeTerms terms =
        Rational::CircularPipe::FullFlow::sizeTerms(diameter, roughness);
    table.insert(key, terms);
    return terms;
}

void resultsManagerTrimCoefficientTables()
{
    ResultsManagerCoefficientTables &tables = resultsManagerCoefficientTables();
    if (tables.entries > 100000) {
        tables.byEquation.clear();
        tables.entries = 0;
    }
    if (resultsManagerSizeTermsTable().size() > 100000)
        resultsManagerSizeTermsTable().clear();
}

// The table of the record's adjustment equation; null without a record.
QHash<double, double> *resultsManagerCoefficientTable(const Data_Storm_IDFRecord *record)
{
    return record ? &resultsManagerCoefficientTables().byEquation[record->RModifier()] : nullptr;
}

double resultsManagerAdjustedRunoffCoefficient(const Data_Component_Catchment *catchment,
                                               const Data_Storm_IDFRecord *record,
                                               QHash<double, double> *table)
{
    const double raw = catchment->runoffCoef_Raw();
    if (!table || std::isnan(raw))
        return catchment->runoffCoef_Adjusted(record);
    const auto found = table->constFind(raw);
    if (found != table->constEnd())
        return found.value();
    const double value = catchment->runoffCoef_Adjusted(record);
    table->insert(raw, value);
    ++resultsManagerCoefficientTables().entries;
    return value;
}

// The rational peak flow of a catchment on its own time of concentration; 0 without a record.
double resultsManagerCatchmentPeakFlow(const Data_Component_Catchment *catchment,
                                       const Data_Storm_IDFRecord *record, QHash<double, double> *table)
{
    if (!record)
        return 0.0;
    return Rational::peakFlow(resultsManagerAdjustedRunoffCoefficient(catchment, record, table),
                              Rational::intensity(*record, catchment->timeOfConcentration()),
                              catchment->area());
}

// A list gathered for one conduit, with its membership test: a scan while the list is short (the
// usual case, kept on the stack), a set once it grows.
template <typename T> struct ResultsManagerGathered
{
    QVarLengthArray<T *, 8> list;
    QSet<const Data_Component *> members;

    bool holds(const Data_Component *item) const
    {
        if (list.size() > k_ResultsManagerShortList)
            return members.contains(item);
        return std::find(list.cbegin(), list.cend(), item) != list.cend();
    }

    void append(T *item)
    {
        list.append(item);
        if (list.size() == k_ResultsManagerShortList + 1)
            members = QSet<const Data_Component *>(list.cbegin(), list.cend());
        else if (list.size() > k_ResultsManagerShortList)
            members.insert(item);
    }

    static constexpr qsizetype k_ResultsManagerShortList = 8;
};

// Where nothing about the pipe can be trusted, only what flows into it is kept.
void resultsManagerNoCapacity(double &flowFull, double &velocityFull, double &flowRatio,
                              double &velocityActual, double &timeInSection)
{
    flowFull = 0.0;
    velocityFull = 0.0;
    flowRatio = 0.0;
    velocityActual = 0.0;
    timeInSection = 0.0;
}

// The conduit's inflows: the catchments, flow inputs and control devices linked to it, the conduits
// entering its upstream node and the laterals joining it, gathered into the cache, with the sums
// over its catchments and flow inputs taken in the order gathered and the upstream conduits'
// results found in the caller's lists.
void resultsManagerGatherInflows(Data_Scenario *scenario, const Data_Storm_IDFRecord *record,
                                 const QList<Data_Component_Conduit *> *conduits,
                                 const QList<Result_Rational_Conduit *> *results,
                                 Data_Component_Conduit *conduit, Result_Rational_ConduitCache &cache)
{
    // The four gathered collections; each answers "already holds it" without scanning a long list.
    ResultsManagerGathered<Data_Component_Conduit> upstreamConduits;
    ResultsManagerGathered<Data_Component_Catchment> catchments;
    ResultsManagerGathered<Data_Component_FlowInput> flowInputs;
    ResultsManagerGathered<Data_Component_ControlDevice> devices;

    // The links into the upstream node: a device linked downstream only either controls this
    // conduit (own) or another one; every other link is walked upstream.
    // Short lists on the stack: this runs for every conduit after every edit.
    Data_Component_Node *nodeUS = conduit->nodeUS();
    QVarLengthArray<Data_Component_Link *, 8> walkedLinks;
    QVarLengthArray<Data_Component_ControlDevice *, 4> ownDevices;
    QVarLengthArray<Data_Component_ControlDevice *, 4> otherDevices;
    if (nodeUS) {
        // Held const: the list is shared with the scenario's table and must not be copied.
        const QList<Data_Component_Link *> links = nodeUS->listLinksUS(scenario);
        for (Data_Component_Link *link : links) {
            Data_Component *source = link->source();
            if (source && source->isControlDevice() &&
                source->toControlDevice()->linkConfiguration(scenario) ==
                    LinkConfigurationCodes::DownstreamOnly) {
                Data_Component_ControlDevice *device = source->toControlDevice();
                if (device->downstreamAttachedToConduit() == conduit)
                    ownDevices.append(device);
                else
                    otherDevices.append(device);
            } else {
                walkedLinks.append(link);
            }
        }
    }

    // What flows in from upstream: an own device replaces everything else at the node; only the
    // primary conduit carries on what enters the node.
    if (!ownDevices.isEmpty()) {
        for (Data_Component_ControlDevice *device : ownDevices)
            devices.append(device);
    } else if (nodeUS && conduit->isPrimaryConduit()) {
        // The conduits entering the node, read in place in the order listConduitsUS gives them.
        for (Data_Component *attached : std::as_const(nodeUS->m_ListAttachedComponents)) {
            if (!attached->isConduit() || attached->toConduit()->nodeDS() != nodeUS)
                continue;
            Data_Component_Conduit *entering = attached->toConduit();
            if (entering->flag_Temporary())
                continue;
            bool replaced = false;
            for (Data_Component_ControlDevice *device : otherDevices) {
                if (device->downstreamAttachedToConduit() == entering) {
                    devices.append(device);
                    replaced = true;
                }
            }
            if (!replaced)
                upstreamConduits.append(entering);
        }
        static const QList<quint16> wantedTypes{ComponentType::Catchment, ComponentType::FlowInput,
                                                ComponentType::Conduit, ComponentType::ControlDevice};
        QList<Data_Component *> found;
        QList<Data_Component *> visited;
        for (Data_Component_Link *link : walkedLinks) {
            QVarLengthArray<Data_Component_Conduit *, 8> foundConduits;
            QVarLengthArray<Data_Component_ControlDevice *, 4> foundDevices;
            const auto take = [&](Data_Component *component) {
                if (component->isCatchment()) {
                    if (!catchments.holds(component))
                        catchments.append(component->toCatchment());
                } else if (component->isFlowInput()) {
                    if (!flowInputs.holds(component))
                        flowInputs.append(component->toFlowInput());
                } else if (component->isConduit()) {
                    if (!component->toConduit()->flag_Temporary())
                        foundConduits.append(component->toConduit());
                } else if (component->isControlDevice()) {
                    foundDevices.append(component->toControlDevice());
                }
            };
            // A link from a component of a wanted kind finds that component alone: the walk, and
            // the list it fills, are skipped for the catchments and flow inputs most links come from.
            Data_Component *source = link->source();
            if (source && wantedTypes.contains(source->componentType())) {
                take(source);
            } else {
                found.clear();
                visited.clear();
                DataWalker::getFirstUpstreamComponentsOfGivenType(scenario, link, wantedTypes, found, visited,
                                                                  true);
                for (Data_Component *component : std::as_const(found))
                    take(component);
            }
            // A device that controls a conduit found on the same walk replaces that conduit; a
            // device linked downstream only discharges where the conduit results do not see it.
            QVarLengthArray<Data_Component_Conduit *, 4> markedConduits;
            QVarLengthArray<Data_Component_ControlDevice *, 4> markedDevices;
            // Most walks find no device: the set is built only for those that do.
            const QSet<const Data_Component_Conduit *> foundConduitSet =
                foundDevices.isEmpty()
                    ? QSet<const Data_Component_Conduit *>()
                    : QSet<const Data_Component_Conduit *>(foundConduits.cbegin(), foundConduits.cend());
            for (Data_Component_ControlDevice *device : foundDevices) {
                Data_Component_Conduit *controlled = device->downstreamAttachedToConduit();
                if (controlled && foundConduitSet.contains(controlled))
                    markedConduits.append(controlled);
                else if (device->linkConfiguration(scenario) == LinkConfigurationCodes::DownstreamOnly)
                    markedDevices.append(device);
            }
            for (Data_Component_Conduit *marked : markedConduits)
                foundConduits.removeOne(marked);
            for (Data_Component_ControlDevice *marked : markedDevices)
                foundDevices.removeOne(marked);
            for (Data_Component_Conduit *upstream : foundConduits)
                if (!upstream->flag_Temporary() && !upstreamConduits.holds(upstream))
                    upstreamConduits.append(upstream);
            for (Data_Component_ControlDevice *device : foundDevices)
                if (!devices.holds(device))
                    devices.append(device);
        }
    }

    // Laterals joining this conduit.
    const QList<Data_Component_Node *> laterals = scenario->getLateralNodesFromMainConduit(conduit);
    for (const Data_Component_Node *lateral : laterals) {
        const QList<Data_Component_Conduit *> lateralConduits = lateral->listConduitsAll();
        if (!lateralConduits.isEmpty())
            upstreamConduits.append(lateralConduits.first());
    }

    double sumAR = 0.0;
    double timeMax = 0.0;
    double constantFlow = 0.0;
    QHash<double, double> *coefficients =
        catchments.list.isEmpty() ? nullptr : resultsManagerCoefficientTable(record);
    for (const Data_Component_Catchment *catchment : catchments.list) {
        sumAR += catchment->area() * resultsManagerAdjustedRunoffCoefficient(catchment, record, coefficients);
        timeMax = std::max(timeMax, catchment->timeOfConcentration());
    }
    for (const Data_Component_FlowInput *flowInput : flowInputs.list)
        constantFlow += flowInput->flow();
    cache.m_CatchmentsAxR = sumAR;
    cache.m_CatchmentsTimeMax = timeMax;
    cache.m_FlowInputsFlow = constantFlow;
    for (const Data_Component_Conduit *upstream : upstreamConduits.list) {
        // The manager's own list has its index already.
        const qsizetype index = conduits == &s_ResultsManagerConduits
                                    ? s_ResultsManagerConduitIndex.value(upstream, -1)
                                    : resultsManagerConduitLookup().indexOf(conduits, upstream);
        const Result_Rational_Conduit *upstreamResult = index >= 0 ? results->value(index, nullptr) : nullptr;
        if (upstreamResult)
            cache.m_UpstreamResults.append(upstreamResult);
    }
    for (const Data_Component_ControlDevice *device : devices.list)
        cache.m_Devices.append(device);
}

bool resultsManagerSameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// The conduit's numbers from what flows in: the sums, the design flow, capacity and velocities, and
// the stored result. Each number the cache holds for the same inputs is taken from it, and each one
// worked out is kept in it.
void resultsManagerCalculateConduitResults(Data_Scenario *scenario, const Data_Storm_IDFRecord *record,
                                           Data_Component_Conduit *conduit,
                                           Result_Rational_ConduitCache &cache,
                                           Result_Rational_Conduit *result)
{
    // Sums.
    double sumAR = cache.m_CatchmentsAxR;
    double timeMax = cache.m_CatchmentsTimeMax;
    double constantFlow = cache.m_FlowInputsFlow;
    // Read in place: every conduit of every design pass adds up its upstream results.
    for (const Result_Rational_Conduit *upstreamResult : cache.m_UpstreamResults) {
        sumAR += upstreamResult->m_CumAxR;
        timeMax = std::max(timeMax, upstreamResult->m_TimeTotal);
        constantFlow += upstreamResult->m_CumConstantFlow;
    }
    if (!cache.m_Devices.isEmpty()) {
        const Result_ScenarioRationalStorageAndPeakFlows *scenarioResult =
            ResultsManager::getResult_RationalStorageAndPeakFlows(scenario);
        Data_StormManager *storms = resultsManagerStormManager();
        if (scenarioResult && storms) {
            const int event = int(storms->minorSystemEvent_ControlledFlows_IdfIndex());
            for (const Data_Component_ControlDevice *device : cache.m_Devices)
                constantFlow += scenarioResult->peakDischargeFromControlDevice(event, device);
        }
    }

    // Design flow; the unit system chooses the constants.
    const UnitSystem units = Data_ProjectOptions::projectUnits_System();
    double peak = 0.0;
    if (timeMax > 0.0 && record) {
        if (cache.m_IntensityRecord != record || cache.m_IntensityUnits != units ||
            !resultsManagerSameBits(cache.m_IntensityDuration, timeMax)) {
            cache.m_IntensityRecord = record;
            cache.m_IntensityUnits = units;
            cache.m_IntensityDuration = timeMax;
            cache.m_Intensity = Rational::intensity(*record, timeMax);
            cache.m_HasPeak = false;
        }
        if (!cache.m_HasPeak || !resultsManagerSameBits(cache.m_PeakAxR, sumAR)) {
            cache.m_Peak = Rational::peakFlow(sumAR, cache.m_Intensity);
            cache.m_PeakAxR = sumAR;
            cache.m_HasPeak = true;
        }
        peak = cache.m_Peak;
    }
    const double flowActual = peak + constantFlow;

    // Capacity and velocities; NaN slopes are taken as flat as zero ones. A nominal length is
    // the drawing's, read once; the slope over it is the conduit's own slopeNominal().
    const bool nominalLength = Data_ProjectOptions::howToCalculateConduitLengthAndSlope() == 0;
    if (nominalLength && !cache.m_HasLengthNominal) {
        cache.m_LengthNominal = conduit->lengthNominal();
        cache.m_HasLengthNominal = true;
    }
    const double conduitSlope = nominalLength
                                    ? (conduit->invertUS() - conduit->invertDS()) / cache.m_LengthNominal
                                    : conduit->slope();
    const double slope = conduitSlope > 1e-11 ? conduitSlope : 1e-11;
    double flowFull = 0.0;
    double velocityFull = 0.0;
    double flowRatio = 0.0;
    double velocityActual = 0.0;
    double timeInSection = 0.0;
    // A catalog the cache holds a size of is a pipe catalog, a kind fixed with the object.
    Data_Catalog *catalog = conduit->catalog();
    if (!catalog || (catalog != cache.m_SizeCatalog && catalog->type() != CatalogType::Conduit_Pipe)) {
        qDebug() << "ERROR: Results not available for non-pipe conduits.";
        resultsManagerNoCapacity(flowFull, velocityFull, flowRatio, velocityActual, timeInSection);
    } else {
        const qint64 index = conduit->catalogIndex();
        if (cache.m_SizeCatalog != catalog || cache.m_SizeIndex != index || cache.m_SizeUnits != units) {
            // A size the results cannot use is not kept, so that its messages come every time.
            cache.m_SizeCatalog = nullptr;
            const CatalogGeometry geometry = Data_Catalog::toCatalog_Conduit_Pipe(catalog)->geometry();
            const double roughness = conduit->roughness();
            if (geometry != CatalogGeometry::Circular && geometry != CatalogGeometry::Rectangular) {
                qDebug() << "ERROR: Full flow/velocity results not available for this pipe geometry.";
                resultsManagerNoCapacity(flowFull, velocityFull, flowRatio, velocityActual, timeInSection);
            } else if (!(roughness > 0.0)) {
                // A size outside the catalog reads as no roughness: Manning's equation would divide by
                // it.
                qDebug() << "ERROR: Results not available for a conduit without a valid catalog size.";
                resultsManagerNoCapacity(flowFull, velocityFull, flowRatio, velocityActual, timeInSection);
            } else {
                cache.m_SizeCatalog = catalog;
                cache.m_SizeIndex = index;
                cache.m_SizeUnits = units;
                cache.m_Circular = geometry == CatalogGeometry::Circular;
                cache.m_Roughness = roughness;
                cache.m_InnerWidth = conduit->innerWidth();
                cache.m_InnerHeight = conduit->innerHeight();
                if (cache.m_Circular)
                    cache.m_CircularTerms =
                        resultsManagerCircularSizeTerms(cache.m_InnerHeight, roughness, units);
                cache.m_HasFullFlow = false;
            }
        }
        if (cache.m_SizeCatalog) {
            const bool circular = cache.m_Circular;
            const double roughness = cache.m_Roughness;
            const double width = cache.m_InnerWidth;
            const double height = cache.m_InnerHeight;
            if (!cache.m_HasFullFlow || !resultsManagerSameBits(cache.m_FullFlowSlope, slope)) {
                if (circular) {
                    const double root = Rational::CircularPipe::FullFlow::rootSlope(slope);
                    cache.m_FlowFull = Rational::CircularPipe::FullFlow::flow(cache.m_CircularTerms, root);
                    cache.m_VelocityFull =
                        Rational::CircularPipe::FullFlow::velocity(cache.m_CircularTerms, root);
                } else {
                    cache.m_FlowFull =
                        Rational::RectangularPipe::FullFlow::flow(width, height, slope, roughness);
                    cache.m_VelocityFull =
                        Rational::RectangularPipe::FullFlow::velocity(width, height, slope, roughness);
                }
                cache.m_HasFullFlow = true;
                cache.m_FullFlowSlope = slope;
                cache.m_HasPartialFlow = false;
            }
            flowFull = cache.m_FlowFull;
            velocityFull = cache.m_VelocityFull;
            if (flowActual != 0.0 && velocityFull != 0.0) {
                if (!cache.m_HasPartialFlow ||
                    !resultsManagerSameBits(cache.m_PartialFlowActual, flowActual)) {
                    cache.m_FlowRatio = flowActual / flowFull;
                    cache.m_VelocityActual =
                        circular ? Rational::CircularPipe::PartialFlow::velocityFromTable(velocityFull,
                                                                                          cache.m_FlowRatio)
                                 : Rational::RectangularPipe::PartialFlow::velocityFromActualFlow(
                                       width, height, slope, roughness, flowFull, flowActual);
                    cache.m_HasPartialFlow = true;
                    cache.m_PartialFlowActual = flowActual;
                }
                flowRatio = cache.m_FlowRatio;
                velocityActual = cache.m_VelocityActual;
                if (velocityActual != 0.0)
                    timeInSection =
                        (nominalLength ? cache.m_LengthNominal : conduit->length()) / velocityActual / 60.0;
            }
        }
    }

    // Store.
    result->m_CumAxR = sumAR;
    result->m_TimeTotal = timeMax + timeInSection;
    result->m_CumConstantFlow = constantFlow;
    result->m_FlowFull = flowFull;
    result->m_FlowActual = flowActual;
    result->m_FlowRatio = flowRatio;
    result->m_VelocityFull = velocityFull;
    result->m_VelocityActual = velocityActual;
}

void resultsManagerUpdate(bool afterEdit);
ResultsManagerParts::ScenarioPlan resultsManagerPlanScenario(Data_Scenario *scenario);
void resultsManagerDesignSheetFlows(Data_Scenario *scenario, const ResultsManagerParts::ScenarioPlan &plan);

} // namespace

void ResultsManager::updateResults()
{
    CALL_TRACE_GUARD();
    resultsManagerUpdate(false);
}

void ResultsManager::updateResultsAfterEdit()
{
    CALL_TRACE_GUARD();
    resultsManagerUpdate(true);
}

void ResultsManager::reset()
{
    CALL_TRACE_GUARD();
    resultsManagerDeleteAll();
    s_ResultsManagerStorageReads.clear();
    ResultsManagerParts::forget();
    resultsManagerForgetDesignLayout();
    s_ResultsManagerDesignScenario = nullptr;
    resultsManagerForgetCatchmentFlows();
}

QList<Result_Rational_Conduit *> ResultsManager::listConduitResults()
{
    CALL_TRACE_GUARD();
    return s_ResultsManagerConduitResults;
}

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
    if (!s_ResultsManagerStaleScenarios.isEmpty())
        if (Data_Scenario *stale = s_ResultsManagerStaleScenarios.take(scenario)) {
            if (stale == s_ResultsManagerDesignScenario)
                resultsManagerCalculateDesignStorage(stale);
            else
                calculate_RationalStorageAndPeakFlows(stale);
        }
    return s_ResultsManagerScenarioIndex.value(scenario, nullptr);
}

double ResultsManager::getResult_Rational_CatchmentPeakFlow(const Data_Component_Catchment *catchment)
{
    CALL_TRACE_GUARD();
    const Data_Storm_IDFRecord *record = resultsManagerUncontrolledRecord();
    return resultsManagerCatchmentPeakFlow(catchment, record, resultsManagerCoefficientTable(record));
}

double ResultsManager::getResult_Rational_DesignSheetPeakFlowToFlowGage(const Data_Component_FlowGage *gage)
{
    CALL_TRACE_GUARD();
    qDebug() << "To come back and fix node/conduit calcs";
    double flow = 0.0;
    for (Data_Component *gaged : gage->gagedComponents()) {
        if (gaged->isCatchment()) {
            flow += getResult_Rational_CatchmentPeakFlow(gaged->toCatchment());
        } else if (gaged->isNode()) {
            for (const Data_Component_Conduit *conduit : gaged->toNode()->listConduitsUS())
                if (const Result_Rational_Conduit *result = getResult_Rational_Conduit(conduit))
                    flow += result->flowActual();
        }
    }
    return flow;
}

double ResultsManager::getResult_Rational_UnmitigatedPeakFlowToFlowGage(const Data_Scenario *scenario,
                                                                        Data_Component_FlowGage *gage)
{
    CALL_TRACE_GUARD();
    double flow = 0.0;
    for (const Data_Component_Catchment *catchment :
         DataWalker::listCatchments_ToFlowGage(scenario, gage, true))
        flow += getResult_Rational_CatchmentPeakFlow(catchment);
    return flow;
}

void ResultsManager::calculate_RationalDesignSheetFlows(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    resultsManagerDesignSheetFlows(scenario, resultsManagerPlanScenario(scenario));
}

namespace {

ResultsManagerParts::ScenarioPlan resultsManagerPlanScenario(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    return ResultsManagerParts::planScenario(
        scenario, s_ResultsManagerConduits.size(),
        [](const Data_Component_Conduit *conduit) { return s_ResultsManagerLastIndex.value(conduit, -1); });
}

void resultsManagerDesignSheetFlows(Data_Scenario *scenario, const ResultsManagerParts::ScenarioPlan &plan)
{
    CALL_TRACE_GUARD();
    const Data_Storm_IDFRecord *record = resultsManagerUncontrolledRecord();
    const QList<Data_Component_Conduit *> &walk = plan.walk;
    // Sized once for the whole walk rather than grown conduit by conduit.
    s_ResultsManagerConduits.reserve(s_ResultsManagerConduits.size() + walk.size());
    s_ResultsManagerConduitResults.reserve(s_ResultsManagerConduitResults.size() + walk.size());
    s_ResultsManagerConduitIndex.reserve(s_ResultsManagerConduitIndex.size() + walk.size());
    for (qsizetype k = 0; k < walk.size(); ++k) {
        Data_Component_Conduit *conduit = walk.at(k);
        if (conduit->flag_Temporary())
            continue;
        // A kept result is taken from the last update's lists, so that it is deleted by nobody.
        const qsizetype kept = plan.keptResult.at(k);
        Result_Rational_Conduit *result = nullptr;
        if (kept >= 0 && kept < s_ResultsManagerLastResults.size() && s_ResultsManagerLastResults.at(kept) &&
            s_ResultsManagerLastResults.at(kept)->conduit() == conduit)
            result = std::exchange(s_ResultsManagerLastResults[kept], nullptr);
        if (!s_ResultsManagerConduitIndex.contains(conduit))
            s_ResultsManagerConduitIndex.insert(conduit, s_ResultsManagerConduits.size());
        s_ResultsManagerConduits.append(conduit);
        if (result) {
            s_ResultsManagerConduitResults.append(result);
            continue;
        }
        result = new Result_Rational_Conduit(conduit);
        s_ResultsManagerConduitResults.append(result);
        ResultsManager::calculate_RationalConduitResults(scenario, record, &s_ResultsManagerConduits,
                                                         &s_ResultsManagerConduitResults, conduit, result);
    }
}

} // namespace

void ResultsManager::calculate_RationalConduitResults(Data_Scenario *scenario,
                                                      const Data_Storm_IDFRecord *record,
                                                      const QList<Data_Component_Conduit *> *conduits,
                                                      const QList<Result_Rational_Conduit *> *results,
                                                      Data_Component_Conduit *conduit,
                                                      Result_Rational_Conduit *result, bool keepCache)
{
    CALL_TRACE_GUARD();
    if (!keepCache) {
        Result_Rational_ConduitCache cache;
        resultsManagerGatherInflows(scenario, record, conduits, results, conduit, cache);
        resultsManagerCalculateConduitResults(scenario, record, conduit, cache, result);
        return;
    }
    if (!result->m_Cache) {
        result->m_Cache = std::make_unique<Result_Rational_ConduitCache>();
        resultsManagerGatherInflows(scenario, record, conduits, results, conduit, *result->m_Cache);
    }
    resultsManagerCalculateConduitResults(scenario, record, conduit, *result->m_Cache, result);
}

void ResultsManager::setUpdateObserver(const std::function<void()> &observer)
{
    CALL_TRACE_GUARD();
    resultsManagerUpdateObserver() = observer;
}

// ---- Storage and peak flows --------------------------------------------------------------------

namespace {

// The durations of the critical-storm-duration methods stop before this many minutes.
constexpr qint64 k_ResultsManagerDurationLimit = 1400;
constexpr int k_ResultsManagerMaxBisectionSteps = 200;
constexpr double k_ResultsManagerInchesToMillimetres = 25.4;

// Storage required by the critical-storm-duration methods: durations first, first + increment, ...
// while the volume still grows, up to the limit. volumeAt gives the volume of a duration.
template <typename VolumeAt>
double resultsManagerCriticalDurationSearch(qint64 firstDuration, qint64 increment, VolumeAt volumeAt,
                                            int *criticalDuration)
{
    double previous = 0.0;
    qint64 previousDuration = firstDuration;
    for (qint64 t = firstDuration;; t += increment) {
        const double volume = volumeAt(t);
        if (previous > volume) {
            *criticalDuration = int(previousDuration);
            return previous;
        }
        if (t + increment >= k_ResultsManagerDurationLimit) {
            *criticalDuration = int(t);
            return volume;
        }
        previous = volume;
        previousDuration = t;
    }
}

qint64 resultsManagerIncrementOfAtLeastOneMinute(int increment)
{
    if (increment < 1) {
        qDebug() << "ERROR: storm duration increment" << increment << "taken as 1 minute";
        return 1;
    }
    return increment;
}

// Intensities of one rainfall record at whole-minute durations, worked out once for all the
// evaluations of a storm event; durations outside the table are worked out when asked.
class ResultsManagerIntensityTable
{
public:
    explicit ResultsManagerIntensityTable(const Data_Storm_IDFRecord *record) : m_Record(record) {}

    // Reads the table through a pointer taken once, as the duration searches step through it
    // minute by minute.
    class Reader
    {
    public:
        Reader(const Data_Storm_IDFRecord *record, const double *values) : m_Record(record), m_Values(values)
        {
        }
        double operator()(qint64 minutes) const
        {
            if (minutes < 0 || minutes >= k_ResultsManagerDurationLimit)
                return Rational::intensity(*m_Record, double(minutes));
            return m_Values[minutes];
        }

    private:
        const Data_Storm_IDFRecord *m_Record;
        const double *m_Values;
    };

    Reader reader()
    {
        if (m_Values.isEmpty()) {
            m_Values.reserve(k_ResultsManagerDurationLimit);
            for (qint64 t = 0; t < k_ResultsManagerDurationLimit; ++t)
                m_Values.append(Rational::intensity(*m_Record, double(t)));
        }
        return Reader(m_Record, m_Values.constData());
    }

private:
    const Data_Storm_IDFRecord *m_Record;
    QList<double> m_Values;
};

template <typename Intensity>
double resultsManagerMethodA(double qConst, double area, double c, Intensity intensity, double inletTime,
                             int increment, double qControlled, int *criticalDuration)
{
    *criticalDuration = 0;
    if (!(inletTime >= 0.0) || !std::isfinite(inletTime)) {
        qDebug() << "ERROR: inlet time" << inletTime << "cannot start a storm duration search";
        return 0.0;
    }
    const double n = Rational::constantN();
    const qint64 first = qint64(std::min(inletTime, double(k_ResultsManagerDurationLimit)));
    return resultsManagerCriticalDurationSearch(
        first, resultsManagerIncrementOfAtLeastOneMinute(increment),
        [&](qint64 t) {
            const double q = c * intensity(t) * area * n + qConst;
            return q * double(t) * 60.0 - (double(t) + inletTime) * qControlled * 60.0 * 0.5;
        },
        criticalDuration);
}

template <typename Intensity>
double resultsManagerMethodB(double qConst, double area, double c, Intensity intensity, int increment,
                             double qControlled, int *criticalDuration)
{
    const double n = Rational::constantN();
    const qint64 k = resultsManagerIncrementOfAtLeastOneMinute(increment);
    return resultsManagerCriticalDurationSearch(
        k, k,
        [&](qint64 t) { return (c * intensity(t) * area * n + qConst - qControlled) * double(t) * 60.0; },
        criticalDuration);
}

// The Chicago hyetograph of a record under the storm manager's settings; null, with a debug line,
// when the settings cannot make one.
QSharedPointer<Timeseries> resultsManagerChicagoHyetograph(const Data_StormManager *storms,
                                                           const Data_Storm_IDFRecord *record)
{
    const int hours = storms->chicagoDistribution_DurationHours();
    const int step = storms->chicagoDistribution_TimestepMinutes();
    const double peakRatio = storms->chicagoDistribution_PeakRatio();
    if (hours < 1 || step < 1 || !(peakRatio > 0.0 && peakRatio < 1.0)) {
        qDebug() << "ERROR: Chicago storm of" << hours << "hours, step" << step << "minutes and peak ratio"
                 << peakRatio << "cannot be built; storage required taken as 0";
        return {};
    }
    return RainfallDistributions::chicago(hours, step, peakRatio, record->A(), record->B(), record->C());
}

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

// Adjusted runoff coefficients and peak flows of catchments for every storm event, kept from one
// recalculation to the next: an edit leaves most catchments and every record as they were. Rows
// follow the order the recalculation asks in; each row is keyed on the catchment values it follows
// from (time of concentration, area, raw coefficient), and all rows on what the events give the
// formulas (each record's A, B, C and adjustment equation, and the unit system).
class ResultsManagerCatchmentFlows
{
public:
    // Starts a recalculation's sequence of rows.
    void begin(const QList<ResultsManagerStormEvent> &events)
    {
        QList<EventKey> keys;
        keys.reserve(events.size());
        for (const ResultsManagerStormEvent &event : events) {
            EventKey key;
            if (const Data_Storm_IDFRecord *record = event.record) {
                key.hasRecord = true;
                key.a = std::bit_cast<quint64>(record->A());
                key.b = std::bit_cast<quint64>(record->B());
                key.c = std::bit_cast<quint64>(record->C());
                key.equation = record->RModifier();
            }
            keys.append(key);
        }
        const UnitSystem units = Data_ProjectOptions::projectUnits_System();
        if (keys != m_EventKeys || units != m_Units) {
            m_EventKeys = keys;
            m_Units = units;
            m_Rows.clear();
            m_Values.clear();
        }
        m_Next = 0;
    }

    // The next catchment's coefficient and flow of each event, two values per event.
    const double *next(const Data_Component_Catchment *catchment,
                       const QList<ResultsManagerStormEvent> &events)
    {
        const qsizetype n = events.size();
        const qsizetype row = m_Next++;
        if (row == m_Rows.size()) {
            m_Rows.append(Row());
            m_Values.resize(m_Values.size() + 2 * n);
        }
        Row &kept = m_Rows[row];
        double *values = m_Values.data() + 2 * n * row;
        const double raw = catchment->runoffCoef_Raw();
        const Row key{std::bit_cast<quint64>(catchment->timeOfConcentration()),
                      std::bit_cast<quint64>(catchment->area()), std::bit_cast<quint64>(raw),
                      // A coefficient that is not a number is adjusted anew every time, as the
                      // coefficient tables leave it.
                      !std::isnan(raw)};
        if (kept.known && key == kept)
            return values;
        for (qsizetype e = 0; e < n; ++e) {
            const ResultsManagerStormEvent &event = events.at(e);
            const double c = event.adjustedCoefficient(catchment);
            values[2 * e] = c;
            values[2 * e + 1] =
                event.record
                    ? Rational::peakFlow(c,
                                         Rational::intensity(*event.record, catchment->timeOfConcentration()),
                                         catchment->area())
                    : 0.0;
        }
        kept = key;
        return values;
    }

    void clear()
    {
        *this = ResultsManagerCatchmentFlows();
    }

private:
    struct EventKey
    {
        bool hasRecord = false;
        quint64 a = 0;
        quint64 b = 0;
        quint64 c = 0;
        QString equation;

        bool operator==(const EventKey &other) const = default;
    };
    struct Row
    {
        quint64 time = 0;
        quint64 area = 0;
        quint64 raw = 0;
        bool known = false;

        bool operator==(const Row &other) const = default;
    };

    QList<EventKey> m_EventKeys;
    UnitSystem m_Units = UnitSystems::Metric;
    QList<Row> m_Rows;
    QList<double> m_Values;
    qsizetype m_Next = 0;
};

ResultsManagerCatchmentFlows s_ResultsManagerCatchmentFlows;

void resultsManagerForgetCatchmentFlows()
{
    s_ResultsManagerCatchmentFlows.clear();
}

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

ResultsManagerDesignEvent s_ResultsManagerDesignEvent;

void resultsManagerForgetDesignEvent()
{
    s_ResultsManagerDesignEvent = ResultsManagerDesignEvent();
}

// The working values of one group for one event while its high water level is searched.
struct ResultsManagerGroupEvent
{
    Result_StorageGroup *group = nullptr;
    ResultsManagerStormEvent *event = nullptr;
    // One of the two: the volumes by level of this calculation, or the design's.
    QHash<double, double> *volumes = nullptr;
    ResultsManagerDesignVolumes *designVolumes = nullptr;
    // The design's kept values of the group, or null.
    ResultsManagerDesignEvent::GroupInflow *designInflow = nullptr;
    double qConst = 0.0;
    double area = 0.0;
    double c = 0.0;
    double timeMax = 0.0;
    int increment = 1;
    double qUnmitigated = 0.0;
    double qControlled = 0.0;
    double required = 0.0;
    double provided = 0.0;
    int criticalDuration = 0;

    // True when the storage at the level is adequate.
    bool evaluate(double level, bool final)
    {
        qControlled = group->calculateControlledDischarge(level);
        if (qControlled > qUnmitigated) {
            qControlled = qUnmitigated;
            if (!final)
                return true;
            required = 0.0;
        } else {
            calculateRequired();
        }
        if (designVolumes) {
            // The design reads the level alone, not the storage provided. Most levels tried fall
            // far short of the storage required: when even the group's capacity (with a hundredth
            // to spare for rounding) does, the storage itself need not be summed.
            if (!final && required > 1.01 * designVolumes->capacity(group, level)) {
                // The design check holds the capacity to the storage it stands for.
                if (DesignVerification::isEnabled() && !(required > designVolumes->volume(group, level)))
                    qFatal("DESIGN VERIFICATION FAILED (storage capacity): %.17g required, %.17g provided "
                           "at %.17g, capacity %.17g",
                           required, designVolumes->volume(group, level), level,
                           designVolumes->capacity(group, level));
                provided = std::numeric_limits<double>::quiet_NaN();
                return false;
            }
            provided = designVolumes->volume(group, level);
            return !(required > provided);
        }
        const auto known = volumes->constFind(level);
        if (known != volumes->constEnd()) {
            provided = known.value();
        } else {
            provided = group->calculateStorageVolume(level);
            volumes->insert(level, provided);
        }
        return !(required > provided);
    }

    // The design's group keeps what was required for each controlled discharge, for the same
    // other inputs: the search over the storm durations gives the same result for them.
    bool takeKeptRequired(int method, double inletTime)
    {
        if (!designInflow)
            return false;
        const auto kept = designInflow->required.constFind(qControlled);
        if (kept == designInflow->required.constEnd())
            return false;
        const ResultsManagerDesignEvent::RequiredStorage &known = kept.value();
        if (known.method != method || known.increment != increment ||
            !resultsManagerSameBits(known.qControlled, qControlled) ||
            !resultsManagerSameBits(known.qConst, qConst) || !resultsManagerSameBits(known.area, area) ||
            !resultsManagerSameBits(known.c, c) || !resultsManagerSameBits(known.inletTime, inletTime))
            return false;
        required = known.required;
        criticalDuration = known.criticalDuration;
        return true;
    }

    void keepRequired(int method, double inletTime)
    {
        if (designInflow)
            designInflow->required.insert(qControlled, {method, qConst, area, c, inletTime, increment,
                                                        qControlled, required, criticalDuration});
    }

    void calculateRequired()
    {
        switch (Data_ProjectOptions::requiredSWMStorage_CalculationMethod()) {
        case 0: {
            const double inletTime =
                Data_ProjectOptions::requiredSWMStorage_UseHighestContributingTimeOfConcentration()
                    ? timeMax
                    : double(Data_ProjectOptions::requiredSWMStorage_TimeOfConcentration());
            if (takeKeptRequired(0, inletTime))
                break;
            required = resultsManagerMethodA(qConst, area, c, event->intensities->reader(), inletTime,
                                             increment, qControlled, &criticalDuration);
            // An inlet time that cannot start the search says so every time.
            if (inletTime >= 0.0 && std::isfinite(inletTime))
                keepRequired(0, inletTime);
            break;
        }
        case 1:
            if (takeKeptRequired(1, 0.0))
                break;
            required = resultsManagerMethodB(qConst, area, c, event->intensities->reader(), increment,
                                             qControlled, &criticalDuration);
            keepRequired(1, 0.0);
            break;
        case 2:
            required =
                event->hyetograph
                    ? ResultsManager::
                          storageRequired_ModifiedRationalMethod_C_ChicagoStormHyetographStaticDischarge(
                              qConst, area, c, qControlled, event->hyetograph)
                    : 0.0;
            break;
        default:
            break;
        }
    }
};

// Appends the group's entries for the event, or with inPlaceGroup (the group's index in the
// design's layout) puts them in place of the ones it has. In place, the groups from inPlaceGroup on
// count as having no level for the event yet, as in a result built afresh in the order of the groups.
void resultsManagerCalculateGroupEvent(Result_ScenarioRationalStorageAndPeakFlows *scenarioResult,
                                       Result_StorageGroup *group, int eventIndex,
                                       ResultsManagerStormEvent &event, qsizetype firstCatchmentFlow,
                                       QHash<double, double> *volumes,
                                       ResultsManagerDesignVolumes *designVolumes,
                                       ResultsManagerDesignEvent::GroupInflow *designInflow, int increment,
                                       qsizetype inPlaceGroup = -1)
{
    const bool inPlace = inPlaceGroup >= 0;
    const auto store = [eventIndex, inPlace](auto &list, auto value) {
        if (inPlace)
            list[eventIndex] = value;
        else
            list.append(value);
    };
    ResultsManagerGroupEvent work;
    work.group = group;
    work.event = &event;
    work.increment = increment;
    work.volumes = volumes;
    work.designVolumes = designVolumes;
    work.designInflow = designInflow;

    // Inflow; the design keeps the sums that follow from the catchments and flow inputs alone.
    double qCatchments = 0.0;
    double sumAC = 0.0;
    if (designInflow && designInflow->known) {
        qCatchments = designInflow->qCatchments;
        work.area = designInflow->area;
        sumAC = designInflow->sumAC;
        work.timeMax = designInflow->timeMax;
    } else {
        for (qsizetype i = 0; i < group->m_ListCatchments.size(); ++i) {
            const Data_Component_Catchment *catchment = group->m_ListCatchments.at(i);
            qCatchments += event.groupCatchmentFlows.at(firstCatchmentFlow + i);
            work.area += catchment->area();
            sumAC += catchment->area() * (event.record
                                              ? event.groupCatchmentCoefficients.at(firstCatchmentFlow + i)
                                              : event.adjustedCoefficient(catchment));
            work.timeMax = std::max(work.timeMax, catchment->timeOfConcentration());
        }
    }
    work.c = work.area != 0.0 ? sumAC / work.area : 0.0;
    if (designInflow && designInflow->known) {
        work.qConst = designInflow->qFlowInputs;
    } else {
        for (const Data_Component_FlowInput *flowInput : group->m_ListConstantFlowInputs)
            work.qConst += flowInput->flow();
        if (designInflow)
            *designInflow = {true, qCatchments, work.area, sumAC, work.timeMax, work.qConst, {}};
    }
    for (const Data_Component_ControlDevice *inflow : group->m_ListInflowControls)
        work.qConst += inPlace && s_ResultsManagerDesignGroupOfOutflow.value(inflow, -1) >= inPlaceGroup
                           ? 0.0
                           : scenarioResult->peakDischargeFromControlDevice(eventIndex, inflow);
    work.qUnmitigated = work.qConst + qCatchments;
    store(group->m_ListUnmitigatedInflows, work.qUnmitigated);

    // Level range and search.
    double lowest = 0.0;
    double overflow = 0.0;
    group->calculateLowestOutflowControlInvertAndOverflowElevation(scenarioResult->scenario(), &lowest,
                                                                   &overflow);
    lowest = AutomatedDesignCalculations::roundElevationNearest(lowest);
    overflow = AutomatedDesignCalculations::roundElevationNearest(overflow);
    double level = 0.0;
    if (!std::isfinite(lowest) || !std::isfinite(overflow) || !event.record) {
        qDebug() << "ERROR: storage group levels" << lowest << overflow
                 << "or its rainfall record unusable; its results taken as 0";
    } else {
        bool adequateAtOverflow = false;
        level = ResultsManager::findHighWaterLevel(
            lowest, overflow, [&work](double z) { return work.evaluate(z, false); }, &adequateAtOverflow);
        if (adequateAtOverflow)
            work.evaluate(level, true);
    }

    qDebug() << "Storage group event" << (event.record ? event.record->name() : QString()) << "HWL" << level;
    store(group->m_ListHighWaterLevels, level);
    store(group->m_ListControlledDischarges, work.qControlled);
    store(group->m_ListStorageRequired, work.required);
    store(group->m_ListStorageProvided, work.provided);
    store(group->m_ListCriticalStormDurations, work.criticalDuration);
}

} // namespace

double ResultsManager::findHighWaterLevel(double lowestInvert, double lowestOverflow,
                                          const std::function<bool(double)> &isAdequate,
                                          bool *adequateAtOverflow)
{
    CALL_TRACE_GUARD();
    double high = lowestOverflow;
    double low = lowestInvert;
    *adequateAtOverflow = isAdequate(high);
    if (!*adequateAtOverflow)
        return high;
    const bool imperial = Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial;
    const double tolerance = imperial ? 0.001524 : 0.005;
    const double step = imperial ? 0.003048 : 0.01;
    for (int i = 0; i < k_ResultsManagerMaxBisectionSteps && std::fabs(high - low) >= tolerance; ++i) {
        const double middle = AutomatedDesignCalculations::roundElevationDown((high + low) * 0.5);
        if (isAdequate(middle))
            high = middle;
        else
            low = middle + step;
    }
    return high;
}

namespace {

// Stores a scenario's storage and peak flows in place of the ones it has, or adds them; returns
// the ones replaced, for the caller to delete, or null.
Result_ScenarioRationalStorageAndPeakFlows *
resultsManagerStoreScenarioResult(Result_ScenarioRationalStorageAndPeakFlows *result)
{
    const auto stored = s_ResultsManagerScenarioIndex.find(result->scenario());
    if (stored == s_ResultsManagerScenarioIndex.end()) {
        s_ResultsManagerScenarioIndex.insert(result->scenario(), result);
        s_ResultsManagerScenarioResults.append(result);
        return nullptr;
    }
    Result_ScenarioRationalStorageAndPeakFlows *previous = stored.value();
    s_ResultsManagerScenarioResults[s_ResultsManagerScenarioResults.indexOf(previous)] = result;
    stored.value() = result;
    s_ResultsManagerUpdatedStorage.remove(previous);
    return previous;
}

// A group's entries for an event as the design's last result has them.
void resultsManagerKeepGroupEvent(const Result_StorageGroup *previous, Result_StorageGroup *group, int event)
{
    group->m_ListUnmitigatedInflows.append(previous->m_ListUnmitigatedInflows.value(event, 0.0));
    group->m_ListHighWaterLevels.append(previous->m_ListHighWaterLevels.value(event, 0.0));
    group->m_ListControlledDischarges.append(previous->m_ListControlledDischarges.value(event, 0.0));
    group->m_ListStorageRequired.append(previous->m_ListStorageRequired.value(event, 0.0));
    group->m_ListStorageProvided.append(previous->m_ListStorageProvided.value(event, 0.0));
    group->m_ListCriticalStormDurations.append(previous->m_ListCriticalStormDurations.value(event, 0));
}

// A storage group's entries for an event that is not worked out: its lists keep one entry per
// event, so that the groups after it in the order still find none for the event they work out.
void resultsManagerSkipGroupEvent(Result_StorageGroup *group)
{
    group->m_ListUnmitigatedInflows.append(0.0);
    group->m_ListHighWaterLevels.append(0.0);
    group->m_ListControlledDischarges.append(0.0);
    group->m_ListStorageRequired.append(0.0);
    group->m_ListStorageProvided.append(0.0);
    group->m_ListCriticalStormDurations.append(0);
}

// The design's last result of the scenario brought up to date in place of a new one: a new result
// would take every group's values from it but for the groups resized since and those fed by a group
// worked out again before them, which it works out as the new one would; its totals follow from the
// design's kept catchment flows, which have not changed. False when there is no such result to update.
bool resultsManagerUpdateDesignResultInPlace(const Data_Scenario *scenario, QList<ResultsManagerStormEvent> &events,
                                             qint64 designEvent, int increment)
{
    CALL_TRACE_GUARD();
    Result_ScenarioRationalStorageAndPeakFlows *result = s_ResultsManagerScenarioIndex.value(scenario, nullptr);
    if (!result || result != s_ResultsManagerDesignResult || designEvent != s_ResultsManagerDesignResultEvent ||
        designEvent < 0 || designEvent >= events.size() || !s_ResultsManagerDesignEvent.catchmentsKnown ||
        events.at(designEvent).record != s_ResultsManagerDesignEvent.record)
        return false;
    const QList<Result_StorageGroup *> groups = result->listStorageGroups();
    // Every group of the result took one entry per event when it was made, and none since.
    if (groups.size() != s_ResultsManagerDesignGroupsResized.size() ||
        groups.size() != s_ResultsManagerDesignVolumes.size() ||
        groups.size() != s_ResultsManagerDesignEvent.groupInflows.size() ||
        groups.size() != s_ResultsManagerDesignGroupsFed.size() ||
        groups.size() != s_ResultsManagerDesignFirstCatchmentFlows.size() ||
        (!groups.isEmpty() && s_ResultsManagerDesignResultEventCount != events.size()))
        return false;

    ResultsManagerStormEvent &event = events[designEvent];
    event.groupCatchmentFlows = s_ResultsManagerDesignEvent.groupCatchmentFlows;
    event.groupCatchmentCoefficients = s_ResultsManagerDesignEvent.groupCatchmentCoefficients;
    // The groups resized and those downstream of them, worked out in the order of the groups (a
    // group reads the discharges of the groups before it): a group is fed only by groups before it,
    // so taking the lowest index pending each time keeps that order. Only these groups are visited.
    static QList<bool> workedOutAgain;
    if (workedOutAgain.size() != groups.size())
        workedOutAgain = QList<bool>(groups.size(), false);
    static QList<qsizetype> pending;
    static QList<qsizetype> visited;
    pending.clear();
    visited.clear();
    for (qsizetype g : std::as_const(s_ResultsManagerDesignResizedGroups))
        if (!workedOutAgain.at(g)) {
            workedOutAgain[g] = true;
            pending.append(g);
            std::push_heap(pending.begin(), pending.end(), std::greater<>());
        }
    while (!pending.isEmpty()) {
        std::pop_heap(pending.begin(), pending.end(), std::greater<>());
        const qsizetype g = pending.takeLast();
        visited.append(g);
        resultsManagerCalculateGroupEvent(result, groups.at(g), int(designEvent), event,
                                          s_ResultsManagerDesignFirstCatchmentFlows.at(g), nullptr,
                                          &s_ResultsManagerDesignVolumes[g],
                                          &s_ResultsManagerDesignEvent.groupInflows[g], increment, g);
        for (qsizetype fed : std::as_const(s_ResultsManagerDesignGroupsFed.at(g)))
            if (!workedOutAgain.at(fed)) {
                workedOutAgain[fed] = true;
                pending.append(fed);
                std::push_heap(pending.begin(), pending.end(), std::greater<>());
            }
    }
    for (qsizetype g : std::as_const(visited))
        workedOutAgain[g] = false;
    resultsManagerClearDesignGroupsResized();
    return true;
}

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
// devices whose parts stand.
struct ResultsManagerStorageKeep
{
    const Result_ScenarioRationalStorageAndPeakFlows *previous = nullptr;
    const QSet<const Data_Component_ControlDevice *> *standingDevices = nullptr;
};

ResultsManagerStorageRun resultsManagerBeginStorage(Data_Project *project, bool design)
{
    ResultsManagerStorageRun run;
    Data_StormManager *storms = project->stormManager();
    const QList<Data_Storm_IDFRecord *> records = storms->listRecords_IDF();
    const int n = int(records.size());
    run.design = design;
    run.designEvent = design ? storms->minorSystemEvent_ControlledFlows_IdfIndex() : -1;
    const quint16 method = Data_ProjectOptions::requiredSWMStorage_CalculationMethod();
    const bool chicago = method == 2;
    // Checked once here rather than at every trial level.
    run.increment = method == 0 || method == 1
                        ? int(resultsManagerIncrementOfAtLeastOneMinute(
                              Data_ProjectOptions::requiredSWMStorage_StormDurationIncrement()))
                        : 1;

    // Per event: hyetographs and intensity tables serve every scenario and group.
    QList<ResultsManagerStormEvent> &events = run.events;
    events.resize(n);
    for (int e = 0; e < n; ++e) {
        events[e].record = records.at(e);
        if (!events[e].record || !run.isWorkedOut(e))
            continue;
        events[e].coefficients = resultsManagerCoefficientTable(events[e].record);
        if (design) {
            // The design's one event keeps its table through the run.
            if (s_ResultsManagerDesignEvent.record != events[e].record) {
                resultsManagerForgetDesignEvent();
                s_ResultsManagerDesignEvent.record = events[e].record;
                s_ResultsManagerDesignEvent.intensities =
                    QSharedPointer<ResultsManagerIntensityTable>::create(events[e].record);
            }
            events[e].intensities = s_ResultsManagerDesignEvent.intensities;
        } else {
            events[e].intensities = QSharedPointer<ResultsManagerIntensityTable>::create(events[e].record);
        }
        if (chicago)
            events[e].hyetograph = resultsManagerChicagoHyetograph(storms, events[e].record);
    }
    if (!design)
        s_ResultsManagerCatchmentFlows.begin(events);
    return run;
}

// The groups of the new result that take their values from the last update's: a group of standing
// devices with the same members as the group its first device left then, and whose feeding groups
// stand before it as they stood then (a group after it in the order has no level yet for the event
// it reads, then as now) and are kept themselves.
QList<const Result_StorageGroup *>
resultsManagerKeptGroups(const Result_ScenarioRationalStorageAndPeakFlows *result,
                         const ResultsManagerStorageKeep &keep)
{
    CALL_TRACE_GUARD();
    const QList<Result_StorageGroup *> groups = result->listStorageGroups();
    QList<const Result_StorageGroup *> keptFrom(groups.size(), nullptr);
    if (!keep.previous || !keep.standingDevices || keep.standingDevices->isEmpty())
        return keptFrom;
    QHash<const Result_StorageGroup *, qsizetype> index;
    QHash<const Result_StorageGroup *, qsizetype> previousIndex;
    for (qsizetype g = 0; g < groups.size(); ++g)
        index.insert(groups.at(g), g);
    const QList<Result_StorageGroup *> previousGroups = keep.previous->listStorageGroups();
    for (qsizetype g = 0; g < previousGroups.size(); ++g)
        previousIndex.insert(previousGroups.at(g), g);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const Result_StorageGroup *group = groups.at(g);
        if (group->m_ListOutflowControls.isEmpty())
            continue;
        const Data_Component_ControlDevice *first = group->m_ListOutflowControls.first();
        const Result_StorageGroup *before = keep.previous->groupOfOutflowControl(first);
        if (!keep.standingDevices->contains(first) || !before ||
            before->m_ListOutflowControls != group->m_ListOutflowControls ||
            before->m_ListInflowControls != group->m_ListInflowControls ||
            before->m_ListNodesConduitsAndStorageAreas != group->m_ListNodesConduitsAndStorageAreas ||
            before->m_ListCatchments != group->m_ListCatchments ||
            before->m_ListConstantFlowInputs != group->m_ListConstantFlowInputs)
            continue;
        const qsizetype beforeAt = previousIndex.value(before, -1);
        bool same = beforeAt >= 0;
        for (const Data_Component_ControlDevice *inflow : group->m_ListInflowControls) {
            const qsizetype feeding = index.value(result->groupOfOutflowControl(inflow), -1);
            const qsizetype feedingBefore =
                previousIndex.value(keep.previous->groupOfOutflowControl(inflow), -1);
            if ((feeding < 0) != (feedingBefore < 0))
                same = false;
            else if (feeding >= 0 && (feeding < g) != (feedingBefore < beforeAt))
                same = false;
            else if (feeding >= 0 && feeding == g && feedingBefore != beforeAt)
                same = false;
            else if (feeding >= 0 && feeding < g && !keptFrom.at(feeding))
                same = false;
        }
        if (same)
            keptFrom[g] = before;
    }
    return keptFrom;
}

// One scenario's storage results, stored in place of its last ones.
void resultsManagerScenarioStorage(ResultsManagerStorageRun &run, Data_Scenario *scenario,
                                   const QList<Result_StorageGroup *> *designLayout,
                                   const ResultsManagerStorageKeep &keep = {})
{
    QList<ResultsManagerStormEvent> &events = run.events;
    const int n = int(events.size());
    const bool design = run.design;
    const qint64 designEvent = run.designEvent;
    const int increment = run.increment;
    const auto isWorkedOut = [&run](int e) { return run.isWorkedOut(e); };
    if (design && resultsManagerUpdateDesignResultInPlace(scenario, events, designEvent, increment))
        return;
    Result_ScenarioRationalStorageAndPeakFlows *result = nullptr;
    if (design) {
        result = new Result_ScenarioRationalStorageAndPeakFlows(scenario, n, *designLayout);
    } else {
        // The reads of standing devices are as they were.
        DataWalker::StorageGroupReads kept;
        const auto before = s_ResultsManagerStorageReads.constFind(scenario);
        if (keep.standingDevices && before != s_ResultsManagerStorageReads.constEnd())
            for (auto read = before->constBegin(); read != before->constEnd(); ++read)
                if (keep.standingDevices->contains(read.key()))
                    kept.insert(read.key(), read.value());
        DataWalker::StorageGroupReads reads;
        const QList<Result_StorageGroup *> layout = DataWalker::getStorageGroups(scenario, &kept, &reads);
        result = new Result_ScenarioRationalStorageAndPeakFlows(scenario, n, layout);
        qDeleteAll(layout);
        s_ResultsManagerStorageReads.insert(scenario, std::move(reads));
    }
    const std::unique_ptr<Result_ScenarioRationalStorageAndPeakFlows> previous(
        resultsManagerStoreScenarioResult(result));
    const QList<Result_StorageGroup *> groups = result->listStorageGroups();
    // Groups whose values are taken from an earlier result. The design's last result serves for
    // the groups whose inputs are as they were then: those not resized and not fed by a group
    // worked out again before them (a group after them in the order has no level yet for the event
    // they read). An update after an edit keeps the groups of standing parts.
    QList<const Result_StorageGroup *> keptFrom(groups.size(), nullptr);
    if (design && previous && previous.get() == s_ResultsManagerDesignResult) {
        const QList<Result_StorageGroup *> previousGroups = previous->listStorageGroups();
        QList<bool> workedOutAgain(groups.size(), true);
        for (qsizetype g = 0; g < groups.size(); ++g) {
            bool again = s_ResultsManagerDesignGroupsResized.value(g, true);
            for (const Data_Component_ControlDevice *inflow : groups.at(g)->m_ListInflowControls) {
                const qsizetype feeding = s_ResultsManagerDesignGroupOfOutflow.value(inflow, -1);
                again = again || (feeding >= 0 && feeding < g && workedOutAgain.at(feeding));
            }
            workedOutAgain[g] = again;
            if (!again)
                keptFrom[g] = previousGroups.at(g);
        }
    } else if (!design) {
        keptFrom = resultsManagerKeptGroups(result, keep);
        const qsizetype kept = keptFrom.size() - keptFrom.count(nullptr);
        ResultsManagerParts::countStorageGroups(kept, keptFrom.size() - kept);
    }
    if (previous.get() == s_ResultsManagerDesignResult)
        s_ResultsManagerDesignResult = nullptr;
    if (design) {
        s_ResultsManagerDesignResult = result;
        s_ResultsManagerDesignResultEvent = designEvent;
        s_ResultsManagerDesignResultEventCount = n;
        resultsManagerClearDesignGroupsResized();
    }

    // The design works out one event, whose catchment values it keeps from its first result on.
    const bool keptCatchments = design && s_ResultsManagerDesignEvent.catchmentsKnown && designEvent >= 0 &&
                                designEvent < n &&
                                events.at(designEvent).record == s_ResultsManagerDesignEvent.record;
    QList<const Data_Component_Catchment *> groupCatchments;
    QList<const Data_Component_FlowInput *> groupFlowInputs;
    for (const Result_StorageGroup *group : keptCatchments ? QList<Result_StorageGroup *>() : groups) {
        for (const Data_Component_Catchment *catchment : group->m_ListCatchments)
            groupCatchments.append(catchment);
        for (const Data_Component_FlowInput *flowInput : group->m_ListConstantFlowInputs)
            groupFlowInputs.append(flowInput);
    }
    // Only for the scenario's other catchments and flow inputs, which the design does not read.
    const QSet<const Data_Component_Catchment *> groupCatchmentSet =
        design ? QSet<const Data_Component_Catchment *>()
               : QSet<const Data_Component_Catchment *>(groupCatchments.cbegin(), groupCatchments.cend());
    const QSet<const Data_Component_FlowInput *> groupFlowInputSet =
        design ? QSet<const Data_Component_FlowInput *>()
               : QSet<const Data_Component_FlowInput *>(groupFlowInputs.cbegin(), groupFlowInputs.cend());
    // One pass over the components finds both kinds, in the order of their own lists.
    QList<const Data_Component_Catchment *> uncontrolledCatchments;
    QList<const Data_Component_FlowInput *> uncontrolledFlowInputs;
    for (Data_Component *component : design ? QList<Data_Component *>() : scenario->listComponents()) {
        if (component->isCatchment()) {
            const Data_Component_Catchment *catchment = component->toCatchment();
            if (!groupCatchmentSet.contains(catchment))
                uncontrolledCatchments.append(catchment);
        } else if (component->isFlowInput()) {
            const Data_Component_FlowInput *flowInput = component->toFlowInput();
            if (!groupFlowInputSet.contains(flowInput))
                uncontrolledFlowInputs.append(flowInput);
        }
    }

    // One pass over the catchments serves every event, so that each is read from memory once;
    // each event's totals still add up in the order of the catchments.
    QList<double> &all = result->m_ListTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs;
    QList<double> &uncontrolled = result->m_ListTotalUnmitigatedFlows_UncontrolledCatchmentsAndFlowInputs;
    for (const Data_Component_Catchment *catchment : std::as_const(uncontrolledCatchments)) {
        const double *kept = design ? nullptr : s_ResultsManagerCatchmentFlows.next(catchment, events);
        for (int e = 0; e < n; ++e) {
            const double q = kept ? kept[2 * e + 1] : events.at(e).peakFlow(catchment);
            all[e] += q;
            uncontrolled[e] += q;
        }
    }
    for (ResultsManagerStormEvent &event : events) {
        event.groupCatchmentFlows.clear();
        event.groupCatchmentFlows.reserve(groupCatchments.size());
        event.groupCatchmentCoefficients.clear();
        event.groupCatchmentCoefficients.reserve(event.record ? groupCatchments.size() : 0);
    }
    if (keptCatchments) {
        ResultsManagerStormEvent &event = events[designEvent];
        event.groupCatchmentFlows = s_ResultsManagerDesignEvent.groupCatchmentFlows;
        event.groupCatchmentCoefficients = s_ResultsManagerDesignEvent.groupCatchmentCoefficients;
        for (const double q : std::as_const(event.groupCatchmentFlows))
            all[designEvent] += q;
    }
    for (const Data_Component_Catchment *catchment : std::as_const(groupCatchments)) {
        const double *kept = design ? nullptr : s_ResultsManagerCatchmentFlows.next(catchment, events);
        for (int e = 0; e < n; ++e) {
            if (!isWorkedOut(e))
                continue;
            ResultsManagerStormEvent &event = events[e];
            if (event.record && kept) {
                event.groupCatchmentCoefficients.append(kept[2 * e]);
                event.groupCatchmentFlows.append(kept[2 * e + 1]);
            } else if (event.record) {
                const double c = event.adjustedCoefficient(catchment);
                event.groupCatchmentCoefficients.append(c);
                event.groupCatchmentFlows.append(Rational::peakFlow(
                    c, Rational::intensity(*event.record, catchment->timeOfConcentration()),
                    catchment->area()));
            } else {
                event.groupCatchmentFlows.append(0.0);
            }
            all[e] += event.groupCatchmentFlows.last();
        }
    }
    if (design && !keptCatchments && designEvent >= 0 && designEvent < n && events.at(designEvent).record &&
        events.at(designEvent).record == s_ResultsManagerDesignEvent.record) {
        s_ResultsManagerDesignEvent.catchmentsKnown = true;
        s_ResultsManagerDesignEvent.groupCatchmentFlows = events.at(designEvent).groupCatchmentFlows;
        s_ResultsManagerDesignEvent.groupCatchmentCoefficients =
            events.at(designEvent).groupCatchmentCoefficients;
    }
    for (const Data_Component_FlowInput *flowInput : std::as_const(uncontrolledFlowInputs)) {
        const double q = flowInput->flow();
        for (int e = 0; e < n; ++e) {
            all[e] += q;
            uncontrolled[e] += q;
        }
    }
    if (!design)
        for (const Data_Component_FlowInput *flowInput : std::as_const(groupFlowInputs)) {
            const double q = flowInput->flow();
            for (int e = 0; e < n; ++e)
                all[e] += q;
        }

    if (!result->hasMitigatedFlows())
        return;
    // The storage of a group at a level is the same for every event.
    QList<QHash<double, double>> volumes(design ? 0 : groups.size());
    if (design && s_ResultsManagerDesignVolumes.size() != groups.size())
        s_ResultsManagerDesignVolumes = QList<ResultsManagerDesignVolumes>(groups.size());
    if (keptCatchments && s_ResultsManagerDesignEvent.groupInflows.size() != groups.size())
        s_ResultsManagerDesignEvent.groupInflows =
            QList<ResultsManagerDesignEvent::GroupInflow>(groups.size());
    // Each group's lists take one entry per event, kept, worked out or skipped.
    for (Result_StorageGroup *group : groups) {
        group->m_ListUnmitigatedInflows.reserve(n);
        group->m_ListHighWaterLevels.reserve(n);
        group->m_ListControlledDischarges.reserve(n);
        group->m_ListStorageRequired.reserve(n);
        group->m_ListStorageProvided.reserve(n);
        group->m_ListCriticalStormDurations.reserve(n);
    }
    for (int e = 0; e < n; ++e) {
        qsizetype firstCatchmentFlow = 0;
        for (qsizetype g = 0; g < groups.size(); ++g) {
            if (keptFrom.at(g))
                resultsManagerKeepGroupEvent(keptFrom.at(g), groups.at(g), e);
            else if (isWorkedOut(e))
                resultsManagerCalculateGroupEvent(
                    result, groups.at(g), e, events[e], firstCatchmentFlow, design ? nullptr : &volumes[g],
                    design ? &s_ResultsManagerDesignVolumes[g] : nullptr,
                    keptCatchments ? &s_ResultsManagerDesignEvent.groupInflows[g] : nullptr, increment);
            else
                resultsManagerSkipGroupEvent(groups.at(g));
            firstCatchmentFlow += groups.at(g)->m_ListCatchments.size();
        }
    }
}

void resultsManagerCalculateStorageAndPeakFlows(Data_Project *project,
                                                const QList<Data_Scenario *> &scenarios,
                                                const QList<Result_StorageGroup *> *designLayout = nullptr)
{
    ResultsManagerStorageRun run = resultsManagerBeginStorage(project, designLayout != nullptr);
    for (Data_Scenario *scenario : scenarios)
        resultsManagerScenarioStorage(run, scenario, designLayout);
}

// Which components form each group follows from the drawing alone, which the sizing leaves as it
// is: found once while the drawing stays the same.
void resultsManagerFindDesignLayout(Data_Scenario *scenario)
{
    if (!s_ResultsManagerDesignGroupsFound) {
        s_ResultsManagerDesignGroups = DataWalker::getStorageGroups(scenario);
        s_ResultsManagerDesignGroupsFound = true;
        s_ResultsManagerDesignGroupsScenario = scenario;
        for (qsizetype g = 0; g < s_ResultsManagerDesignGroups.size(); ++g) {
            const Result_StorageGroup *group = s_ResultsManagerDesignGroups.at(g);
            for (qsizetype u = 0; u < group->m_ListNodesConduitsAndStorageAreas.size(); ++u) {
                const Data_Component *unit = group->m_ListNodesConduitsAndStorageAreas.at(u);
                QList<qsizetype> &holders = s_ResultsManagerDesignGroupsOfUnit[unit];
                if (!holders.contains(g))
                    holders.append(g);
                s_ResultsManagerDesignUnitPlaces[unit].append({g, u});
            }
            for (const Data_Component_ControlDevice *device : group->m_ListOutflowControls)
                if (!s_ResultsManagerDesignGroupOfOutflow.contains(device))
                    s_ResultsManagerDesignGroupOfOutflow.insert(device, g);
        }
        const qsizetype count = s_ResultsManagerDesignGroups.size();
        s_ResultsManagerDesignGroupsFed = QList<QList<qsizetype>>(count);
        s_ResultsManagerDesignFirstCatchmentFlows = QList<qsizetype>(count, 0);
        qsizetype firstCatchmentFlow = 0;
        for (qsizetype g = 0; g < count; ++g) {
            const Result_StorageGroup *group = s_ResultsManagerDesignGroups.at(g);
            s_ResultsManagerDesignFirstCatchmentFlows[g] = firstCatchmentFlow;
            firstCatchmentFlow += group->m_ListCatchments.size();
            // A group fed by one after it reads no level of it: the feeding group has none yet.
            for (const Data_Component_ControlDevice *inflow : group->m_ListInflowControls) {
                const qsizetype feeding = s_ResultsManagerDesignGroupOfOutflow.value(inflow, -1);
                if (feeding < 0 || feeding >= g)
                    continue;
                QList<qsizetype> &fed = s_ResultsManagerDesignGroupsFed[feeding];
                if (fed.isEmpty() || fed.last() != g)
                    fed.append(g);
            }
        }
        s_ResultsManagerDesignGroupsResized = QList<bool>(count, true);
        s_ResultsManagerDesignResizedGroups.resize(count);
        std::iota(s_ResultsManagerDesignResizedGroups.begin(), s_ResultsManagerDesignResizedGroups.end(),
                  qsizetype(0));
    }
}

void resultsManagerCalculateDesignStorage(Data_Scenario *scenario)
{
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return;
    resultsManagerFindDesignLayout(scenario);
    resultsManagerCalculateStorageAndPeakFlows(project, {scenario}, &s_ResultsManagerDesignGroups);
}

} // namespace

void ResultsManager::calculate_RationalStorageAndPeakFlows()
{
    CALL_TRACE_GUARD();
    if (Data_Project *project = ProgramManager::activeProject())
        resultsManagerCalculateStorageAndPeakFlows(project, project->scenarioManager()->listScenarios());
}

void ResultsManager::calculate_RationalStorageAndPeakFlows(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    s_ResultsManagerStaleScenarios.remove(scenario);
    if (Data_Project *project = ProgramManager::activeProject())
        resultsManagerCalculateStorageAndPeakFlows(project, {scenario});
}

void ResultsManager::invalidateRationalStorageAndPeakFlows(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    s_ResultsManagerStaleScenarios.insert(scenario, scenario);
    // Nothing says which groups moved: the design's next result works out every one.
    if (scenario == s_ResultsManagerDesignScenario) {
        s_ResultsManagerDesignResult = nullptr;
        for (ResultsManagerDesignVolumes &volumes : s_ResultsManagerDesignVolumes)
            volumes.forgetLevels();
    }
}

void ResultsManager::invalidateDesignStorageOfResized(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    if (!s_ResultsManagerDesignScenario)
        return;
    // Before the first result of the design's reads the scenario is stale already.
    const auto holders = s_ResultsManagerDesignGroupsOfUnit.constFind(conduit);
    if (holders == s_ResultsManagerDesignGroupsOfUnit.constEnd())
        return;
    for (qsizetype g : holders.value())
        if (!s_ResultsManagerDesignGroupsResized.at(g)) {
            s_ResultsManagerDesignGroupsResized[g] = true;
            s_ResultsManagerDesignResizedGroups.append(g);
        }
    const auto places = s_ResultsManagerDesignUnitPlaces.constFind(conduit);
    if (places != s_ResultsManagerDesignUnitPlaces.constEnd())
        for (const auto &[g, u] : places.value())
            if (g < s_ResultsManagerDesignVolumes.size())
                s_ResultsManagerDesignVolumes[g].unitResized(u);
    s_ResultsManagerStaleScenarios.insert(s_ResultsManagerDesignScenario, s_ResultsManagerDesignScenario);
}

void ResultsManager::forgetScenario(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    ResultsManagerParts::forgetScenario(scenario);
    if (s_ResultsManagerDesignScenario == scenario)
        endDesignStorageReads();
    if (s_ResultsManagerDesignGroupsScenario == scenario)
        resultsManagerForgetDesignLayout();
    s_ResultsManagerStaleScenarios.remove(scenario);
    s_ResultsManagerStorageReads.remove(scenario);
    if (Result_ScenarioRationalStorageAndPeakFlows *stored = s_ResultsManagerScenarioIndex.take(scenario)) {
        s_ResultsManagerScenarioResults.removeOne(stored);
        s_ResultsManagerUpdatedStorage.remove(stored);
        if (s_ResultsManagerDesignResult == stored)
            s_ResultsManagerDesignResult = nullptr;
        delete stored;
    }
}

struct ResultsManager::StoredStorage
{
    QList<Result_ScenarioRationalStorageAndPeakFlows *> results;
    QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> index;
    QSet<const Result_ScenarioRationalStorageAndPeakFlows *> updated;
    QHash<const Data_Scenario *, Data_Scenario *> stale;
    QHash<const Data_Scenario *, DataWalker::StorageGroupReads> reads;

    ~StoredStorage()
    {
        qDeleteAll(results);
    }
};

std::shared_ptr<ResultsManager::StoredStorage> ResultsManager::takeStoredStorage()
{
    CALL_TRACE_GUARD();
    auto stored = std::make_shared<StoredStorage>();
    stored->results = std::exchange(s_ResultsManagerScenarioResults, {});
    stored->index = std::exchange(s_ResultsManagerScenarioIndex, {});
    stored->updated = std::exchange(s_ResultsManagerUpdatedStorage, {});
    stored->stale = std::exchange(s_ResultsManagerStaleScenarios, {});
    stored->reads = std::exchange(s_ResultsManagerStorageReads, {});
    s_ResultsManagerDesignResult = nullptr;
    return stored;
}

void ResultsManager::restoreStoredStorage(const std::shared_ptr<StoredStorage> &stored)
{
    CALL_TRACE_GUARD();
    qDeleteAll(s_ResultsManagerScenarioResults);
    s_ResultsManagerScenarioResults = std::exchange(stored->results, {});
    s_ResultsManagerScenarioIndex = std::exchange(stored->index, {});
    s_ResultsManagerUpdatedStorage = std::exchange(stored->updated, {});
    s_ResultsManagerStaleScenarios = std::exchange(stored->stale, {});
    s_ResultsManagerStorageReads = std::exchange(stored->reads, {});
    s_ResultsManagerDesignResult = nullptr;
}

void ResultsManager::beginDesignStorageReads(Data_Scenario *scenario, bool sameDrawing)
{
    CALL_TRACE_GUARD();
    endDesignStorageReads();
    if (!sameDrawing || scenario != s_ResultsManagerDesignGroupsScenario)
        resultsManagerForgetDesignLayout();
    s_ResultsManagerDesignScenario = scenario;
    invalidateRationalStorageAndPeakFlows(scenario);
}

const QList<Result_StorageGroup *> &ResultsManager::designStorageGroups()
{
    CALL_TRACE_GUARD();
    if (s_ResultsManagerDesignScenario)
        resultsManagerFindDesignLayout(s_ResultsManagerDesignScenario);
    return s_ResultsManagerDesignGroups;
}

void ResultsManager::endDesignStorageReads()
{
    CALL_TRACE_GUARD();
    if (!s_ResultsManagerDesignScenario)
        return;
    // What was worked out for the design alone is not left to any other reader.
    invalidateRationalStorageAndPeakFlows(s_ResultsManagerDesignScenario);
    s_ResultsManagerDesignScenario = nullptr;
}

double ResultsManager::storageRequired_ModifiedRationalMethod_A_CriticalStormDurationLinearDischarge(
    double qConst, double area, double c, const Data_Storm_IDFRecord *record, double inletTime, int increment,
    double qControlled, int *criticalDuration)
{
    CALL_TRACE_GUARD();
    int unused = 0;
    if (!criticalDuration)
        criticalDuration = &unused;
    if (!record) {
        qDebug() << "ERROR: no rainfall record; storage required taken as 0";
        *criticalDuration = 0;
        return 0.0;
    }
    return resultsManagerMethodA(
        qConst, area, c, [record](qint64 t) { return Rational::intensity(*record, double(t)); }, inletTime,
        increment, qControlled, criticalDuration);
}

double ResultsManager::storageRequired_ModifiedRationalMethod_B_CriticalStormDurationStaticDischarge(
    double qConst, double area, double c, const Data_Storm_IDFRecord *record, int increment,
    double qControlled, int *criticalDuration)
{
    CALL_TRACE_GUARD();
    int unused = 0;
    if (!criticalDuration)
        criticalDuration = &unused;
    if (!record) {
        qDebug() << "ERROR: no rainfall record; storage required taken as 0";
        *criticalDuration = 0;
        return 0.0;
    }
    return resultsManagerMethodB(
        qConst, area, c, [record](qint64 t) { return Rational::intensity(*record, double(t)); }, increment,
        qControlled, criticalDuration);
}

double ResultsManager::storageRequired_ModifiedRationalMethod_C_ChicagoStormHyetographStaticDischarge(
    double qConst, double area, double c, double qControlled, const QSharedPointer<Timeseries> &hyetograph)
{
    CALL_TRACE_GUARD();
    if (!hyetograph)
        return 0.0;
    const double n = Rational::constantN();
    const double step = double(hyetograph->timestep());
    const double factor = Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial
                              ? k_ResultsManagerInchesToMillimetres
                              : 1.0;
    const double outflow = qControlled * step * 60.0;
    double required = 0.0;
    for (auto it = hyetograph->begin(); it != hyetograph->end(); ++it) {
        const double intensity = it.value() * factor;
        const double inflow = n * (area * c * intensity) * (step * 60.0) + qConst * 60.0 * step;
        required += inflow - std::min(outflow, inflow);
    }
    return required;
}

namespace {

ResultsManagerStorageInputs resultsManagerStorageInputs()
{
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

void resultsManagerUpdate(bool afterEdit)
{
    if (resultsManagerUpdateObserver())
        resultsManagerUpdateObserver()();
    // While errors are pending the last results stand; nothing raises the flag yet.
    if (IssueManager::checkForErrors() != 0) {
        IssueManager::updateAllIssues();
        return;
    }
    ResultsManagerParts::beginUpdate(afterEdit);
    s_ResultsManagerLastResults = std::exchange(s_ResultsManagerConduitResults, {});
    s_ResultsManagerLastIndex = std::exchange(s_ResultsManagerConduitIndex, {});
    // The last update's storage results, while the storm events and options stand.
    const ResultsManagerStorageInputs inputs = resultsManagerStorageInputs();
    QHash<const Data_Scenario *, Result_ScenarioRationalStorageAndPeakFlows *> lastStorage;
    for (Result_ScenarioRationalStorageAndPeakFlows *result :
         std::exchange(s_ResultsManagerScenarioResults, {})) {
        if (afterEdit && inputs == s_ResultsManagerStorageInputsUsed &&
            s_ResultsManagerUpdatedStorage.contains(result) && !lastStorage.contains(result->scenario()))
            lastStorage.insert(result->scenario(), result);
        else
            delete result;
    }
    s_ResultsManagerStorageInputsUsed = inputs;
    resultsManagerDeleteAll();
    resultsManagerTrimCoefficientTables();
    if (Data_Project *project = ProgramManager::activeProject()) {
        // Each scenario's parts first, for its storage groups and then its conduits.
        ResultsManagerStorageRun run = resultsManagerBeginStorage(project, false);
        for (Data_Scenario *scenario : project->scenarioManager()->listScenarios()) {
            const ResultsManagerParts::ScenarioPlan plan = resultsManagerPlanScenario(scenario);
            resultsManagerScenarioStorage(run, scenario, nullptr,
                                          {lastStorage.value(scenario, nullptr), &plan.standingDevices});
            if (Result_ScenarioRationalStorageAndPeakFlows *result =
                    s_ResultsManagerScenarioIndex.value(scenario))
                s_ResultsManagerUpdatedStorage.insert(result);
            resultsManagerDesignSheetFlows(scenario, plan);
        }
    }
    qDeleteAll(lastStorage);
    qDeleteAll(s_ResultsManagerLastResults);
    s_ResultsManagerLastResults.clear();
    s_ResultsManagerLastIndex.clear();
    IssueManager::updateAllIssues();
    ResultsManagerParts::endUpdate();
    if (DesignVerification::isEnabled() && !DesignVerification::isVerifying())
        DesignVerification::verifyResults();
}

} // namespace
