#pragma once

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "General/Rounding.h"
#include "Maybe.h"
#include "Results/Result_Rational_ConduitPassRecord.h"
#include "SewerPath.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <span>

class Data_Catalog;
class Data_Catalog_Node_ManholeAndCatchbasin;
class Data_Component;
class Data_Component_Conduit;
class Data_Component_ControlDevice;
class Data_Component_Node;
class Data_Component_StorageArea;
class Data_Layer;
class Data_LayerRules;
class Data_Scenario;
class Data_Storm_IDFRecord;
class Result_Rational_Conduit;
// What the design knows of the parts at one state of the history; defined below the class.
struct AutomatedDesignPartsKnown;

// Designs the current scenario: pipe sizes, node sizes, conduit and node elevations, storage area
// bottoms and control device elevations, around what the user locked. It works in place on the
// scenario with temporary components and locks, then restores every value and writes the designed
// ones back as commands, so the undo stack sees only the net change.
//
// The state is shared by the design's source files and kept between runs; nothing else reads it.

class AutomatedDesignCalculations
{
public:
    AutomatedDesignCalculations() = delete;

    // A conduit that leaves its own copy of a diverging node during a run.
    struct SplitNode
    {
        Data_Component_Conduit *conduit;
        Data_Component_Node *splitNode; // owned by the design for the run
        Data_Component_Node *homeNode;
        // Where the conduit stood in the home node's attached list, so that it goes back there.
        qsizetype attachedIndex;
    };

    // A temporary conduit that carries the minimum cover of the pipes at a node with a locked top.
    struct MinCoverConduit
    {
        Data_Component_Conduit *conduit; // owned by the design for the run
        Data_Component_Node *node;       // the far end, owned by the design for the run
        Data_Component_Node *lockedTopNode;
        bool entering;
    };

    // ---- Driver -------------------------------------------------------------------------------

    // The only entry used outside the design. With the design check on (DesignVerification), the
    // design is repeated from nothing on the side and must come out the same.
    static void updateDesign();
    // The design at the end of an edit's series. The network falls apart into parts that share
    // nothing (no conduit, link, lateral connection or label joins them); a part nobody reported
    // since it was last designed, whose last design changed nothing, would come out of the full
    // run as it stands, so only the other parts are designed, each on its own. Wherever that
    // cannot be shown to give what the full run gives, the full run goes.
    static void updateDesignAfterEdit();
    // How the designs after edits went since start-up, for tests and benchmarks.
    struct PartsFigures
    {
        qint64 designsByParts = 0;
        qint64 partsDesigned = 0;
        qint64 partsKept = 0;
        // Designs after an edit that went to the full run: one part, or a part not shown to stand.
        qint64 fullRuns = 0;
        // Of those, the ones where a part still moved in a pass after its last one (the full run
        // would give it more passes) or changed what the design never writes.
        qint64 partsNotStanding = 0;
        // Parts found to stand while the program was idle after an open.
        qint64 partsSettled = 0;
        // Parts given the design worked out while idle from where they still stood, not designed.
        qint64 partsFromIdleDesign = 0;
        // Networks of one part designed whole on the side while idle after an open.
        qint64 networksSettledWhole = 0;
        // Undo and redo steps that put back what the design knew of the parts at their state.
        qint64 stepsWithPartsPutBack = 0;
        // Runs that took the sewer paths and their plan from the run before, on the same drawing.
        qint64 runsOnKeptPaths = 0;
        // Designs after an edit that took the parts found before, on the same drawing.
        qint64 designsOnKeptParts = 0;
        // Conduit results the results update after an edit took from the design's last pass.
        qint64 resultsHandedOver = 0;
        // Sizing passes that took the elevations of the last run's pass from the same pipe records.
        qint64 passesTakenOver = 0;
        // Conduits whose flows a pass took from the last run's pass, for the same inputs.
        qint64 conduitFlowsTakenOver = 0;
        // Conduit results a run took from the run before on the same drawing, with what flows in.
        qint64 conduitInflowsKept = 0;
    };
    static const PartsFigures &partsFigures();
    // After a project opens, the idle step finds its parts and designs each once on the side, so
    // that the first edit finds those that stand (a project saved designed) as a later edit would.
    // A network of one part is designed whole on the side, so that the first edit's design finds
    // its paths and passes as a later edit's finds the run before's.
    static void settlePartsAfterOpen();
    // The next design after an edit designs every part and finds the sewer paths again: called
    // wherever something the design reads outside the components may have changed.
    static void forgetParts();
    // Taken when a user's series starts: what the design knew at the state that undoing the series
    // returns to.
    static void seriesStarting();
    // After an undo or redo step that ended at a state the design knew, with what it knew there:
    // the step's own reports of what it put back no longer send those parts to be designed again.
    static void partsPutBack(const std::shared_ptr<const AutomatedDesignPartsKnown> &known);
    // The sizing passes of the last design, one count per run (two with a preliminary run).
    static const QList<int> &lastPassCounts();
    static void setup();
    static void conduitSizingLoop();

    // Elevations in metres rounded at the project's calculation precision in the user's unit system
    // (feet in imperial projects). Up and down take a value within 1e-6 of a step as that step.
    static double roundElevationUp(double elevation);
    static double roundElevationDown(double elevation);
    static double roundElevationNearest(double elevation);
    static constexpr double k_ElevationRoundingFeetPerMetre = 3.280839895013123;
    static constexpr double k_ElevationRoundingMetresPerFoot = 0.3048;
    // A value within this of a step is taken as that step.
    static constexpr double k_ElevationRoundingSnap = 0.000001;
    // The project's elevation rounding, read once for the many elevations of a pass.
    struct ElevationRounding
    {
        qint32 decimals = 0;
        bool imperial = false;
    };
    static ElevationRounding elevationRounding();
    // roundElevationUp's steps with that rounding.
    static double roundedElevationUp(const ElevationRounding &rounding, double elevation);

    // Called at the start of every design, once even when a preliminary run precedes it (tests
    // record the design's place in the end of a series through it). An empty function removes it.
    static void setDesignObserver(const std::function<void()> &observer);

    // While set, every design conduit of a pass recomputes every result of the project before it
    // is evaluated. Otherwise only the current scenario's storage results are recomputed, the only
    // ones the evaluation reads, and only when a pass starts or a pipe of a storage group grows:
    // both design the same, and tests compare them.
    static void setRecomputeAllResultsPerConduit(bool set);
    // Forgets the last run: its result records (deleted) and its lists, which point into the
    // project. Called when the project closes.
    static void reset();

    // The design-sheet flows the last pass of an edit's design worked out for its conduits, with
    // the uncontrolled-flows record: the results update after the edit takes them over instead of
    // working them out again, while no command reported anything since the design. Only a full run
    // without control devices and without components of its own, which ended because no pipe grew,
    // hands its results over. takeHandedOverResult gives the result (the caller owns it) or null.
    static bool handedOverResultsServe(const Data_Scenario *scenario, const Data_Storm_IDFRecord *record);
    static Result_Rational_Conduit *takeHandedOverResult(const Data_Component_Conduit *conduit);
    static void dropHandedOverResults();

    // ---- Network preparation ------------------------------------------------------------------

    static bool sewerPathCondition_InvertLocked(Data_Component *component);
    // Where a lateral path's extension downstream ends: past the pipes, or at a locked one.
    static bool sewerPathCondition_EndsExtension(Data_Component *component);
    static void splitDivergingNodes();
    static void syncSplitNodeSizes();
    static void mergeSplitNodes();
    static void addMinCoverConduits();
    static void updateMinCoverConduits();
    static void removeMinCoverConduits();
    static void getAllSewerPaths_LockedInverts();

    // ---- Node, relative and overflow elevations -----------------------------------------------

    static void assignNodeElevations();
    static void assignRelativeElevations();
    static void assignControlDeviceOverflowElevations();
    static void evaluateLowestElevationOfLinkedRelativeComponent(Data_Component *component, bool keepLowest);
    static void addStorageAreaToNewInvertsEvaluatedList(Data_Component_StorageArea *storageArea,
                                                        double bottom, bool keepLowest);
    static void addControlDeviceToNewInvertsEvaluatedList(Data_Component_ControlDevice *controlDevice,
                                                          double invert, bool keepLowest);

    // ---- Sizing -------------------------------------------------------------------------------

    static void assignNodeSizes();
    static void calculateResults();

    // ---- Invert pass --------------------------------------------------------------------------

    static double calculateUpstreamConduitInvertBasedOnMatchingObverts(Data_Component_Conduit *upstream,
                                                                       Data_Component_Conduit *downstream,
                                                                       bool usePass);
    static double calculateDownstreamConduitInvertBasedOnMatchingObverts(Data_Component_Conduit *upstream,
                                                                         Data_Component_Conduit *downstream);
    static Maybe<double> getConduitLockedMatchInvertDS(const SewerPath &path);
    static Maybe<double> getConduitLockedMatchInvertUS(const SewerPath &path);
    static void addConduitToNewInvertsEvaluatedList(Data_Component_Conduit *conduit, double invertUS,
                                                    double invertDS);
    // numbers: the conduits' numbers in the run, or empty.
    static void assignConduitInvertsBasedOnFixedDownstreamInvertAndSlopeMovingUpstream(
        std::span<Data_Component_Conduit *const> conduits, std::span<const qint32> numbers, double invertDS);
    static double assignConduitInvertsBasedOnFixedUpstreamInvertAndSlopeMovingDownstream(
        const QList<Data_Component_Conduit *> &conduits, double invertUS);
    static double distanceAlongConduitToNode(Data_Component_Conduit *conduit, Data_Component_Node *node);
    // The same from the distance in plan between the conduit's upstream end and the node, which only
    // the drawing decides.
    static double distanceAlongConduitFromPlanDistance(Data_Component_Conduit *conduit, double planDistance);
    // Both return true when every conduit the path designs is settled in the pass afterwards. The
    // first settledComponents components of the path are known to be settled and are not read.
    // planned: the path's conduits when the run found them already.
    struct PathConduits;
    static bool calculateInverts_FreeDS_FreeUS(const SewerPath &path, qsizetype settledComponents = 0,
                                               const PathConduits *planned = nullptr);
    static bool calculateInverts_LockedDS_FreeUS(const SewerPath &path, qsizetype settledComponents = 0,
                                                 const PathConduits *planned = nullptr);
    static void calculateInverts_FreeDS_LockedUS(const SewerPath &path);
    static void assignConduitInverts();
    static void processLockedLockedPathGroup();
    static void processLateralAndSecondaryPaths();
    static void assignConduitInvertsBetweenTwoFixedInverts(const SewerPath &path, double invertDS,
                                                           double invertUS);
    // ---- Inverts between two fixed inverts ----------------------------------------------------

    // One conduit of a path designed between two fixed inverts: the drop at its downstream node
    // and the falls its slope may take.
    struct FallRecord
    {
        Data_Component_Conduit *conduit = nullptr;
        // Rounded up; 0 for the most downstream conduit.
        double drop = 0.0;
        // Slope-locked conduits: the falls at the target slope less and plus the tolerances.
        double lockedLowFall = 0.0;
        double lockedTargetFall = 0.0;
        double lockedHighFall = 0.0;
        // Other conduits: the falls at the catalog's minimum and maximum slopes, and the one taken.
        double freeMinFall = 0.0;
        double freeMaxFall = 0.0;
        double freeChosenFall = 0.0;
        // What the chosen fall may still grow at the current common slope.
        double capacity = 0.0;
        bool active = false;
        // The length that takes the fall: only the part below the lateral node when the next
        // conduit upstream is a lateral joining this one.
        double effectiveLength = 0.0;
    };
    struct FallSums
    {
        double drops = 0.0; // unrounded
        double dropsRounded = 0.0;
        double lockedLow = 0.0;
        double lockedTarget = 0.0;
        double lockedHigh = 0.0;
        double freeMin = 0.0;
        double freeMax = 0.0;
    };

    static FallSums calculateFallRanges(QList<FallRecord> &records);
    static void distributeExtraFall(QList<FallRecord> &records, double extraFall);
    // level: -1 low, 0 target, 1 high fall of the slope-locked conduits.
    static void assignConduitInvertsFromFallRecords(const QList<FallRecord> &records, double invertDS,
                                                    int level);
    static void assignConduitInverts_MaxSlopeWithDrops(const QList<Data_Component_Conduit *> &conduits,
                                                       double invertDS, int dropCount, double surplus,
                                                       double extra);

    // ---- Shared state -------------------------------------------------------------------------

    static const int s_MaxNumberOfIterations = 100;
    static bool s_ConduitSizeChanged;
    // Whether the last pass worked out every conduit: a conduit without a pipe catalog ends a pass.
    static bool s_PassReachedEveryConduit;

    // Saved before the run, parallel to their component lists.
    static QList<Data_Component_Node *> s_ListNodes;
    static QList<double> s_ListNodeInverts_Saved;
    static QList<double> s_ListNodeTops_Saved;
    static QList<int> s_ListNodeCatalogIndexes_Saved;
    static QList<Data_Component_StorageArea *> s_ListStorageAreas;
    static QList<double> s_ListStorageAreaBottoms_Saved;
    static QList<Data_Component_ControlDevice *> s_ListControlDevices;
    static QList<double> s_ListControlDeviceInverts_Saved;
    static QList<double> s_ListControlDeviceOverflowElevations_Saved;
    // The design conduits, most upstream first.
    static QList<Data_Component_Conduit *> s_ListConduits;
    static QList<int> s_ListConduitCatalogIndexes_Saved;
    static QList<double> s_ListConduitInvertsUS_Saved;
    static QList<double> s_ListConduitInvertsDS_Saved;
    // Owned, parallel to s_ListConduits; deleted at the next setup.
    static QList<Result_Rational_Conduit *> s_ListConduitResults;
    // After a run, its conduit results in the order of s_ListConduits wherever the run left them
    // (kept with its structure or still in its list); empty once handed over to the results.
    static const QList<Result_Rational_Conduit *> &lastRunConduitResults();
    static QList<Data_Component_Node *> s_ListNodesWithImplicitInvertLock;

    // Network preparation.
    static QList<SplitNode> s_ListSplitNodes;
    static QList<MinCoverConduit> s_ListMinCoverConduits;
    static QList<SewerPath> s_ListSewerPaths_FreeDS_FreeUS;
    static QList<SewerPath> s_ListSewerPaths_LockedDS_FreeUS;
    static QList<SewerPath> s_ListSewerPaths_FreeDS_LockedUS;
    static QList<SewerPath> s_ListSewerPaths_LockedDS_LockedUS;
    static QList<SewerPath> s_ListSewerPaths_LateralAndSecondary;
    static QList<Data_Component_Conduit *> s_ListConduitsHeldAtMinSlope;

    // The pass: conduits whose inverts it settled, with their inverts, and each conduit's index in
    // the list (whoever edits the list keeps the index).
    static QList<Data_Component_Conduit *> s_ListConduitsWithNewInverts;
    static QList<double> s_ListNewInvertsUS;
    static QList<double> s_ListNewInvertsDS;
    // Parallel to s_ListConduitsWithNewInverts: the conduits' numbers in the run.
    static QList<qint32> s_ListNumbersWithNewInverts;
    static QList<SewerPath> s_LockedLockedPathGroup;
    static QList<Data_Component_Node *> s_ListNodesWithTemporaryInvertLock;
    static QList<Data_Component_Conduit *> s_ListConduitsWithTemporaryInvertLockUS;
    static QList<Data_Component_StorageArea *> s_ListStorageAreasWithNewBottoms;
    static QList<double> s_ListNewStorageAreaBottoms;
    static QList<Data_Component_ControlDevice *> s_ListControlDevicesWithNewInverts;
    static QList<double> s_ListNewControlDeviceInverts;
    // The storage areas and control devices whose relative elevation is being evaluated.
    static QList<Data_Component *> s_RelativeEvaluationStack;

    // Set when the last pass still enlarged a conduit; the warning waits for the write-back.
    static bool s_IterationLimitReached;

    // The current layer's rules, or null without a current layer.
    // Every part of the scenario (the pieces of its network that share nothing), its components in
    // the scenario's order; numbers each component with its part and gives the numbers they held
    // before. The results use it too, and put the design's numbers back.
    static QList<QList<Data_Component *>> findParts(const Data_Scenario *scenario,
                                                    QList<qint32> *previousNumbers);
    // The same, taken from the last time when the drawing stands as it was then.
    static QList<QList<Data_Component *>> partsOfDrawing(const Data_Scenario *scenario,
                                                         QList<qint32> *previousNumbers);
    // Another numbering of the parts than the one the components carried was given to them; each
    // such numbering has its own count.
    static void partsRenumbered();
    static quint64 partsNumbering();
    // Whether the components' part numbers are those findParts gives the scenario as it stands: the
    // design found them (whether or not it then designed by parts), and since then no command
    // reported a component, nothing was reset and the lateral connections are the same.
    static bool partsStandFor(const Data_Scenario *scenario, const QList<Data_Component *> &components,
                              const QList<Data_Component_Node *> &lateralNodes,
                              const QList<Data_Component_Conduit *> &lateralConduits);
    static Data_LayerRules *currentLayerRules();
    // Known from the run's setup to its write-back, while the current scenario and the layers
    // cannot change.
    struct RunContext
    {
        Data_Scenario *scenario = nullptr;
        Data_LayerRules *currentLayerRules = nullptr;
        const Data_Layer *lastLayer = nullptr;
        bool lastLayerDesignOn = false;
        bool known = false;
    };
    static RunContext s_RunContext;
    static Data_Scenario *currentScenario();
    // The active project's current scenario, or null without a project.
    static Data_Scenario *activeProjectScenario();
    // A component's own layer decides; one without a layer follows the current layer.
    static bool isAutomateDesignOnForLayerOf(Data_Component *component);

    // ---- Invert pass --------------------------------------------------------------------------

    static bool isEvaluated(const Data_Component_Conduit *conduit);
    // Where the conduit of that run number stands in the pass's list, or -1.
    static qsizetype evaluatedIndex(qint32 number)
    {
        return number < 0 ? -1 : std::as_const(s_EvaluatedIndexes)[number];
    }
    static void addNumberedConduitToNewInvertsEvaluatedList(qint32 number, Data_Component_Conduit *conduit,
                                                            double invertUS, double invertDS);
    static void clearNewInvertsEvaluatedList();
    // Drops the entries appended since the list had that size.
    static void truncateNewInvertsEvaluatedList(qsizetype size);
    // marked: per run number, whether the conduit goes; numbers past its end stay.
    static void removeFromNewInvertsEvaluatedList(const QList<bool> &marked);
    static void lockNodeInvertForPass(Data_Component_Node *node);
    static void lockConduitInvertUSForPass(Data_Component_Conduit *conduit, double invert);
    // Clears the locks the pass set and gives back the stored locked elevations it replaced.
    static void clearPassLocks();
    static bool areLateralsAccounted();
    // Most downstream first.
    static QList<Data_Component_Conduit *> conduitsOfPath(const SewerPath &path);

    // ---- Invert pass: what a run finds once ---------------------------------------------------

    // The conduits of a path, most downstream first, with their numbers in the run and their places
    // in the path.
    struct PathConduits
    {
        QList<Data_Component_Conduit *> conduits;
        QList<qint32> numbers;
        QList<qint32> positions;
        // The first conduit comes again further up (a path closing a loop).
        bool firstRepeats = false;
        // Found with the path before it: the components they share, and the conduits among them.
        qsizetype sharedComponents = 0;
        qsizetype sharedConduits = 0;
    };
    // previous: the conduits of a path whose first shared components are this path's too.
    static PathConduits pathConduits(const SewerPath &path, const PathConduits *previous = nullptr,
                                     qsizetype shared = 0);
    // The same without every occurrence of the first conduit.
    static PathConduits withoutFirstConduit(const PathConduits &conduits);
    // One of the run's path lists with the conduits of each path and the leading components each
    // path shares with the one before it. It holds the list it was found from: a list changed or
    // replaced since no longer shares its data, and is found again.
    // What the drawing decides about a path's ends: the lateral node it starts from (null for a
    // path that does not start on one) with the main conduit there and that conduit's run number,
    // and whether it ends on a diverging node along one of its secondary outlets.
    struct PathEnds
    {
        Data_Component_Node *lateralNode = nullptr;
        Data_Component_Conduit *mainConduit = nullptr;
        qint32 mainNumber = -1;
        // The lateral node's slot among the nodes the pass locks.
        qsizetype lateralNodeLockSlot = -1;
        // The distance in plan from the main conduit's upstream end to the lateral node, when
        // neither is one of the run's temporary components (whose ends move from pass to pass).
        bool mainDistanceKnown = false;
        double mainDistance = 0.0;
        bool divergingSecondary = false;
    };
    struct PathListPlan
    {
        QList<SewerPath> paths;
        QList<PathConduits> conduits;
        QList<qsizetype> sharedWithPrevious;
        QList<PathEnds> ends;
        // Per run number (those given while planning), whether the conduit lies on a path that
        // starts at a lateral node.
        QList<bool> onLateralPath;
    };
    static void planPathList(PathListPlan &plan, const QList<SewerPath> &paths);
    static bool isPlanFor(const PathListPlan &plan, const QList<SewerPath> &paths);
    // Finds the plans again when a path list changed, and starts the pass's per conduit values.
    static void prepareInvertPass();
    static PathListPlan s_PlanFreeDS_FreeUS;
    static PathListPlan s_PlanLockedDS_FreeUS;
    static PathListPlan s_PlanLateralAndSecondary;
    // The conduits held at their minimum slope, each once, in the order first listed, found again
    // when the list they came from changes (the copy keeps that list's data shared, so a changed
    // list no longer shares it).
    static QList<Data_Component_Conduit *> s_HeldAtMinSlopeSource;
    static QList<Data_Component_Conduit *> s_HeldAtMinSlopeOnce;
    // Parallel to s_HeldAtMinSlopeOnce: the conduits' run numbers.
    static QList<qint32> s_HeldAtMinSlopeNumbers;
    // Every conduit of the planned paths (and any other the pass lists) numbered densely.
    static QHash<const Data_Component_Conduit *, qint32> s_RunConduitNumbers;
    // -1 for a conduit the run has not numbered.
    static qint32 conduitNumber(const Data_Component_Conduit *conduit);
    static qint32 numberConduit(Data_Component_Conduit *conduit);
    // Per run number, where the conduit stands in the pass's evaluated list, or -1.
    static QList<qsizetype> s_EvaluatedIndexes;

    // The last elevation of one kind rounded up for a conduit, with what was rounded: the same
    // value is not rounded again.
    struct RoundedUp
    {
        double value = 0.0;
        double rounded = 0.0;
    };
    // Values of a numbered conduit that the invert pass reads again and again. Found when the run
    // numbers it, the drawing deciding them: whether it is a lateral and the main conduit of its
    // lateral node. Its inner height and minimum slope once per size; its length once per pass,
    // or once per run when the plan length is used; the minimum drop at its downstream node once
    // per run, the drawing deciding it (once per pass for the run's temporary conduits, whose far
    // ends move); its last rounded inverts. A number of -1 reads the conduit itself. What the pass
    // reads for every conduit it designs comes first, so that a step touches few cache lines.
    struct ConduitValues
    {
        const Data_Catalog *sizeCatalog = nullptr;
        qint64 sizeIndex = -1;
        double innerHeight = 0.0;
        double slopeMin = 0.0;
        // The plan length, which only the drawing decides, once per run.
        double planLength = 0.0;
        const Data_Component_Node *minDropNode = nullptr;
        const Data_Catalog *minDropCatalog = nullptr;
        double minDropDS = 0.0;
        RoundedUp roundedInvertDS;
        RoundedUp roundedInvertUS;
        // The run's own temporary conduits: what their far ends decide is read per pass.
        bool temporary = false;
        bool lateral = false;
        bool planLengthKnown = false;
        bool minDropKnown = false;
        bool roundedInvertDSKnown = false;
        bool roundedInvertUSKnown = false;

        Data_Component_Conduit *mainConduit = nullptr;
        qint32 mainNumber = -1;
        // As in PathEnds, to the conduit's downstream (lateral) node.
        bool mainDistanceKnown = false;
        double mainDistance = 0.0;

        quint64 lengthPass = 0;
        double length = 0.0;
        quint64 minDropPass = 0;

        // Whether the downstream node takes its drops from a manhole catalog, with what decides it.
        const Data_Component_Node *manholesNode = nullptr;
        const Data_Catalog *manholesCatalog = nullptr;
        bool manholes = false;
    };
    // The last invert found for a conduit from the crown of the one below, with what it came from.
    struct MatchedObverts
    {
        bool known = false;
        const Data_Component_Node *node = nullptr;
        const Data_Catalog *nodeCatalog = nullptr;
        double invertDownstream = 0.0;
        double innerHeightDownstream = 0.0;
        double innerHeightUpstream = 0.0;
        double invert = 0.0;
    };
    struct ConduitRoundings
    {
        MatchedObverts matchingObverts;
    };
    static QList<ConduitValues> s_ConduitValues;
    static QList<ConduitRoundings> s_ConduitRoundings;
    // The rounding the kept roundings were made with.
    static qint32 s_RoundingsPrecision;
    static int s_RoundingsUnitSystem;
    // Counts the passes; 0 outside a pass, where nothing is kept.
    static quint64 s_InvertPassNumber;
    static quint64 s_LastInvertPassNumber;
    static bool s_PassLateralsAccounted;
    static bool s_PassUsesPlanLength;
    // The nodes' elevation tolerance, read once per pass: only the project's precision decides it.
    static quint64 s_ElevationTolerancePass;
    static double s_PassElevationTolerance;
    // Forgets the plans and what they keep: at the start and end of every run.
    static void dropInvertPassPlan();

    static double passInnerHeight(qint32 number, const Data_Component_Conduit *conduit);
    static double passSlopeMin(qint32 number, const Data_Component_Conduit *conduit);
    // The main conduit's crown at the lateral node: its upstream obvert less its slope over the
    // distance to the node, after taking its pass values when usePass and it is evaluated.
    // mainNumber: the main conduit's run number, or -1; planDistance: the distance in plan from the
    // main conduit's upstream end to the lateral node when the run keeps it, else null.
    static double mainConduitObvertAtLateralNode(qint32 mainNumber, Data_Component_Conduit *mainConduit,
                                                 Data_Component_Node *lateralNode, bool usePass,
                                                 const double *planDistance = nullptr);
    static double passLength(qint32 number, const Data_Component_Conduit *conduit);
    // The minimum drop at the conduit's downstream node, 0 without a node.
    static double passMinDropDS(qint32 number, const Data_Component_Conduit *conduit);
    static double upstreamInvertMatchingObverts(qint32 upstreamNumber, Data_Component_Conduit *upstream,
                                                qint32 downstreamNumber, Data_Component_Conduit *downstream,
                                                bool usePass);

    // The conduits of a path from the first one the pass has not settled on (conduits from index
    // from on), and the settled conduit just below them (index below, -1 when there is none). The
    // conduits before first are left out; settledComponents as above.
    struct UnsettledConduits
    {
        qsizetype from = 0;
        qsizetype below = -1;
    };
    static UnsettledConduits unsettledConduitsOfPath(const PathConduits &conduits, qsizetype first,
                                                     qsizetype settledComponents);
    // Designs the conduits from index from on upwards from invertDS and lists them in the pass.
    static void addDesignedConduits(const PathConduits &conduits, qsizetype from, double invertDS);
    // The leading components a path shares with the path designed before it in the same list: all of
    // them are settled when that path settled every conduit it designs. Compared by address alone,
    // so that a list of paths from one outlet costs no more than its new parts in every pass.
    static qsizetype sharedLeadingComponents(const SewerPath &path, const SewerPath *previous);
    // The target slope of a slope-locked conduit, else the catalog's minimum slope.
    static double designSlope(const Data_Component_Conduit *conduit);
    static bool upstreamEndIsLateralLockedDS(const SewerPath &path);

    // Beside s_ListNodesWithTemporaryInvertLock, for the membership tests: each node's slot in
    // s_NodeTemporaryInvertLockStamps, which holds the stamp of the pass that last locked it. The
    // stamps only grow, so the entries stay from pass to pass and a new pass needs no clearing; the
    // plan keeps the slots of the nodes it locks in every pass.
    static QHash<const Data_Component_Node *, qsizetype> s_NodeTemporaryInvertLockSlots;
    static QList<quint64> s_NodeTemporaryInvertLockStamps;
    static quint64 s_TemporaryInvertLockStamp;
    static bool isNodeInvertLockedForPass(const Data_Component_Node *node);
    static qsizetype nodeInvertLockSlot(const Data_Component_Node *node);
    static bool isNodeSlotInvertLockedForPass(qsizetype slot);
    // slot: the node's own.
    static void lockNodeSlotInvertForPass(qsizetype slot, Data_Component_Node *node);
    // Parallel to s_ListConduitsWithTemporaryInvertLockUS.
    static QList<double> s_ListConduitsWithTemporaryInvertLockUS_SavedElevations;

    // Conduits that the sewer paths reach but the design sheet leaves out (upstream of a node that
    // waits on a link the walk never takes): the pass moves their inverts in place, and nothing
    // writes them back, so the run gives them their stored inverts again.
    static void saveConduitsOutsideDesign();
    static void restoreConduitsOutsideDesign();
    static QList<Data_Component_Conduit *> s_ListConduitsOutsideDesign;
    static QList<double> s_ListConduitsOutsideDesignInvertsUS_Saved;
    static QList<double> s_ListConduitsOutsideDesignInvertsDS_Saved;

private:
    friend struct AutomatedDesignPartsKnown;
    static void writeBack();
    static void clearRunState();
    static void setImplicitNodeInvertLocks();
    static void classifySewerPath(const SewerPath &path);
    // Puts every split conduit on its home node (true) or back on its split node (false).
    static void reattachSplitConduits(bool toHomeNode);
    // The pipes that feed the conduit through its upstream node (it being that node's primary
    // pipe, without a device deciding) and through its lateral nodes; the network's shape does not
    // change during a run, so they are found once in setup.
    static QList<Data_Component_Conduit *> feedingConduits(Data_Component_Conduit *conduit);
    // Of the design conduit at index in s_ListConduits.
    static void assignStartingConduitSize(qsizetype index);
    // The largest inner height among the pipes that feed the conduit through its upstream node (it
    // being that node's primary pipe, without a device deciding) and through its lateral nodes.
    static Maybe<double> largestFeedingInnerHeight(qsizetype index);
    // flowRatioMax: the current layer's largest flow ratio.
    static bool isEnlargementNeeded(qsizetype index, double flowRatioMax);

    // Per home node, the conduits split off it; the nodes whose invert the run locked.
    static QHash<const Data_Component_Node *, QList<Data_Component_Conduit *>> s_SplitConduitsByHomeNode;
    static QSet<const Data_Component_Node *> s_NodesWithImplicitInvertLock;
    // Set while the write-back's series closes.
    static bool s_WritingBack;
    // Forgets the parts' records alone: the drawing stays as the runs found it.
    static void dropPartRecords();
    static QList<int> s_PassCounts;
    // One design of the scenario, after a preliminary run of the same when asked.
    static void runDesign(Data_Scenario *scenario, bool preliminary);
    static void updateDesign(bool afterEdit);
    static void designScenario(Data_Scenario *scenario, bool afterEdit);

    // ---- Parts of the network -----------------------------------------------------------------

    // One run of a part's design (the preliminary run, then the main one).
    struct PartRun
    {
        // Per pass, whether it enlarged a pipe; the pass count as the full run reports it.
        QList<bool> growth;
        int passes = 0;
        // A pass after the last would have moved nothing.
        bool stationary = true;
        bool limitReached = false;
    };
    // What the last design of a part gave; settled when that design changed none of its values.
    struct PartRecord
    {
        QList<PartRun> runs;
        qsizetype size = 0;
        bool settled = false;
        // A part that does not stand, designed while idle and left as it stood: the values its
        // design gave (those partsValues reads), and below how many passes each run checked
        // whether it would stand. The next edit's design takes them instead of designing it.
        QList<quint64> idleDesign;
        QList<int> idleDesignCheckBelow;
    };
    // By the part numbers that the components hold.
    static QList<PartRecord> s_PartRecords;
    static PartsFigures s_PartsFigures;
    static const Data_Scenario *s_PartsScenario;
    static bool s_PartsHaveDevices;
    // Components reported by a command since the last design.
    static QSet<const Data_Component *> s_ReportedSinceDesign;
    static bool s_ListeningForReports;
    static void componentReported(const Data_Component *component, ComponentUpdateTracker::Change change);
    static const Data_LayerRules *s_PartsLayerRules;
    // Counts the numberings of the parts that the components carried; the records are by number.
    static quint64 s_PartsNumbering;
    static std::shared_ptr<const AutomatedDesignPartsKnown> s_PartsKnownAtSeriesStart;
    static std::shared_ptr<const AutomatedDesignPartsKnown> partsKnownNow();
    // The scenario's lateral connections at the last design: their commands report no component.
    static QList<Data_Component_Node *> s_PartsLateralNodes;
    static QList<Data_Component_Conduit *> s_PartsLateralConduits;
    // The part each of those connections was in, by the numbers the records go by.
    static QList<qint32> s_PartsLateralParts;
    // The scenario, its components and its lateral connections when the design last found its parts.
    static const Data_Scenario *s_PartsFoundFor;
    static QList<Data_Component *> s_PartsFoundComponents;
    static QList<Data_Component_Node *> s_PartsFoundLateralNodes;
    static QList<Data_Component_Conduit *> s_PartsFoundLateralConduits;
    // The parts last found, with the drawing they were found in and the numbers they gave; dropped
    // by any report that may change the drawing.
    struct KeptParts
    {
        const Data_Scenario *scenario = nullptr;
        QList<Data_Component *> components;
        QList<Data_Component_Node *> lateralNodes;
        QList<Data_Component_Conduit *> lateralConduits;
        QList<qint32> numbers;
        QList<QList<Data_Component *>> parts;
    };
    static std::unique_ptr<KeptParts> s_KeptParts;
    struct HandedOverResults
    {
        const Data_Scenario *scenario = nullptr;
        const Data_Storm_IDFRecord *record = nullptr;
        // The reports heard when the design ended; any since and the results no longer serve.
        quint64 reports = 0;
        QHash<const Data_Component_Conduit *, Result_Rational_Conduit *> results;
        ~HandedOverResults();
    };
    static std::unique_ptr<HandedOverResults> s_HandedOverResults;
    // Every report the design hears, whatever it is.
    static quint64 s_ReportsHeard;
    // At the end of an edit's full run, when its results may serve the results update; and once
    // the design and its check wrote everything, the reports heard by then.
    static bool s_HandingOver;
    static void handOverResults(bool ownComponents);
    static void noteHandOverReports();
    // Designs the parts that need it; false when the full run must go instead (nothing written).
    // A part the last design changed waits for the next edit's design, which designs it again from
    // where it stands: at the next edit in the same part that costs nothing more. settling: every
    // part, without records of a design before, to learn which stand; it writes nothing and keeps
    // the last design's pass counts.
    static bool designByParts(Data_Scenario *scenario, bool settling = false);
    // What the next design reads of this one: its parts' records and what they were found under.
    static void keepParts(const QList<PartRecord> &records, const Data_Scenario *scenario, bool hasDevices,
                          const Data_LayerRules *rules, const QList<Data_Component_Node *> &lateralNodes,
                          const QList<Data_Component_Conduit *> &lateralConduits);
    static void settleParts();
    static void settleWholeNetwork(Data_Scenario *scenario);
    // Set by designByParts when the drawing is one part, to the components it holds (else -1):
    // the full run designs it, and keeps the record a design by parts would keep of it, so that an
    // edit that splits the network off designs only what it changed.
    static qsizetype s_WholeNetworkPartSize;
    // While a full run records its runs, each sizing loop's, as those of that one part.
    static bool s_RecordingWholeRuns;
    static QList<PartRun> s_WholeRuns;
    // The full run of the scenario, with its preliminary run where it has devices; record: its
    // runs are recorded as those of its one part.
    static void runWholeDesign(Data_Scenario *scenario, bool record);
    // The full run, after an edit or not; after an edit on a network of one part, it keeps the
    // part's record.
    static void runFullDesign(Data_Scenario *scenario, bool afterEdit);
    // The records of a network of one part from the full run just made; unchanged: the run changed
    // none of its values. False when the run left none to keep.
    static bool keepWholeNetwork(const Data_Scenario *scenario, bool unchanged);
    // What the design knew of the parts where undoing the edit under way returns.
    static std::shared_ptr<const AutomatedDesignPartsKnown> partsKnownBefore();
    // A command without values that carries what the design knew before and knows now, for undo
    // and redo to put back.
    static void pushPartsKnown(std::shared_ptr<const AutomatedDesignPartsKnown> knownBefore);
    static bool s_SettlingAfterOpenScheduled;
    // While the idle step designs a network of one part on the side.
    static bool s_SettlingWholeNetwork;
    // While a part is designed: the loop makes one more pass after the last one and tells whether it
    // moved anything, since the full run gives the part the passes that other parts still need.
    static bool s_DesigningPart;
    static bool s_PartStationary;
    // When above 0, the run takes that many passes whatever they enlarge.
    static int s_PlannedPasses;
    // A part's run that ends before this many passes checks whether it would stand.
    static int s_PartCheckBelow;
    static QList<bool> s_PartGrowth;
    static void checkPartStationary();
    static void sizingPass();
    // What each pass of a run set before working out its results: the pipes' records it started
    // from, then every conduit's inverts and every node's elevations and record. On the drawing of
    // the last run, a pass that starts from the pipes' records a pass of that run started from
    // sets what that pass set (the elevation steps follow from the records alone), so it takes
    // those values over instead of working them out again. Recorded by a run that keeps its
    // structure and has no control device or storage area, whose elevation steps are the only
    // ones; kept with that structure. The pass's results follow too, each conduit's with what it
    // followed from: a pass of the next run, taken over or not, takes a conduit's flows over when it
    // comes to the same inputs (most conduits are not below the edit that started the run). A run
    // with devices or storage areas that keeps its structure records its passes' results alone.
    struct PassRecord
    {
        QList<qint64> conduitRecords;
        QList<double> conduitInverts;
        QList<double> nodeElevations;
        QList<qint64> nodeRecords;
        QList<Result_Rational_ConduitPassRecord> conduitResults;
    };
    static QList<PassRecord> s_LastRunPasses;
    static QList<PassRecord> s_RunPasses;
    static bool s_RecordingPasses;
    static bool s_RecordingFlows;
    // True when the pass took its values from the last run's pass of the same number.
    static bool replayPass();
    static void recordPass(QList<qint64> conduitRecords);
    static QList<qint64> conduitRecordsNow();
    static bool s_RecomputeAllResultsPerConduit;
    // The conduits of the current scenario's storage groups, whose size the storage results read;
    // found at the first evaluation of a run.
    static QSet<const Data_Component_Conduit *> s_StorageGroupConduits;
    static bool s_StorageGroupConduitsFound;
    // The groups were found with no split node or minimum-cover conduit in the drawing; and the
    // run under way follows such a run on the same drawing as the run after the preliminary one
    // (which takes the groups and what was worked out on them), or as a run that took the last
    // run's structure (which takes the groups alone: the values may have changed since).
    static bool s_StorageGroupsFoundWithoutTemporaries;
    static bool s_StorageGroupsOfLastRunServe;
    static bool s_StorageLayoutOfLastRunServes;
    // Parallel to s_ListConduits.
    static QList<QList<Data_Component_Conduit *>> s_ListConduitFeeders;
    // The sizes of a pipe record, which only its catalog and index decide: read once per run for
    // each record that a node's or a feeding pipe takes.
    struct PipeRecordSizes
    {
        double outerWidth = 0.0;
        double innerHeight = 0.0;
        double wallThickness = 0.0;
    };
    struct KeptPipeRecordSizes
    {
        PipeRecordSizes sizes;
        bool known = false;
    };
    struct PipeCatalogSizes
    {
        const Data_Catalog *catalog = nullptr;
        QList<KeptPipeRecordSizes> records;
    };
    static QList<PipeCatalogSizes> s_PipeCatalogSizes;
    // The catalog last read and its records.
    static const Data_Catalog *s_LastPipeCatalog;
    static KeptPipeRecordSizes *s_LastPipeRecords;
    static qsizetype s_LastPipeRecordCount;
    static PipeRecordSizes pipeRecordSizes(const Data_Component_Conduit *conduit);

    // Parallel to s_ListNodes, found at the first sizing of a run from what a run cannot change (the
    // drawing, the layers and the catalogs): whether and how each node is sized, its own pipes and
    // the openings of a circular manhole's wall. A node whose pipes kept their records since it was
    // last sized keeps its own.
    struct NodeSizing
    {
        enum class Kind : quint8
        {
            Skipped,      // the layer leaves it, or no catalog with records
            OtherCatalog, // a catalog that cannot size it
            Manholes,
        };
        Kind kind = Kind::Skipped;
        const Data_Catalog_Node_ManholeAndCatchbasin *manholes = nullptr;
        // In s_NodeSizingPipes.
        qsizetype pipesBegin = 0;
        qsizetype pipesEnd = 0;
        // In s_NodeSizingOpeningPipes and s_NodeSizingOpeningArcs, sorted by angle; none where the
        // separation of the openings does not apply.
        bool hasOpenings = false;
        qsizetype openingsBegin = 0;
        qsizetype openingsEnd = 0;
        // The record the node had when last sized, -1 before.
        qint64 index = -1;
    };
    // A pipe of a node with the record it had and its outer width then.
    struct NodeSizingPipe
    {
        const Data_Component_Conduit *conduit = nullptr;
        qint64 catalogIndex = -1;
        double outerWidth = 0.0;
    };
    static QList<NodeSizing> s_NodeSizings;
    static QList<NodeSizingPipe> s_NodeSizingPipes;
    // Per opening, its pipe in s_NodeSizingPipes and the arc of wall to the next opening.
    static QList<qsizetype> s_NodeSizingOpeningPipes;
    static QList<double> s_NodeSizingOpeningArcs;
    // The half angles that openings span on the walls, by outer width and wall radius: a drawing's
    // pipes and manholes come in a few sizes. Each slot holds the last pair that hashed to it.
    struct HalfOpeningAngle
    {
        quint64 outerWidthBits = 0;
        quint64 radiusBits = 0;
        double halfAngle = 0.0;
        bool known = false;
    };
    static QList<HalfOpeningAngle> s_HalfOpeningAngles;
    // Many times the pairs of sizes that a drawing makes.
    static constexpr int k_HalfOpeningAngleSlotBits = 10;
    static void findNodeSizings();
    // The records the nodes took in the last run, per node in the order they took them, with the
    // records of their pipes then (packed, see nodeSizingKey): the next run sizes the nodes along
    // nearly the same steps. Kept with the run's structure, and only while the drawing stands.
    struct NodeSizingMemo
    {
        quint64 key = 0;
        qint64 record = 0;
    };
    static QList<NodeSizingMemo> s_NodeSizingMemos;
    // Per node, where its memos start (one more entry for the end) and where the run's search
    // resumes.
    static QList<qsizetype> s_NodeSizingMemoBegin;
    static QList<qsizetype> s_NodeSizingMemoCursor;
    // What this run's nodes took, in the order they took it, for the next run's memos.
    struct NodeSizingTaken
    {
        qint32 node = 0;
        NodeSizingMemo memo;
    };
    static QList<NodeSizingTaken> s_NodeSizingsTaken;
    // The records of a node's pipes in one number, or 0 where they do not fit in one.
    static quint64 nodeSizingKey(const NodeSizing &sizing);
    // The record a node took last run for the same pipes, or -1.
    static qint64 rememberedNodeRecord(qsizetype node, quint64 key);
    // At the end of a run that keeps its structure: what its nodes took, grouped by node.
    static void noteNodeSizingMemos();
    // The first record of the node's catalog whose wall takes its pipes, else the last.
    static qint64 fittingManholeRecord(const NodeSizing &sizing, double widest);

    // Parallel to s_ListNodes, found at the first elevation pass of a run: whether the layer
    // designs each node, whether the run locked its invert, and the pipes that give it its
    // elevations (in s_NodeElevationPipes: entering, leaving, then split off it).
    struct NodeElevations
    {
        bool designed = false;
        bool implicitInvertLock = false;
        bool hasLeaving = false;
        qsizetype pipesBegin = 0;
        qsizetype pipesEnd = 0;
    };
    // Each pipe end keeps the sizes of the record it last had: only the record changes in a run.
    struct NodeElevationPipe
    {
        Data_Component_Conduit *conduit = nullptr;
        bool downstreamEnd = false;
        const Data_Catalog *catalog = nullptr;
        qint64 catalogIndex = -1;
        double innerHeight = 0.0;
        double wallThickness = 0.0;
        double minCover = 0.0;
    };
    static QList<NodeElevations> s_NodeElevations;
    static QList<NodeElevationPipe> s_NodeElevationPipes;
    static void findNodeElevationPipes();
    // Forgets what the node passes keep: with the rest of a run's state.
    static void clearNodeRunState();
    // The storage areas and control devices of the scenario in its order, found at the first pass.
    static QList<Data_Component *> s_RelativeCandidates;
    static bool s_RelativeCandidatesFound;
    // Where each storage area and control device stands in its evaluated list of the pass.
    static QHash<const Data_Component_StorageArea *, qsizetype> s_IndexOfStorageAreaWithNewBottom;
    static QHash<const Data_Component_ControlDevice *, qsizetype> s_IndexOfControlDeviceWithNewInvert;

    // ---- What a run finds of the drawing, kept for the next run -------------------------------

    // The design's order of conduits, the pipes that feed each, the sewer paths, the invert pass's
    // plan of them and each node's pipes follow from the drawing, the locks, the lateral
    // connections, the catalogs and the layer rules alone; what
    // the passes keep with them per conduit and node is the drawing's or is kept with what it was
    // worked out from. A run with none of its own temporary components keeps them at its end. The
    // next run takes them instead of finding them again when it designs the same scenario with
    // the same nodes, conduits, lateral connections and layer rules, and nothing was reported
    // since but a design's values and catchments.
    struct RunStructure
    {
        RunStructure() = default;
        RunStructure(const RunStructure &) = delete;
        RunStructure &operator=(const RunStructure &) = delete;
        ~RunStructure();
        const Data_Scenario *scenario = nullptr;
        const Data_LayerRules *rules = nullptr;
        quint64 drawingReports = 0;
        QList<Data_Component_Node *> nodes;
        QList<Data_Component_Conduit *> conduits;
        QList<Data_Component_Node *> lateralNodes;
        QList<Data_Component_Conduit *> lateralConduits;
        // The design's order of conduits and, parallel to it, the pipes that feed each; the
        // scenario's conduits outside that order.
        QList<Data_Component_Conduit *> conduitOrder;
        QList<QList<Data_Component_Conduit *>> feeders;
        QList<Data_Component_Conduit *> conduitsOutsideDesign;
        QList<SewerPath> pathsFreeDS_FreeUS;
        QList<SewerPath> pathsLockedDS_FreeUS;
        QList<SewerPath> pathsFreeDS_LockedUS;
        QList<SewerPath> pathsLockedDS_LockedUS;
        QList<SewerPath> pathsLateralAndSecondary;
        QList<Data_Component_Conduit *> heldAtMinSlope;
        QList<PassRecord> passes;
        // The invert pass's state between passes.
        PathListPlan planFreeDS_FreeUS;
        PathListPlan planLockedDS_FreeUS;
        PathListPlan planLateralAndSecondary;
        QList<Data_Component_Conduit *> heldAtMinSlopeSource;
        QList<Data_Component_Conduit *> heldAtMinSlopeOnce;
        QList<qint32> heldAtMinSlopeNumbers;
        QHash<const Data_Component_Node *, qsizetype> nodeLockSlots;
        QList<quint64> nodeLockStamps;
        QHash<const Data_Component_Conduit *, qint32> conduitNumbers;
        QList<qsizetype> evaluatedIndexes;
        QList<ConduitValues> conduitValues;
        QList<ConduitRoundings> conduitRoundings;
        // What the node passes found of each node's pipes, with what they keep per node.
        QList<NodeSizing> nodeSizings;
        QList<NodeSizingPipe> nodeSizingPipes;
        QList<NodeSizingMemo> nodeSizingMemos;
        QList<qsizetype> nodeSizingMemoBegin;
        QList<qsizetype> nodeSizingOpeningPipes;
        QList<double> nodeSizingOpeningArcs;
        QList<HalfOpeningAngle> halfOpeningAngles;
        QList<NodeElevations> nodeElevations;
        QList<NodeElevationPipe> nodeElevationPipes;
        // The run's conduit results in its order, owned: what each gathered of what flows into
        // it, the upstream results among them, serves the next run's first pass.
        QList<Result_Rational_Conduit *> conduitResults;
    };
    // What the last run kept, if anything, and what the run under way found (none while the design
    // check runs from nothing, or with temporary components).
    static std::unique_ptr<RunStructure> s_KeptRunStructure;
    static std::unique_ptr<RunStructure> s_RunStructureFound;
    // Counts the reports that may have changed a drawing, and the designs that may follow a change
    // no report tells of.
    static quint64 s_DrawingReports;
    // Neither the design check's run from nothing nor a run with temporary components of its own
    // takes or keeps anything.
    static bool runMayKeepStructure();
    // Whether the current scenario's drawing is the one the kept run found its paths in.
    static bool runStructureServes(const RunStructure &kept, const Data_Scenario *scenario,
                                   const Data_LayerRules *rules);
    // In the setup, once the run's temporary components are made: what was kept becomes the
    // run's (s_RunStructureFound holds it until the run ends), or false when it does not serve
    // (it is dropped).
    static bool takeRunStructure();
    // After the paths are found: what the run keeps at its end, when it may.
    static void noteRunStructure();
    // At the end of a run, in place of dropping the invert pass's plan: before the next setup
    // forgets the node passes' state.
    static void keepRunStructure();
    // After the write-back, when the run kept its structure and still holds its conduit results:
    // they go with the structure.
    static void keepRunConduitResults();
    // In the setup of a run that took the structure: the results kept with it, ready for the first
    // pass (their numbers as new, what they gathered kept, its sums taken again), when they are
    // those of the run's conduits in its order; otherwise new ones.
    static void takeRunConduitResults();
    static bool s_RunKeptStructure;
    // Whether the run that just ended kept its structure and the structure is still kept.
    static bool runKeptItsStructure();
    // Swaps what the passes keep of the drawing with the structure's: the run's when taken, the
    // structure's when kept. Between runs the passes keep nothing.
    static void exchangePassState(RunStructure &structure);
    static void drawingMayHaveChanged();
};

struct AutomatedDesignPartsKnown
{
    QList<AutomatedDesignCalculations::PartRecord> records;
    const Data_Scenario *scenario = nullptr;
    bool hasDevices = false;
    const Data_LayerRules *rules = nullptr;
    QList<Data_Component_Node *> lateralNodes;
    QList<Data_Component_Conduit *> lateralConduits;
    QList<qint32> lateralParts;
    QSet<const Data_Component *> reported;
    // The numbering of the parts the records go by.
    quint64 numbering = 0;
};

[[gnu::always_inline]] inline double
AutomatedDesignCalculations::roundedElevationUp(const ElevationRounding &rounding, double elevation)
{
    if (rounding.imperial)
        return RoundingSupport::snapped(elevation * k_ElevationRoundingFeetPerMetre, rounding.decimals,
                                        k_ElevationRoundingSnap, true) *
               k_ElevationRoundingMetresPerFoot;
    return RoundingSupport::snapped(elevation, rounding.decimals, k_ElevationRoundingSnap, true);
}

// Neither the scenario nor the layer can change during a run, and every step of a pass asks: inline.
[[gnu::always_inline]] inline Data_Scenario *AutomatedDesignCalculations::currentScenario()
{
    CALL_TRACE_GUARD();
    if (s_RunContext.known)
        return s_RunContext.scenario;
    return activeProjectScenario();
}
