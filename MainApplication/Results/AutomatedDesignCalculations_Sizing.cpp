#include "AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Storm/Data_StormManager.h"
#include "General/Compare.h"
#include "ProgramManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/Result_Rational_ConduitCache.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManager.h"

#include <QDebug>
#include <QVarLengthArray>

#include <bit>
#include <limits>
#include <span>

bool AutomatedDesignCalculations::s_RecomputeAllResultsPerConduit = false;
QSet<const Data_Component_Conduit *> AutomatedDesignCalculations::s_StorageGroupConduits;
bool AutomatedDesignCalculations::s_StorageGroupConduitsFound = false;
bool AutomatedDesignCalculations::s_StorageGroupsFoundWithoutTemporaries = false;
bool AutomatedDesignCalculations::s_StorageGroupsOfLastRunServe = false;
bool AutomatedDesignCalculations::s_StorageLayoutOfLastRunServes = false;
QList<QList<Data_Component_Conduit *>> AutomatedDesignCalculations::s_ListConduitFeeders;
QList<AutomatedDesignCalculations::PipeCatalogSizes> AutomatedDesignCalculations::s_PipeCatalogSizes;
const Data_Catalog *AutomatedDesignCalculations::s_LastPipeCatalog = nullptr;
AutomatedDesignCalculations::KeptPipeRecordSizes *AutomatedDesignCalculations::s_LastPipeRecords = nullptr;
qsizetype AutomatedDesignCalculations::s_LastPipeRecordCount = 0;
QList<AutomatedDesignCalculations::NodeSizing> AutomatedDesignCalculations::s_NodeSizings;
QList<AutomatedDesignCalculations::NodeSizingPipe> AutomatedDesignCalculations::s_NodeSizingPipes;
QList<qsizetype> AutomatedDesignCalculations::s_NodeSizingOpeningPipes;
QList<double> AutomatedDesignCalculations::s_NodeSizingOpeningArcs;
QList<AutomatedDesignCalculations::HalfOpeningAngle> AutomatedDesignCalculations::s_HalfOpeningAngles;
QList<AutomatedDesignCalculations::NodeSizingMemo> AutomatedDesignCalculations::s_NodeSizingMemos;
QList<qsizetype> AutomatedDesignCalculations::s_NodeSizingMemoBegin;
QList<qsizetype> AutomatedDesignCalculations::s_NodeSizingMemoCursor;
QList<AutomatedDesignCalculations::NodeSizingTaken> AutomatedDesignCalculations::s_NodeSizingsTaken;

QList<Data_Component_Conduit *> AutomatedDesignCalculations::feedingConduits(Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    QList<Data_Component_Conduit *> feeding;
    // The conduits entering a node in its order, read in place rather than copied to a list;
    // visit returns false to stop.
    const auto forEachEntering = [](const Data_Component_Node *node, const auto &visit) {
        for (Data_Component *component : std::as_const(node->m_ListAttachedComponents))
            if (component->isConduit()) {
                auto *entering = static_cast<Data_Component_Conduit *>(component);
                if (entering->m_NodeDS == node && !visit(entering))
                    return;
            }
    };
    if (conduit->isPrimaryConduit()) {
        Data_Component_Node *node = conduit->nodeUS();
        // A device at the node decides what the conduits it controls pass on.
        const QList<Data_Component_Conduit *> controlled =
            node->listConduitsWithControlDeviceAtThisNode(scenario);
        if (!controlled.contains(conduit))
            forEachEntering(node, [&](Data_Component_Conduit *entering) {
                if (!controlled.contains(entering))
                    feeding.append(entering);
                return true;
            });
    }
    for (Data_Component_Node *lateralNode : scenario->getLateralNodesFromMainConduit(conduit))
        forEachEntering(lateralNode, [&feeding](Data_Component_Conduit *entering) {
            feeding.append(entering);
            return false;
        });
    return feeding;
}

Maybe<double> AutomatedDesignCalculations::largestFeedingInnerHeight(qsizetype index)
{
    CALL_TRACE_GUARD();
    // A plain value while looking: this runs for every conduit of every pass.
    bool found = false;
    double largest = 0.0;
    for (const Data_Component_Conduit *feeding : std::as_const(s_ListConduitFeeders)[index]) {
        const double height = pipeRecordSizes(feeding).innerHeight;
        if (!found || height > largest) {
            largest = height;
            found = true;
        }
    }
    return found ? Maybe<double>(largest) : Maybe<double>();
}

void AutomatedDesignCalculations::assignStartingConduitSize(qsizetype index)
{
    CALL_TRACE_GUARD();
    Data_Component_Conduit *conduit = s_ListConduits[index];
    if (conduit->flag_CatalogIndexLocked() || !isAutomateDesignOnForLayerOf(conduit))
        return;
    Maybe<double> requirement = largestFeedingInnerHeight(index);
    Data_Catalog *catalog = conduit->catalog();
    qint64 record = 0;
    if (requirement.hasValue() && catalog && catalog->type() == CatalogType::Conduit_Pipe &&
        Data_Catalog::toCatalog_Conduit_Pipe(catalog)->geometry() == CatalogGeometry::Circular) {
        const Data_Catalog_Conduit_Pipe *pipes = Data_Catalog::toCatalog_Conduit_Pipe(catalog);
        record = pipes->numRecords() - 1;
        for (qint64 i = 0; i < pipes->numRecords(); ++i)
            if (Compare::Float::isEqualToOrGreaterThan(pipes->ifCircular_Diameter(i), requirement.value(),
                                                       1e-5)) {
                record = i;
                break;
            }
        record = qMax<qint64>(record, 0);
    }
    conduit->setCatalogIndex(record);
}

AutomatedDesignCalculations::PipeRecordSizes
AutomatedDesignCalculations::pipeRecordSizes(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    const Data_Catalog *catalog = conduit->catalog();
    const qint64 index = conduit->catalogIndex();
    const auto read = [conduit] {
        return PipeRecordSizes{conduit->outerWidth(), conduit->innerHeight(), conduit->wallThickness()};
    };
    if (!catalog)
        return read();
    // Nearly every pipe of a drawing shares one catalog.
    if (catalog != s_LastPipeCatalog) {
        qsizetype at = 0;
        while (at < s_PipeCatalogSizes.size() && s_PipeCatalogSizes.at(at).catalog != catalog)
            ++at;
        if (at == s_PipeCatalogSizes.size())
            s_PipeCatalogSizes.append(
                PipeCatalogSizes{catalog, QList<KeptPipeRecordSizes>(catalog->numRecords())});
        // The list of records stays where it is while the list of catalogs grows.
        QList<KeptPipeRecordSizes> &records = s_PipeCatalogSizes[at].records;
        s_LastPipeCatalog = catalog;
        s_LastPipeRecords = records.data();
        s_LastPipeRecordCount = records.size();
    }
    if (index < 0 || index >= s_LastPipeRecordCount)
        return read();
    KeptPipeRecordSizes &kept = s_LastPipeRecords[index];
    if (!kept.known)
        kept = KeptPipeRecordSizes{read(), true};
    return kept.sizes;
}

void AutomatedDesignCalculations::findNodeSizings()
{
    CALL_TRACE_GUARD();
    s_NodeSizings.clear();
    s_NodeSizingMemos.clear();
    s_NodeSizingMemoBegin.clear();
    s_NodeSizingMemoCursor.clear();
    s_NodeSizingsTaken.clear();
    s_NodeSizingPipes.clear();
    s_NodeSizingOpeningPipes.clear();
    s_NodeSizingOpeningArcs.clear();
    s_HalfOpeningAngles = QList<HalfOpeningAngle>(qsizetype(1) << k_HalfOpeningAngleSlotBits);
    s_NodeSizings.reserve(s_ListNodes.size());
    for (Data_Component_Node *node : std::as_const(s_ListNodes)) {
        NodeSizing sizing;
        sizing.pipesBegin = s_NodeSizingPipes.size();
        // The node's conduits in its order, read in place rather than copied to a list.
        for (Data_Component *component : std::as_const(node->m_ListAttachedComponents))
            if (component->isConduit()) {
                const auto *pipe = static_cast<const Data_Component_Conduit *>(component);
                if (!pipe->flag_Temporary())
                    s_NodeSizingPipes.append(NodeSizingPipe{pipe});
            }
        sizing.pipesEnd = s_NodeSizingPipes.size();
        sizing.openingsBegin = s_NodeSizingOpeningPipes.size();
        Data_Catalog *catalog = node->catalog();
        if (isAutomateDesignOnForLayerOf(node) && catalog && catalog->numRecords() != 0) {
            sizing.kind = NodeSizing::Kind::OtherCatalog;
            if (catalog->type() == CatalogType::Node_ManholeAndCatchbasin) {
                sizing.kind = NodeSizing::Kind::Manholes;
                sizing.manholes = Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog);
            }
        }
        if (sizing.kind == NodeSizing::Kind::Manholes &&
            sizing.manholes->geometry() == CatalogGeometry::Circular) {
            // The openings' angles and order hold for the run; only their widths change.
            Maybe<QList<Data_Component_Node::PipeOpening>> openings = node->manholePipeOpenings();
            sizing.hasOpenings = openings.hasValue();
            if (sizing.hasOpenings) {
                const QList<Data_Component_Node::PipeOpening> &found = openings.value();
                for (qsizetype i = 0; i < found.size(); ++i) {
                    qsizetype pipe = sizing.pipesBegin;
                    while (s_NodeSizingPipes.at(pipe).conduit != found.at(i).conduit)
                        ++pipe;
                    s_NodeSizingOpeningPipes.append(pipe);
                    s_NodeSizingOpeningArcs.append(Data_Component_Node::arcToNextOpening(found, i));
                }
            }
        }
        sizing.openingsEnd = s_NodeSizingOpeningPipes.size();
        s_NodeSizings.append(sizing);
    }
}

quint64 AutomatedDesignCalculations::nodeSizingKey(const NodeSizing &sizing)
{
    CALL_TRACE_GUARD();
    // Up to four pipes of up to 65,534 records each, one more than its record so that a key is
    // never 0.
    if (sizing.pipesEnd - sizing.pipesBegin > 4)
        return 0;
    quint64 key = 0;
    int shift = 0;
    for (qsizetype p = sizing.pipesBegin; p < sizing.pipesEnd; ++p, shift += 16) {
        const qint64 index = s_NodeSizingPipes.at(p).conduit->catalogIndex();
        if (index < 0 || index >= 0xFFFF)
            return 0;
        key |= quint64(index + 1) << shift;
    }
    return key;
}

qint64 AutomatedDesignCalculations::rememberedNodeRecord(qsizetype node, quint64 key)
{
    CALL_TRACE_GUARD();
    if (key == 0 || s_NodeSizingMemoBegin.size() != s_ListNodes.size() + 1)
        return -1;
    if (s_NodeSizingMemoCursor.size() != s_ListNodes.size())
        s_NodeSizingMemoCursor = QList<qsizetype>(s_NodeSizingMemoBegin.cbegin(), s_NodeSizingMemoBegin.cend() - 1);
    // The pipes only grow during a run, so the search goes on from the last record found.
    const NodeSizingMemo *memos = s_NodeSizingMemos.constData();
    const qsizetype end = s_NodeSizingMemoBegin.at(node + 1);
    for (qsizetype m = s_NodeSizingMemoCursor.at(node); m < end; ++m)
        if (memos[m].key == key) {
            s_NodeSizingMemoCursor[node] = m + 1;
            return memos[m].record;
        }
    return -1;
}

void AutomatedDesignCalculations::noteNodeSizingMemos()
{
    CALL_TRACE_GUARD();
    // Grouped by node, each node's in the order it took them.
    const qsizetype nodes = s_NodeSizings.size();
    QList<qsizetype> begin(nodes + 1, 0);
    for (const NodeSizingTaken &taken : std::as_const(s_NodeSizingsTaken))
        ++begin[taken.node + 1];
    for (qsizetype n = 0; n < nodes; ++n)
        begin[n + 1] += begin[n];
    QList<qsizetype> next(begin.cbegin(), begin.cend() - 1);
    QList<NodeSizingMemo> memos(s_NodeSizingsTaken.size());
    for (const NodeSizingTaken &taken : std::as_const(s_NodeSizingsTaken))
        memos[next[taken.node]++] = taken.memo;
    s_NodeSizingMemos = std::move(memos);
    s_NodeSizingMemoBegin = std::move(begin);
    s_NodeSizingMemoCursor.clear();
    s_NodeSizingsTaken.clear();
}

qint64 AutomatedDesignCalculations::fittingManholeRecord(const NodeSizing &sizing, double widest)
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin *manholes = sizing.manholes;
    // Every index tried lies within the records.
    const Data_Catalog_Node_ManholeAndCatchbasin_Record *records = manholes->m_ListRecords.constData();
    const qint64 last = manholes->m_ListRecords.size() - 1;
    const CatalogGeometry geometry = manholes->m_Geometry;
    const qsizetype openings = sizing.openingsEnd - sizing.openingsBegin;
    const std::span<const double> arcs(s_NodeSizingOpeningArcs.constData() + sizing.openingsBegin,
                                       std::size_t(openings));
    QVarLengthArray<double, 8> outerWidths;
    for (qsizetype o = sizing.openingsBegin; o < sizing.openingsEnd; ++o)
        outerWidths.append(s_NodeSizingPipes.at(s_NodeSizingOpeningPipes.at(o)).outerWidth);
    QVarLengthArray<double, 8> halfAngles(openings);
    HalfOpeningAngle *known = s_HalfOpeningAngles.data();
    const auto halfOpeningAngle = [known](double outerWidth, double radius) {
        const quint64 widthBits = std::bit_cast<quint64>(outerWidth);
        const quint64 radiusBits = std::bit_cast<quint64>(radius);
        const quint64 mixed = widthBits * 0x9E3779B97F4A7C15ull ^ radiusBits * 0xC2B2AE3D27D4EB4Full;
        HalfOpeningAngle &slot = known[mixed >> (64 - k_HalfOpeningAngleSlotBits)];
        if (!slot.known || slot.outerWidthBits != widthBits || slot.radiusBits != radiusBits)
            slot = HalfOpeningAngle{widthBits, radiusBits,
                                    Data_Component_Node::halfOpeningAngle(outerWidth, radius), true};
        return slot.halfAngle;
    };
    qint64 index = 0;
    for (; index < last; ++index) {
        const Data_Catalog_Node_ManholeAndCatchbasin_Record &record = records[index];
        bool fits = true;
        switch (geometry) {
        case CatalogGeometry::Circular: {
            if (widest > record.m_MaxAllowablePipeOuterDiameter1) {
                fits = false;
                break;
            }
            if (!sizing.hasOpenings)
                break;
            const double radius = 0.5 * record.m_Dimension1;
            for (qsizetype o = 0; o < openings; ++o)
                halfAngles[o] = halfOpeningAngle(outerWidths[o], radius);
            Maybe<double> separation =
                Data_Component_Node::minInnerSeparationOfArcs(arcs, halfAngles, radius);
            fits = !separation.hasValue() ||
                   record.m_MinAllowableInnerSeparationBetweenPipes <= separation.value();
            break;
        }
        case CatalogGeometry::Rectangular:
            break;
        case CatalogGeometry::Custom:
            fits = !(widest > record.m_MaxAllowablePipeOuterDiameter1);
            break;
        }
        if (fits)
            break;
    }
    return index;
}

void AutomatedDesignCalculations::assignNodeSizes()
{
    CALL_TRACE_GUARD();
    reattachSplitConduits(true);
    // A node's record follows only from its catalog and its own pipes, and of these only the
    // pipes' sizes change during a run.
    if (s_NodeSizings.size() != s_ListNodes.size())
        findNodeSizings();
    // Detached once here, not at every node: the kept records and widths are written in place.
    NodeSizing *sizings = s_NodeSizings.data();
    NodeSizingPipe *pipes = s_NodeSizingPipes.data();
    for (qsizetype n = 0; n < s_ListNodes.size(); ++n) {
        NodeSizing &sizing = sizings[n];
        Data_Component_Node *node = s_ListNodes[n];
        if (sizing.kind == NodeSizing::Kind::Skipped || node->flag_CatalogIndexLocked())
            continue;
        if (sizing.kind == NodeSizing::Kind::OtherCatalog) {
            qDebug().noquote() << QStringLiteral("ERROR: manhole catalog type not yet supported");
            node->setCatalogIndex(0);
            continue;
        }
        const bool sized = sizing.index >= 0;
        bool unchanged = sized;
        for (qsizetype p = sizing.pipesBegin; unchanged && p < sizing.pipesEnd; ++p)
            unchanged = pipes[p].conduit->catalogIndex() == pipes[p].catalogIndex;
        if (unchanged) {
            node->setCatalogIndex(sizing.index);
            continue;
        }
        // A record takes the pipes when none is wider than its largest opening.
        double widest = -std::numeric_limits<double>::infinity();
        for (qsizetype p = sizing.pipesBegin; p < sizing.pipesEnd; ++p) {
            NodeSizingPipe &pipe = pipes[p];
            const qint64 catalogIndex = pipe.conduit->catalogIndex();
            if (!sized || catalogIndex != pipe.catalogIndex) {
                pipe.catalogIndex = catalogIndex;
                pipe.outerWidth = pipeRecordSizes(pipe.conduit).outerWidth;
            }
            if (pipe.outerWidth > widest)
                widest = pipe.outerWidth;
        }
        const quint64 key = nodeSizingKey(sizing);
        const qint64 remembered = rememberedNodeRecord(n, key);
        sizing.index = remembered >= 0 ? remembered : fittingManholeRecord(sizing, widest);
        if (key != 0)
            s_NodeSizingsTaken.append(NodeSizingTaken{qint32(n), NodeSizingMemo{key, sizing.index}});
        node->setCatalogIndex(sizing.index);
    }
    reattachSplitConduits(false);
}

void AutomatedDesignCalculations::setRecomputeAllResultsPerConduit(bool set)
{
    CALL_TRACE_GUARD();
    s_RecomputeAllResultsPerConduit = set;
}

bool AutomatedDesignCalculations::isEnlargementNeeded(qsizetype index, double flowRatioMax)
{
    CALL_TRACE_GUARD();
    const Result_Rational_Conduit *result = std::as_const(s_ListConduitResults)[index];
    if (result->m_FlowRatio > flowRatioMax)
        return true;
    // A pipe fed through its upstream node or its laterals is never smaller than what feeds it,
    // with the tolerance of the starting size, so that a pipe that started large enough is not
    // enlarged for a difference the starting size ignored.
    Maybe<double> feeding = largestFeedingInnerHeight(index);
    if (!feeding.hasValue())
        return false;
    // The height the results just read for the pipe's size, while it keeps that size.
    const Data_Component_Conduit *conduit = std::as_const(s_ListConduits)[index];
    const Result_Rational_ConduitCache *kept = result->m_Cache.get();
    const double height =
        kept && kept->m_SizeCatalog == conduit->catalog() && kept->m_SizeIndex == conduit->catalogIndex()
            ? kept->m_InnerHeight
            : conduit->innerHeight();
    return Compare::Float::isGreaterThan(feeding.value(), height, 1e-5);
}

void AutomatedDesignCalculations::calculateResults()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    const Data_Storm_IDFRecord *record =
        ProgramManager::activeProject()->stormManager()->minorSystemEvent_UncontrolledFlows_IdfRecord();
    // The layer rules stay the same through the run; read when first needed.
    const Data_LayerRules *rules = nullptr;
    double flowRatioMax = 0.0;
    // Of all the results, the evaluation reads only the discharges of the current scenario's
    // control devices for the controlled-flows event, from its storage results. These follow the
    // node sizes and elevations that the pass set and the sizes of the storage groups' pipes, so
    // they are recomputed (when next read, and for that event alone) after those change and at no
    // other time.
    const bool hasDevices = !s_ListControlDevices.isEmpty();
    const bool readsStorage = hasDevices && !s_RecomputeAllResultsPerConduit;
    if (readsStorage) {
        // The passes of a run share one drawing: its storage groups are found once, by the reads.
        // The run after the preliminary one has that run's drawing too (a run changes values, not
        // connections), and so has a run on the structure the last run kept, unless either run
        // added components of its own.
        const bool withoutTemporaries = s_ListSplitNodes.isEmpty() && s_ListMinCoverConduits.isEmpty();
        const bool groupsOfLastRun = !s_StorageGroupConduitsFound && withoutTemporaries &&
                                     (s_StorageGroupsOfLastRunServe || s_StorageLayoutOfLastRunServes);
        const bool sameDrawing = s_StorageGroupConduitsFound || groupsOfLastRun;
        ResultsManager::beginDesignStorageReads(scenario, sameDrawing);
        // After another design, the catchments and pipes may have changed: only the layout serves.
        if (groupsOfLastRun && !s_StorageGroupsOfLastRunServe)
            ResultsManager::forgetDesignResults();
        if (groupsOfLastRun)
            ResultsManager::verifyDesignStorageGroups();
        if (!s_StorageGroupConduitsFound) {
            for (const Result_StorageGroup *group : ResultsManager::designStorageGroups())
                for (Data_Component *unit : group->m_ListNodesConduitsAndStorageAreas)
                    if (unit->isConduit())
                        s_StorageGroupConduits.insert(unit->toConduit());
            s_StorageGroupConduitsFound = true;
            s_StorageGroupsFoundWithoutTemporaries = withoutTemporaries;
        }
    }

    // A recording run keeps each conduit's flows in its pass's record. A pass taken over from the
    // last run holds that run's flows, which each conduit reads before it puts its own in their
    // place; another pass reads the last run's pass of the same number.
    const Result_Rational_ConduitPassRecord *taken = nullptr;
    Result_Rational_ConduitPassRecord *passRecords = nullptr;
    if (s_RecordingFlows && !s_RunPasses.isEmpty()) {
        const qsizetype pass = s_RunPasses.size() - 1;
        QList<Result_Rational_ConduitPassRecord> &now = s_RunPasses.last().conduitResults;
        if (now.size() == s_ListConduits.size())
            taken = now.constData();
        else if (pass < s_LastRunPasses.size() &&
                 s_LastRunPasses.at(pass).conduitResults.size() == s_ListConduits.size())
            taken = s_LastRunPasses.at(pass).conduitResults.constData();
        now.resize(s_ListConduits.size());
        passRecords = now.data();
    }

    // The catalog last found to be a pipe catalog: most conduits share a few catalogs, whose kind
    // is fixed with the object.
    const Data_Catalog *pipeCatalog = nullptr;
    s_PassReachedEveryConduit = true;
    for (qsizetype i = 0; i < s_ListConduits.size(); ++i) {
        Data_Component_Conduit *conduit = std::as_const(s_ListConduits)[i];
        Result_Rational_Conduit *result = std::as_const(s_ListConduitResults)[i];
        Data_Catalog *catalog = conduit->catalog();
        if (!catalog || catalog != pipeCatalog) {
            if (!catalog || catalog->type() != CatalogType::Conduit_Pipe) {
                qDebug().noquote() << QStringLiteral(
                    "ERROR: Non-circular conduit geometries not yet supported. Program might now crash.");
                s_PassReachedEveryConduit = false;
                break;
            }
            pipeCatalog = catalog;
        }
        if (s_RecomputeAllResultsPerConduit)
            ResultsManager::updateResults();
        // The drawing, the catalogs and both lists stay the same through the run: what flows into
        // each conduit is gathered at the first pass and kept in its result, which the run owns.
        if (ResultsManager::calculate_RationalConduitResults(scenario, record, &s_ListConduits,
                                                             &s_ListConduitResults, conduit, result, true,
                                                             taken ? taken + i : nullptr,
                                                             passRecords ? passRecords + i : nullptr))
            ++s_PartsFigures.conduitFlowsTakenOver;
        if (conduit->flag_CatalogIndexLocked())
            continue;
        if (!rules) {
            rules = currentLayerRules();
            flowRatioMax = rules->conduit_FlowRatioMax();
        }
        if (!isEnlargementNeeded(i, flowRatioMax))
            continue;
        // A pipe on its last record stays there and does not keep the loop going.
        if (conduit->catalogIndex() < catalog->numRecords() - 1) {
            conduit->setCatalogIndex(conduit->catalogIndex() + 1);
            s_ConduitSizeChanged = true;
            if (readsStorage && s_StorageGroupConduits.contains(conduit))
                ResultsManager::invalidateDesignStorageOfResized(conduit);
        }
    }
    if (readsStorage)
        ResultsManager::endDesignStorageReads();
}
