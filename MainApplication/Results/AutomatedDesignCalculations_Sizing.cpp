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

#include <limits>

bool AutomatedDesignCalculations::s_RecomputeAllResultsPerConduit = false;
QSet<const Data_Component_Conduit *> AutomatedDesignCalculations::s_StorageGroupConduits;
bool AutomatedDesignCalculations::s_StorageGroupConduitsFound = false;
QList<QList<AutomatedDesignCalculations::FeedingPipe>> AutomatedDesignCalculations::s_ListConduitFeeders;
QList<QList<Data_Component_Conduit *>> AutomatedDesignCalculations::s_NodeSizingPipes;
QList<QList<qint64>> AutomatedDesignCalculations::s_NodeSizingPipeIndexes;
QList<qint64> AutomatedDesignCalculations::s_NodeSizingIndexes;

QList<AutomatedDesignCalculations::FeedingPipe>
AutomatedDesignCalculations::feedingConduits(Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    QList<FeedingPipe> feeding;
    if (conduit->isPrimaryConduit()) {
        Data_Component_Node *node = conduit->nodeUS();
        // A device at the node decides what the conduits it controls pass on.
        const QList<Data_Component_Conduit *> controlled =
            node->listConduitsWithControlDeviceAtThisNode(scenario);
        if (!controlled.contains(conduit))
            for (Data_Component_Conduit *entering : node->listConduitsUS())
                if (!controlled.contains(entering))
                    feeding.append(FeedingPipe(entering));
    }
    for (Data_Component_Node *lateralNode : scenario->getLateralNodesFromMainConduit(conduit)) {
        const QList<Data_Component_Conduit *> entering = lateralNode->listConduitsUS();
        if (!entering.isEmpty())
            feeding.append(FeedingPipe(entering.first()));
    }
    return feeding;
}

Maybe<double> AutomatedDesignCalculations::largestFeedingInnerHeight(qsizetype index)
{
    CALL_TRACE_GUARD();
    // A plain value while looking: this runs for every conduit of every pass.
    bool found = false;
    double largest = 0.0;
    for (const FeedingPipe &feeding : std::as_const(s_ListConduitFeeders)[index]) {
        const Data_Component_Conduit *pipe = feeding.conduit;
        if (feeding.catalog != pipe->catalog() || feeding.catalogIndex != pipe->catalogIndex()) {
            feeding.catalog = pipe->catalog();
            feeding.catalogIndex = pipe->catalogIndex();
            feeding.innerHeight = pipe->innerHeight();
        }
        const double height = feeding.innerHeight;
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

void AutomatedDesignCalculations::assignNodeSizes()
{
    CALL_TRACE_GUARD();
    reattachSplitConduits(true);
    // A node's record follows only from its catalog and its own pipes, and of these only the
    // pipes' sizes change during a run.
    if (s_NodeSizingPipes.size() != s_ListNodes.size()) {
        s_NodeSizingPipes.clear();
        for (const Data_Component_Node *node : std::as_const(s_ListNodes)) {
            QList<Data_Component_Conduit *> pipes = node->listConduitsAll();
            pipes.removeIf([](const Data_Component_Conduit *pipe) { return pipe->flag_Temporary(); });
            s_NodeSizingPipes.append(pipes);
        }
        s_NodeSizingPipeIndexes = QList<QList<qint64>>(s_ListNodes.size());
        s_NodeSizingIndexes = QList<qint64>(s_ListNodes.size(), -1);
    }
    for (qsizetype n = 0; n < s_ListNodes.size(); ++n) {
        Data_Component_Node *node = s_ListNodes[n];
        Data_Catalog *catalog = node->catalog();
        if (node->flag_CatalogIndexLocked() || !isAutomateDesignOnForLayerOf(node) || !catalog ||
            catalog->numRecords() == 0)
            continue;
        if (catalog->type() != CatalogType::Node_ManholeAndCatchbasin) {
            qDebug().noquote() << QStringLiteral("ERROR: manhole catalog type not yet supported");
            node->setCatalogIndex(0);
            continue;
        }
        // Read through const references: a non-const index would check for sharing at every node.
        const QList<Data_Component_Conduit *> &pipes = std::as_const(s_NodeSizingPipes)[n];
        const QList<qint64> &keptIndexes = std::as_const(s_NodeSizingPipeIndexes)[n];
        bool unchanged = std::as_const(s_NodeSizingIndexes)[n] >= 0;
        for (qsizetype p = 0; unchanged && p < pipes.size(); ++p)
            unchanged = pipes[p]->catalogIndex() == keptIndexes[p];
        if (unchanged) {
            node->setCatalogIndex(std::as_const(s_NodeSizingIndexes)[n]);
            continue;
        }
        QList<qint64> &pipeIndexes = s_NodeSizingPipeIndexes[n];
        pipeIndexes.clear();
        for (const Data_Component_Conduit *pipe : pipes)
            pipeIndexes.append(pipe->catalogIndex());

        const Data_Catalog_Node_ManholeAndCatchbasin *manholes =
            Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog);
        // A record takes the pipes when none is wider than its largest opening.
        double widest = -std::numeric_limits<double>::infinity();
        for (const Data_Component_Conduit *pipe : pipes) {
            const double width = pipe->outerWidth();
            if (width > widest)
                widest = width;
        }

        // The openings stay as they are while the records are tried; only the wall's radius changes.
        Maybe<QList<Data_Component_Node::PipeOpening>> openings =
            manholes->geometry() == CatalogGeometry::Circular
                ? node->manholePipeOpenings()
                : Maybe<QList<Data_Component_Node::PipeOpening>>();
        const qint64 last = manholes->numRecords() - 1;
        qint64 index = 0;
        for (; index < last; ++index) {
            bool fits = true;
            switch (manholes->geometry()) {
            case CatalogGeometry::Circular: {
                if (widest > manholes->ifCircular_MaxAllowablePipeOuterDiameter(index)) {
                    fits = false;
                    break;
                }
                Maybe<double> separation = openings.hasValue()
                                               ? Data_Component_Node::minInnerSeparationBetweenOpenings(
                                                     openings.value(), manholes->ifCircular_Radius(index))
                                               : Maybe<double>();
                fits = !separation.hasValue() ||
                       manholes->minAllowableInnerSeparationBetweenPipes(index) <= separation.value();
                break;
            }
            case CatalogGeometry::Rectangular:
                break;
            case CatalogGeometry::Custom:
                fits = !(widest > manholes->ifCustom_MaxAllowablePipeOuterDiameter(index));
                break;
            }
            if (fits)
                break;
        }
        node->setCatalogIndex(index);
        s_NodeSizingIndexes[n] = index;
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
        const bool sameDrawing = s_StorageGroupConduitsFound;
        ResultsManager::beginDesignStorageReads(scenario, sameDrawing);
        if (!s_StorageGroupConduitsFound) {
            for (const Result_StorageGroup *group : ResultsManager::designStorageGroups())
                for (Data_Component *unit : group->m_ListNodesConduitsAndStorageAreas)
                    if (unit->isConduit())
                        s_StorageGroupConduits.insert(unit->toConduit());
            s_StorageGroupConduitsFound = true;
        }
    }

    // The catalog last found to be a pipe catalog: most conduits share a few catalogs, whose kind
    // is fixed with the object.
    const Data_Catalog *pipeCatalog = nullptr;
    for (qsizetype i = 0; i < s_ListConduits.size(); ++i) {
        Data_Component_Conduit *conduit = std::as_const(s_ListConduits)[i];
        Result_Rational_Conduit *result = std::as_const(s_ListConduitResults)[i];
        Data_Catalog *catalog = conduit->catalog();
        if (!catalog || catalog != pipeCatalog) {
            if (!catalog || catalog->type() != CatalogType::Conduit_Pipe) {
                qDebug().noquote() << QStringLiteral(
                    "ERROR: Non-circular conduit geometries not yet supported. Program might now crash.");
                break;
            }
            pipeCatalog = catalog;
        }
        if (s_RecomputeAllResultsPerConduit)
            ResultsManager::updateResults();
        // The drawing, the catalogs and both lists stay the same through the run: what flows into
        // each conduit is gathered at the first pass and kept in its result, which the run owns.
        ResultsManager::calculate_RationalConduitResults(scenario, record, &s_ListConduits,
                                                         &s_ListConduitResults, conduit, result, true);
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
