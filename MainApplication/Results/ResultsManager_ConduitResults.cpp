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
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "DataWalker.h"
#include "Formulas/Rational.h"
#include "General/Compare.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_Rational_ConduitCache.h"
#include "Results/Result_Rational_ConduitPassRecord.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/ResultsManagerParts.h"
#include "Results/ResultsManager_Internal.h"
#include "UnitsManager.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

// The conduits' results: what flows into each conduit, its design flow, capacity and velocities,
// worked out along each scenario's design-sheet walk; and the catchments' peak flows.

namespace ResultsManager {

ResultsManagerConduitLookup &resultsManagerConduitLookup()
{
    static ResultsManagerConduitLookup lookup;
    return lookup;
}

namespace {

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

} // namespace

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

namespace {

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

// The sums over the gathered catchments and flow inputs, in the order gathered.
// The coefficients' table is the record's (null without catchments to look up).
void resultsManagerSumGathered(const Data_Storm_IDFRecord *record, Result_Rational_ConduitCache &cache,
                               QHash<double, double> *coefficients)
{
    double sumAR = 0.0;
    double timeMax = 0.0;
    double constantFlow = 0.0;
    for (const Data_Component_Catchment *catchment : std::as_const(cache.m_Catchments)) {
        sumAR += catchment->area() * resultsManagerAdjustedRunoffCoefficient(catchment, record, coefficients);
        timeMax = std::max(timeMax, catchment->timeOfConcentration());
    }
    for (const Data_Component_FlowInput *flowInput : std::as_const(cache.m_FlowInputs))
        constantFlow += flowInput->flow();
    cache.m_CatchmentsAxR = sumAR;
    cache.m_CatchmentsTimeMax = timeMax;
    cache.m_FlowInputsFlow = constantFlow;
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

    cache.m_Catchments = decltype(cache.m_Catchments)(catchments.list.cbegin(), catchments.list.cend());
    cache.m_FlowInputs = decltype(cache.m_FlowInputs)(flowInputs.list.cbegin(), flowInputs.list.cend());
    resultsManagerSumGathered(record, cache,
                              cache.m_Catchments.isEmpty() ? nullptr : resultsManagerCoefficientTable(record));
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

// The conduit's numbers from what flows in: the sums, the design flow, capacity and velocities, and
// the stored result. Each number the cache holds for the same inputs is taken from it, and each one
// worked out is kept in it. A pass record with the same inputs gives all the flows at once (then
// true); passRecord receives them with their inputs.
bool resultsManagerCalculateConduitResults(Data_Scenario *scenario, const Data_Storm_IDFRecord *record,
                                           Data_Component_Conduit *conduit,
                                           Result_Rational_ConduitCache &cache,
                                           Result_Rational_Conduit *result,
                                           const Result_Rational_ConduitPassRecord *taken,
                                           Result_Rational_ConduitPassRecord *passRecord)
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

    // The slope; NaN slopes are taken as flat as zero ones. A nominal length is the drawing's, read
    // once; the slope over it is the conduit's own slopeNominal().
    const bool nominalLength = Data_ProjectOptions::howToCalculateConduitLengthAndSlope() == 0;
    if (nominalLength && !cache.m_HasLengthNominal) {
        cache.m_LengthNominal = conduit->lengthNominal();
        cache.m_HasLengthNominal = true;
    }
    const double conduitSlope = nominalLength
                                    ? (conduit->invertUS() - conduit->invertDS()) / cache.m_LengthNominal
                                    : conduit->slope();
    const double slope = conduitSlope > 1e-11 ? conduitSlope : 1e-11;
    const UnitSystem units = Data_ProjectOptions::projectUnits_System();
    Data_Catalog *catalog = conduit->catalog();
    const qint64 index = conduit->catalogIndex();
    if (taken && taken->m_SizeCatalog && taken->m_SizeCatalog == catalog && taken->m_SizeIndex == index &&
        taken->m_Record == record && taken->m_Units == units && taken->m_NominalLength == nominalLength &&
        Compare::Float::sameBits(taken->m_CumAxR, sumAR) &&
        Compare::Float::sameBits(taken->m_TimeMax, timeMax) &&
        Compare::Float::sameBits(taken->m_CumConstantFlow, constantFlow) &&
        Compare::Float::sameBits(taken->m_Slope, slope)) {
        result->m_CumAxR = sumAR;
        result->m_TimeTotal = taken->m_TimeTotal;
        result->m_CumConstantFlow = constantFlow;
        result->m_FlowFull = taken->m_FlowFull;
        result->m_FlowActual = taken->m_FlowActual;
        result->m_FlowRatio = taken->m_FlowRatio;
        result->m_VelocityFull = taken->m_VelocityFull;
        result->m_VelocityActual = taken->m_VelocityActual;
        if (passRecord && passRecord != taken)
            *passRecord = *taken;
        return true;
    }

    // Design flow; the unit system chooses the constants.
    double peak = 0.0;
    if (timeMax > 0.0 && record) {
        if (cache.m_IntensityRecord != record || cache.m_IntensityUnits != units ||
            !Compare::Float::sameBits(cache.m_IntensityDuration, timeMax)) {
            cache.m_IntensityRecord = record;
            cache.m_IntensityUnits = units;
            cache.m_IntensityDuration = timeMax;
            cache.m_Intensity = Rational::intensity(*record, timeMax);
            cache.m_HasPeak = false;
        }
        if (!cache.m_HasPeak || !Compare::Float::sameBits(cache.m_PeakAxR, sumAR)) {
            cache.m_Peak = Rational::peakFlow(sumAR, cache.m_Intensity);
            cache.m_PeakAxR = sumAR;
            cache.m_HasPeak = true;
        }
        peak = cache.m_Peak;
    }
    const double flowActual = peak + constantFlow;

    double flowFull = 0.0;
    double velocityFull = 0.0;
    double flowRatio = 0.0;
    double velocityActual = 0.0;
    double timeInSection = 0.0;
    // Capacity and velocities. A catalog the cache holds a size of is a pipe catalog, a kind fixed
    // with the object.
    if (!catalog || (catalog != cache.m_SizeCatalog && catalog->type() != CatalogType::Conduit_Pipe)) {
        qDebug() << "ERROR: Results not available for non-pipe conduits.";
        resultsManagerNoCapacity(flowFull, velocityFull, flowRatio, velocityActual, timeInSection);
    } else {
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
            if (!cache.m_HasFullFlow || !Compare::Float::sameBits(cache.m_FullFlowSlope, slope)) {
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
                    !Compare::Float::sameBits(cache.m_PartialFlowActual, flowActual)) {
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
    if (passRecord)
        *passRecord = {record,
                       catalog && cache.m_SizeCatalog == catalog ? catalog : nullptr,
                       index,
                       units,
                       nominalLength,
                       sumAR,
                       timeMax,
                       constantFlow,
                       slope,
                       result->m_TimeTotal,
                       flowFull,
                       flowActual,
                       flowRatio,
                       velocityFull,
                       velocityActual};
    return false;
}

} // namespace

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
    const bool handedOver = AutomatedDesignCalculations::handedOverResultsServe(scenario, record);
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
            s_ResultsManagerLastResults.at(kept)->conduit() == conduit) {
            result = std::exchange(s_ResultsManagerLastResults[kept], nullptr);
        } else if (handedOver) {
            // The one the design's last pass worked out from the same values.
            result = AutomatedDesignCalculations::takeHandedOverResult(conduit);
        }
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

} // namespace ResultsManager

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

void ResultsManager::regatherRationalConduitSums(const Data_Storm_IDFRecord *record,
                                                 const QList<Result_Rational_Conduit *> &results)
{
    CALL_TRACE_GUARD();
    QHash<double, double> *coefficients = resultsManagerCoefficientTable(record);
    for (Result_Rational_Conduit *result : results) {
        Result_Rational_ConduitCache *cache = result->m_Cache.get();
        if (!cache)
            continue;
        static_cast<Result_Rational_ConduitNumbers &>(*cache) = Result_Rational_ConduitNumbers();
        resultsManagerSumGathered(record, *cache, coefficients);
    }
}

bool ResultsManager::calculate_RationalConduitResults(Data_Scenario *scenario,
                                                      const Data_Storm_IDFRecord *record,
                                                      const QList<Data_Component_Conduit *> *conduits,
                                                      const QList<Result_Rational_Conduit *> *results,
                                                      Data_Component_Conduit *conduit,
                                                      Result_Rational_Conduit *result, bool keepCache,
                                                      const Result_Rational_ConduitPassRecord *taken,
                                                      Result_Rational_ConduitPassRecord *passRecord)
{
    CALL_TRACE_GUARD();
    if (!keepCache) {
        Result_Rational_ConduitCache cache;
        resultsManagerGatherInflows(scenario, record, conduits, results, conduit, cache);
        return resultsManagerCalculateConduitResults(scenario, record, conduit, cache, result, nullptr, nullptr);
    }
    if (!result->m_Cache) {
        result->m_Cache = std::make_unique<Result_Rational_ConduitCache>();
        resultsManagerGatherInflows(scenario, record, conduits, results, conduit, *result->m_Cache);
    }
    return resultsManagerCalculateConduitResults(scenario, record, conduit, *result->m_Cache, result, taken,
                                                 passRecord);
}
