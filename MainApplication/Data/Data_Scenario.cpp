/*
 * Keeps the components of one scenario together with two relations: which links lead to which
 * target, and which lateral nodes join which main conduit. Each relation is stored as a pair of
 * parallel lists, which give the order, and as lookups by key, which give quick answers; every
 * change must keep both in step. Removing a component or a link updates the lookups at once but
 * only notes the list entry, and the next reader of the list sweeps out all noted entries in one
 * pass. Code that reads those lists must therefore call the matching drop method first. The lists
 * by kind are a cache, rebuilt on demand after an addition or a removal.
 */
#include "Data_Scenario.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ScenarioManager.h"
#include "Maybe.h"
#include "ProgramManager.h"

#include <QDebug>
#include <QSet>
#include <QUndoStack>

namespace {

// Used both to build names and to recognise them. Its single '#' is what takenScenarioNumbers
// splits at.
const QString k_ScenarioPrefix = QStringLiteral("Scenario #");

// The numbers N of the names "Scenario #N" that the active project's scenarios hold.
QSet<int> takenScenarioNumbers()
{
    CALL_TRACE_GUARD();
    QSet<int> taken;
    Data_Project *project = ProgramManager::activeProject();
    // Without an active project no number counts as taken, so a scenario made then is called
    // "Scenario #1".
    if (!project)
        return taken;
    for (const Data_Scenario *scenario : project->scenarioManager()->listScenarios()) {
        if (!scenario->m_Name.startsWith(k_ScenarioPrefix))
            continue;
        // "Scenario #3" splits into "Scenario " and "3". A name with another '#', such as
        // "Scenario #3#1", gives three parts and blocks no number.
        const QStringList parts = scenario->m_Name.split(QLatin1Char('#'), Qt::KeepEmptyParts);
        if (parts.size() != 2)
            continue;
        bool converted = false;
        const int number = parts.at(1).toInt(&converted, 10);
        // "Scenario #3b" does not convert and is passed over, while "Scenario #07" counts as 7.
        if (converted)
            taken.insert(number);
    }
    return taken;
}

// A node is named after its custom node type; a type index outside the project's list (a damaged
// file) gives no prefix.
Maybe<QString> nodeNamePrefix(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    const qint32 index = node->customNodeTypeIndex();
    // The range has to be tested before at(), which requires a valid index.
    if (!project || index < 0 || index >= project->catalogManager()->m_ListCustomNodeTypes.size())
        return Maybe<QString>();
    return project->catalogManager()->m_ListCustomNodeTypes.at(index).shortName() + QLatin1Char('.');
}

} // namespace

Data_Scenario::Data_Scenario() : m_UndoStack(CALL_TRACE_INIT(new QUndoStack()))
{
    // Takes the lowest free number: with 1, 2 and 4 taken the new scenario becomes "Scenario #3".
    // When 1 to 99 are all taken the name stays empty.
    const QSet<int> taken = takenScenarioNumbers();
    for (int number = 1; number <= 99; ++number)
        if (!taken.contains(number)) {
            m_Name = k_ScenarioPrefix + QString::number(number);
            break;
        }
}

// Makes a part for splitIntoParts. It repeats the given name instead of looking for a free one,
// and because it does not own its components its destructor leaves them alone.
Data_Scenario::Data_Scenario(PartTag, const QString &name)
    : m_Name(CALL_TRACE_INIT(name)), m_UndoStack(new QUndoStack()), m_OwnsComponents(false)
{
}

// Spreads this scenario over several, one for each list in parts. The parts share the component
// pointers with this scenario, so they must not be used once it has deleted its components. partOf
// gives the index of the part a component belongs to, or a negative number for none.
std::vector<std::unique_ptr<Data_Scenario>>
Data_Scenario::splitIntoParts(const QList<QList<Data_Component *>> &parts,
                              const std::function<qsizetype(const Data_Component *)> &partOf) const
{
    CALL_TRACE_GUARD();
    std::vector<std::unique_ptr<Data_Scenario>> scenarios;
    scenarios.reserve(size_t(parts.size()));
    for (const QList<Data_Component *> &components : parts) {
        scenarios.push_back(std::unique_ptr<Data_Scenario>(new Data_Scenario(PartTag(), m_Name)));
        Data_Scenario *part = scenarios.back().get();
        part->m_ListComponents.reserve(components.size());
        part->m_ComponentCount.reserve(components.size());
        for (Data_Component *component : components)
            part->addComponent(component);
    }
    // One pass over each map keeps its order in every part.
    dropRemovedLinks();
    // A link goes to the part of its target, wherever the link component itself is listed. Removed
    // pairs have just been dropped and cannot come back in a part.
    for (qsizetype i = 0; i < m_LinkMapKey_Target.size(); ++i) {
        const qsizetype at = partOf(m_LinkMapKey_Target.at(i));
        // A negative index leaves the pair out. Any other index must be below the number of parts,
        // because the access is not checked.
        if (at >= 0)
            scenarios[size_t(at)]->addLink(m_LinkMapValue_Link.at(i), m_LinkMapKey_Target.at(i));
    }
    // Lateral connections leave their lists as soon as they are removed, so no drop is needed
    // before this pass. The lateral node decides the part, not the main conduit.
    for (qsizetype i = 0; i < m_LateralNodeMap_LateralNode.size(); ++i) {
        const qsizetype at = partOf(m_LateralNodeMap_LateralNode.at(i));
        if (at >= 0)
            scenarios[size_t(at)]->addLateralNodeConnection(m_LateralNodeMap_LateralNode.at(i),
                                                            m_LateralNodeMap_MainConduit.at(i));
    }
    return scenarios;
}

Data_Scenario::~Data_Scenario()
{
    CALL_TRACE_GUARD();
    // A part has nothing but its undo stack to delete.
    if (!m_OwnsComponents) {
        delete m_UndoStack;
        return;
    }
    // Components already handed back to their callers are not ours to delete.
    dropRemovedComponents();
    // A component listed twice is deleted once.
    for (Data_Component *component : std::as_const(m_ListComponents))
        if (m_ComponentCount.remove(component) && !component->isImage())
            delete component;

    // Commands that hold components of this scenario leave them alone in state 4.
    if (ProgramManager::programState() == ProgramState::ProjectOpen) {
        // The state is changed for this one deletion and put back right after it, so the rest of
        // the program goes on with an open project.
        ProgramManager::setProgramState(ProgramState::ClearingUndo);
        delete m_UndoStack;
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
    } else {
        // In any other state the value set by the rest of the program is left as it is.
        delete m_UndoStack;
    }
}

QString Data_Scenario::name() const
{
    CALL_TRACE_GUARD();
    return m_Name;
}

// Const for the caller, although it may sweep the stored list first; the order of the remaining
// components does not change.
const QList<Data_Component *> Data_Scenario::listComponents() const
{
    CALL_TRACE_GUARD();
    dropRemovedComponents();
    return m_ListComponents;
}

void Data_Scenario::addComponent(Data_Component *component)
{
    CALL_TRACE_GUARD();
    m_ListComponents.append(component);
    // The cached lists by kind no longer match; the next list call rebuilds them.
    m_KindListsKnown = false;
    // A new component starts from 0 and becomes 1. The same component may be added again, and the
    // count then tells how many of its entries are still valid.
    ++m_ComponentCount[component];
    if (component->isControlDevice())
        m_ControlDevices.insert(component->toControlDevice());
}

// Takes out one entry of the component and does not delete the component. The list itself is swept
// later, so removing many components costs one pass and not one pass each.
void Data_Scenario::removeComponent(Data_Component *component)
{
    CALL_TRACE_GUARD();
    // Unknown or already fully removed components are ignored, so the number of noted drops cannot
    // exceed the entries in the list.
    const auto count = m_ComponentCount.find(component);
    if (count == m_ComponentCount.end())
        return;
    m_KindListsKnown = false;
    ++m_ComponentsToDrop[component];
    // A component listed twice and removed once goes from 2 to 1 and is still contained; it leaves
    // the lookups with its last entry.
    if (--count.value() == 0) {
        m_ComponentCount.erase(count);
        if (component->isControlDevice())
            m_ControlDevices.remove(component->toControlDevice());
    }
}

void Data_Scenario::dropRemovedComponents() const
{
    CALL_TRACE_GUARD();
    if (m_ComponentsToDrop.isEmpty())
        return;
    // A component removed and added again leaves from its old place and stays at the end.
    m_ListComponents.removeIf([this](Data_Component *component) {
        // Only the pointer is compared, since the removed component may have been deleted in the
        // meantime. For the list a, b, a with one drop noted for a, the first a goes and b, a
        // remain.
        const auto toDrop = m_ComponentsToDrop.find(component);
        if (toDrop == m_ComponentsToDrop.end())
            return false;
        // Erasing a finished entry keeps the later entries of the same component and leaves the
        // map empty after the pass, which the early return relies on.
        if (--toDrop.value() == 0)
            m_ComponentsToDrop.erase(toDrop);
        return true;
    });
}

void Data_Scenario::fillKindLists() const
{
    CALL_TRACE_GUARD();
    if (m_KindListsKnown)
        return;
    // Must come before the loop: a removed component may no longer exist, and the loop calls a
    // method on every entry.
    dropRemovedComponents();
    KindLists lists;
    for (Data_Component *component : std::as_const(m_ListComponents)) {
        switch (component->componentType()) {
        case ComponentType::Catchment:
            lists.catchments.append(component->toCatchment());
            break;
        case ComponentType::Conduit:
            lists.conduits.append(component->toConduit());
            break;
        case ComponentType::ControlDevice:
            lists.controlDevices.append(component->toControlDevice());
            break;
        case ComponentType::FlowGage:
            lists.flowGages.append(component->toFlowGage());
            break;
        case ComponentType::FlowInput:
            lists.flowInputs.append(component->toFlowInput());
            break;
        case ComponentType::Image:
            lists.images.append(component->toImage());
            break;
        case ComponentType::Link:
            lists.links.append(component->toLink());
            break;
        case ComponentType::Node:
            lists.nodes.append(component->toNode());
            break;
        case ComponentType::StorageArea:
            lists.storageAreas.append(component->toStorageArea());
            break;
        // A component of another kind stays in the full list but appears in none of the lists by
        // kind.
        default:
            break;
        }
    }
    // The new lists replace the old ones as a whole, so nothing from before the last change is
    // left over.
    m_KindLists = std::move(lists);
    m_KindListsKnown = true;
}

// Answers from the counts, which are current even while list entries still wait to be dropped. The
// pointer is not followed.
bool Data_Scenario::containsComponent(const Data_Component *component) const
{
    CALL_TRACE_GUARD();
    return m_ComponentCount.contains(component);
}

// Like the other lists by kind, this is returned by value: a caller can go through it while
// components are added or removed, but must not expect to see those changes in it.
const QList<Data_Component_Catchment *> Data_Scenario::listCatchments() const
{
    CALL_TRACE_GUARD();
    fillKindLists();
    return m_KindLists.catchments;
}

const QList<Data_Component_Conduit *> Data_Scenario::listConduits() const
{
    CALL_TRACE_GUARD();
    fillKindLists();
    return m_KindLists.conduits;
}

const QList<Data_Component_ControlDevice *> Data_Scenario::listControlDevices() const
{
    CALL_TRACE_GUARD();
    fillKindLists();
    return m_KindLists.controlDevices;
}

// Goes through the set of control devices that addComponent and removeComponent keep current, so
// the lists by kind need not be rebuilt. Each device is asked for its conduit at the time of the
// call, so one attached elsewhere since then is found under its new conduit.
QList<Data_Component_ControlDevice *>
Data_Scenario::listControlDevicesAttachedTo(const Data_Component_Conduit *conduit) const
{
    CALL_TRACE_GUARD();
    QList<Data_Component_ControlDevice *> list;
    for (Data_Component_ControlDevice *device : m_ControlDevices)
        if (device->attachedToConduit() == conduit)
            list.append(device);
    return list;
}

const QList<Data_Component_FlowGage *> Data_Scenario::listFlowGages() const
{
    CALL_TRACE_GUARD();
    fillKindLists();
    return m_KindLists.flowGages;
}

const QList<Data_Component_FlowInput *> Data_Scenario::listFlowInputs() const
{
    CALL_TRACE_GUARD();
    fillKindLists();
    return m_KindLists.flowInputs;
}

const QList<Data_Component_Image *> Data_Scenario::listImages() const
{
    CALL_TRACE_GUARD();
    fillKindLists();
    return m_KindLists.images;
}

const QList<Data_Component_Link *> Data_Scenario::listLinks() const
{
    CALL_TRACE_GUARD();
    fillKindLists();
    return m_KindLists.links;
}

const QList<Data_Component_Node *> Data_Scenario::listNodes() const
{
    CALL_TRACE_GUARD();
    fillKindLists();
    return m_KindLists.nodes;
}

const QList<Data_Component_StorageArea *> Data_Scenario::listStorageAreas() const
{
    CALL_TRACE_GUARD();
    fillKindLists();
    return m_KindLists.storageAreas;
}

// Only suggests a name and does not assign it. The kind decides the prefix, and the lowest number
// not used with it by another component of that kind completes the name. An unknown kind, or a
// node without a valid custom type, gives an empty string that the caller has to expect.
QString Data_Scenario::getFirstAvailableNameForComponent(Data_Component *component) const
{
    CALL_TRACE_GUARD();
    QString prefix;
    switch (component->componentType()) {
    case ComponentType::Catchment:
        prefix = QStringLiteral("SUB.");
        break;
    case ComponentType::Conduit:
        prefix = QStringLiteral("CON.");
        break;
    case ComponentType::ControlDevice:
        prefix = QStringLiteral("Control Device #");
        break;
    case ComponentType::FlowGage:
        prefix = QStringLiteral("Flow Gage #");
        break;
    case ComponentType::FlowInput:
        prefix = QStringLiteral("Constant Flow #");
        break;
    case ComponentType::Image:
        prefix = QStringLiteral("Image #");
        break;
    case ComponentType::Link:
        prefix = QStringLiteral("LINK.");
        break;
    case ComponentType::Node: {
        Maybe<QString> nodePrefix = nodeNamePrefix(component->toNode());
        if (!nodePrefix.hasValue()) {
            qDebug() << "Error: Invalid custom node type" << component->toNode()->customNodeTypeIndex();
            return QString();
        }
        prefix = nodePrefix.value();
        break;
    }
    case ComponentType::StorageArea:
        prefix = QStringLiteral("Storage Area #");
        break;
    default:
        qDebug() << "Error: Invalid component type";
        return QString();
    }

    QSet<QString> taken;
    // Names of removed components become free again, and their pointers must be gone before the
    // loop asks for names.
    dropRemovedComponents();
    // The component itself is left out, so it can be given its present name again. With CON.1 and
    // CON.3 on other conduits the result is CON.2.
    for (const Data_Component *other : m_ListComponents)
        if (other != component && other->componentType() == component->componentType())
            taken.insert(other->name());
    // Ends at the latest one number after the count of taken names, as they cannot block more
    // numbers than there are names.
    for (qint64 number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!taken.contains(name))
            return name;
    }
}

void Data_Scenario::addLink(Data_Component_Link *link, Data_Component *target)
{
    CALL_TRACE_GUARD();
    // Creates the entry for a new target. It gets its first link below, so no empty list stays
    // behind.
    QList<Data_Component_Link *> &links = m_LinksByTarget[target];
    // The same pair is stored once; the same link may still lead to several targets.
    if (links.contains(link))
        return;
    links.append(link);
    // Both lists grow together: the entries at one index form a pair.
    m_LinkMapKey_Target.append(target);
    m_LinkMapValue_Link.append(link);
}

void Data_Scenario::removeLink(Data_Component_Link *link, Data_Component *target)
{
    CALL_TRACE_GUARD();
    const auto links = m_LinksByTarget.find(target);
    // A pair that is not stored changes nothing, so every drop noted below has a matching entry in
    // the lists.
    if (links == m_LinksByTarget.end() || !links.value().removeOne(link))
        return;
    // Targets without links leave the lookup.
    if (links.value().isEmpty())
        m_LinksByTarget.erase(links);
    ++m_LinksToDrop[qMakePair(target, link)];
}

void Data_Scenario::dropRemovedLinks() const
{
    CALL_TRACE_GUARD();
    if (m_LinksToDrop.isEmpty())
        return;
    // Moves the surviving pairs forward in place. For three pairs with the second removed, the
    // third moves from index 2 to 1 and both lists shrink to two. The write position never passes
    // the read position, so no unread pair is overwritten.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_LinkMapKey_Target.size(); ++i) {
        const auto toDrop =
            m_LinksToDrop.find(qMakePair(m_LinkMapKey_Target.at(i), m_LinkMapValue_Link.at(i)));
        if (toDrop != m_LinksToDrop.end()) {
            // Each noted drop takes out one entry, the earliest. A pair removed and added again
            // therefore keeps its newer place.
            if (--toDrop.value() == 0)
                m_LinksToDrop.erase(toDrop);
            continue;
        }
        m_LinkMapKey_Target[kept] = m_LinkMapKey_Target.at(i);
        m_LinkMapValue_Link[kept] = m_LinkMapValue_Link.at(i);
        ++kept;
    }
    m_LinkMapKey_Target.resize(kept);
    m_LinkMapValue_Link.resize(kept);
}

// The pair moves to the end of the map. The link is added to the new target even if it was not
// stored under the old one.
void Data_Scenario::reassignLinkTarget(Data_Component_Link *link, Data_Component *oldTarget,
                                       Data_Component *newTarget)
{
    CALL_TRACE_GUARD();
    removeLink(link, oldTarget);
    addLink(link, newTarget);
}

// Links in the order they were added, or an empty list for a target without any.
QList<Data_Component_Link *> Data_Scenario::getUpstreamLinks(const Data_Component *target) const
{
    CALL_TRACE_GUARD();
    return m_LinksByTarget.value(target);
}

// Belongs with linkMapLinks: the same index in both gives one pair, as long as nothing is added or
// removed between the two calls.
QList<Data_Component *> Data_Scenario::linkMapTargets() const
{
    CALL_TRACE_GUARD();
    dropRemovedLinks();
    return m_LinkMapKey_Target;
}

QList<Data_Component_Link *> Data_Scenario::linkMapLinks() const
{
    CALL_TRACE_GUARD();
    dropRemovedLinks();
    return m_LinkMapValue_Link;
}

// Unlike addLink this does not look for duplicates, so one node may hold several connections, even
// to the same conduit. Four containers are updated together, and removalLateralNodeConnection
// depends on their agreeing.
void Data_Scenario::addLateralNodeConnection(Data_Component_Node *lateralNode,
                                             Data_Component_Conduit *mainConduit)
{
    CALL_TRACE_GUARD();
    m_LateralNodeMap_LateralNode.append(lateralNode);
    m_LateralNodeMap_MainConduit.append(mainConduit);
    m_ConduitsByLateralNode[lateralNode].append(mainConduit);
    m_LateralNodesByConduit[mainConduit].append(lateralNode);
}

// Takes away one connection, the oldest of the node; a node with two needs two calls.
void Data_Scenario::removalLateralNodeConnection(Data_Component_Node *lateralNode)
{
    CALL_TRACE_GUARD();
    const auto conduits = m_ConduitsByLateralNode.find(lateralNode);
    if (conduits == m_ConduitsByLateralNode.end())
        return;
    // The first entry of the node is also the first entry of its conduit that names the node.
    Data_Component_Conduit *mainConduit = conduits.value().takeFirst();
    if (conduits.value().isEmpty())
        m_ConduitsByLateralNode.erase(conduits);
    // Found without a test, because each connection is entered under its node and its conduit at
    // the same time.
    const auto nodes = m_LateralNodesByConduit.find(mainConduit);
    nodes.value().removeOne(lateralNode);
    if (nodes.value().isEmpty())
        m_LateralNodesByConduit.erase(nodes);
    // The first index of the node belongs to the conduit taken above, as all containers keep the
    // order of addition. Both lists must lose the same index or the later pairs would be mixed up.
    const qsizetype at = m_LateralNodeMap_LateralNode.indexOf(lateralNode);
    m_LateralNodeMap_LateralNode.removeAt(at);
    m_LateralNodeMap_MainConduit.removeAt(at);
}

// With several connections the oldest one counts; without any the result is null. An entry in the
// lookup holds at least one conduit, so first() needs no further test.
Data_Component_Conduit *Data_Scenario::getMainConduitFromLateralNode(Data_Component_Node *lateralNode) const
{
    CALL_TRACE_GUARD();
    const auto conduits = m_ConduitsByLateralNode.constFind(lateralNode);
    return conduits == m_ConduitsByLateralNode.constEnd() ? nullptr : conduits.value().first();
}

QList<Data_Component_Node *>
Data_Scenario::getLateralNodesFromMainConduit(Data_Component_Conduit *mainConduit) const
{
    CALL_TRACE_GUARD();
    return m_LateralNodesByConduit.value(mainConduit);
}

// Pairs by index with lateralMapConduits; a node with two connections appears twice.
QList<Data_Component_Node *> Data_Scenario::lateralMapNodes() const
{
    CALL_TRACE_GUARD();
    return m_LateralNodeMap_LateralNode;
}

QList<Data_Component_Conduit *> Data_Scenario::lateralMapConduits() const
{
    CALL_TRACE_GUARD();
    return m_LateralNodeMap_MainConduit;
}
