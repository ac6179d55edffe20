#include "Results/ResultsManager.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "DataWalker.h"
#include "Formulas/RainfallDistributions.h"
#include "Formulas/Rational.h"
#include "General/Compare.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/DesignVerification.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManagerDesignVolumes.h"
#include "Results/ResultsManagerParts.h"
#include "Results/ResultsManager_Internal.h"
#include "Timeseries/Timeseries.h"
#include "UnitsManager.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

// The storage and peak flows of every scenario: per storm event, each storage group's inflows, the
// high water level its controls and storage hold the storm to, and the totals of the scenario; and
// the storage-required methods the search reads at each level.

namespace ResultsManager {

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

} // namespace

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

namespace {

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
            !Compare::Float::sameBits(known.qControlled, qControlled) ||
            !Compare::Float::sameBits(known.qConst, qConst) || !Compare::Float::sameBits(known.area, area) ||
            !Compare::Float::sameBits(known.c, c) || !Compare::Float::sameBits(known.inletTime, inletTime))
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

} // namespace

void resultsManagerForgetCatchmentFlows()
{
    s_ResultsManagerCatchmentFlows.clear();
}

// Appends the group's entries for the event, or with inPlaceGroup (the group's index in the
// design's layout) puts them in place of the ones it has. In place, the groups from inPlaceGroup on
// count as having no level for the event yet, as in a result built afresh in the order of the groups.
void resultsManagerCalculateGroupEvent(Result_ScenarioRationalStorageAndPeakFlows *scenarioResult,
                                       Result_StorageGroup *group, int eventIndex,
                                       ResultsManagerStormEvent &event, qsizetype firstCatchmentFlow,
                                       QHash<double, double> *volumes,
                                       ResultsManagerDesignVolumes *designVolumes,
                                       ResultsManagerDesignEvent::GroupInflow *designInflow, int increment,
                                       qsizetype inPlaceGroup)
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

} // namespace ResultsManager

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

namespace ResultsManager {

namespace {

// Stores a scenario's storage and peak flows in place of the ones it has, or adds them; returns
// the ones replaced, for the caller to delete, or null. The last update's are set aside instead.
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
    if (!s_ResultsManagerUpdatedStorage.remove(previous))
        return previous;
    delete s_ResultsManagerSetAsideStorage.take(previous->scenario());
    s_ResultsManagerSetAsideStorage.insert(previous->scenario(), previous);
    return nullptr;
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

// Whether none of the group's components is among those given.
bool resultsManagerGroupAvoids(const Result_StorageGroup *group, const QSet<const Data_Component *> &components)
{
    CALL_TRACE_GUARD();
    const auto avoids = [&components](const auto &list) {
        for (const Data_Component *component : list)
            if (components.contains(component))
                return false;
        return true;
    };
    return avoids(group->m_ListOutflowControls) && avoids(group->m_ListInflowControls) &&
           avoids(group->m_ListNodesConduitsAndStorageAreas) && avoids(group->m_ListCatchments) &&
           avoids(group->m_ListConstantFlowInputs);
}

// The groups of the new result that take their values from the last update's: a group of standing
// devices, or one whose components are not near any reported since, with the same members as the
// group its first device left then, and whose feeding groups stand before it as they stood then (a
// group after it in the order has no level yet for the event it reads, then as now) and are kept
// themselves.
QList<const Result_StorageGroup *>
resultsManagerKeptGroups(const Result_ScenarioRationalStorageAndPeakFlows *result,
                         const ResultsManagerStorageKeep &keep)
{
    CALL_TRACE_GUARD();
    const QList<Result_StorageGroup *> groups = result->listStorageGroups();
    QList<const Result_StorageGroup *> keptFrom(groups.size(), nullptr);
    const bool anyStanding = keep.standingDevices && !keep.standingDevices->isEmpty();
    if (!keep.previous || (!anyStanding && !keep.nearReported))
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
        const bool stands = (anyStanding && keep.standingDevices->contains(first)) ||
                            (keep.nearReported && resultsManagerGroupAvoids(group, *keep.nearReported));
        if (!stands || !before ||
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

} // namespace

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

namespace {

// Under the design check: the catchment values the design kept for its event are those its
// groups' catchments give now, or the program stops naming the first that differs.
void resultsManagerVerifyKeptCatchments(const QList<Result_StorageGroup *> &groups,
                                        const ResultsManagerStormEvent &event)
{
    CALL_TRACE_GUARD();
    qsizetype k = 0;
    for (const Result_StorageGroup *group : groups)
        for (const Data_Component_Catchment *catchment : group->m_ListCatchments) {
            const double c = event.adjustedCoefficient(catchment);
            const double q = Rational::peakFlow(
                c, Rational::intensity(*event.record, catchment->timeOfConcentration()), catchment->area());
            const bool same = k < s_ResultsManagerDesignEvent.groupCatchmentFlows.size() &&
                              k < s_ResultsManagerDesignEvent.groupCatchmentCoefficients.size() &&
                              s_ResultsManagerDesignEvent.groupCatchmentFlows.at(k) == q &&
                              s_ResultsManagerDesignEvent.groupCatchmentCoefficients.at(k) == c;
            if (!same)
                qFatal("DESIGN VERIFICATION FAILED (storage inflows): the design's kept flow of catchment %s "
                       "differs from the %.17g it gives now",
                       qPrintable(catchment->name()), q);
            ++k;
        }
}

} // namespace

// One scenario's storage results, stored in place of its last ones.
void resultsManagerScenarioStorage(ResultsManagerStorageRun &run, Data_Scenario *scenario,
                                   const QList<Result_StorageGroup *> *designLayout,
                                   const ResultsManagerStorageKeep &keep)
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
    const auto before = s_ResultsManagerStorageReads.constFind(scenario);
    if (design) {
        result = new Result_ScenarioRationalStorageAndPeakFlows(scenario, n, *designLayout);
    } else if (keep.readsStand && keep.previous && before != s_ResultsManagerStorageReads.constEnd()) {
        // The drawing stands: the last result's groups are those its reads, kept beside it, give.
        result = new Result_ScenarioRationalStorageAndPeakFlows(scenario, n, keep.previous->listStorageGroups());
    } else {
        // The reads of standing devices are as they were, and all of them while the drawing stands.
        DataWalker::StorageGroupReads kept;
        if (keep.readsStand && before != s_ResultsManagerStorageReads.constEnd())
            kept = before.value();
        else if (keep.standingDevices && before != s_ResultsManagerStorageReads.constEnd())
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
    if (keptCatchments && DesignVerification::isEnabled())
        resultsManagerVerifyKeptCatchments(groups, events.at(designEvent));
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
                                                const QList<Result_StorageGroup *> *designLayout)
{
    ResultsManagerStorageRun run = resultsManagerBeginStorage(project, designLayout != nullptr);
    for (Data_Scenario *scenario : scenarios)
        resultsManagerScenarioStorage(run, scenario, designLayout);
}

} // namespace ResultsManager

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
