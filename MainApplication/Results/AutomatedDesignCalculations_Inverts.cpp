/*
 * Designs the inverts of conduits along sewer paths, whose components run from downstream to
 * upstream. prepareInvertPass opens a pass: it numbers the conduits, plans the path lists and
 * renews the values kept per conduit, and those numbers index the shared static tables. Paths free
 * at the upstream end are designed upward and listed for the pass, with the lower invert kept
 * where paths overlap. Paths locked just at the upstream end are walked downward to fix their
 * outlet node, then queued for design between two locks. That design compares the fall between the
 * locks with the fall that slopes and drops permit.
 */
#include "Results/AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Formulas/Geometry.h"
#include "General/Compare.h"
#include "General/Rounding.h"

#include <QDebug>

#include <algorithm>
#include <bit>
#include <memory>

// ---- Run plan --------------------------------------------------------------------------------

AutomatedDesignCalculations::PathListPlan AutomatedDesignCalculations::s_PlanFreeDS_FreeUS;
AutomatedDesignCalculations::PathListPlan AutomatedDesignCalculations::s_PlanLockedDS_FreeUS;
AutomatedDesignCalculations::PathListPlan AutomatedDesignCalculations::s_PlanLateralAndSecondary;
// The held list as last seen. prepareInvertPass compares its data pointer and size with the live
// list and rebuilds the two lists below when they differ.
QList<Data_Component_Conduit *> AutomatedDesignCalculations::s_HeldAtMinSlopeSource;
// The same conduits without repeats, in order of first appearance. s_HeldAtMinSlopeNumbers runs
// parallel to it.
QList<Data_Component_Conduit *> AutomatedDesignCalculations::s_HeldAtMinSlopeOnce;
QList<qint32> AutomatedDesignCalculations::s_HeldAtMinSlopeNumbers;
// Maps a conduit to its run number. Numbers count up from 0 and index s_EvaluatedIndexes,
// s_ConduitValues and s_ConduitRoundings, so those three lists must stay equally long and be
// emptied together with this table.
QHash<const Data_Component_Conduit *, qint32> AutomatedDesignCalculations::s_RunConduitNumbers;
// Position of a conduit in the pass list by run number, -1 while it is not listed. Code that adds,
// moves or removes pass list entries has to update this table too, or a lookup would read another
// conduit's inverts.
QList<qsizetype> AutomatedDesignCalculations::s_EvaluatedIndexes;
QList<AutomatedDesignCalculations::ConduitValues> AutomatedDesignCalculations::s_ConduitValues;
// Rounded results, kept from pass to pass. They hold for one precision and one unit system, which
// the next two values remember.
QList<AutomatedDesignCalculations::ConduitRoundings> AutomatedDesignCalculations::s_ConduitRoundings;
qint32 AutomatedDesignCalculations::s_RoundingsPrecision = 0;
int AutomatedDesignCalculations::s_RoundingsUnitSystem = 0;
// Number of the current pass. 0 stands for no pass and makes the value helpers ask the conduit
// itself.
quint64 AutomatedDesignCalculations::s_InvertPassNumber = 0;
// Last number handed out. It is kept apart from the current one so that a new pass gets a fresh
// number, which makes values stamped by an earlier pass out of date.
quint64 AutomatedDesignCalculations::s_LastInvertPassNumber = 0;
// This flag and the next are options read once when a pass opens, so the inner loops do not query
// them per conduit and do not see a change made during the pass.
bool AutomatedDesignCalculations::s_PassLateralsAccounted = true;
bool AutomatedDesignCalculations::s_PassUsesPlanLength = false;
// Pass in which the tolerance below was read. Another pass number makes the next drop check read
// it again.
quint64 AutomatedDesignCalculations::s_ElevationTolerancePass = 0;
double AutomatedDesignCalculations::s_PassElevationTolerance = 0.0;

// Looks a conduit up without numbering it. The result -1 is accepted by the pass value helpers,
// which then read the conduit's live values.
qint32 AutomatedDesignCalculations::conduitNumber(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    return s_RunConduitNumbers.value(conduit, -1);
}

// Returns the conduit's number or gives it the next free one, adding an entry to the three tables
// indexed by it. Those tables may move in memory when they grow, so pointers and references into
// them must not be held across a call that can add a conduit.
qint32 AutomatedDesignCalculations::numberConduit(Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    const auto found = s_RunConduitNumbers.constFind(conduit);
    if (found != s_RunConduitNumbers.constEnd())
        return found.value();
    const qint32 number = qint32(s_EvaluatedIndexes.size());
    // Entered before the main conduit is numbered further down, so the recursion ends even if the
    // lateral relations led back to this conduit.
    s_RunConduitNumbers.insert(conduit, number);
    s_EvaluatedIndexes.append(-1);
    ConduitValues values;
    values.temporary = conduit->flag_Temporary();
    values.lateral = conduit->isLateralConduit();
    if (values.lateral) {
        const Data_Scenario *scenario = currentScenario();
        values.mainConduit = scenario ? scenario->getMainConduitFromLateralNode(conduit->nodeDS()) : nullptr;
        // The distance is kept if neither conduit is temporary. Otherwise mainDistanceKnown stays
        // unset and the distance is measured at each use.
        if (values.mainConduit && !values.temporary && !values.mainConduit->flag_Temporary()) {
            values.mainDistanceKnown = true;
            values.mainDistance = Formulas::Geometry::distanceBetweenTwoPoints(
                values.mainConduit->positionUS(), conduit->nodeDS()->position());
        }
    }
    // The values are appended before the main conduit is numbered, so that this conduit's entry
    // matches its number when the recursion adds more. In the assignment to mainNumber the call on
    // the right runs first, so the table is indexed after it has grown.
    s_ConduitValues.append(values);
    s_ConduitRoundings.append(ConduitRoundings());
    // The main conduit is numbered too, so that the pass finds it by number.
    if (values.mainConduit)
        s_ConduitValues[number].mainNumber = numberConduit(values.mainConduit);
    return number;
}

// Lists a path's conduits with their run numbers and their positions among the path's components.
// The conduits in the part shared with the previous path are copied, and the walk starts at the
// first component that differs. With conduits at positions 1, 3 and 5 of the previous path and
// shared = 4, the first two are copied and the walk starts at component 4. Without a previous
// path, shared has no effect.
AutomatedDesignCalculations::PathConduits
AutomatedDesignCalculations::pathConduits(const SewerPath &path, const PathConduits *previous,
                                          qsizetype shared)
{
    CALL_TRACE_GUARD();
    PathConduits result;
    qint32 position = 0;
    qsizetype count = 0;
    if (previous) {
        while (count < previous->conduits.size() && previous->positions[count] < shared)
            ++count;
        position = qint32(shared);
    }
    // Sized once for the shared conduits and every component still to come: a run plans thousands
    // of paths, and growing three lists per path costs more than the slack.
    const qsizetype capacity = count + (path.numComponents() - position);
    result.conduits.reserve(capacity);
    result.numbers.reserve(capacity);
    result.positions.reserve(capacity);
    if (count > 0) {
        result.conduits.resize(count);
        result.numbers.resize(count);
        result.positions.resize(count);
        std::copy_n(previous->conduits.constData(), count, result.conduits.data());
        std::copy_n(previous->numbers.constData(), count, result.numbers.data());
        std::copy_n(previous->positions.constData(), count, result.positions.data());
        // Lets unsettledConduitsOfPath jump past the copied conduits when exactly this many
        // components are settled.
        result.sharedComponents = shared;
        result.sharedConduits = count;
        // Searched again instead of copied from the previous path, because the repeat found there
        // may lie beyond the shared part.
        result.firstRepeats = std::find(result.conduits.cbegin() + 1, result.conduits.cend(),
                                        result.conduits.first()) != result.conduits.cend();
    }
    for (auto it = path.begin() + position; it != path.end(); ++it) {
        Data_Component *component = *it;
        if (component->isConduit()) {
            Data_Component_Conduit *conduit = component->toConduit();
            result.firstRepeats =
                result.firstRepeats || (!result.conduits.isEmpty() && conduit == result.conduits.first());
            result.conduits.append(conduit);
            result.numbers.append(numberConduit(conduit));
            result.positions.append(position);
        }
        // Counts nodes as well as conduits, since the shared and settled counts compared with it
        // are counts of components.
        ++position;
    }
    return result;
}

// Leaves out every occurrence of the first conduit, not just the leading one. Positions keep their
// values in the full path, so they can still be compared with a settled component count. The
// shared counts are not carried over, as they would not fit the shortened lists.
AutomatedDesignCalculations::PathConduits
AutomatedDesignCalculations::withoutFirstConduit(const PathConduits &conduits)
{
    CALL_TRACE_GUARD();
    PathConduits result;
    for (qsizetype k = 0; k < conduits.conduits.size(); ++k) {
        if (conduits.conduits[k] == conduits.conduits.first())
            continue;
        result.conduits.append(conduits.conduits[k]);
        result.numbers.append(conduits.numbers[k]);
        result.positions.append(conduits.positions[k]);
    }
    return result;
}

// Works out once what the passes need from a path list: conduits and numbers, the part shared with
// the path before, and facts about the downstream end. Paths are taken in list order, because a
// path copies its leading conduits from the plan entry just before it.
void AutomatedDesignCalculations::planPathList(PathListPlan &plan, const QList<SewerPath> &paths)
{
    CALL_TRACE_GUARD();
    // Shares its data with the caller's list, which isPlanFor relies on to notice a later change.
    plan.paths = paths;
    plan.conduits.clear();
    plan.sharedWithPrevious.clear();
    plan.conduits.reserve(paths.size());
    plan.sharedWithPrevious.reserve(paths.size());
    plan.ends.clear();
    plan.ends.reserve(paths.size());
    const Data_Scenario *scenario = currentScenario();
    for (qsizetype p = 0; p < paths.size(); ++p) {
        const SewerPath &path = paths[p];
        // The components shared with the path before have their conduits from its plan.
        const qsizetype shared = sharedLeadingComponents(path, p > 0 ? &paths[p - 1] : nullptr);
        PathConduits conduits =
            pathConduits(path, p > 0 ? &std::as_const(plan.conduits)[p - 1] : nullptr, shared);
        plan.conduits.append(std::move(conduits));
        plan.sharedWithPrevious.append(shared);
        PathEnds ends;
        if (path.numComponents() > 0) {
            if (path.isFirstDownstreamComponentALateralNode()) {
                ends.lateralNode = path[0]->toNode();
                // Reserves the slot now, so that a pass can test and set the node's lock by index
                // without a hash lookup. The slot is valid until dropInvertPassPlan clears the
                // slot tables.
                ends.lateralNodeLockSlot = nodeInvertLockSlot(ends.lateralNode);
                ends.mainConduit =
                    scenario ? scenario->getMainConduitFromLateralNode(ends.lateralNode) : nullptr;
                if (ends.mainConduit) {
                    ends.mainNumber = numberConduit(ends.mainConduit);
                    if (!ends.mainConduit->flag_Temporary() && !ends.lateralNode->flag_Temporary()) {
                        ends.mainDistanceKnown = true;
                        ends.mainDistance = Formulas::Geometry::distanceBetweenTwoPoints(
                            ends.mainConduit->positionUS(), ends.lateralNode->position());
                    }
                }
            } else {
                ends.divergingSecondary = path.isLastUpstreamComponentADivergingNodeOnASecondaryPath();
            }
        }
        plan.ends.append(ends);
    }
    // Created after the loop, when the conduits of this list have their numbers. Conduits numbered
    // later lie past its end, so a reader must check a number against the size before indexing.
    plan.onLateralPath = QList<bool>(s_EvaluatedIndexes.size(), false);
    for (qsizetype p = 0; p < paths.size(); ++p)
        if (plan.ends[p].lateralNode)
            for (const qint32 number : std::as_const(plan.conduits[p].numbers))
                plan.onLateralPath[number] = true;
}

// Compares data pointers instead of the paths themselves. QList is implicitly shared and the plan
// holds on to the data, so a change through the other list makes that list detach to new memory.
// Same pointer and same size therefore mean the paths are as planned.
bool AutomatedDesignCalculations::isPlanFor(const PathListPlan &plan, const QList<SewerPath> &paths)
{
    CALL_TRACE_GUARD();
    return plan.paths.size() == paths.size() && plan.paths.constData() == paths.constData();
}

// Opens a pass, and its order matters. A plan rebuild discards the numbering, so it comes first;
// the held conduits then get numbers that belong to the current run; the rounding check comes
// last, when the tables have entries for the planned and held conduits.
void AutomatedDesignCalculations::prepareInvertPass()
{
    CALL_TRACE_GUARD();
    // One changed list rebuilds all three plans, because they share a single numbering and a
    // single set of lock slots.
    if (!isPlanFor(s_PlanFreeDS_FreeUS, s_ListSewerPaths_FreeDS_FreeUS) ||
        !isPlanFor(s_PlanLockedDS_FreeUS, s_ListSewerPaths_LockedDS_FreeUS) ||
        !isPlanFor(s_PlanLateralAndSecondary, s_ListSewerPaths_LateralAndSecondary)) {
        dropInvertPassPlan();
        planPathList(s_PlanFreeDS_FreeUS, s_ListSewerPaths_FreeDS_FreeUS);
        planPathList(s_PlanLockedDS_FreeUS, s_ListSewerPaths_LockedDS_FreeUS);
        planPathList(s_PlanLateralAndSecondary, s_ListSewerPaths_LateralAndSecondary);
    }
    // A plan rebuild has emptied the source list, so a held list with entries differs from it and
    // is numbered anew here.
    if (s_HeldAtMinSlopeSource.constData() != s_ListConduitsHeldAtMinSlope.constData() ||
        s_HeldAtMinSlopeSource.size() != s_ListConduitsHeldAtMinSlope.size()) {
        s_HeldAtMinSlopeSource = s_ListConduitsHeldAtMinSlope;
        s_HeldAtMinSlopeOnce.clear();
        s_HeldAtMinSlopeNumbers.clear();
        QSet<const Data_Component_Conduit *> listed;
        for (Data_Component_Conduit *conduit : std::as_const(s_HeldAtMinSlopeSource))
            if (!listed.contains(conduit)) {
                listed.insert(conduit);
                s_HeldAtMinSlopeOnce.append(conduit);
                s_HeldAtMinSlopeNumbers.append(numberConduit(conduit));
            }
    }
    // The new number alone outdates what was kept per pass, such as actual lengths and the drops
    // of temporary conduits, without a walk over the tables.
    s_InvertPassNumber = ++s_LastInvertPassNumber;
    s_PassLateralsAccounted = areLateralsAccounted();
    s_PassUsesPlanLength = Data_ProjectOptions::howToCalculateConduitLengthAndSlope() == 0;
    const qint32 precision = Data_ProjectOptions::precisionElevationCalculations();
    const int unitSystem = Data_ProjectOptions::projectUnits_System();
    // The kept roundings are recognised by their unrounded input, which would still match after a
    // change of precision or units. They have to be discarded explicitly. Lengths, sizes and drops
    // stay as they are.
    if (precision != s_RoundingsPrecision || unitSystem != s_RoundingsUnitSystem) {
        s_RoundingsPrecision = precision;
        s_RoundingsUnitSystem = unitSystem;
        s_ConduitRoundings.fill(ConduitRoundings());
        for (ConduitValues &values : s_ConduitValues) {
            values.roundedInvertDSKnown = false;
            values.roundedInvertUSKnown = false;
        }
    }
}

// Forgets everything tied to run numbers and lock slots. The plans store both, so clearing the
// tables without the plans would leave indexes into empty lists. Results still in the pass list go
// too, so a caller that needs them must take them out first.
void AutomatedDesignCalculations::dropInvertPassPlan()
{
    CALL_TRACE_GUARD();
    clearNewInvertsEvaluatedList();
    s_PlanFreeDS_FreeUS = PathListPlan();
    s_PlanLockedDS_FreeUS = PathListPlan();
    s_PlanLateralAndSecondary = PathListPlan();
    s_HeldAtMinSlopeSource.clear();
    s_HeldAtMinSlopeOnce.clear();
    s_HeldAtMinSlopeNumbers.clear();
    s_NodeTemporaryInvertLockSlots.clear();
    s_NodeTemporaryInvertLockStamps.clear();
    s_RunConduitNumbers.clear();
    s_EvaluatedIndexes.clear();
    s_ConduitValues.clear();
    s_ConduitRoundings.clear();
}

// ---- Values of a conduit in the pass ----------------------------------------------------------

// Read in every step of the pass's innermost loop, from the run's table: inline.
namespace {
using InvertPassValues = AutomatedDesignCalculations::ConduitValues;

// Remembers one elevation with its rounded value. A conduit that arrives at the same unrounded
// invert as last time skips the rounding call, and a different one replaces the entry.
inline double invertPassRoundUpKept(bool &known, AutomatedDesignCalculations::RoundedUp &kept,
                                    double elevation)
{
    // Compared bit for bit, so that -0 is rounded as itself.
    if (!known || std::bit_cast<quint64>(kept.value) != std::bit_cast<quint64>(elevation)) {
        known = true;
        kept.value = elevation;
        kept.rounded = AutomatedDesignCalculations::roundElevationUp(elevation);
    }
    return kept.rounded;
}

// Reads inner height and minimum slope again when the catalog or the catalog index differs from
// the pair they were read for. A conduit resized during a pass is thus picked up at the next read.
inline const InvertPassValues &invertPassSizedValues(InvertPassValues &values,
                                                     const Data_Component_Conduit *conduit)
{
    const Data_Catalog *catalog = conduit->catalog();
    const qint64 index = conduit->catalogIndex();
    if (values.sizeCatalog != catalog || values.sizeIndex != index) {
        values.sizeCatalog = catalog;
        values.sizeIndex = index;
        values.innerHeight = conduit->innerHeight();
        values.slopeMin = conduit->slopeMin();
    }
    return values;
}

// The length has two lifetimes. With plan lengths, a conduit that is not temporary is measured
// once and its length is kept until the tables are dropped, so its ends must not move while the
// plan stands. Otherwise the length is read once per pass.
inline double invertPassLength(InvertPassValues &values, const Data_Component_Conduit *conduit)
{
    if (AutomatedDesignCalculations::s_PassUsesPlanLength && !values.temporary) {
        if (!values.planLengthKnown) {
            values.planLength = conduit->length();
            values.planLengthKnown = true;
        }
        return values.planLength;
    }
    // The actual length follows the node sizes, which the pass does not change.
    if (values.lengthPass != AutomatedDesignCalculations::s_InvertPassNumber) {
        values.lengthPass = AutomatedDesignCalculations::s_InvertPassNumber;
        values.length = conduit->length();
    }
    return values.length;
}

// Minimum drop at the downstream node, 0.0 without one. For a temporary conduit the node is asked
// once per pass. For other conduits the answer is kept over passes until the node or its catalog
// changes.
inline double invertPassMinDropDS(InvertPassValues &values, const Data_Component_Conduit *conduit)
{
    const Data_Component_Node *node = conduit->nodeDS();
    if (values.temporary) {
        if (values.minDropPass != AutomatedDesignCalculations::s_InvertPassNumber) {
            values.minDropPass = AutomatedDesignCalculations::s_InvertPassNumber;
            values.minDropDS = node ? node->minDropForConduit(conduit) : 0.0;
        }
        return values.minDropDS;
    }
    const Data_Catalog *catalog = node ? node->catalog() : nullptr;
    if (!values.minDropKnown || values.minDropNode != node || values.minDropCatalog != catalog) {
        values.minDropKnown = true;
        values.minDropNode = node;
        values.minDropCatalog = catalog;
        values.minDropDS = node ? node->minDropForConduit(conduit) : 0.0;
    }
    return values.minDropDS;
}

inline double invertPassInnerHeight(qint32 number, const Data_Component_Conduit *conduit)
{
    // Without a number there is no table entry, and outside a pass the kept values may be out of
    // date, so the conduit answers itself.
    if (number < 0 || AutomatedDesignCalculations::s_InvertPassNumber == 0)
        return conduit->innerHeight();
    return invertPassSizedValues(AutomatedDesignCalculations::s_ConduitValues[number], conduit).innerHeight;
}

// As slope() gives it, with the length the pass keeps: the option and the node sizes hold for the
// pass, so that is the length slope() divides by.
inline double invertPassSlope(qint32 number, const Data_Component_Conduit *conduit)
{
    if (number < 0 || AutomatedDesignCalculations::s_InvertPassNumber == 0)
        return conduit->slope();
    // The inverts are read from the conduit, not from the pass list. A caller that wants the slope
    // of listed inverts has to write them to the conduit first, as mainConduitObvertAtLateralNode
    // does.
    return (conduit->invertUS() - conduit->invertDS()) /
           invertPassLength(AutomatedDesignCalculations::s_ConduitValues[number], conduit);
}

// Whether the drop at the conduit's downstream node (which it must have) is below the minimum.
inline bool invertPassIsDropBelowMinDS(qint32 number, const Data_Component_Conduit *conduit, double drop)
{
    using ADC = AutomatedDesignCalculations;
    const Data_Component_Node *node = conduit->nodeDS();
    if (number < 0 || ADC::s_InvertPassNumber == 0)
        return node->isDropBelowMinForConduit(drop, conduit);
    // As the node compares it, with the drop the run keeps. A node without a manhole catalog is
    // still asked for it, which reports a catalog of the wrong kind.
    InvertPassValues &values = ADC::s_ConduitValues[number];
    const Data_Catalog *catalog = node->catalog();
    // The type check is repeated when the node or its catalog has changed, and its result is
    // reused otherwise.
    if (values.manholesNode != node || values.manholesCatalog != catalog) {
        values.manholesNode = node;
        values.manholesCatalog = catalog;
        values.manholes = catalog && catalog->type() == CatalogType::Node_ManholeAndCatchbasin;
    }
    // A node without a manhole catalog demands no minimum, so no drop counts as too small there.
    if (!values.manholes && !node->manholeCatalog())
        return false;
    // Read from the first node asked in the pass and then used for the other nodes too.
    if (ADC::s_ElevationTolerancePass != ADC::s_InvertPassNumber) {
        ADC::s_ElevationTolerancePass = ADC::s_InvertPassNumber;
        ADC::s_PassElevationTolerance = node->elevationTolerance();
    }
    return Compare::Float::isLessThan(drop, invertPassMinDropDS(values, conduit),
                                      ADC::s_PassElevationTolerance);
}
} // namespace

double AutomatedDesignCalculations::passInnerHeight(qint32 number, const Data_Component_Conduit *conduit)
{
    return invertPassInnerHeight(number, conduit);
}

double AutomatedDesignCalculations::passSlopeMin(qint32 number, const Data_Component_Conduit *conduit)
{
    if (number < 0 || s_InvertPassNumber == 0)
        return conduit->slopeMin();
    return invertPassSizedValues(s_ConduitValues[number], conduit).slopeMin;
}

double AutomatedDesignCalculations::passLength(qint32 number, const Data_Component_Conduit *conduit)
{
    if (number < 0 || s_InvertPassNumber == 0)
        return conduit->length();
    return invertPassLength(s_ConduitValues[number], conduit);
}

double AutomatedDesignCalculations::passMinDropDS(qint32 number, const Data_Component_Conduit *conduit)
{
    // Falls back to the node itself and, like the kept value, gives 0.0 when there is no
    // downstream node.
    if (number < 0 || s_InvertPassNumber == 0) {
        const Data_Component_Node *node = conduit->nodeDS();
        return node ? node->minDropForConduit(conduit) : 0.0;
    }
    return invertPassMinDropDS(s_ConduitValues[number], conduit);
}

// ---- Pass list --------------------------------------------------------------------------------

bool AutomatedDesignCalculations::isEvaluated(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    return evaluatedIndex(conduitNumber(conduit)) >= 0;
}

// Entry point for callers without a run number. It numbers the conduit first, so the tables may
// grow here.
void AutomatedDesignCalculations::addConduitToNewInvertsEvaluatedList(Data_Component_Conduit *conduit,
                                                                      double invertUS, double invertDS)
{
    CALL_TRACE_GUARD();
    addNumberedConduitToNewInvertsEvaluatedList(numberConduit(conduit), conduit, invertUS, invertDS);
}

// Adds a result or merges it with the one already listed. The two ends are lowered separately:
// upstream 101.20 and downstream 101.00, followed by 101.10 and 101.05, leave 101.10 and 101.00.
// The listed pair may therefore come from two different paths. The conduit must already be
// numbered, because the number is used as an index without a check.
void AutomatedDesignCalculations::addNumberedConduitToNewInvertsEvaluatedList(qint32 number,
                                                                              Data_Component_Conduit *conduit,
                                                                              double invertUS,
                                                                              double invertDS)
{
    CALL_TRACE_GUARD();
    const qsizetype index = s_EvaluatedIndexes[number];
    if (index >= 0) {
        s_ListNewInvertsUS[index] = std::min(s_ListNewInvertsUS[index], invertUS);
        s_ListNewInvertsDS[index] = std::min(s_ListNewInvertsDS[index], invertDS);
        return;
    }
    // Read before the append, so it is the position the new entry is about to take. The four lists
    // have to grow together to stay parallel.
    s_EvaluatedIndexes[number] = s_ListConduitsWithNewInverts.size();
    s_ListConduitsWithNewInverts.append(conduit);
    s_ListNumbersWithNewInverts.append(number);
    s_ListNewInvertsUS.append(invertUS);
    s_ListNewInvertsDS.append(invertDS);
}

// Empties the pass list but leaves the run numbers valid, so planned paths can be designed again
// at once.
void AutomatedDesignCalculations::clearNewInvertsEvaluatedList()
{
    CALL_TRACE_GUARD();
    s_ListConduitsWithNewInverts.clear();
    s_ListNumbersWithNewInverts.clear();
    s_ListNewInvertsUS.clear();
    s_ListNewInvertsDS.clear();
    s_EvaluatedIndexes.fill(-1);
}

// Cuts the pass list back to its first entries. The size must not exceed the current count, since
// a larger one would create entries that no index points to. Inverts that were lowered in the
// remaining entries are not restored.
void AutomatedDesignCalculations::truncateNewInvertsEvaluatedList(qsizetype size)
{
    CALL_TRACE_GUARD();
    // Has to run before the lists are cut, while the numbers of the dropped entries can still be
    // read.
    for (qsizetype i = size; i < s_ListNumbersWithNewInverts.size(); ++i)
        s_EvaluatedIndexes[s_ListNumbersWithNewInverts[i]] = -1;
    s_ListConduitsWithNewInverts.resize(size);
    s_ListNumbersWithNewInverts.resize(size);
    s_ListNewInvertsUS.resize(size);
    s_ListNewInvertsDS.resize(size);
}

// The marks are indexed by run number, not by position in the pass list. Entries that stay move
// forward over the removed ones, and their indexes are rewritten to match.
void AutomatedDesignCalculations::removeFromNewInvertsEvaluatedList(const QList<bool> &marked)
{
    CALL_TRACE_GUARD();
    // One compaction for all of them keeps the remaining entries in their order.
    qsizetype kept = 0;
    const qsizetype count = s_ListConduitsWithNewInverts.size();
    Data_Component_Conduit **conduits = s_ListConduitsWithNewInverts.data();
    qint32 *numbers = s_ListNumbersWithNewInverts.data();
    double *invertsUS = s_ListNewInvertsUS.data();
    double *invertsDS = s_ListNewInvertsDS.data();
    qsizetype *indexes = s_EvaluatedIndexes.data();
    const bool *marks = marked.constData();
    const qsizetype markCount = marked.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qint32 number = numbers[i];
        // The marks may be shorter than the numbering. A conduit numbered past their end counts as
        // unmarked and stays.
        if (number < markCount && marks[number]) {
            indexes[number] = -1;
            continue;
        }
        // kept cannot run ahead of i, so an entry is written to itself or to a place that has
        // already been read.
        conduits[kept] = conduits[i];
        numbers[kept] = number;
        invertsUS[kept] = invertsUS[i];
        invertsDS[kept] = invertsDS[i];
        indexes[number] = kept;
        ++kept;
    }
    s_ListConduitsWithNewInverts.resize(kept);
    s_ListNumbersWithNewInverts.resize(kept);
    s_ListNewInvertsUS.resize(kept);
    s_ListNewInvertsDS.resize(kept);
}

// ---- Helpers ----------------------------------------------------------------------------------

bool AutomatedDesignCalculations::areLateralsAccounted()
{
    CALL_TRACE_GUARD();
    const Data_LayerRules *rules = currentLayerRules();
    // Without layer rules laterals are accounted for. The compatibility option has to be set to
    // turn that off.
    return !rules || !rules->option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign();
}

// Keeps the path's order from downstream to upstream, and repeats as well. It numbers nothing and
// does not depend on a plan.
QList<Data_Component_Conduit *> AutomatedDesignCalculations::conduitsOfPath(const SewerPath &path)
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Conduit *> conduits;
    for (Data_Component *component : path)
        if (component->isConduit())
            conduits.append(component->toConduit());
    return conduits;
}

// Finds where design work on a path begins: from is the first conduit to design, below the settled
// one just under it. With conduits at positions 1, 3, 5 and 7, four settled components and first =
// 0, below is 1 and from is 2. If the third conduit is already listed in the pass, below becomes 2
// and from 3. Listed conduits beyond the first unlisted one are not skipped, and their inverts are
// merged later.
AutomatedDesignCalculations::UnsettledConduits
AutomatedDesignCalculations::unsettledConduitsOfPath(const PathConduits &conduits, qsizetype first,
                                                     qsizetype settledComponents)
{
    CALL_TRACE_GUARD();
    UnsettledConduits result;
    const qsizetype count = conduits.conduits.size();
    const qint32 *positions = conduits.positions.constData();
    const qint32 *numbers = conduits.numbers.constData();
    const qsizetype *indexes = s_EvaluatedIndexes.constData();
    qsizetype k = first;
    // The usual case: the components shared with the path before, whose conduits the plan counted.
    if (settledComponents > 0 && settledComponents == conduits.sharedComponents)
        k = std::max(first, conduits.sharedConduits);
    while (k < count && positions[k] < settledComponents)
        ++k;
    // A conduit left out through first does not count as settled, so below is not set when nothing
    // after it was passed over.
    if (k > first)
        result.below = k - 1;
    for (; k < count && indexes[numbers[k]] >= 0; ++k)
        result.below = k;
    result.from = k;
    return result;
}

// Stops at the first difference, so components the paths have in common again further up are not
// counted. Without a previous path the count is 0.
qsizetype AutomatedDesignCalculations::sharedLeadingComponents(const SewerPath &path,
                                                               const SewerPath *previous)
{
    CALL_TRACE_GUARD();
    if (!previous)
        return 0;
    const auto [ours, theirs] = std::mismatch(path.begin(), path.end(), previous->begin(), previous->end());
    return ours - path.begin();
}

double AutomatedDesignCalculations::designSlope(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    return conduit->flag_SlopeLocked() ? conduit->targetSlope() : conduit->slopeMin();
}

// ---- Obverts and lock match values ------------------------------------------------------------

double AutomatedDesignCalculations::calculateUpstreamConduitInvertBasedOnMatchingObverts(
    Data_Component_Conduit *upstream, Data_Component_Conduit *downstream, bool usePass)
{
    CALL_TRACE_GUARD();
    return upstreamInvertMatchingObverts(conduitNumber(upstream), upstream, conduitNumber(downstream),
                                         downstream, usePass);
}

// Places the upstream conduit so that its crown is level with that of the downstream one. With a
// downstream invert of 100.00 and height 0.60, a conduit of 0.45 gets 100.15. If the drop this
// leaves is below the node's minimum, the minimum decides instead: at 0.03, a conduit of 0.60 or
// 0.75 gets 100.03.
double AutomatedDesignCalculations::upstreamInvertMatchingObverts(qint32 upstreamNumber,
                                                                  Data_Component_Conduit *upstream,
                                                                  qint32 downstreamNumber,
                                                                  Data_Component_Conduit *downstream,
                                                                  bool usePass)
{
    CALL_TRACE_GUARD();
    double invertDownstream = downstream->invertUS();
    // The listed invert is the lowest found so far, whereas the conduit itself may hold the result
    // of whichever path wrote to it last.
    if (usePass) {
        const qsizetype index = evaluatedIndex(downstreamNumber);
        if (index >= 0)
            invertDownstream = std::as_const(s_ListNewInvertsUS)[index];
    }
    const double innerHeightDownstream = invertPassInnerHeight(downstreamNumber, downstream);
    const double innerHeightUpstream = invertPassInnerHeight(upstreamNumber, upstream);
    const Data_Component_Node *node = upstream->nodeDS();
    const Data_Catalog *nodeCatalog = node ? node->catalog() : nullptr;
    // The same crown, sizes and node give the same invert; the drop the node asks of a temporary
    // conduit may change from pass to pass.
    MatchedObverts *kept = nullptr;
    // Nothing below adds a conduit number, so this pointer into the table stays valid until the
    // result is written through it.
    if (upstreamNumber >= 0 && s_InvertPassNumber != 0 && !s_ConduitValues[upstreamNumber].temporary) {
        kept = &s_ConduitRoundings[upstreamNumber].matchingObverts;
        if (kept->known && kept->node == node && kept->nodeCatalog == nodeCatalog &&
            std::bit_cast<quint64>(kept->invertDownstream) == std::bit_cast<quint64>(invertDownstream) &&
            std::bit_cast<quint64>(kept->innerHeightDownstream) ==
                std::bit_cast<quint64>(innerHeightDownstream) &&
            std::bit_cast<quint64>(kept->innerHeightUpstream) == std::bit_cast<quint64>(innerHeightUpstream))
            return kept->invert;
    }
    double invert = invertDownstream + innerHeightDownstream - innerHeightUpstream;
    if (node && invertPassIsDropBelowMinDS(upstreamNumber, upstream, invert - invertDownstream))
        invert = invertDownstream + passMinDropDS(upstreamNumber, upstream);
    // Rounding goes up, so it cannot reduce the drop that was just secured.
    invert = roundElevationUp(invert);
    if (kept)
        *kept = {true,  node, nodeCatalog, invertDownstream, innerHeightDownstream, innerHeightUpstream,
                 invert};
    return invert;
}

double AutomatedDesignCalculations::calculateDownstreamConduitInvertBasedOnMatchingObverts(
    Data_Component_Conduit *upstream, Data_Component_Conduit *downstream)
{
    CALL_TRACE_GUARD();
    double invert = upstream->obvertDS() - downstream->innerHeight();
    const Data_Component_Node *node = upstream->nodeDS();
    if (node && node->isDropBelowMinForConduit(upstream->invertDS() - invert, upstream))
        invert = upstream->invertDS() - node->minDropForConduit(upstream);
    return invert;
}

// Gives the invert from which the first conduit above the downstream lock starts. The result is
// empty when the path has no downstream lock, or when nothing lies above the locked conduit or
// node to match.
Maybe<double> AutomatedDesignCalculations::getConduitLockedMatchInvertDS(const SewerPath &path)
{
    CALL_TRACE_GUARD();
    switch (path.invertLockTypeDS()) {
    case InvertLockTypes::ConduitUpstream: {
        if (path.numComponents() <= 2)
            return Maybe<double>();
        // The locked conduit comes first, then the node at its upstream end, then the conduit
        // entering that node. The entering one has to match the locked conduit and the other
        // primary conduits leaving the node, so the highest candidate counts.
        Data_Component_Conduit *lockedConduit = path[0]->toConduit();
        const Data_Component_Node *node = path[1]->toNode();
        Data_Component_Conduit *entering = path[2]->toConduit();
        double highest = calculateUpstreamConduitInvertBasedOnMatchingObverts(entering, lockedConduit, false);
        // Read through a const list: a mutable one checks for a shared copy at every step.
        const QList<Data_Component_Conduit *> leavingConduits = node->listConduitsDS();
        for (Data_Component_Conduit *leaving : leavingConduits)
            if (leaving != lockedConduit && leaving->isPrimaryConduit())
                highest = std::max(
                    highest, calculateUpstreamConduitInvertBasedOnMatchingObverts(entering, leaving, false));
        return highest;
    }
    case InvertLockTypes::ConduitDownstream:
        // The lock sits on the path's own first conduit, so its invert is the start as it stands.
        return path[0]->toConduit()->invertDS();
    case InvertLockTypes::NodeInvert: {
        if (path.numComponents() <= 1)
            return Maybe<double>();
        const Data_Component_Node *node = path[0]->toNode();
        Data_Component_Conduit *entering = path[1]->toConduit();
        // Starting from this value keeps the entering conduit above the node invert by the drop of
        // the first record, even if no primary conduit leaves the node.
        double highest = node->invert() + node->minDropOfFirstDropRecord();
        const QList<Data_Component_Conduit *> leavingConduits = node->listConduitsDS();
        for (Data_Component_Conduit *leaving : leavingConduits)
            if (leaving->isPrimaryConduit())
                highest = std::max(
                    highest, calculateUpstreamConduitInvertBasedOnMatchingObverts(entering, leaving, false));
        return highest;
    }
    default:
        return Maybe<double>();
    }
}

// Gives the elevation at the upstream end that the path has to meet. A lock on a conduit's
// downstream end needs the conduit below it matched, while the other two locks supply their
// elevation directly.
Maybe<double> AutomatedDesignCalculations::getConduitLockedMatchInvertUS(const SewerPath &path)
{
    CALL_TRACE_GUARD();
    switch (path.invertLockTypeUS()) {
    case InvertLockTypes::ConduitUpstream:
        return path.lastUpstreamComponent()->toConduit()->invertUS();
    case InvertLockTypes::NodeInvert:
        return path.lastUpstreamComponent()->toNode()->invert();
    case InvertLockTypes::ConduitDownstream: {
        const qint64 count = path.numComponents();
        Data_Component_Conduit *lockedConduit = path.lastUpstreamComponent()->toConduit();
        // With two components there is no conduit below the locked one whose crown could be
        // matched, so just the minimum drop at the node comes off.
        if (count == 2)
            return lockedConduit->invertDS() - path[0]->toNode()->minDropForConduit(lockedConduit);
        if (count < 2)
            break;
        const Data_Component_Node *node = path[qint32(count - 2)]->toNode();
        Data_Component_Conduit *below = path[qint32(count - 3)]->toConduit();
        // The conduit below has to lie low enough for the locked conduit and for every other
        // entering conduit with a locked downstream end. Entering conduits without such a lock are
        // left out of the comparison.
        double lowest = calculateDownstreamConduitInvertBasedOnMatchingObverts(lockedConduit, below);
        const QList<Data_Component_Conduit *> enteringConduits = node->listConduitsUS();
        for (Data_Component_Conduit *entering : enteringConduits)
            if (entering != lockedConduit && entering->isInvertDSLocked())
                lowest =
                    std::min(lowest, calculateDownstreamConduitInvertBasedOnMatchingObverts(entering, below));
        return lowest;
    }
    default:
        break;
    }
    qDebug() << "ERROR: no lock found US side (should not be possible)";
    return Maybe<double>();
}

// ---- Inverts along a path from one fixed end --------------------------------------------------

void AutomatedDesignCalculations::assignConduitInvertsBasedOnFixedDownstreamInvertAndSlopeMovingUpstream(
    std::span<Data_Component_Conduit *const> conduits, std::span<const qint32> numbers, double invertDS)
{
    CALL_TRACE_GUARD();
    const double toleranceLower = Data_ProjectOptions::slopeRoundingTolerance_LowerBound();
    // An empty span of numbers stands for unnumbered conduits, whose values are read live.
    // Otherwise the numbers must run parallel to the conduits.
    const bool inPass = !numbers.empty() && s_InvertPassNumber != 0;
    const bool lateralsAccounted = s_InvertPassNumber != 0 ? s_PassLateralsAccounted : areLateralsAccounted();
    // Numbered conduits read what the run keeps for them; nothing in the loop numbers a conduit.
    ConduitValues *valuesTable = inPass ? s_ConduitValues.data() : nullptr;
    double previousInnerHeight = 0.0;
    double previousInvertUS = 0.0;
    for (qsizetype k = 0; k < qsizetype(conduits.size()); ++k) {
        Data_Component_Conduit *conduit = conduits[k];
        Data_Component_Node *node = conduit->nodeDS();
        double innerHeight = 0.0;
        double slopeMin = 0.0;
        bool lateral = false;
        ConduitValues *values = nullptr;
        if (inPass) {
            values = &valuesTable[numbers[k]];
            invertPassSizedValues(*values, conduit);
            innerHeight = values->innerHeight;
            slopeMin = values->slopeMin;
            lateral = lateralsAccounted && values->lateral;
        } else {
            innerHeight = conduit->innerHeight();
            slopeMin = conduit->slopeMin();
            lateral = lateralsAccounted && conduit->isLateralConduit();
        }
        // The downstream end of a lateral does not follow the path. A locked one stays where it
        // is, and one with a main conduit takes its height from the main's crown. Both take
        // precedence over invertDS, even for the first conduit.
        const bool lockedDS = lateral && conduit->isInvertDSLocked();
        Data_Component_Conduit *mainConduit = nullptr;
        qint32 mainNumber = -1;
        if (lateral && !lockedDS) {
            if (values) {
                mainConduit = values->mainConduit;
                mainNumber = values->mainNumber;
            } else {
                mainConduit = currentScenario()->getMainConduitFromLateralNode(node);
            }
        }

        double ds = 0.0;
        if (lockedDS) {
            ds = conduit->invertDS();
        } else if (mainConduit) {
            // A smaller lateral meets the main's crown with its own crown, a larger one meets it
            // with the main's invert.
            const double crown = mainConduitObvertAtLateralNode(
                mainNumber, mainConduit, node, false,
                values && values->mainDistanceKnown ? &values->mainDistance : nullptr);
            // With the main's crown at 101.00 and a main height of 0.60, a lateral of 0.20 ends at
            // 100.80 and one of 0.80 at 100.40.
            ds = roundElevationNearest(crown -
                                       std::min(invertPassInnerHeight(mainNumber, mainConduit), innerHeight));
        } else if (k == 0) {
            ds = invertDS;
        } else {
            // Above an upstream invert of 100.20 with height 0.60, a conduit of 0.45 starts at
            // 100.35. One of 0.60 would start at 100.20, and a minimum drop of 0.03 lifts it to
            // 100.23.
            ds = previousInvertUS + previousInnerHeight - innerHeight;
            const double minDrop =
                values ? invertPassMinDropDS(*values, conduit) : passMinDropDS(-1, conduit);
            if (ds - previousInvertUS < minDrop)
                ds = previousInvertUS + minDrop;
            ds = values ? invertPassRoundUpKept(values->roundedInvertDSKnown, values->roundedInvertDS, ds)
                        : roundElevationUp(ds);
        }

        double us = 0.0;
        // A locked upstream invert is kept even if the slope that results misses the minimum or
        // the target. The conduits further up continue from it.
        if (conduit->isInvertUSLocked()) {
            us = conduit->invertUS();
        } else {
            const double slope = conduit->flag_SlopeLocked() ? conduit->targetSlope() : slopeMin;
            const double length = values ? invertPassLength(*values, conduit) : passLength(-1, conduit);
            // Taking the tolerance off the slope saves a rounding step where the slope is met
            // closely enough. With length 50.5, slope 0.004, tolerance 0.00005 and two decimals,
            // the fall is 0.199475 and rounds up to 0.20, where the full slope would give 0.202
            // and round up to 0.21.
            const double unrounded = length * (slope - toleranceLower) + ds;
            us = values
                     ? invertPassRoundUpKept(values->roundedInvertUSKnown, values->roundedInvertUS, unrounded)
                     : roundElevationUp(unrounded);
        }

        // The inverts are written to the conduit alone. Listing them for the pass is left to the
        // caller.
        conduit->setInvertUS(us);
        conduit->setInvertDS(ds);
        previousInnerHeight = innerHeight;
        previousInvertUS = us;
    }
}

// Expects the conduits from upstream to downstream, the reverse of path order. Returns the
// downstream invert of the last conduit, or 0.0 for an empty list. Except at a lateral's junction,
// rounding goes down, so it adds to drops and falls and does not take from them.
double AutomatedDesignCalculations::assignConduitInvertsBasedOnFixedUpstreamInvertAndSlopeMovingDownstream(
    const QList<Data_Component_Conduit *> &conduits, double invertUS)
{
    CALL_TRACE_GUARD();
    const double toleranceLower = Data_ProjectOptions::slopeRoundingTolerance_LowerBound();
    const bool lateralsAccounted = areLateralsAccounted();
    const Data_Component_Conduit *previous = nullptr;
    double previousInvertDS = 0.0;
    for (qsizetype k = 0; k < conduits.size(); ++k) {
        Data_Component_Conduit *conduit = conduits[k];
        const double slope = designSlope(conduit) - toleranceLower;

        double us = 0.0;
        if (k == 0) {
            us = invertUS;
        } else if (lateralsAccounted && previous->isLateralConduit()) {
            // The lateral joins the main somewhere along its length, so the main's upstream invert
            // is found by climbing back from the lateral node. A lateral of 0.20 ending at 100.40
            // puts a main of 0.60 at 100.00 there. With 30 to the upstream end and a slope of
            // 0.01, the main starts at 100.30. A main smaller than the lateral takes the lateral's
            // invert in place of the crown match.
            const double distance = distanceAlongConduitToNode(conduit, previous->nodeDS());
            if (conduit->innerHeight() >= previous->innerHeight())
                us = distance * slope + previous->innerHeight() + previousInvertDS - conduit->innerHeight();
            else
                us = distance * slope + previousInvertDS;
            us = roundElevationNearest(us);
        } else {
            us = previous->obvertDS() - conduit->innerHeight();
            const Data_Component_Node *node = conduit->nodeUS();
            if (node && node->isDropBelowMinForConduit(previous->invertDS() - us, previous))
                us = previous->invertDS() - node->minDropForConduit(previous);
            us = roundElevationDown(us);
        }
        // Calculated from the rounded upstream invert, so the stored pair keeps at least the
        // wanted slope.
        const double ds = roundElevationDown(us - slope * conduit->length());

        conduit->setInvertUS(us);
        conduit->setInvertDS(ds);
        previous = conduit;
        previousInvertDS = ds;
    }
    return previousInvertDS;
}

// ---- Lateral geometry -------------------------------------------------------------------------

double AutomatedDesignCalculations::distanceAlongConduitToNode(Data_Component_Conduit *conduit,
                                                               Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    return distanceAlongConduitFromPlanDistance(
        conduit, Formulas::Geometry::distanceBetweenTwoPoints(conduit->positionUS(), node->position()));
}

// Takes a distance already measured in plan, so that a caller holding one from numberConduit skips
// the geometry. The correction depends on the option and the node and is applied anew at each
// call.
double AutomatedDesignCalculations::distanceAlongConduitFromPlanDistance(Data_Component_Conduit *conduit,
                                                                         double planDistance)
{
    CALL_TRACE_GUARD();
    double distance = planDistance;
    if (Data_ProjectOptions::howToCalculateConduitLengthAndSlope() == 1 && conduit->nodeDS())
        distance -= conduit->nodeDS()->distanceFromCenterToWallEntranceOfConduit(conduit);
    return distance;
}

// Gives the main's crown at the point where the lateral node sits. An upstream invert of 100.50, a
// height of 0.60 and 30 along a slope of 0.01 give 100.80. With usePass and a listed main, the
// listed inverts are written to the main conduit and remain there after the call.
double AutomatedDesignCalculations::mainConduitObvertAtLateralNode(qint32 mainNumber,
                                                                   Data_Component_Conduit *mainConduit,
                                                                   Data_Component_Node *lateralNode,
                                                                   bool usePass, const double *planDistance)
{
    CALL_TRACE_GUARD();
    const double distance = planDistance ? distanceAlongConduitFromPlanDistance(mainConduit, *planDistance)
                                         : distanceAlongConduitToNode(mainConduit, lateralNode);
    if (usePass) {
        const qsizetype index = evaluatedIndex(mainNumber);
        if (index >= 0) {
            // Both ends have to be written before the crown is calculated, because the slope used
            // there is taken from the conduit's own inverts.
            mainConduit->setInvertUS(std::as_const(s_ListNewInvertsUS)[index]);
            mainConduit->setInvertDS(std::as_const(s_ListNewInvertsDS)[index]);
        }
    }
    // Its crown as obvertUS() gives it, with the inner height the run keeps.
    return mainConduit->invertUS() + invertPassInnerHeight(mainNumber, mainConduit) -
           distance * invertPassSlope(mainNumber, mainConduit);
}

// ---- Paths with at most one lock --------------------------------------------------------------

bool AutomatedDesignCalculations::calculateInverts_FreeDS_FreeUS(const SewerPath &path,
                                                                 qsizetype settledComponents,
                                                                 const PathConduits *planned)
{
    CALL_TRACE_GUARD();
    if (path.numComponents() == 0 || !path.firstDownstreamComponent()->isNode())
        return false;
    const Data_Component_Node *outlet = path.firstDownstreamComponent()->toNode();

    PathConduits found;
    if (!planned)
        found = pathConduits(path);
    const PathConduits &conduits = planned ? *planned : found;
    const UnsettledConduits unsettled = unsettledConduitsOfPath(conduits, 0, settledComponents);
    const qsizetype count = conduits.conduits.size() - unsettled.from;
    // A path with nothing left to design counts as done, not as refused.
    if (count == 0)
        return true;
    double start = 0.0;
    if (unsettled.below >= 0) {
        // Continues from the invert now stored on the settled conduit below, not from the pass
        // list.
        start = upstreamInvertMatchingObverts(
            conduits.numbers[unsettled.from], conduits.conduits[unsettled.from],
            conduits.numbers[unsettled.below], conduits.conduits[unsettled.below], false);
    } else {
        // Conduits already listed that enter this outlet set the level, and the lowest of their
        // downstream inverts is taken. With 99.40 and 99.10 listed, the path starts at 99.10.
        bool anyEvaluated = false;
        for (const Data_Component_Conduit *entering : outlet->listConduitsUS()) {
            const qsizetype index = evaluatedIndex(conduitNumber(entering));
            if (index < 0)
                continue;
            const double invert = s_ListNewInvertsDS[index];
            start = anyEvaluated ? std::min(start, invert) : invert;
            anyEvaluated = true;
        }
        // An outlet without any constraint is designed from elevation 0 at the outlet node.
        if (!anyEvaluated)
            start = outlet->minDropOfFirstDropRecord();
    }

    addDesignedConduits(conduits, unsettled.from, start);
    return true;
}

bool AutomatedDesignCalculations::calculateInverts_LockedDS_FreeUS(const SewerPath &path,
                                                                   qsizetype settledComponents,
                                                                   const PathConduits *planned)
{
    CALL_TRACE_GUARD();
    if (path.numComponents() == 0)
        return false;
    PathConduits found;
    if (!planned)
        found = pathConduits(path);
    const PathConduits *conduits = planned ? planned : &found;
    // The path's first conduit is left out when its upstream end holds the lock.
    qsizetype first = 0;
    PathConduits filtered;
    if (path.invertLockTypeDS() == InvertLockTypes::ConduitUpstream && !conduits->conduits.isEmpty()) {
        // Skipping index 0 is enough while the locked conduit appears once. If it comes again
        // further up, a copy without its occurrences is needed, or the locked conduit would be
        // given new inverts.
        if (conduits->firstRepeats) {
            filtered = withoutFirstConduit(*conduits);
            conduits = &filtered;
        } else {
            first = 1;
        }
    }
    const UnsettledConduits unsettled = unsettledConduitsOfPath(*conduits, first, settledComponents);
    const qsizetype count = conduits->conduits.size() - unsettled.from;
    if (count == 0)
        return true;

    double start = 0.0;
    if (unsettled.below >= 0) {
        // Unlike the path free at both ends, this reads the invert listed for the conduit below,
        // which may be lower than the one its latest path left on it.
        start = upstreamInvertMatchingObverts(
            conduits->numbers[unsettled.from], conduits->conduits[unsettled.from],
            conduits->numbers[unsettled.below], conduits->conduits[unsettled.below], true);
    } else {
        // The lock is consulted when no settled conduit lies below. Without a value to match, the
        // path is refused before a conduit is changed or listed.
        Maybe<double> match = getConduitLockedMatchInvertDS(path);
        if (!match.hasValue())
            return false;
        start = match.value();
    }

    addDesignedConduits(*conduits, unsettled.from, start);
    return true;
}

// Designs the conduits from the given index to the end of the path and merges the results into the
// pass list. The conduits must be numbered, with both lists of equal length, and from must not
// exceed that length.
void AutomatedDesignCalculations::addDesignedConduits(const PathConduits &conduits, qsizetype from,
                                                      double invertDS)
{
    CALL_TRACE_GUARD();
    const std::span<Data_Component_Conduit *const> designed =
        std::span(conduits.conduits.constData(), conduits.conduits.size()).subspan(from);
    const std::span<const qint32> numbers =
        std::span(conduits.numbers.constData(), conduits.numbers.size()).subspan(from);
    // The inverts go to the conduits first and are read back in the loop below. A conduit that
    // repeats in the path therefore contributes the values of its last occurrence.
    assignConduitInvertsBasedOnFixedDownstreamInvertAndSlopeMovingUpstream(designed, numbers, invertDS);

    // Listed as one conduit after the other would be, with the new entries appended in one step:
    // the first time a conduit comes it takes its inverts, every other time the lower ones.
    qsizetype *indexes = s_EvaluatedIndexes.data();
    const qsizetype listed = s_ListConduitsWithNewInverts.size();
    qsizetype size = listed;
    // Hands out list positions to conduits not yet listed. A repeat finds the position of its
    // first occurrence, so size grows by the number of distinct new conduits.
    for (const qint32 number : numbers)
        if (indexes[number] < 0)
            indexes[number] = size++;
    // The new places start with a null conduit pointer. The loop below uses that to tell a place
    // still unfilled, whose inverts must be set, from one already filled, whose inverts are
    // lowered.
    s_ListConduitsWithNewInverts.resize(size);
    s_ListNumbersWithNewInverts.resize(size);
    s_ListNewInvertsUS.resize(size);
    s_ListNewInvertsDS.resize(size);
    Data_Component_Conduit **conduitsListed = s_ListConduitsWithNewInverts.data();
    qint32 *numbersListed = s_ListNumbersWithNewInverts.data();
    double *invertsUS = s_ListNewInvertsUS.data();
    double *invertsDS = s_ListNewInvertsDS.data();
    for (qsizetype k = 0; k < qsizetype(designed.size()); ++k) {
        Data_Component_Conduit *conduit = designed[k];
        const qsizetype index = indexes[numbers[k]];
        const double invertUS = conduit->invertUS();
        const double invertDS = conduit->invertDS();
        if (index >= listed && !conduitsListed[index]) {
            conduitsListed[index] = conduit;
            numbersListed[index] = numbers[k];
            invertsUS[index] = invertUS;
            invertsDS[index] = invertDS;
        } else {
            invertsUS[index] = std::min(invertsUS[index], invertUS);
            invertsDS[index] = std::min(invertsDS[index], invertDS);
        }
    }
}

// Finds how deep the outlet node has to lie for this path and fixes that for the pass. The inverts
// written to the conduits on the way are preliminary, since the path is queued for a second design
// between both locks.
void AutomatedDesignCalculations::calculateInverts_FreeDS_LockedUS(const SewerPath &path)
{
    CALL_TRACE_GUARD();
    if (path.numComponents() == 0 || !path.firstDownstreamComponent()->isNode())
        return;
    QList<Data_Component_Conduit *> conduits = conduitsOfPath(path);
    // The walk below needs downstream order. The reversal also brings the conduit at the upstream
    // lock to the front, where it is taken out if its downstream end is the lock, so that it keeps
    // its inverts.
    std::reverse(conduits.begin(), conduits.end());
    if (path.invertLockTypeUS() == InvertLockTypes::ConduitDownstream && !conduits.isEmpty())
        conduits.removeFirst();
    if (conduits.isEmpty())
        return;

    Maybe<double> match = getConduitLockedMatchInvertUS(path);
    if (!match.hasValue()) {
        qDebug() << "ERROR: missing US lock should no be possible";
        return;
    }
    Data_Component_Node *outlet = path.firstDownstreamComponent()->toNode();
    const double invert =
        assignConduitInvertsBasedOnFixedUpstreamInvertAndSlopeMovingDownstream(conduits, match.value()) -
        outlet->minDropOfFirstDropRecord();
    // Several paths may end at this node, and the deepest demand decides. Results of 98.40, 98.10
    // and 98.30 in turn leave the node at 98.10.
    if (isNodeInvertLockedForPass(outlet)) {
        if (invert < outlet->invert())
            outlet->setInvert(invert);
    } else {
        lockNodeInvertForPass(outlet);
        outlet->setInvert(invert);
    }
    // Designed again between its two locks with the locked-locked paths.
    s_LockedLockedPathGroup.append(path);
}

// A node is locked for the pass when its stamp equals the current one. Moving the current stamp on
// thus ends these locks without a visit to the nodes. A node without a slot counts as not locked.
bool AutomatedDesignCalculations::isNodeInvertLockedForPass(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    const auto found = s_NodeTemporaryInvertLockSlots.constFind(node);
    return found != s_NodeTemporaryInvertLockSlots.constEnd() && isNodeSlotInvertLockedForPass(found.value());
}

void AutomatedDesignCalculations::lockNodeInvertForPass(Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    lockNodeSlotInvertForPass(nodeInvertLockSlot(node), node);
}

// A node gets its slot once and keeps it over the passes until the plan is dropped. The slot
// number is the node's index in the stamp list, so both tables must grow together.
qsizetype AutomatedDesignCalculations::nodeInvertLockSlot(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    const auto found = s_NodeTemporaryInvertLockSlots.constFind(node);
    if (found != s_NodeTemporaryInvertLockSlots.constEnd())
        return found.value();
    const qsizetype slot = s_NodeTemporaryInvertLockStamps.size();
    s_NodeTemporaryInvertLockSlots.insert(node, slot);
    // No pass has stamp 0: the stamp moves on before a pass locks anything.
    s_NodeTemporaryInvertLockStamps.append(0);
    return slot;
}

bool AutomatedDesignCalculations::isNodeSlotInvertLockedForPass(qsizetype slot)
{
    CALL_TRACE_GUARD();
    return std::as_const(s_NodeTemporaryInvertLockStamps)[slot] == s_TemporaryInvertLockStamp;
}

// The slot must be the one nodeInvertLockSlot gives for this node. The flag set on the node does
// not lapse with the stamp, so the node is also listed. A second call in the same pass would list
// it twice, so callers test the lock first.
void AutomatedDesignCalculations::lockNodeSlotInvertForPass(qsizetype slot, Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    s_ListNodesWithTemporaryInvertLock.append(node);
    s_NodeTemporaryInvertLockStamps[slot] = s_TemporaryInvertLockStamp;
    node->setFlag_InvertLocked(true);
}

// ---- Inverts between two fixed inverts --------------------------------------------------------

void AutomatedDesignCalculations::assignConduitInvertsBetweenTwoFixedInverts(const SewerPath &path,
                                                                             double invertDS, double invertUS)
{
    CALL_TRACE_GUARD();
    if (path.numComponents() == 0)
        return;
    const InvertLockType lockDS = path.invertLockTypeDS();
    const InvertLockType lockUS = path.invertLockTypeUS();
    // A conduit locked at the end that faces the path keeps its inverts, so it leaves the list at
    // the downstream end here and at the upstream end below. What remains has to bridge the two
    // fixed inverts.
    QList<Data_Component_Conduit *> conduits = conduitsOfPath(path);
    if (lockDS == InvertLockTypes::ConduitUpstream && !conduits.isEmpty())
        conduits.removeFirst();

    // A lateral locked at its downstream end stands in for itself as a zero-fall stub on the
    // lateral node, so that the main conduit below it is measured only up to that node.
    std::unique_ptr<Data_Component_Node> stubNode;
    // Declared after its node and so destroyed before it. The conduit list and the fall records
    // hold plain pointers to the stub, so it has to live until the method ends.
    std::unique_ptr<Data_Component_Conduit> stub;
    if (lockUS == InvertLockTypes::ConduitDownstream && !conduits.isEmpty()) {
        Data_Component_Conduit *dropped = conduits.takeLast();
        const qint64 count = path.numComponents();
        Data_Component *beside = count >= 3 ? path[qint32(count - 2)] : nullptr;
        if (beside && beside->isNode() && beside->toNode()->isLateral()) {
            Data_Component_Node *lateralNode = beside->toNode();
            stubNode = std::make_unique<Data_Component_Node>();
            stubNode->setFlag_Temporary(true);
            stubNode->setPosition(lateralNode->position());
            stub = std::make_unique<Data_Component_Conduit>();
            stub->setFlag_Temporary(true);
            stub->m_NodeUS = stubNode.get();
            stub->m_NodeDS = lateralNode;
            stub->setFlag_SlopeLocked(true);
            stub->setTargetSlope(0.01);
            stub->setCatalog(dropped->catalog());
            stub->setLayer(dropped->layer());
            if (dropped->flag_CatalogIndexLocked()) {
                stub->setCatalogIndex(dropped->catalogIndex());
                stub->setFlag_CatalogIndexLocked(true);
            }
            // The stub is slope-locked and uses a fall of 0.01 times its length. The same amount
            // is added to the upper invert, so the fall left for the real conduits stays as it
            // was. The length is read after the stub's nodes have been set.
            invertUS = roundElevationNearest(0.01 * stub->length() + invertUS);
            conduits.append(stub.get());
        }
    }
    if (conduits.isEmpty())
        return;

    QList<FallRecord> records;
    records.reserve(conduits.size());
    for (Data_Component_Conduit *conduit : conduits) {
        FallRecord record;
        record.conduit = conduit;
        records.append(record);
    }
    const FallSums sums = calculateFallRanges(records);

    const double fall = invertUS - invertDS;
    // The fall left for slopes once the rounded drops at the nodes are served. With 1.00 between
    // the inverts and drops of 0.06, it is 0.94.
    const double available = fall - sums.dropsRounded;

    // Equality belongs here too, as nothing is then left to distribute beyond the lowest falls.
    if (available <= sums.lockedLow + sums.freeMin) {
        // Too little fall: the minimum (or target) slopes from the downstream lock; the issue
        // checks report what does not fit.
        assignConduitInvertsBasedOnFixedDownstreamInvertAndSlopeMovingUpstream(
            std::span(conduits.constData(), conduits.size()), {}, invertDS);
        return;
    }

    if (available >= sums.freeMax + sums.lockedHigh) {
        // Too much fall: the steepest slopes, and the rest in drops at the nodes.
        qint64 count = path.numNodes();
        // count is to become the number of nodes that can take a share of the extra fall. A node
        // whose own invert is the upper lock cannot.
        if (lockUS == InvertLockTypes::NodeInvert)
            --count;
        Data_Component *upstreamEnd = path.lastUpstreamComponent();
        if (upstreamEnd->isConduit() && upstreamEnd->toConduit()->flag_Temporary())
            --count;
        bool endsOnFreeLateral = false;
        bool downstreamEndTakesNoDrop = false;
        Data_Component *downstreamEnd = path.firstDownstreamComponent();
        if (downstreamEnd->isNode()) {
            const Data_Component_Node *node = downstreamEnd->toNode();
            if (node->isLateral()) {
                if (path.numComponents() > 1 && path[1]->isConduit()) {
                    const Data_Component_Conduit *first = path[1]->toConduit();
                    // A path that begins at a lateral node, with no lock at the upper end of its
                    // first conduit, stays on invertDS. The node is taken off the count, and the
                    // start is not raised below.
                    if (first->lockedElevationTypeUS() == LockedElevationTypes::None &&
                        !(first->nodeUS() && first->nodeUS()->flag_InvertLocked())) {
                        --count;
                        endsOnFreeLateral = true;
                    }
                }
            } else if (node->catalog() && node->catalog()->type() == CatalogType::Node_ManholeAndCatchbasin &&
                       !Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(node->catalog())
                            ->allowDropToExceedMinDrop()) {
                // A manhole whose catalog does not let drops exceed the minimum gets no share
                // either, so the path again starts right at invertDS.
                --count;
                downstreamEndTakesNoDrop = true;
            }
        }

        if (count <= 0) {
            assignConduitInverts_MaxSlopeWithDrops(conduits, invertDS, 0, 0.0, 0.0);
            return;
        }
        // surplus is the fall for the drops as a whole, extra the part beyond the plain drops.
        // With a fall of 5.00, steepest slopes taking 3.00 and plain drops of 0.06, surplus is
        // 2.00 and extra is 1.94.
        double surplus = fall - (sums.freeMax + sums.lockedHigh);
        double extra = surplus - sums.drops;
        double start = invertDS;
        if (lockDS != InvertLockTypes::ConduitDownstream && !endsOnFreeLateral && !downstreamEndTakesNoDrop) {
            // The downstream end takes its share by raising the start. An extra of 1.94 over 4
            // nodes is 0.485, which from 100.00 rounds up to 100.49 at two decimals. That leaves 3
            // nodes, a surplus of 1.51 and an extra of 1.45.
            double share = extra / double(count);
            const Data_Component_Conduit *first = conduits.first();
            const Data_Component_Node *node = first->nodeDS();
            const Data_LayerRules *rules = currentLayerRules();
            const bool accountForCover =
                !rules || !rules->option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops();
            // A locked node top caps how far the first conduit can rise under its cover. A top at
            // 103.00 less cover 1.50, wall 0.05 and height 0.45 gives 101.00, so from 100.80 the
            // share is at most 0.20.
            if (accountForCover && node && node->flag_TopLocked()) {
                double limit =
                    node->top() - first->minCoverDS() - first->wallThickness() - first->innerHeight();
                // The cap must not drop below the invert from which the locked upstream end can be
                // reached at the steepest slope, or the conduit would become too steep.
                if (first->isInvertUSLocked() && !first->flag_SlopeLocked())
                    limit = std::max(limit, first->invertUS() - first->slopeMax() * first->length());
                // The share does not go below 0, so the path cannot start lower than its lock.
                // What the cap cuts off stays in surplus and extra for the nodes further up.
                share = std::max(0.0, std::min(share, roundElevationDown(limit) - invertDS));
            }
            start = roundElevationUp(share + invertDS);
            --count;
            const double raise = start - invertDS;
            surplus -= raise;
            extra -= raise;
        }
        assignConduitInverts_MaxSlopeWithDrops(conduits, start, int(count), surplus, extra);
        return;
    }

    // Between the two: the slope-locked conduits share one level, the free ones what is left.
    int level = 0;
    // Rearranged, the tests compare available with the free minimum or maximum plus the locked
    // target. Take free falls from 0.50 to 2.00 and locked ones of 0.29, 0.30 and 0.31. Up to 0.80
    // the locked conduits take their low fall, from 2.30 their high one, and between these their
    // target.
    if (available - (sums.lockedLow + sums.freeMin) <= sums.lockedTarget - sums.lockedLow)
        level = -1;
    else if (sums.lockedHigh - sums.lockedTarget >= (sums.freeMax + sums.lockedHigh) - available)
        level = 1;
    const double lockedAtLevel =
        level < 0 ? sums.lockedLow : (level > 0 ? sums.lockedHigh : sums.lockedTarget);
    // The free conduits get what remains above their minimum falls. With 1.40 available, 0.30 at
    // the target level and a free minimum of 0.50, that is 0.60.
    distributeExtraFall(records, available - lockedAtLevel - sums.freeMin);
    assignConduitInvertsFromFallRecords(records, invertDS, level);

    // The path closes exactly on its upstream lock.
    const bool endsOnLockedLateral = upstreamEndIsLateralLockedDS(path);
    // Rounding may leave the last conduit slightly off the lock, so its upstream invert is set to
    // it outright. With a lateral locked at its downstream end, invertUS is the elevation at the
    // lateral node, not at the upstream end of the conduit below it, so nothing is overwritten.
    if (!endsOnLockedLateral) {
        Data_Component_Conduit *last = path.lastUpstreamConduitWithUnlockedElevationDS();
        if (last && !last->isInvertUSLocked())
            last->setInvertUS(invertUS);
    }
}

bool AutomatedDesignCalculations::upstreamEndIsLateralLockedDS(const SewerPath &path)
{
    CALL_TRACE_GUARD();
    const Data_Component *upstreamEnd = path.lastUpstreamComponent();
    if (!upstreamEnd->isConduit())
        return false;
    const Data_Component_Conduit *conduit = static_cast<const Data_Component_Conduit *>(upstreamEnd);
    return conduit->isLateralConduit() && conduit->isInvertDSLocked();
}

// Fills in the records with the drop below each conduit and the range of falls its slope permits,
// and sums them up. The records must run from downstream to upstream, since a drop looks at the
// record before and a length at the one after.
AutomatedDesignCalculations::FallSums
AutomatedDesignCalculations::calculateFallRanges(QList<FallRecord> &records)
{
    CALL_TRACE_GUARD();
    const double toleranceLower = Data_ProjectOptions::slopeRoundingTolerance_LowerBound();
    const double toleranceUpper = Data_ProjectOptions::slopeRoundingTolerance_UpperBound();
    const bool lateralsAccounted = areLateralsAccounted();
    FallSums sums;
    for (qsizetype k = 0; k < records.size(); ++k) {
        FallRecord &record = records[k];
        Data_Component_Conduit *conduit = record.conduit;
        double length = conduit->length();
        // When the next conduit is a lateral, the path leaves this one at the lateral node, so
        // only the part below that node counts. A conduit of 80 whose lateral joins 30 from its
        // upstream end counts with 50.
        if (lateralsAccounted && k + 1 < records.size() && records[k + 1].conduit->isLateralConduit())
            length -= distanceAlongConduitToNode(conduit, records[k + 1].conduit->nodeDS());
        record.effectiveLength = length;

        if (k > 0) {
            const Data_Component_Node *node = conduit->nodeDS();
            // The larger of the crown match and the node's minimum drop. A 0.45 conduit above one
            // of 0.60 needs 0.15, and two equal sizes need the minimum, say 0.03. The first
            // conduit starts at the fixed invert and has no drop.
            const double drop = std::max(records[k - 1].conduit->innerHeight() - conduit->innerHeight(),
                                         node ? node->minDropForConduit(conduit) : 0.0);
            record.drop = roundElevationUp(drop);
            // Both sums are needed: the rounded one decides how much fall is left for slopes, the
            // unrounded one how much surplus is extra.
            sums.drops += drop;
            sums.dropsRounded += record.drop;
        }

        if (!conduit->flag_SlopeLocked()) {
            // The range is rounded inward so that a chosen fall stays within the tolerated slopes.
            // For length 30, slopes 0.005 to 0.08, a tolerance of 0.0001 and two decimals, the
            // falls run from 0.15 (0.147) to 2.40 (2.403).
            record.freeMinFall = roundElevationUp((conduit->slopeMin() - toleranceLower) * length);
            record.freeChosenFall = record.freeMinFall;
            record.freeMaxFall = roundElevationDown((conduit->slopeMax() + toleranceUpper) * length);
            sums.freeMin += record.freeMinFall;
            sums.freeMax += record.freeMaxFall;
        } else {
            const double target = conduit->targetSlope();
            record.lockedLowFall = roundElevationUp(length * (target - toleranceLower));
            const double middle = roundElevationNearest(length * target);
            record.lockedHighFall = roundElevationDown((target + toleranceUpper) * length);
            // Rounding to the nearest value may leave the tolerated range, so the target fall is
            // pulled back to the low or high one.
            record.lockedTargetFall = middle < record.lockedLowFall ? record.lockedLowFall
                                                                    : std::min(middle, record.lockedHighFall);
            sums.lockedLow += record.lockedLowFall;
            sums.lockedTarget += record.lockedTargetFall;
            sums.lockedHigh += record.lockedHighFall;
        }
    }
    return sums;
}

// Raises the free conduits from the flattest minimum slope towards a common slope. Take A, length
// 50 with minimum 0.004, B, length 100 with minimum 0.01, both with maximum 0.02, and 0.50 to
// give, leaving tolerance aside. A first rises to 0.01 and uses 0.30. The remaining 0.20 is then
// shared by length, 0.07 to A and 0.13 to B.
void AutomatedDesignCalculations::distributeExtraFall(QList<FallRecord> &records, double extraFall)
{
    CALL_TRACE_GUARD();
    const double toleranceUpper = Data_ProjectOptions::slopeRoundingTolerance_UpperBound();
    bool anyFree = false;
    double slope = 0.0;
    for (const FallRecord &record : records) {
        if (record.conduit->flag_SlopeLocked())
            continue;
        slope = anyFree ? std::min(slope, record.conduit->slopeMin()) : record.conduit->slopeMin();
        anyFree = true;
    }
    if (!anyFree)
        return;

    // All free conduits rise together to a common slope, breakpoint by breakpoint.
    while (true) {
        double activeLength = 0.0;
        double activeCapacity = 0.0;
        bool hasNextSlope = false;
        double nextSlope = 0.0;
        for (FallRecord &record : records) {
            const Data_Component_Conduit *conduit = record.conduit;
            if (conduit->flag_SlopeLocked())
                continue;
            const double slopeMin = conduit->slopeMin();
            const double slopeMax = conduit->slopeMax();
            // A conduit whose minimum lies above the current slope waits until the slope gets
            // there. One whose maximum lies below it has already been filled and takes no more.
            record.active = slopeMax >= slope && slopeMin <= slope;
            if (record.active) {
                // The fall the conduit can still take at this slope. Its minimum was rounded up
                // and this limit is rounded down, so the difference can be negative and is then
                // held at 0.
                record.capacity =
                    std::max(0.0, roundElevationDown(record.effectiveLength * (toleranceUpper + slope)) -
                                      record.freeChosenFall);
                activeLength += record.effectiveLength;
                activeCapacity += record.capacity;
            }
            // The set of conduits taking part changes just at a minimum or maximum slope, so the
            // smallest of these above the current slope is the next stop. The slope rises strictly
            // through a finite set, so the loop ends.
            for (const double breakpoint : {slopeMin, slopeMax})
                if (breakpoint > slope && (!hasNextSlope || breakpoint < nextSlope)) {
                    nextSlope = breakpoint;
                    hasNextSlope = true;
                }
        }

        if (extraFall < activeCapacity) {
            // The last part is shared in proportion to length.
            double remainingLength = activeLength;
            double remainingFall = extraFall;
            for (FallRecord &record : records) {
                if (record.conduit->flag_SlopeLocked() || !record.active)
                    continue;
                // The share is taken from the length and fall still left, not from the totals. The
                // last active conduit thus has a ratio of 1 and takes the remainder, so rounding
                // does not lose or add fall.
                const double share =
                    remainingLength > 0.0
                        ? roundElevationNearest((record.effectiveLength / remainingLength) * remainingFall)
                        : 0.0;
                record.freeChosenFall += share;
                remainingLength -= record.effectiveLength;
                remainingFall -= share;
            }
            return;
        }
        for (FallRecord &record : records)
            if (!record.conduit->flag_SlopeLocked() && record.active)
                record.freeChosenFall += record.capacity;
        // Rounding clears the floating-point remains of the subtraction, so the exact comparison
        // with 0.0 can succeed.
        extraFall = roundElevationNearest(extraFall - activeCapacity);
        if (extraFall == 0.0 || !hasNextSlope)
            return;
        slope = nextSlope;
    }
}

// Builds the inverts upward from the fixed one by adding a drop and a fall per record. A level
// below 0 gives slope-locked conduits their low fall, above 0 their high fall, and 0 their target.
void AutomatedDesignCalculations::assignConduitInvertsFromFallRecords(const QList<FallRecord> &records,
                                                                      double invertDS, int level)
{
    CALL_TRACE_GUARD();
    const bool lateralsAccounted = areLateralsAccounted();
    const Data_Scenario *scenario = currentScenario();
    double previousInvertUS = 0.0;
    for (qsizetype k = 0; k < records.size(); ++k) {
        const FallRecord &record = records[k];
        Data_Component_Conduit *conduit = record.conduit;
        const double ds = k == 0 ? invertDS : record.drop + previousInvertUS;
        double fall = record.freeChosenFall;
        if (conduit->flag_SlopeLocked())
            fall = level < 0 ? record.lockedLowFall
                             : (level > 0 ? record.lockedHighFall : record.lockedTargetFall);
        const double us = ds + fall;
        double storedUS = us;

        // A lateral joining this conduit upstream: the grade found up to the lateral node runs on
        // to the conduit's own upstream end.
        if (lateralsAccounted && k + 1 < records.size()) {
            const Data_Component_Conduit *next = records[k + 1].conduit;
            if (next->isLateralConduit() &&
                scenario->getMainConduitFromLateralNode(next->nodeDS()) == conduit) {
                const double distance = distanceAlongConduitToNode(conduit, next->nodeDS());
                const double lengthBelow = conduit->length() - distance;
                if (lengthBelow > 0.0) {
                    // The fall was found for the part below the lateral node, and its grade is
                    // carried on to the conduit's end. With ds 100.00, a fall of 0.50 over 50 and
                    // another 30 above the node, the stored invert is 100.50 plus 0.30, or 100.80.
                    // The rounding direction follows the level.
                    const double extended = ((us - ds) / lengthBelow) * distance + us;
                    storedUS = level < 0 ? roundElevationDown(extended)
                                         : (level > 0 ? roundElevationUp(extended)
                                                      : roundElevationNearest(extended));
                }
            }
        }
        conduit->setInvertUS(storedUS);
        conduit->setInvertDS(ds);
        // Continues from the elevation at the lateral node, not from the extended invert stored on
        // the conduit, because that is where the lateral starts.
        previousInvertUS = us;
    }
}

// Lays the conduits at their steepest slopes and puts the rest of the fall into drops. surplus is
// the fall still to be used by drops, extra the part of it to be shared equally over dropCount
// nodes on top of their plain drops.
void AutomatedDesignCalculations::assignConduitInverts_MaxSlopeWithDrops(
    const QList<Data_Component_Conduit *> &conduits, double invertDS, int dropCount, double surplus,
    double extra)
{
    CALL_TRACE_GUARD();
    const double toleranceUpper = Data_ProjectOptions::slopeRoundingTolerance_UpperBound();
    // Without a node left to take an extra drop, the intermediate nodes take their plain drops.
    const double extraPerNode = dropCount > 0 ? extra / double(dropCount) : 0.0;
    const qsizetype count = conduits.size();
    double carry = 0.0;
    const Data_Component_Conduit *previous = nullptr;
    double previousInvertUS = 0.0;
    for (qsizetype k = 0; k < count; ++k) {
        Data_Component_Conduit *conduit = conduits[k];
        double ds = 0.0;
        if (k == 0) {
            ds = invertDS;
        } else if (k == count - 1) {
            // The last conduit takes what the nodes before it left of the surplus, including their
            // rounding differences, so that the path comes out close to its upper invert.
            ds = previousInvertUS + surplus;
        } else {
            const Data_Component_Node *node = conduit->nodeDS();
            const double drop = std::max(previous->innerHeight() - conduit->innerHeight(),
                                         node ? node->minDropForConduit(conduit) : 0.0) +
                                extraPerNode;
            // Drops of 0.486 round up to 0.49 and leave 0.004 each in carry. At the third one
            // carry reaches 0.012, so that drop becomes 0.48 and 0.002 stays. Together they give
            // 1.46 for a wanted 1.458.
            double rounded = roundElevationUp(drop);
            // The rounding excess carried down the path stays within one centimetre.
            carry += rounded - drop;
            if (carry >= 0.01) {
                carry -= 0.01;
                rounded -= 0.01;
            }
            if (carry <= -0.01) {
                carry += 0.01;
                rounded += 0.01;
            }
            // Taken off after the correction, so the surplus reflects the drop really used.
            surplus -= rounded;
            ds = previousInvertUS + rounded;
        }

        const double slope = conduit->flag_SlopeLocked() ? conduit->targetSlope() : conduit->slopeMax();
        double us = 0.0;
        if (!conduit->isInvertUSLocked()) {
            // Rounded down so that the slope stays within the steepest one plus tolerance. For
            // length 33.3, slope 0.10 and tolerance 0.0005, the fall of 3.34665 becomes 3.34 at
            // two decimals.
            us = roundElevationDown(conduit->length() * (slope + toleranceUpper) + ds);
        } else {
            us = conduit->invertUS();
            // With the upstream invert and the slope both locked, the downstream end has to give
            // way. From 102.00, a length of 40 at 0.02 calls for 101.20, so a start of 100.90 is
            // raised to it and the drop below grows by 0.30.
            if (conduit->flag_SlopeLocked())
                ds = std::max(ds, roundElevationDown(us - conduit->length() * slope));
        }
        conduit->setInvertUS(us);
        conduit->setInvertDS(ds);
        previous = conduit;
        previousInvertUS = us;
    }
}
