#include "AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Commands/DesignedValueReports.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Layer.h"
#include "Data/Data_Scenario.h"
#include "General/SameList.h"
#include "PopUpMessageManager.h"
#include "Results/DesignVerification.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/ResultsManager.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

QList<AutomatedDesignCalculations::PartRecord> AutomatedDesignCalculations::s_PartRecords;
AutomatedDesignCalculations::PartsFigures AutomatedDesignCalculations::s_PartsFigures;
const Data_Scenario *AutomatedDesignCalculations::s_PartsScenario = nullptr;
bool AutomatedDesignCalculations::s_PartsHaveDevices = false;
const Data_LayerRules *AutomatedDesignCalculations::s_PartsLayerRules = nullptr;
QList<Data_Component_Node *> AutomatedDesignCalculations::s_PartsLateralNodes;
QList<Data_Component_Conduit *> AutomatedDesignCalculations::s_PartsLateralConduits;
QList<qint32> AutomatedDesignCalculations::s_PartsLateralParts;
const Data_Scenario *AutomatedDesignCalculations::s_PartsFoundFor = nullptr;
QList<Data_Component *> AutomatedDesignCalculations::s_PartsFoundComponents;
QList<Data_Component_Node *> AutomatedDesignCalculations::s_PartsFoundLateralNodes;
QList<Data_Component_Conduit *> AutomatedDesignCalculations::s_PartsFoundLateralConduits;
QSet<const Data_Component *> AutomatedDesignCalculations::s_ReportedSinceDesign;
bool AutomatedDesignCalculations::s_ListeningForReports = true;
bool AutomatedDesignCalculations::s_DesigningPart = false;
bool AutomatedDesignCalculations::s_SettlingAfterOpenScheduled = false;
bool AutomatedDesignCalculations::s_SettlingWholeNetwork = false;
bool AutomatedDesignCalculations::s_PartStationary = true;
int AutomatedDesignCalculations::s_PlannedPasses = 0;
int AutomatedDesignCalculations::s_PartCheckBelow = 0;
QList<bool> AutomatedDesignCalculations::s_PartGrowth;
qsizetype AutomatedDesignCalculations::s_WholeNetworkPartSize = -1;
bool AutomatedDesignCalculations::s_RecordingWholeRuns = false;
QList<AutomatedDesignCalculations::PartRun> AutomatedDesignCalculations::s_WholeRuns;
quint64 AutomatedDesignCalculations::s_PartsNumbering = 0;
std::shared_ptr<const AutomatedDesignPartsKnown> AutomatedDesignCalculations::s_PartsKnownAtSeriesStart;

namespace {

// Union-find over the positions of the scenario's components.
inline qsizetype partsRoot(qsizetype *parent, qsizetype at)
{
    CALL_TRACE_GUARD();
    while (parent[at] != at) {
        parent[at] = parent[parent[at]];
        at = parent[at];
    }
    return at;
}

// Joins the component at a position with another, numbered by its position in the same list.
[[gnu::always_inline]] inline void partsJoin(qsizetype *parent, Data_Component *const *listed,
                                             qsizetype count, qsizetype at, const Data_Component *other)
{
    CALL_TRACE_GUARD();
    if (!other)
        return;
    const qsizetype there = other->designPart();
    // Only what this scenario holds: anything else keeps a number of its own.
    if (there < 0 || there >= count || listed[there] != other)
        return;
    const qsizetype a = partsRoot(parent, at);
    const qsizetype b = partsRoot(parent, there);
    if (a != b)
        parent[std::max(a, b)] = std::min(a, b);
}

using PartsField = DesignVerification::Field;

using PartsLateral = std::pair<const Data_Component_Node *, const Data_Component_Conduit *>;

// Per part, its lateral connections in the order of the lists (a part's view lists them so);
// partOf gives each connection's part, by the numbering of the count parts.
QList<QList<PartsLateral>> partsLateralByPart(const QList<Data_Component_Node *> &nodes,
                                              const QList<Data_Component_Conduit *> &conduits,
                                              const QList<qint32> &partOf, qsizetype count)
{
    CALL_TRACE_GUARD();
    QList<QList<PartsLateral>> byPart(count);
    for (qsizetype i = 0; i < nodes.size() && i < conduits.size() && i < partOf.size(); ++i) {
        const qint32 part = partOf.at(i);
        if (part >= 0 && part < count)
            byPart[part].append({nodes.at(i), conduits.at(i)});
    }
    return byPart;
}

QList<qint32> partsOfLateralNodes(const QList<Data_Component_Node *> &nodes)
{
    CALL_TRACE_GUARD();
    QList<qint32> parts;
    parts.reserve(nodes.size());
    for (const Data_Component_Node *node : nodes)
        parts.append(node->designPart());
    return parts;
}

// Every value of a part that the design writes or must leave as it found, in the design check's
// order, read without naming each one.
template <typename Visit> void partsVisitValues(const Data_Scenario *part, Visit &&visit)
{
    CALL_TRACE_GUARD();
    DesignVerification::visitDesignValues(part,
                                          [&visit](Data_Component *component, PartsField field, quint64 bits,
                                                   bool, qint64) { visit(component, field, bits); });
}

QList<quint64> partsValues(const Data_Scenario *part)
{
    CALL_TRACE_GUARD();
    // Written through a pointer: a part's design reads them twice per run, hundreds of thousands.
    QList<quint64> values(10 * part->listConduits().size() + 9 * part->listNodes().size() + 8);
    quint64 *data = values.data();
    qsizetype count = 0;
    partsVisitValues(part, [&](Data_Component *, PartsField, quint64 bits) {
        if (count == values.size()) {
            values.resize(2 * count);
            data = values.data();
        }
        data[count++] = bits;
    });
    values.resize(count);
    return values;
}

// Puts back what partsValues read; the drawing and the counts only the design itself puts back.
void partsRestoreValues(const Data_Scenario *part, const QList<quint64> &values)
{
    CALL_TRACE_GUARD();
    qsizetype at = 0;
    partsVisitValues(part, [&](Data_Component *component, PartsField field, quint64 current) {
        const quint64 bits = values.value(at++, current);
        if (bits != current)
            DesignVerification::restoreValue(component, field, bits);
    });
}

} // namespace

void AutomatedDesignCalculations::componentReported(const Data_Component *component,
                                                    ComponentUpdateTracker::Change change)
{
    CALL_TRACE_GUARD();
    ++s_ReportsHeard;
    // A design's values and a catchment's own fields are no part of the drawing the runs find
    // their paths in.
    if (DesignedValueReports::mayChangeDrawing(component, change))
        drawingMayHaveChanged();
    if (s_ListeningForReports) {
        s_ReportedSinceDesign.insert(component);
        s_PartsFoundFor = nullptr;
    }
}

bool AutomatedDesignCalculations::partsStandFor(const Data_Scenario *scenario,
                                                const QList<Data_Component *> &components,
                                                const QList<Data_Component_Node *> &lateralNodes,
                                                const QList<Data_Component_Conduit *> &lateralConduits)
{
    CALL_TRACE_GUARD();
    return scenario && s_PartsFoundFor == scenario && s_PartsFoundComponents == components &&
           s_PartsFoundLateralNodes == lateralNodes && s_PartsFoundLateralConduits == lateralConduits;
}

const AutomatedDesignCalculations::PartsFigures &AutomatedDesignCalculations::partsFigures()
{
    CALL_TRACE_GUARD();
    return s_PartsFigures;
}

void AutomatedDesignCalculations::partsRenumbered()
{
    CALL_TRACE_GUARD();
    ++s_PartsNumbering;
}

quint64 AutomatedDesignCalculations::partsNumbering()
{
    CALL_TRACE_GUARD();
    return s_PartsNumbering;
}

std::shared_ptr<const AutomatedDesignPartsKnown> AutomatedDesignCalculations::partsKnownNow()
{
    CALL_TRACE_GUARD();
    if (!s_PartsScenario)
        return nullptr;
    return std::make_shared<const AutomatedDesignPartsKnown>(
        AutomatedDesignPartsKnown{s_PartRecords, s_PartsScenario, s_PartsHaveDevices, s_PartsLayerRules,
                                  s_PartsLateralNodes, s_PartsLateralConduits, s_PartsLateralParts,
                                  s_ReportedSinceDesign, s_PartsNumbering});
}

void AutomatedDesignCalculations::seriesStarting()
{
    CALL_TRACE_GUARD();
    s_PartsKnownAtSeriesStart = partsKnownNow();
}

void AutomatedDesignCalculations::partsPutBack(const std::shared_ptr<const AutomatedDesignPartsKnown> &known)
{
    CALL_TRACE_GUARD();
    // Records go by the parts' numbers: only while the components carry the same numbering.
    if (!known || known->numbering != s_PartsNumbering)
        return;
    s_PartRecords = known->records;
    s_PartsScenario = known->scenario;
    s_PartsHaveDevices = known->hasDevices;
    s_PartsLayerRules = known->rules;
    s_PartsLateralNodes = known->lateralNodes;
    s_PartsLateralConduits = known->lateralConduits;
    s_PartsLateralParts = known->lateralParts;
    s_ReportedSinceDesign = known->reported;
    ++s_PartsFigures.stepsWithPartsPutBack;
}

void AutomatedDesignCalculations::forgetParts()
{
    CALL_TRACE_GUARD();
    dropPartRecords();
    drawingMayHaveChanged();
}

void AutomatedDesignCalculations::dropPartRecords()
{
    CALL_TRACE_GUARD();
    s_PartsKnownAtSeriesStart.reset();
    s_PartRecords.clear();
    s_PartsScenario = nullptr;
    s_PartsLayerRules = nullptr;
    s_PartsLateralNodes.clear();
    s_PartsLateralConduits.clear();
    s_PartsLateralParts.clear();
    s_ReportedSinceDesign.clear();
}

QList<QList<Data_Component *>> AutomatedDesignCalculations::partsOfDrawing(const Data_Scenario *scenario,
                                                                           QList<qint32> *previousNumbers)
{
    CALL_TRACE_GUARD();
    const QList<Data_Component *> components = scenario->listComponents();
    const QList<Data_Component_Node *> lateralNodes = scenario->lateralMapNodes();
    const QList<Data_Component_Conduit *> lateralConduits = scenario->lateralMapConduits();
    if (s_KeptParts && s_KeptParts->scenario == scenario &&
        Compare::sameList(s_KeptParts->components, components) &&
        Compare::sameList(s_KeptParts->lateralNodes, lateralNodes) &&
        Compare::sameList(s_KeptParts->lateralConduits, lateralConduits)) {
        // The components still carry the numbers found then, unless something numbered them since.
        const qint32 *numbers = s_KeptParts->numbers.constData();
        Data_Component *const *listed = components.constData();
        qsizetype i = 0;
        while (i < components.size() && listed[i]->designPart() == numbers[i])
            ++i;
        if (i == components.size()) {
            ++s_PartsFigures.designsOnKeptParts;
            *previousNumbers = s_KeptParts->numbers;
            return s_KeptParts->parts;
        }
    }
    auto kept = std::make_unique<KeptParts>();
    kept->parts = findParts(scenario, previousNumbers);
    kept->scenario = scenario;
    kept->components = components;
    kept->lateralNodes = lateralNodes;
    kept->lateralConduits = lateralConduits;
    kept->numbers.resize(components.size());
    for (qsizetype i = 0; i < components.size(); ++i)
        kept->numbers[i] = components.at(i)->designPart();
    s_KeptParts = std::move(kept);
    return s_KeptParts->parts;
}

QList<QList<Data_Component *>> AutomatedDesignCalculations::findParts(const Data_Scenario *scenario,
                                                                      QList<qint32> *previousNumbers)
{
    CALL_TRACE_GUARD();
    // Read and written through plain pointers: this runs over every component at every edit.
    const QList<Data_Component *> components = scenario->listComponents();
    const qsizetype count = components.size();
    Data_Component *const *listed = components.constData();
    previousNumbers->resize(count);
    qint32 *previous = previousNumbers->data();
    for (qsizetype i = 0; i < count; ++i) {
        previous[i] = listed[i]->designPart();
        listed[i]->setDesignPart(qint32(i));
    }
    QList<qsizetype> parents(count);
    std::iota(parents.begin(), parents.end(), qsizetype(0));
    qsizetype *parent = parents.data();
    const auto join = [&](qsizetype at, const Data_Component *other) {
        partsJoin(parent, listed, count, at, other);
    };
    for (qsizetype i = 0; i < count; ++i) {
        Data_Component *component = listed[i];
        switch (component->componentType()) {
        case ComponentType::Conduit: {
            const Data_Component_Conduit *conduit = component->toConduit();
            join(i, conduit->nodeUS());
            join(i, conduit->nodeDS());
            join(i, conduit->conduitLabel());
            break;
        }
        case ComponentType::Node:
            // Its conduits join it from their ends.
            join(i, component->toNode()->nodeLabel());
            break;
        case ComponentType::Link:
            join(i, component->toLink()->source());
            join(i, component->toLink()->target());
            break;
        case ComponentType::Catchment:
            join(i, component->toCatchment()->link());
            break;
        case ComponentType::FlowInput:
            join(i, component->toFlowInput()->link());
            break;
        case ComponentType::ControlDevice: {
            const Data_Component_ControlDevice *device = component->toControlDevice();
            join(i, device->downstreamLink());
            join(i, device->attachedToConduit());
            join(i, device->downstreamControlLocation());
            join(i, device->downstreamAttachedToConduit());
            break;
        }
        case ComponentType::StorageArea:
            for (const Data_Component_Link *link : component->toStorageArea()->listLinksDS())
                join(i, link);
            break;
        case ComponentType::FlowGage:
            for (const Data_Component_Link *link : component->toFlowGage()->links())
                join(i, link);
            break;
        case ComponentType::NodeLabel:
            join(i, component->toNodeLabel()->node());
            break;
        case ComponentType::ConduitLabel:
            join(i, component->toConduitLabel()->conduit());
            break;
        default:
            break;
        }
    }
    const QList<Data_Component_Node *> lateralNodes = scenario->lateralMapNodes();
    const QList<Data_Component_Conduit *> mainConduits = scenario->lateralMapConduits();
    for (qsizetype i = 0; i < lateralNodes.size(); ++i) {
        const qsizetype there = lateralNodes.at(i)->designPart();
        if (there >= 0 && there < count && components.at(there) == lateralNodes.at(i))
            join(there, mainConduits.at(i));
    }

    // Parts numbered by their first component, images left out: the design never reads them.
    // Each part's list is sized once, then filled in the order of the components.
    QList<qint32> partOfRoot(count, -1);
    qint32 *partOf = partOfRoot.data();
    QList<qsizetype> sizes;
    bool renumbered = false;
    for (qsizetype i = 0; i < count; ++i) {
        Data_Component *component = listed[i];
        if (component->isImage()) {
            renumbered = renumbered || previous[i] != -1;
            component->setDesignPart(-1);
            continue;
        }
        qint32 &part = partOf[partsRoot(parent, i)];
        if (part < 0) {
            part = qint32(sizes.size());
            sizes.append(0);
        }
        ++sizes[part];
        renumbered = renumbered || previous[i] != part;
        component->setDesignPart(part);
    }
    if (renumbered)
        partsRenumbered();
    QList<QList<Data_Component *>> parts(sizes.size());
    QList<Data_Component **> ends(sizes.size());
    for (qsizetype p = 0; p < sizes.size(); ++p) {
        parts[p].resize(sizes.at(p));
        ends[p] = parts[p].data();
    }
    Data_Component ***end = ends.data();
    for (qsizetype i = 0; i < count; ++i) {
        const qint32 part = listed[i]->designPart();
        if (part >= 0)
            *end[part]++ = listed[i];
    }
    return parts;
}

bool AutomatedDesignCalculations::designByParts(Data_Scenario *scenario, bool settling)
{
    CALL_TRACE_GUARD();
    ComponentUpdateTracker::addListener(&componentReported);
    s_WholeNetworkPartSize = -1;
    // As the full run: nothing is designed then, and what was reported waits for the next design.
    if (IssueManager::checkForErrors())
        return true;
    Data_LayerRules *rules = currentLayerRules();
    if (!rules || !rules->option_AutomateDesign())
        return true;

    QList<qint32> previousNumbers;
    const QList<QList<Data_Component *>> parts = partsOfDrawing(scenario, &previousNumbers);
    // The results after this edit read the same parts.
    s_PartsFoundFor = scenario;
    s_PartsFoundComponents = scenario->listComponents();
    s_PartsFoundLateralNodes = scenario->lateralMapNodes();
    s_PartsFoundLateralConduits = scenario->lateralMapConduits();
    // One part is the whole network.
    if (parts.size() < 2) {
        s_WholeNetworkPartSize = parts.isEmpty() ? -1 : parts.first().size();
        return false;
    }
    // A conduit without a pipe catalog ends each sizing pass of the full run where it stands in
    // the order of all conduits, whatever part those after it are in.
    for (const Data_Component_Conduit *conduit : scenario->listConduits())
        if (!conduit->catalog() || conduit->catalog()->type() != CatalogType::Conduit_Pipe)
            return false;
    const bool hasDevices = !scenario->listControlDevices().isEmpty();
    // Components without a layer follow the current one, which the user may have switched since.
    const QList<Data_Component_Node *> lateralNodes = scenario->lateralMapNodes();
    const QList<Data_Component_Conduit *> lateralConduits = scenario->lateralMapConduits();
    const bool recordsHold =
        s_PartsScenario == scenario && s_PartsHaveDevices == hasDevices && s_PartsLayerRules == rules;
    const int runs = hasDevices ? 2 : 1;

    // A part stands as the full run would leave it when it is the very part of the last design,
    // settled then, and nobody reported any of its components since.
    QList<PartRecord> records(parts.size());
    QList<qsizetype> toDesign;
    {
        const QList<Data_Component *> components = scenario->listComponents();
        QList<qint32> previousOfPart(parts.size(), -2);
        QList<bool> samePart(parts.size(), recordsHold);
        // Through plain pointers: this runs over every component at every edit.
        qint32 *previousOf = previousOfPart.data();
        bool *sameOf = samePart.data();
        const qint32 *numbers = previousNumbers.constData();
        for (qsizetype i = 0; i < components.size(); ++i) {
            Data_Component *component = components.at(i);
            const qint32 part = component->designPart();
            if (part < 0)
                continue;
            qint32 &previous = previousOf[part];
            if (previous == -2)
                previous = numbers[i];
            if (sameOf[part] && (previous != numbers[i] || s_ReportedSinceDesign.contains(component)))
                sameOf[part] = false;
        }
        // A lateral connection made, undone or put back at the end of the lists reports no
        // component: a part holds while its own connections, in their order, are its last design's.
        const bool lateralsStand = Compare::sameList(s_PartsLateralNodes, lateralNodes) &&
                                   Compare::sameList(s_PartsLateralConduits, lateralConduits);
        if (recordsHold && !lateralsStand) {
            const QList<QList<PartsLateral>> before = partsLateralByPart(
                s_PartsLateralNodes, s_PartsLateralConduits, s_PartsLateralParts, s_PartRecords.size());
            const QList<QList<PartsLateral>> now = partsLateralByPart(
                lateralNodes, lateralConduits, partsOfLateralNodes(lateralNodes), parts.size());
            for (qsizetype p = 0; p < parts.size(); ++p) {
                const qint32 previous = previousOf[p];
                if (sameOf[p] && (previous < 0 || previous >= before.size() ||
                                  !std::ranges::equal(before.at(previous), now.at(p))))
                    sameOf[p] = false;
            }
        }
        for (qsizetype p = 0; p < parts.size(); ++p) {
            const qint32 previous = previousOfPart.at(p);
            const bool same = samePart.at(p) && previous >= 0 && previous < s_PartRecords.size() &&
                              s_PartRecords.at(previous).size == parts.at(p).size() &&
                              s_PartRecords.at(previous).runs.size() == runs;
            if (same)
                records[p] = s_PartRecords.at(previous);
            // A part the last design changed is designed again here: the full run would design it
            // from where it now stands, which may move it once more.
            if (settling || !(same && records.at(p).settled))
                toDesign.append(p);
        }
    }
    if (settling && toDesign.isEmpty())
        return true;

    // A part whose run ends before the kept parts' would take more passes in the full run: only
    // then is the pass after its last worth making. Without kept parts, every part is checked.
    QList<int> checkBelow(runs, 0);
    {
        QList<bool> kept(parts.size(), true);
        for (qsizetype p : std::as_const(toDesign))
            kept[p] = false;
        bool any = false;
        for (qsizetype p = 0; p < records.size(); ++p) {
            if (!kept.at(p) || records.at(p).runs.size() != runs)
                continue;
            any = true;
            for (int r = 0; r < runs; ++r)
                checkBelow[r] = std::max(checkBelow.at(r), records.at(p).runs.at(r).passes);
        }
        if (!any || settling)
            checkBelow.fill(s_MaxNumberOfIterations);
    }

    // Each part on its own, with its components in the scenario's order and the links and lateral
    // connections among them; the commands run on the side, and the net change goes to the
    // user's once every part is known to be designed as the full run would design it.
    std::vector<std::unique_ptr<Data_Scenario>> views;
    QList<qsizetype> partOfSlot;
    QList<QList<quint64>> before;
    QList<qint32> slotOfPart(parts.size(), -1);
    const auto addViews = [&](const QList<qsizetype> &more) {
        QList<QList<Data_Component *>> components;
        for (qsizetype p : more) {
            slotOfPart[p] = qint32(views.size() + size_t(components.size()));
            components.append(parts.at(p));
        }
        std::vector<std::unique_ptr<Data_Scenario>> made = scenario->splitIntoParts(
            components, [&slotOfPart, &more](const Data_Component *component) -> qsizetype {
                const qint32 part = component->designPart();
                const qint32 slot = part < 0 || part >= slotOfPart.size() ? -1 : slotOfPart.at(part);
                return slot < 0 || slot < slotOfPart.at(more.first()) ? -1
                                                                      : slot - slotOfPart.at(more.first());
            });
        for (std::unique_ptr<Data_Scenario> &view : made) {
            before.append(partsValues(view.get()));
            views.push_back(std::move(view));
        }
        partOfSlot.append(more);
    };
    // One design of a part from where it started, each run natural (0) or of a set number of passes.
    const auto designPart = [&](qsizetype slot, const QList<int> &plan) {
        Data_Scenario *view = views[size_t(slot)].get();
        partsRestoreValues(view, before.at(slot));
        PartRecord &record = records[partOfSlot.at(slot)];
        record.runs.clear();
        record.idleDesign.clear();
        record.idleDesignCheckBelow.clear();
        s_PassCounts.clear();
        for (int r = 0; r < runs; ++r) {
            s_PlannedPasses = plan.value(r);
            s_PartCheckBelow = checkBelow.at(r);
            // Not known to stand unless checked.
            s_PartStationary = false;
            s_PartGrowth.clear();
            runDesign(view, false);
            if (s_PassCounts.size() != r + 1)
                return;
            record.runs.append(
                {s_PartGrowth, s_PassCounts.last(), s_PartStationary, s_IterationLimitReached});
        }
        record.size = parts.at(partOfSlot.at(slot)).size();
    };

    bool exact = true;
    QList<int> counts(runs, 0);
    qint64 takenFromIdle = 0;
    {
        CommandManager::setCommandsOnTheSide(true);
        s_DesigningPart = true;
        if (!toDesign.isEmpty())
            addViews(toDesign);
        for (qsizetype slot = 0; slot < qsizetype(views.size()); ++slot) {
            // A part nobody touched since its design while idle comes out of a natural run as that
            // design left it. Its records hold at least what this run would learn of whether it
            // stands when that design checked below as many passes.
            const PartRecord &record = records.at(partOfSlot.at(slot));
            bool taken = !settling && !record.idleDesign.isEmpty() && record.runs.size() == runs &&
                         record.idleDesignCheckBelow.size() == runs &&
                         record.idleDesign.size() == before.at(slot).size();
            for (int r = 0; r < runs && taken; ++r)
                taken = record.idleDesignCheckBelow.at(r) >= checkBelow.at(r);
            if (!taken) {
                designPart(slot, {});
                continue;
            }
            partsRestoreValues(views[size_t(slot)].get(), record.idleDesign);
            ++takenFromIdle;
        }
        if (settling)
            exact = false;
        // The full run stops at the first pass that enlarges no pipe in any part. Each part's run
        // tells which of its passes enlarged one; beyond its last, a part that stands enlarges
        // nothing, and any other is designed again with more passes (a run's first passes do not
        // depend on how many follow). Then every part takes the full run's passes, but one that
        // stands may stop before.
        const auto redesign = [&](const QList<qsizetype> &which, int r, int passes) {
            QList<qsizetype> unseen;
            for (qsizetype p : which)
                if (slotOfPart.at(p) < 0)
                    unseen.append(p);
            if (!unseen.isEmpty())
                addViews(unseen);
            for (qsizetype p : which) {
                QList<int> plan;
                for (int earlier = 0; earlier < r; ++earlier)
                    plan.append(records.at(p).runs.at(earlier).passes);
                plan.append(passes);
                designPart(slotOfPart.at(p), plan);
                exact = exact && records.at(p).runs.size() == runs;
            }
        };
        for (int r = 0; r < runs && exact; ++r) {
            for (const PartRecord &record : std::as_const(records))
                exact = exact && record.runs.size() == runs;
            int passes = 1;
            // At the pass limit the full run stops whatever grows.
            while (exact && passes < s_MaxNumberOfIterations) {
                bool grows = false;
                int furthest = passes;
                QList<qsizetype> unknown;
                for (qsizetype p = 0; p < records.size(); ++p) {
                    const PartRun &run = records.at(p).runs.at(r);
                    furthest = std::max(furthest, run.passes);
                    if (passes <= run.growth.size())
                        grows = grows || run.growth.at(passes - 1);
                    else if (!run.stationary)
                        unknown.append(p);
                }
                if (!unknown.isEmpty()) {
                    redesign(unknown, r, furthest);
                    continue;
                }
                if (!grows)
                    break;
                ++passes;
            }
            counts[r] = passes;
            const qsizetype taken = passes < s_MaxNumberOfIterations ? passes : s_MaxNumberOfIterations - 1;
            QList<qsizetype> beyond;
            for (qsizetype p = 0; p < records.size() && exact; ++p) {
                const PartRun &run = records.at(p).runs.at(r);
                if (run.growth.size() > taken || (run.growth.size() < taken && !run.stationary))
                    beyond.append(p);
            }
            if (exact && !beyond.isEmpty())
                redesign(beyond, r, passes);
        }
        s_PlannedPasses = 0;
        s_DesigningPart = false;
        CommandManager::setCommandsOnTheSide(false);
    }
    QList<bool> limitReached(runs, false);
    if (exact)
        for (const PartRecord &record : std::as_const(records))
            for (int r = 0; r < runs; ++r)
                limitReached[r] = limitReached.at(r) || record.runs.at(r).limitReached;

    // The designed values, then each part back to where it started.
    QList<QList<quint64>> after;
    after.reserve(qsizetype(views.size()));
    for (const std::unique_ptr<Data_Scenario> &view : views)
        after.append(partsValues(view.get()));
    for (qsizetype slot = 0; slot < qsizetype(views.size()); ++slot)
        partsRestoreValues(views[size_t(slot)].get(), before.at(slot));
    for (const std::unique_ptr<Data_Scenario> &view : views)
        ResultsManager::forgetScenario(view.get());
    if (settling) {
        // A part stands once its design from where it is changes nothing; nothing is written.
        for (qsizetype slot = 0; slot < before.size(); ++slot) {
            PartRecord &record = records[partOfSlot.at(slot)];
            record.settled = record.runs.size() == runs && after.at(slot) == before.at(slot);
            s_PartsFigures.partsSettled += record.settled ? 1 : 0;
            // One that would move is designed at the next edit from where it stands: this design.
            if (!record.settled && record.runs.size() == runs) {
                record.idleDesign = after.at(slot);
                record.idleDesignCheckBelow = checkBelow;
            }
        }
        keepParts(records, scenario, hasDevices, rules, lateralNodes, lateralConduits);
        return true;
    }
    if (!exact) {
        ++s_PartsFigures.partsNotStanding;
        return false;
    }

    // Only the values the design writes may differ, and only on what it designs.
    struct Change
    {
        Data_Component *component;
        PartsField field;
        quint64 bits;
    };
    QList<Change> changes;
    for (qsizetype slot = 0; slot < before.size(); ++slot) {
        const QList<quint64> &start = before.at(slot);
        const QList<quint64> &end = after.at(slot);
        if (start.size() != end.size()) {
            ++s_PartsFigures.partsNotStanding;
            return false;
        }
        bool unexpected = false;
        bool changed = false;
        qsizetype at = 0;
        partsVisitValues(views[size_t(slot)].get(),
                         [&](Data_Component *component, PartsField field, quint64) {
                             const qsizetype i = at++;
                             if (start.at(i) == end.at(i))
                                 return;
                             switch (field) {
                             case PartsField::ConduitUnlockedInvertUS:
                                 unexpected = unexpected || component->toConduit()->isInvertUSLocked();
                                 break;
                             case PartsField::ConduitUnlockedInvertDS:
                                 unexpected = unexpected || component->toConduit()->isInvertDSLocked();
                                 break;
                             case PartsField::ConduitCatalogIndex:
                             case PartsField::NodeInvert:
                             case PartsField::NodeTop:
                             case PartsField::NodeCatalogIndex:
                             case PartsField::StorageAreaBottom:
                             case PartsField::ControlDeviceInvert:
                             case PartsField::ControlDeviceOverflow:
                                 break;
                             default:
                                 unexpected = true;
                             }
                             changed = true;
                             changes.append({component, field, end.at(i)});
                         });
        if (unexpected) {
            ++s_PartsFigures.partsNotStanding;
            return false;
        }
        PartRecord &record = records[partOfSlot.at(slot)];
        record.settled = !changed;
        // It now stands where that design left it.
        record.idleDesign.clear();
        record.idleDesignCheckBelow.clear();
    }

    // The net change in one command, each value checked as its own operation would check it.
    using Designed = CommandManager::Data::DesignedValue;
    QList<Designed> values;
    values.reserve(changes.size());
    for (const Change &change : std::as_const(changes)) {
        const double value = std::bit_cast<double>(change.bits);
        const double index = double(int(qint64(change.bits)));
        const ComponentID id = change.component->id();
        using Field = PartsField;
        switch (change.field) {
        case Field::ConduitCatalogIndex:
            values.append({id, Designed::Field::ConduitCatalogIndex, index});
            break;
        case Field::ConduitUnlockedInvertUS:
            values.append({id, Designed::Field::ConduitInvertUS, value});
            break;
        case Field::ConduitUnlockedInvertDS:
            values.append({id, Designed::Field::ConduitInvertDS, value});
            break;
        case Field::NodeInvert:
            values.append({id, Designed::Field::NodeInvert, value});
            break;
        case Field::NodeTop:
            values.append({id, Designed::Field::NodeTop, value});
            break;
        case Field::NodeCatalogIndex:
            values.append({id, Designed::Field::NodeCatalogIndex, index});
            break;
        case Field::StorageAreaBottom:
            values.append({id, Designed::Field::StorageAreaBottom, value});
            break;
        case Field::ControlDeviceInvert:
            values.append({id, Designed::Field::ControlDeviceInvert, value});
            break;
        case Field::ControlDeviceOverflow:
            values.append({id, Designed::Field::ControlDeviceOverflow, value});
            break;
        default:
            break;
        }
    }
    // Undoing the edit's series returns to the state its start knew; redoing it, to this design's.
    const std::shared_ptr<const AutomatedDesignPartsKnown> knownBefore = partsKnownBefore();
    // Kept before the write, which the design's own listening leaves out.
    keepParts(records, scenario, hasDevices, rules, lateralNodes, lateralConduits);
    const std::shared_ptr<const AutomatedDesignPartsKnown> knownAfter = partsKnownNow();
    s_WritingBack = true;
    CommandManager::disableImplicitLocking();
    CommandManager::Data::designedValues(std::move(values), knownBefore, knownAfter);
    CommandManager::enableImplicitLocking();
    s_WritingBack = false;

    s_PassCounts = counts;
    ++s_PartsFigures.designsByParts;
    s_PartsFigures.partsDesigned += qsizetype(views.size()) - takenFromIdle;
    s_PartsFigures.partsFromIdleDesign += takenFromIdle;
    s_PartsFigures.partsKept += parts.size() - qsizetype(views.size());
    for (int r = 0; r < runs; ++r)
        if (limitReached.at(r))
            PopUpMessageManager::popup(QStringLiteral("Automated Design Warning"),
                                       QStringLiteral("Max number of iterations (") +
                                           QString::number(s_MaxNumberOfIterations) +
                                           QStringLiteral(") exceeded."),
                                       PopUpMessageManager::Warning, __FILE__, __LINE__);
    return true;
}

void AutomatedDesignCalculations::keepParts(const QList<PartRecord> &records, const Data_Scenario *scenario,
                                            bool hasDevices, const Data_LayerRules *rules,
                                            const QList<Data_Component_Node *> &lateralNodes,
                                            const QList<Data_Component_Conduit *> &lateralConduits)
{
    CALL_TRACE_GUARD();
    s_PartRecords = records;
    s_PartsScenario = scenario;
    s_PartsHaveDevices = hasDevices;
    s_PartsLayerRules = rules;
    s_PartsLateralNodes = lateralNodes;
    s_PartsLateralConduits = lateralConduits;
    s_PartsLateralParts = partsOfLateralNodes(lateralNodes);
    s_ReportedSinceDesign.clear();
}

void AutomatedDesignCalculations::runFullDesign(Data_Scenario *scenario, bool afterEdit)
{
    CALL_TRACE_GUARD();
    // A network of one part keeps its record from this run, and an undo or redo of the edit
    // puts back what the design knew where it returns.
    const bool onePart = afterEdit && s_WholeNetworkPartSize >= 0;
    const std::shared_ptr<const AutomatedDesignPartsKnown> knownBefore =
        onePart ? partsKnownBefore() : nullptr;
    // The write-back reports each value it changes, and nothing else in the run does.
    const quint64 reports = s_ReportsHeard;
    dropPartRecords();
    // A part's design that could not stand left its counts.
    s_PassCounts.clear();
    s_HandingOver = afterEdit;
    runWholeDesign(scenario, onePart);
    s_HandingOver = false;
    if (onePart && keepWholeNetwork(scenario, s_ReportsHeard == reports))
        pushPartsKnown(knownBefore);
}

void AutomatedDesignCalculations::runWholeDesign(Data_Scenario *scenario, bool record)
{
    CALL_TRACE_GUARD();
    s_RecordingWholeRuns = record;
    s_PartGrowth.clear();
    s_WholeRuns.clear();
    runDesign(scenario, !scenario->listControlDevices().isEmpty());
    s_RecordingWholeRuns = false;
}

bool AutomatedDesignCalculations::keepWholeNetwork(const Data_Scenario *scenario, bool unchanged)
{
    CALL_TRACE_GUARD();
    const bool hasDevices = !scenario->listControlDevices().isEmpty();
    if (s_WholeNetworkPartSize < 0 || s_WholeRuns.size() != (hasDevices ? 2 : 1))
        return false;
    // Whether another pass would move it is not known: an edit whose new part takes more passes
    // designs it again with them.
    PartRecord record;
    record.runs = s_WholeRuns;
    record.size = s_WholeNetworkPartSize;
    record.settled = unchanged;
    keepParts({record}, scenario, hasDevices, currentLayerRules(), scenario->lateralMapNodes(),
              scenario->lateralMapConduits());
    return true;
}

std::shared_ptr<const AutomatedDesignPartsKnown> AutomatedDesignCalculations::partsKnownBefore()
{
    CALL_TRACE_GUARD();
    return CommandManager::isCommandSeriesInProgress() || CommandManager::isCommandSeriesEnding()
               ? s_PartsKnownAtSeriesStart
               : partsKnownNow();
}

void AutomatedDesignCalculations::pushPartsKnown(std::shared_ptr<const AutomatedDesignPartsKnown> knownBefore)
{
    CALL_TRACE_GUARD();
    s_WritingBack = true;
    CommandManager::Data::designedValues({}, std::move(knownBefore), partsKnownNow());
    s_WritingBack = false;
}

void AutomatedDesignCalculations::settlePartsAfterOpen()
{
    CALL_TRACE_GUARD();
    if (s_SettlingAfterOpenScheduled || !QCoreApplication::instance())
        return;
    s_SettlingAfterOpenScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        s_SettlingAfterOpenScheduled = false;
        // Only where the edits' designs go by parts; an edit since the open has found them.
        if (CommandManager::isAutomaticDesignUpdatingEnabled() && !s_PartsScenario)
            settleParts();
    });
}

void AutomatedDesignCalculations::settleParts()
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = activeProjectScenario();
    if (!scenario || s_WritingBack || CommandManager::isCommandSeriesInProgress() ||
        CommandManager::isCommandSeriesEnding() || DesignVerification::isVerifying())
        return;
    // The pass counts stay those of the last design, which the design check reads.
    const QList<int> passCounts = s_PassCounts;
    s_ListeningForReports = false;
    // Only a network of one part is left to a run of its own.
    if (!designByParts(scenario, true))
        settleWholeNetwork(scenario);
    s_ListeningForReports = true;
    s_PassCounts = passCounts;
}

void AutomatedDesignCalculations::settleWholeNetwork(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // The full run on the side, put back as it found things (the values, and the storage results
    // its reads stored): what it keeps of the drawing serves the first edit's run, whose design
    // check still compares it with a run from nothing.
    const QList<quint64> before = partsValues(scenario);
    const std::shared_ptr<ResultsManager::StoredStorage> storage = ResultsManager::takeStoredStorage();
    // Its commands, carried out on the side, report what they change as a write-back does.
    const quint64 reports = s_ReportsHeard;
    CommandManager::setCommandsOnTheSide(true);
    s_SettlingWholeNetwork = true;
    runWholeDesign(scenario, true);
    s_SettlingWholeNetwork = false;
    CommandManager::setCommandsOnTheSide(false);
    // The first edit that splits the network off finds it standing when this run moved nothing.
    keepWholeNetwork(scenario, s_ReportsHeard == reports);
    partsRestoreValues(scenario, before);
    ResultsManager::restoreStoredStorage(storage);
    ++s_PartsFigures.networksSettledWhole;
}

void AutomatedDesignCalculations::checkPartStationary()
{
    CALL_TRACE_GUARD();
    s_PartStationary = true;
    // The pass reads the conduits' results of the pass before where a conduit takes flow from one
    // evaluated after it (through a control device), so they are part of what must not move.
    const Data_Scenario *part = currentScenario();
    const auto resultValues = [] {
        QList<quint64> values;
        values.reserve(8 * s_ListConduitResults.size());
        for (const Result_Rational_Conduit *result : std::as_const(s_ListConduitResults))
            for (double value : {result->m_CumAxR, result->m_TimeTotal, result->m_CumConstantFlow,
                                 result->m_FlowFull, result->m_FlowActual, result->m_FlowRatio,
                                 result->m_VelocityFull, result->m_VelocityActual})
                values.append(std::bit_cast<quint64>(value));
        return values;
    };
    const QList<quint64> values = partsValues(part);
    const QList<quint64> results = resultValues();
    // What the write-back takes from the pass besides the values.
    const QList<Data_Component_StorageArea *> storageAreas = s_ListStorageAreasWithNewBottoms;
    const QList<double> bottoms = s_ListNewStorageAreaBottoms;
    const QList<Data_Component_ControlDevice *> devices = s_ListControlDevicesWithNewInverts;
    const QList<double> inverts = s_ListNewControlDeviceInverts;
    const auto storageIndexes = s_IndexOfStorageAreaWithNewBottom;
    const auto deviceIndexes = s_IndexOfControlDeviceWithNewInvert;
    s_ConduitSizeChanged = false;
    sizingPass();
    if (!s_ConduitSizeChanged && partsValues(part) == values && resultValues() == results)
        return;
    // The full run leaves the part after this run's last pass when no other part takes more.
    s_PartStationary = false;
    partsRestoreValues(part, values);
    s_ListStorageAreasWithNewBottoms = storageAreas;
    s_ListNewStorageAreaBottoms = bottoms;
    s_ListControlDevicesWithNewInverts = devices;
    s_ListNewControlDeviceInverts = inverts;
    s_IndexOfStorageAreaWithNewBottom = storageIndexes;
    s_IndexOfControlDeviceWithNewInvert = deviceIndexes;
}
