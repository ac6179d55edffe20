#include "Results/ResultsManagerParts.h"

#include "CallTraceGuard.h"
#include "Commands/DesignedValueReports.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Layer.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "DataWalker.h"
#include "General/SameList.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

struct ResultsManagerParts::Record
{
    // The scenario's lists when the record was made: a record serves only the same lists.
    QList<Data_Component *> components;
    QList<Data_Component_Node *> lateralNodes;
    QList<Data_Component_Conduit *> lateralConduits;
    // Per position in the component list: its part (-1 for images), and per part its size and its
    // steps in the walk.
    QList<qint32> partOfPosition;
    QList<qsizetype> partSizes;
    QList<QList<const Data_Component *>> partEnds;
    QList<QList<qint32>> partSteps;
    QList<Data_Component_Conduit *> walk;
    // Where the walk's results start in the manager's lists.
    qsizetype firstSlot = 0;
    // Per position: whether the issues stand as kept in this update, and the issue kinds.
    QList<bool> unchanged;
    QList<quint16> issueKinds;
    // A walk that reported an error, or listed a conduit being drawn, is made again every time.
    bool reusable = true;
};

struct ResultsManagerParts::Kept
{
    QHash<const Data_Scenario *, Record> records;
    // Filled by the update under way, in place of the records at its end.
    QHash<const Data_Scenario *, Record> next;
    const Data_LayerRules *rules = nullptr;
    const Data_Storm_IDFRecord *record = nullptr;
    qint64 units = -1;
};

std::shared_ptr<ResultsManagerParts::Kept> ResultsManagerParts::s_Kept = std::make_shared<Kept>();
bool ResultsManagerParts::s_AfterEdit = false;
bool ResultsManagerParts::s_Updating = false;
bool ResultsManagerParts::s_Counting = false;
ResultsManagerParts::Figures ResultsManagerParts::s_Figures;

namespace {

// Components reported by a command since the last update, and whether any report may have
// changed the drawing (not only values).
QSet<const Data_Component *> s_ResultsPartsReported;
bool s_ResultsDrawingReported = false;

const Data_LayerRules *resultsPartsRules()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    Data_Layer *layer = project ? project->currentLayer() : nullptr;
    return layer ? layer->rules() : nullptr;
}

const Data_Storm_IDFRecord *resultsPartsRecord()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    Data_StormManager *storms = project ? project->stormManager() : nullptr;
    return storms ? storms->minorSystemEvent_UncontrolledFlows_IdfRecord() : nullptr;
}

} // namespace

void ResultsManagerParts::componentReported(const Data_Component *component, ComponentUpdateTracker::Change change)
{
    CALL_TRACE_GUARD();
    s_ResultsPartsReported.insert(component);
    if (DesignedValueReports::mayChangeDrawing(component, change))
        s_ResultsDrawingReported = true;
}

QSet<const Data_Component *> ResultsManagerParts::nearReported(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // The checks of a conduit read its end nodes, those of a node its conduits; a lateral node and
    // the conduit it joins read each other.
    QSet<const Data_Component *> near;
    for (const Data_Component *reported : std::as_const(s_ResultsPartsReported)) {
        if (!scenario->containsComponent(reported))
            continue;
        near.insert(reported);
        if (reported->isConduit()) {
            auto *conduit = const_cast<Data_Component *>(reported)->toConduit();
            near.insert(conduit->nodeUS());
            near.insert(conduit->nodeDS());
            for (const Data_Component_Node *lateral : scenario->getLateralNodesFromMainConduit(conduit))
                near.insert(lateral);
        } else if (reported->isNode()) {
            auto *node = const_cast<Data_Component *>(reported)->toNode();
            for (const Data_Component *attached : std::as_const(node->m_ListAttachedComponents))
                if (attached->isConduit())
                    near.insert(attached);
            near.insert(scenario->getMainConduitFromLateralNode(node));
        }
    }
    near.remove(nullptr);
    return near;
}

bool ResultsManagerParts::reportedIn(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    for (const Data_Component *component : std::as_const(s_ResultsPartsReported))
        if (scenario->containsComponent(component))
            return true;
    return false;
}

void ResultsManagerParts::beginUpdate(bool afterEdit)
{
    CALL_TRACE_GUARD();
    ComponentUpdateTracker::addListener(&componentReported);
    s_Updating = true;
    s_Counting = afterEdit;
    const Data_LayerRules *rules = resultsPartsRules();
    const Data_Storm_IDFRecord *record = resultsPartsRecord();
    const qint64 units = qint64(Data_ProjectOptions::projectUnits_System());
    s_AfterEdit = afterEdit && s_Kept->rules == rules && s_Kept->record == record && s_Kept->units == units;
    s_Kept->rules = rules;
    s_Kept->record = record;
    s_Kept->units = units;
    s_Kept->next.clear();
    if (!s_AfterEdit)
        s_Kept->records.clear();
}

ResultsManagerParts::ScenarioPlan
ResultsManagerParts::planScenario(Data_Scenario *scenario, qsizetype firstSlot,
                                  const std::function<qsizetype(const Data_Component_Conduit *)> &lastIndexOf)
{
    CALL_TRACE_GUARD();
    ScenarioPlan plan;
    Record next;
    next.components = scenario->listComponents();
    next.lateralNodes = scenario->lateralMapNodes();
    next.lateralConduits = scenario->lateralMapConduits();
    next.firstSlot = firstSlot;
    const qsizetype count = next.components.size();

    // A record serves the very lists it was made with; lateral connections report no component.
    auto found = s_Kept->records.find(scenario);
    Record *kept = found == s_Kept->records.end() ? nullptr : &found.value();
    const bool fits = s_AfterEdit && kept && kept->reusable && kept->components == next.components &&
                      kept->lateralNodes == next.lateralNodes &&
                      kept->lateralConduits == next.lateralConduits;

    // Nothing of the scenario was touched: everything stands.
    if (fits && !reportedIn(scenario)) {
        next.partOfPosition = std::move(kept->partOfPosition);
        next.partSizes = std::move(kept->partSizes);
        next.partEnds = std::move(kept->partEnds);
        next.partSteps = std::move(kept->partSteps);
        next.walk = std::move(kept->walk);
        next.issueKinds = std::move(kept->issueKinds);
        next.unchanged = QList<bool>(count, true);
        plan.walk = next.walk;
        plan.keptResult.resize(plan.walk.size());
        for (qsizetype k = 0; k < plan.walk.size(); ++k)
            plan.keptResult[k] = kept->firstSlot + k;
        for (const Data_Component_ControlDevice *device : scenario->listControlDevices())
            plan.standingDevices.insert(device);
        plan.readsStand = true;
        if (s_Counting) {
            ++s_Figures.scenariosKept;
            s_Figures.partsKept += next.partSizes.size();
        }
        s_Kept->next.insert(scenario, std::move(next));
        return plan;
    }

    // The parts now: those the design found for this edit, or found here, with the design's numbers
    // put back once the walk is known.
    QList<qint32> designNumbers;
    const bool partsFound = AutomatedDesignCalculations::partsStandFor(
        scenario, next.components, next.lateralNodes, next.lateralConduits);
    const quint64 numbering = AutomatedDesignCalculations::partsNumbering();
    if (!partsFound)
        AutomatedDesignCalculations::findParts(scenario, &designNumbers);
    // Read through plain pointers: these loops run over every component after every edit.
    next.partOfPosition.resize(count);
    qint32 *partOf = next.partOfPosition.data();
    qint32 highest = -1;
    for (qsizetype i = 0; i < count; ++i) {
        partOf[i] = next.components.at(i)->designPart();
        highest = std::max(highest, partOf[i]);
    }
    const qsizetype partCount = qsizetype(highest) + 1;
    next.partSizes = QList<qsizetype>(partCount, 0);
    qsizetype *sizes = next.partSizes.data();
    for (qsizetype i = 0; i < count; ++i)
        if (partOf[i] >= 0)
            ++sizes[partOf[i]];

    // Per part: the part of the record it is (-1 when none has the same components) and whether it
    // stands, no component of it reported.
    QList<qint32> keptPart(partCount, -1);
    QList<bool> stands(partCount, false);
    if (fits) {
        QList<bool> same(partCount, true);
        QList<bool> touched(partCount, false);
        QList<bool> seen(partCount, false);
        const qint32 *partBefore = kept->partOfPosition.constData();
        qint32 *keptOf = keptPart.data();
        bool *sameOf = same.data();
        bool *seenOf = seen.data();
        for (qsizetype i = 0; i < count; ++i) {
            const qint32 part = partOf[i];
            if (part < 0)
                continue;
            if (!seenOf[part]) {
                seenOf[part] = true;
                keptOf[part] = partBefore[i];
            } else if (keptOf[part] != partBefore[i]) {
                sameOf[part] = false;
            }
        }
        // The part numbers are this scenario's now.
        for (const Data_Component *component : std::as_const(s_ResultsPartsReported))
            if (scenario->containsComponent(component)) {
                const qint32 part = component->designPart();
                if (part >= 0 && part < partCount)
                    touched[part] = true;
            }
        for (qsizetype p = 0; p < partCount; ++p) {
            const qint32 before = keptPart.at(p);
            if (!same.at(p) || before < 0 || before >= kept->partSizes.size() ||
                kept->partSizes.at(before) != next.partSizes.at(p))
                keptPart[p] = -1;
            stands[p] = keptPart.at(p) >= 0 && !touched.at(p);
        }
    }

    // The walk: the kept one when only values were reported since (it follows the drawing alone),
    // or with the touched parts walked again on their own, when each of them took the same steps
    // as before; else the whole scenario's.
    next.partEnds.resize(partCount);
    next.partSteps.resize(partCount);
    const bool drawingStands = fits && kept->reusable && !s_ResultsDrawingReported && !keptPart.contains(-1);
    // Walking the touched parts is worth it only when some part stands.
    bool walkKept = drawingStands || (fits && !keptPart.contains(-1) && stands.contains(true));
    if (drawingStands) {
        next.walk = kept->walk;
        for (qsizetype p = 0; p < partCount; ++p) {
            next.partEnds[p] = kept->partEnds.at(keptPart.at(p));
            next.partSteps[p] = kept->partSteps.at(keptPart.at(p));
        }
    } else if (walkKept) {
        // The touched parts' components in the scenario's order, for their downstream ends.
        QList<qint32> slotOfPart(partCount, -1);
        QList<QList<Data_Component *>> touchedComponents;
        QList<qsizetype> touchedParts;
        for (qsizetype p = 0; p < partCount; ++p) {
            if (stands.at(p)) {
                next.partEnds[p] = kept->partEnds.at(keptPart.at(p));
                next.partSteps[p] = kept->partSteps.at(keptPart.at(p));
                continue;
            }
            slotOfPart[p] = qint32(touchedParts.size());
            touchedParts.append(p);
        }
        touchedComponents.resize(touchedParts.size());
        for (qsizetype i = 0; i < count; ++i) {
            const qint32 part = next.partOfPosition.at(i);
            if (part >= 0 && slotOfPart.at(part) >= 0)
                touchedComponents[slotOfPart.at(part)].append(next.components.at(i));
        }
        QList<QList<Data_Component_Conduit *>> orders(partCount);
        for (qsizetype t = 0; t < touchedParts.size() && walkKept; ++t) {
            const qsizetype p = touchedParts.at(t);
            const QList<Data_Component *> ends = DataWalker::listComponents_AtEnd(
                scenario, touchedComponents.at(t), PathDirections::Downstream, false);
            DataWalker::RationalWalkTrace trace;
            trace.quiet = true;
            trace.ends.resize(1);
            trace.steps.resize(1);
            orders[p] = DataWalker::getWalkthroughList_RationalDesignSheet_NEW(scenario, &trace, &ends);
            const qint32 before = keptPart.at(p);
            walkKept = trace.reports == 0 && !trace.strayComponent &&
                       trace.ends.first() == kept->partEnds.at(before) &&
                       trace.steps.first() == kept->partSteps.at(before);
            next.partEnds[p] = std::move(trace.ends.first());
            next.partSteps[p] = std::move(trace.steps.first());
        }
        if (walkKept) {
            // Each touched part's conduits, in its own order, into the slots its conduits held.
            next.walk = kept->walk;
            QList<qsizetype> taken(partCount, 0);
            for (Data_Component_Conduit *&conduit : next.walk) {
                const qint32 part = conduit->designPart();
                if (part < 0 || part >= partCount || stands.at(part))
                    continue;
                const QList<Data_Component_Conduit *> &order = orders.at(part);
                if (taken.at(part) >= order.size()) {
                    walkKept = false;
                    break;
                }
                conduit = order.at(taken[part]++);
            }
            for (qsizetype p : std::as_const(touchedParts))
                if (taken.at(p) != orders.at(p).size())
                    walkKept = false;
        }
    }
    if (walkKept) {
        s_Figures.walksKept += s_Counting;
    } else {
        DataWalker::RationalWalkTrace trace;
        trace.partOf = [partCount](const Data_Component *component) -> qsizetype {
            const qint32 part = component->designPart();
            return part < partCount ? part : -1;
        };
        // A single part is touched by nearly every edit of the scenario: its steps would not serve.
        if (partCount > 1) {
            trace.ends.resize(partCount);
            trace.steps.resize(partCount);
        }
        next.walk = DataWalker::getWalkthroughList_RationalDesignSheet_NEW(scenario, &trace);
        if (partCount > 1) {
            next.partEnds = std::move(trace.ends);
            next.partSteps = std::move(trace.steps);
        } else {
            next.partEnds = QList<QList<const Data_Component *>>(partCount);
            next.partSteps = QList<QList<qint32>>(partCount);
        }
        next.reusable = trace.reports == 0 && !trace.strayComponent;
        s_Figures.fullWalks += s_Counting;
    }

    // The results of the conduits of standing parts are kept: in place when the walk is, else
    // wherever the last update listed them.
    plan.walk = next.walk;
    plan.keptResult = QList<qsizetype>(plan.walk.size(), -1);
    qsizetype *keptResult = plan.keptResult.data();
    const bool *standing = stands.constData();
    for (qsizetype k = 0; k < plan.walk.size(); ++k) {
        const Data_Component_Conduit *conduit = plan.walk.at(k);
        if (conduit->flag_Temporary()) {
            next.reusable = false;
            continue;
        }
        const qint32 part = conduit->designPart();
        if (part >= 0 && part < partCount && standing[part])
            keptResult[k] = walkKept ? kept->firstSlot + k : lastIndexOf(conduit);
    }
    // A conduit being drawn is left out of the lists, so the slots no longer match the walk.
    if (!next.reusable)
        plan.keptResult.fill(-1);

    next.unchanged = QList<bool>(count, false);
    if (fits) {
        next.issueKinds = std::move(kept->issueKinds);
        bool *unchanged = next.unchanged.data();
        for (qsizetype i = 0; i < count; ++i)
            unchanged[i] = partOf[i] >= 0 && standing[partOf[i]];
        // With only values reported since, a component's issues follow its own values and those
        // of the components next to it.
        if (drawingStands) {
            plan.nearReported = nearReported(scenario);
            const QSet<const Data_Component *> &near = plan.nearReported;
            Data_Component *const *listed = next.components.constData();
            for (qsizetype i = 0; i < count; ++i)
                unchanged[i] = unchanged[i] || !near.contains(listed[i]);
        }
    } else {
        next.issueKinds = QList<quint16>(count, 0);
    }
    for (qsizetype p = 0; p < partCount && s_Counting; ++p)
        ++(stands.at(p) ? s_Figures.partsKept : s_Figures.partsWorkedOut);
    plan.readsStand = drawingStands && next.reusable;
    if (next.reusable)
        for (const Data_Component_ControlDevice *device : scenario->listControlDevices()) {
            const qint32 part = device->designPart();
            if (part >= 0 && part < partCount && standing[part])
                plan.standingDevices.insert(device);
        }

    if (!partsFound) {
        for (qsizetype i = 0; i < count; ++i)
            next.components.at(i)->setDesignPart(designNumbers.at(i));
        // Putting the design's numbers back renumbers exactly when finding the parts did.
        if (AutomatedDesignCalculations::partsNumbering() != numbering)
            AutomatedDesignCalculations::partsRenumbered();
    }
    s_Kept->next.insert(scenario, std::move(next));
    return plan;
}

ResultsManagerParts::IssueKinds ResultsManagerParts::issueKinds(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    IssueKinds kinds;
    if (!s_Updating)
        return kinds;
    const auto found = s_Kept->next.find(scenario);
    if (found == s_Kept->next.end())
        return kinds;
    kinds.unchanged = &found->unchanged;
    kinds.kinds = &found->issueKinds;
    return kinds;
}

void ResultsManagerParts::endUpdate()
{
    CALL_TRACE_GUARD();
    s_Kept->records = std::move(s_Kept->next);
    s_Kept->next.clear();
    for (Record &record : s_Kept->records)
        record.unchanged.clear();
    s_ResultsPartsReported.clear();
    s_ResultsDrawingReported = false;
    s_Updating = false;
}

void ResultsManagerParts::forget()
{
    CALL_TRACE_GUARD();
    s_Kept = std::make_shared<Kept>();
    s_ResultsPartsReported.clear();
    s_ResultsDrawingReported = false;
    s_Updating = false;
}

void ResultsManagerParts::forgetScenario(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    s_Kept->records.remove(scenario);
    s_Kept->next.remove(scenario);
}

const ResultsManagerParts::Figures &ResultsManagerParts::figures()
{
    CALL_TRACE_GUARD();
    return s_Figures;
}

void ResultsManagerParts::countStorageGroups(qint64 kept, qint64 workedOut)
{
    CALL_TRACE_GUARD();
    if (!s_Counting)
        return;
    s_Figures.storageGroupsKept += kept;
    s_Figures.storageGroupsWorkedOut += workedOut;
}

std::shared_ptr<ResultsManagerParts::Kept> ResultsManagerParts::takeKept()
{
    CALL_TRACE_GUARD();
    std::shared_ptr<Kept> kept = std::move(s_Kept);
    s_Kept = std::make_shared<Kept>();
    return kept;
}

void ResultsManagerParts::restoreKept(const std::shared_ptr<Kept> &kept)
{
    CALL_TRACE_GUARD();
    s_Kept = kept;
}

bool ResultsManagerParts::resultsStand()
{
    CALL_TRACE_GUARD();
    return !s_Updating && s_ResultsPartsReported.isEmpty() && !s_Kept->records.isEmpty();
}

std::shared_ptr<ResultsManagerParts::Kept> ResultsManagerParts::copyKept()
{
    CALL_TRACE_GUARD();
    // The lists are shared until the next update writes its own.
    return std::make_shared<Kept>(*s_Kept);
}

bool ResultsManagerParts::servesNow(const std::shared_ptr<Kept> &kept)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!kept || !project || kept->rules != resultsPartsRules() || kept->record != resultsPartsRecord() ||
        kept->units != qint64(Data_ProjectOptions::projectUnits_System()))
        return false;
    const QList<Data_Scenario *> scenarios = project->scenarioManager()->listScenarios();
    if (kept->records.size() != scenarios.size())
        return false;
    for (const Data_Scenario *scenario : scenarios) {
        const auto found = kept->records.constFind(scenario);
        if (found == kept->records.constEnd() || !found->reusable ||
            !Compare::sameList(found->components, scenario->listComponents()) ||
            !Compare::sameList(found->lateralNodes, scenario->lateralMapNodes()) ||
            !Compare::sameList(found->lateralConduits, scenario->lateralMapConduits()))
            return false;
    }
    return true;
}

void ResultsManagerParts::putBack(const std::shared_ptr<Kept> &kept)
{
    CALL_TRACE_GUARD();
    s_Kept = kept;
    s_ResultsPartsReported.clear();
    s_ResultsDrawingReported = false;
    ++s_Figures.stepsPutBack;
}
