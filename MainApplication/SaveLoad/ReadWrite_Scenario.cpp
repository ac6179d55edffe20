/*
 * Saves and loads one scenario as a fixed sequence: its ID and name, its component sections, its
 * link map and its lateral connections. Both maps are stored as a count followed by pairs of
 * component IDs, and each side of a pair is checked for kind and for membership in the scenario.
 * The components come before the maps that name them. While these parts run, s_Scenario points at
 * the scenario being handled. When writing, the component records and the two maps can be taken
 * over from an earlier save through AutosaveRecords instead of being built again.
 */
#include "SaveLoad/ReadWrite_Scenario.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Scenario.h"
#include "SaveLoad/AutosaveRecords.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "SaveLoad/Reference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>

namespace {

using SaveLoadManager::ReferenceAccept;

// What a link can deliver to: every kind but links, images and labels.
constexpr quint32 k_ScenarioLinkTargetTypes =
    ReferenceAccept::typeBit(ComponentType::Catchment) | ReferenceAccept::typeBit(ComponentType::Conduit) |
    ReferenceAccept::typeBit(ComponentType::ControlDevice) |
    ReferenceAccept::typeBit(ComponentType::FlowGage) | ReferenceAccept::typeBit(ComponentType::FlowInput) |
    ReferenceAccept::typeBit(ComponentType::Node) | ReferenceAccept::typeBit(ComponentType::StorageArea);

// A map entry names two components that exist in the file; both must also be in this scenario, or
// walking the map would reach components the scenario does not show (or that another deletes).
bool scenarioMapEntryWrite(unsigned line, const char *name, Data_Component *component,
                           const Data_Scenario *scenario, ReferenceAccept accept, const char *missingText)
{
    CALL_TRACE_GUARD();
    // inScenario answers from the table of declared objects where it can, which the reference's
    // own check looks up next: one look-up per entry, not two in tables of every component.
    const auto inScenario = [scenario](const Data_Component *c) {
        // Within v0 the two scenarios are the same and the quicker look-up is used; with another
        // scenario the component is looked for in the scenario itself.
        return SaveLoadManager::s_Scenario == scenario ? SaveLoadManager::ComponentReference::inScenario(c)
                                                       : scenario->containsComponent(c);
    };
    // The null test comes first, so neither look-up is asked about a null component.
    if (!component || !inScenario(component)) {
        qDebug().noquote() << QLatin1String(missingText) << QStringLiteral("(not in its scenario)");
        return false;
    }
    // addStrict adds the test of the kind: a link passed where a target is expected is refused,
    // because the target mask has no link bit.
    return SaveLoadManager::Reference::addStrict(line, name, component, accept, missingText);
}

// Takes one ID and returns its component, or null for a failed stream, an unknown ID, a wrong kind
// or a component of another scenario. Callers therefore need a single null test and can treat it
// as the end of the read.
Data_Component *scenarioMapEntryRead(unsigned line, const char *name, const Data_Scenario *scenario,
                                     ReferenceAccept accept, const char *missingText)
{
    CALL_TRACE_GUARD();
    void *object = nullptr;
    if (!SaveLoadManager::Reference::takeStrict(line, name, accept, missingText, &object))
        return nullptr;
    // The cast relies on accept admitting components only; the masks passed in this file are all
    // built with ReferenceAccept::components.
    auto *component = static_cast<Data_Component *>(object);
    if (!scenario->containsComponent(component)) {
        qDebug().noquote() << QLatin1String(missingText) << QStringLiteral("(not in its scenario)");
        return nullptr;
    }
    return component;
}

// Runs the section of each component of the scenario, images excepted. No count is stored here, so
// the reader depends on the scenario's own component list to know how many sections follow. That
// list must be filled before this is called.
bool scenarioComponents(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    s_BufferLogger.addLabel(QStringLiteral("SCENARIO: COMPONENTS"), __LINE__);
    // A template stores no component sections, and the two maps below are written with a count of
    // zero to match.
    if (isWriting() && s_IsSavingTemplate)
        return true;
    // Reused records replace the whole loop, so none of its tests run on this path.
    if (isWriting() && AutosaveRecords::reuses(scenario))
        return AutosaveRecords::writeReused();
    // A copy: components that reading adds (labels of older files) are not visited.
    const QList<Data_Component *> components = scenario->listComponents();
    if (isWriting())
        AutosaveRecords::beginScenario(scenario);
    for (Data_Component *component : components) {
        if (component->isImage())
            continue;
        if (isWriting()) {
            // The same test filters the link map in scenarioLinks; both must leave out the same
            // components, or the map would name one without a section.
            if (ReadWrite::Scenario::isLeftOutAsFlowGage(component))
                continue;
            // When writing, a component's address serves as its ID, so the look-up uses the
            // address as a number; reading looks up the new object instead.
            if (s_PointerRecordList.hasBeenProcessed_CheckOldPointer(
                    quint64(reinterpret_cast<quintptr>(component)))) {
                qDebug().noquote() << QStringLiteral("Component already processed (") +
                                          ReadWrite::Component::typeName(component->componentType()) +
                                          QStringLiteral(": ") + component->name() + QStringLiteral(").");
                continue;
            }
        } else if (s_PointerRecordList.hasBeenProcessed_CheckNewPointer(component)) {
            continue;
        }
        // The start is noted before the section is written, because recordWritten needs it to know
        // where this component's record begins.
        const qsizetype start = AutosaveRecords::recordStart();
        if (!ReadWrite::Component::exec(component))
            return false;
        if (isWriting())
            AutosaveRecords::recordWritten(component, start);
    }
    return true;
}

bool scenarioLinks(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    const ReferenceAccept targets = ReferenceAccept::components(k_ScenarioLinkTargetTypes);
    const ReferenceAccept links = ReferenceAccept::components(ReferenceAccept::typeBit(ComponentType::Link));
    s_BufferLogger.addLabel(QStringLiteral("SCENARIO: LINKS"), __LINE__);
    if (isWriting()) {
        // The kept lists run in parallel: index i holds a target in one and its link in the other,
        // so both are appended to together.
        QList<Data_Component *> keptTargets;
        QList<Data_Component_Link *> keptLinks;
        const QList<Data_Component *> mapTargets =
            s_IsSavingTemplate ? QList<Data_Component *>() : scenario->linkMapTargets();
        const QList<Data_Component_Link *> mapLinks =
            s_IsSavingTemplate ? QList<Data_Component_Link *>() : scenario->linkMapLinks();
        // The entries are checked against the scenario's components.
        const AutosaveRecords::Lists lists =
            AutosaveRecords::Lists().with(scenario->listComponents()).with(mapTargets).with(mapLinks);
        // On success the earlier bytes are already the complete map, count included, so nothing
        // more may be written. The same lists go to spanWritten below, so whatever the entries or
        // their checks depend on belongs in them.
        if (AutosaveRecords::writeReusedSpan(scenario, AutosaveRecords::Span::Links, lists))
            return true;
        const qsizetype start = AutosaveRecords::spanStart();
        if (!s_IsSavingTemplate) {
            for (qsizetype i = 0; i < mapTargets.size(); ++i) {
                // A gauge or a link from one on either side drops the whole pair. Filtering comes
                // before the count is written: of 5 entries with 2 dropped, numLinks is 3 and 6
                // IDs follow.
                if (ReadWrite::Scenario::isLeftOutAsFlowGage(mapTargets.at(i)) ||
                    ReadWrite::Scenario::isLeftOutAsFlowGage(mapLinks.at(i)))
                    continue;
                keptTargets.append(mapTargets.at(i));
                keptLinks.append(mapLinks.at(i));
            }
        }
        Buffer::bufferAdd_quint64(__LINE__, "numLinks", quint64(keptTargets.size()));
        for (qsizetype i = 0; i < keptTargets.size(); ++i) {
            if (!scenarioMapEntryWrite(__LINE__, "m_LinkMapKey_Target[i]", keptTargets.at(i), scenario,
                                       targets, "Downstream component does not exist.") ||
                !scenarioMapEntryWrite(__LINE__, "m_LinkMapValue_Link[i]", keptLinks.at(i), scenario, links,
                                       "Link does not exist."))
                return false;
        }
        // Reached only after every entry was accepted, so a map that failed halfway is not
        // recorded for reuse.
        AutosaveRecords::spanWritten(scenario, AutosaveRecords::Span::Links, lists, start);
        return true;
    }
    quint64 count = 0;
    // An entry is two 8-byte IDs, hence 16 bytes.
    if (!Buffer::bufferTake_count(__LINE__, "numLinks", 16, &count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        Data_Component *target = scenarioMapEntryRead(__LINE__, "oldTarget", scenario, targets,
                                                      "Downstream component does not exist.");
        if (!target)
            return false;
        // The mask admits links alone, which is what makes toLink() below fit. The file holds the
        // target first and the link second, while addLink takes them the other way round.
        Data_Component *link =
            scenarioMapEntryRead(__LINE__, "oldLink", scenario, links, "Link does not exist.");
        if (!link)
            return false;
        // The scenario keeps one entry per target and link; a repeated pair adds nothing.
        scenario->addLink(link->toLink(), target);
    }
    return true;
}

bool scenarioLateralConnections(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    const ReferenceAccept nodes = ReferenceAccept::components(ReferenceAccept::typeBit(ComponentType::Node));
    const ReferenceAccept conduits =
        ReferenceAccept::components(ReferenceAccept::typeBit(ComponentType::Conduit));
    s_BufferLogger.addLabel(QStringLiteral("SCENARIO: LATERAL CONNECTIONS"), __LINE__);
    if (isWriting()) {
        const QList<Data_Component_Node *> lateralNodes =
            s_IsSavingTemplate ? QList<Data_Component_Node *>() : scenario->lateralMapNodes();
        // This list is not emptied for a template. The empty node list alone sets the count and
        // bounds the loop, so the conduits are then not indexed.
        const QList<Data_Component_Conduit *> mainConduits = scenario->lateralMapConduits();
        const AutosaveRecords::Lists lists =
            AutosaveRecords::Lists().with(scenario->listComponents()).with(lateralNodes).with(mainConduits);
        if (AutosaveRecords::writeReusedSpan(scenario, AutosaveRecords::Span::LateralConnections, lists))
            return true;
        const qsizetype start = AutosaveRecords::spanStart();
        Buffer::bufferAdd_quint64(__LINE__, "numLateralConnections", quint64(lateralNodes.size()));
        for (qsizetype i = 0; i < lateralNodes.size(); ++i) {
            if (!scenarioMapEntryWrite(__LINE__, "m_LateralNodeMap_LateralNode[i]", lateralNodes.at(i),
                                       scenario, nodes, "Lateral node does not exist.") ||
                !scenarioMapEntryWrite(__LINE__, "m_LateralNodeMap_MainConduit[i]", mainConduits.at(i),
                                       scenario, conduits, "Main conduit does not exist."))
                return false;
        }
        AutosaveRecords::spanWritten(scenario, AutosaveRecords::Span::LateralConnections, lists, start);
        return true;
    }
    quint64 count = 0;
    if (!Buffer::bufferTake_count(__LINE__, "numLateralConnections", 16, &count))
        return false;
    // Entries are added as they are read, so a refusal at a later entry leaves the earlier
    // connections in the scenario.
    for (quint64 i = 0; i < count; ++i) {
        Data_Component *node =
            scenarioMapEntryRead(__LINE__, "oldLateralNode", scenario, nodes, "Lateral node does not exist.");
        if (!node)
            return false;
        Data_Component *conduit = scenarioMapEntryRead(__LINE__, "oldMainConduit", scenario, conduits,
                                                       "Main conduit does not exist.");
        if (!conduit)
            return false;
        // The masks have settled that the first component is a node and the second a conduit
        // before they are converted.
        scenario->addLateralNodeConnection(node->toNode(), conduit->toConduit());
    }
    return true;
}

} // namespace

bool SaveLoadManager::ReadWrite::Scenario::exec(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Scenario>(__LINE__, scenario, {{0, &v0}});
}

bool SaveLoadManager::ReadWrite::Scenario::v0(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("SCENARIO v0"), __LINE__);
    if (isWriting()) {
        // Reference::strict takes the address of a pointer, so a local copy is passed and the
        // parameter stays as it is.
        Data_Scenario *self = scenario;
        if (!Reference::strict<Data_Scenario>(__LINE__, "scenario", &self, "Scenario does not exist."))
            return false;
        // A template gets a fixed name in place of the one the user gave the scenario.
        Buffer::bufferAdd_QString(__LINE__, "scenario->m_Name",
                                  s_IsSavingTemplate ? QStringLiteral("Scenario #1") : scenario->m_Name);
    } else {
        // Only the presence of the ID is tested: the scenario filled is the one the caller passed.
        Data_Scenario *declared = nullptr;
        if (!Reference::strict<Data_Scenario>(__LINE__, "scenario", &declared, "Scenario does not exist.",
                                              nullptr, "oldScenarioPointer"))
            return false;
        Buffer::bufferTake_QString(__LINE__, "scenario->m_Name", &scenario->m_Name);
    }
    // The components' references stay inside this scenario.
    s_Scenario = scenario;
    // The chain stops at the first part that fails. The stream is tested first because the name
    // was taken without a check of its own. The result is kept in a variable rather than returned,
    // so that s_Scenario is reset after a failure too.
    const bool done = Buffer::streamOk() && scenarioComponents(scenario) &&
                      ComponentReference::labelsNameTheirOwners(scenario) && scenarioLinks(scenario) &&
                      scenarioLateralConnections(scenario);
    s_Scenario = nullptr;
    return done;
}

// The component must not be null: the flow gauge test tolerates null, but the image test that
// follows calls into the component.
bool SaveLoadManager::ReadWrite::Scenario::isWrittenToFile(const Data_Component *component,
                                                           const QSet<const Data_Component *> &projectImages)
{
    CALL_TRACE_GUARD();
    if (isLeftOutAsFlowGage(component))
        return false;
    if (component->isImage() && !projectImages.contains(component)) {
        qDebug().noquote() << QStringLiteral(
                                  "ERROR: An image of a scenario is not in the image manager; it is not "
                                  "saved:")
                           << component->name();
        return false;
    }
    return true;
}

// True for a flow gauge and for a link whose source is one. A link that merely ends at a gauge is
// not matched; scenarioLinks drops such a map entry by testing the target as well. Null gives
// false.
bool SaveLoadManager::ReadWrite::Scenario::isLeftOutAsFlowGage(const Data_Component *component)
{
    CALL_TRACE_GUARD();
    if (!component)
        return false;
    if (component->isFlowGage())
        return true;
    if (!component->isLink())
        return false;
    // The cast holds because isLink() was tested above. A link without a source is kept.
    const Data_Component *source = static_cast<const Data_Component_Link *>(component)->m_Source;
    return source && source->isFlowGage();
}
