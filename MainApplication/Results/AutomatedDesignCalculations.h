#pragma once

#include "Maybe.h"
#include "SewerPath.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

class Data_Component;
class Data_Component_Conduit;
class Data_Component_ControlDevice;
class Data_Component_Node;
class Data_Component_StorageArea;
class Data_LayerRules;
class Data_Scenario;
class Result_Rational_Conduit;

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

    // The only entry used outside the design.
    static void updateDesign();
    static void setup();
    static void conduitSizingLoop();

    // Elevations in metres rounded at the project's calculation precision in the user's unit system
    // (feet in imperial projects). Up and down take a value within 1e-6 of a step as that step.
    static double roundElevationUp(double elevation);
    static double roundElevationDown(double elevation);
    static double roundElevationNearest(double elevation);

    // Called at the start of every design, once even when a preliminary run precedes it (tests
    // record the design's place in the end of a series through it). An empty function removes it.
    static void setDesignObserver(const std::function<void()> &observer);

    // While set, every design conduit of a pass recomputes every result of the project before it
    // is evaluated. Otherwise only the current scenario's storage results are recomputed, the only
    // ones the evaluation reads, and only when a pass starts or a pipe of a storage group grows:
    // both design the same, and tests compare them.
    static void setRecomputeAllResultsPerConduit(bool set);

    // ---- Network preparation ------------------------------------------------------------------

    static bool sewerPathCondition_InvertLocked(Data_Component *component);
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

    // ---- Shared state -------------------------------------------------------------------------

    static const int s_MaxNumberOfIterations = 100;
    static bool s_ConduitSizeChanged;
    static bool s_AllowPreliminaryRun;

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

    static QList<Data_Component_StorageArea *> s_ListStorageAreasWithNewBottoms;
    static QList<double> s_ListNewStorageAreaBottoms;
    static QList<Data_Component_ControlDevice *> s_ListControlDevicesWithNewInverts;
    static QList<double> s_ListNewControlDeviceInverts;
    // The storage areas and control devices whose relative elevation is being evaluated.
    static QList<Data_Component *> s_RelativeEvaluationStack;

    // Set when the last pass still enlarged a conduit; the warning waits for the write-back.
    static bool s_IterationLimitReached;

    // The current layer's rules, or null without a current layer.
    static Data_LayerRules *currentLayerRules();
    static Data_Scenario *currentScenario();
    // A component's own layer decides; one without a layer follows the current layer.
    static bool isAutomateDesignOnForLayerOf(Data_Component *component);

private:
    static void writeBack();
    static void clearRunState();
    static void setImplicitNodeInvertLocks();
    static void classifySewerPath(const SewerPath &path);
    // Puts every split conduit on its home node (true) or back on its split node (false).
    static void reattachSplitConduits(bool toHomeNode);
    static void assignStartingConduitSize(Data_Component_Conduit *conduit);
    // The largest inner height among the pipes that feed the conduit through its upstream node (it
    // being that node's primary pipe, without a device deciding) and through its lateral nodes.
    static Maybe<double> largestFeedingInnerHeight(Data_Component_Conduit *conduit);
    static bool isEnlargementNeeded(Data_Component_Conduit *conduit, const Result_Rational_Conduit *result);

    // Per home node, the conduits split off it; the nodes whose invert the run locked.
    static QHash<const Data_Component_Node *, QList<Data_Component_Conduit *>> s_SplitConduitsByHomeNode;
    static QSet<const Data_Component_Node *> s_NodesWithImplicitInvertLock;
    // Set while the write-back's series closes.
    static bool s_WritingBack;
    static bool s_RecomputeAllResultsPerConduit;
    // The conduits of the current scenario's storage groups, whose size the storage results read;
    // found at the first evaluation of a run.
    static QSet<const Data_Component_Conduit *> s_StorageGroupConduits;
    static bool s_StorageGroupConduitsFound;
};
