/*
 * Tracks the selected components in two static containers: a list that keeps the pick order and a
 * set that answers membership. The two must always hold the same components, so each method that
 * changes one changes the other. Click and box requests turn IDs into pointers, go through append,
 * removeAll or clearSelection, which report to ComponentUpdateTracker, and then refresh the GUI.
 * The path requests hand the list to DataWalker, and the queries turn it back into IDs.
 */
#include "SelectionManager.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Node.h"
#include "DataWalker.h"
#include "GUI/GuiManager.h"

// Raw pointers that this class never deletes; they are dereferenced for IDs and types, so a listed
// component must still exist.
QList<Data_Component *> SelectionManager::m_SelectedComponents;
QSet<const Data_Component *> SelectionManager::m_SelectedSet;

void SelectionManager::append(Data_Component *component)
{
    CALL_TRACE_GUARD();
    // Nulls and repeats stop here, which lets callers pass rawPointer() unchecked and keeps null
    // out of both containers.
    if (!component || m_SelectedSet.contains(component))
        return;
    m_SelectedComponents.append(component);
    m_SelectedSet.insert(component);
    ComponentUpdateTracker::componentSelected(component->id());
}

// Leaves refreshing to the caller, as append does, so a group costs one refresh and not one per
// component.
void SelectionManager::removeAll(const QList<Data_Component *> &components)
{
    CALL_TRACE_GUARD();
    // One pass over the selection, however many leave it.
    QSet<const Data_Component *> leaving;
    // remove() is true only for a member, so strangers, nulls and repeats fall through: with A
    // selected, {A, A, B} reports A once.
    for (Data_Component *component : components)
        if (m_SelectedSet.remove(component)) {
            leaving.insert(component);
            ComponentUpdateTracker::componentUnselected(component->id());
        }
    if (leaving.isEmpty())
        return;
    // The remaining components keep their relative pick order.
    m_SelectedComponents.removeIf(
        [&leaving](const Data_Component *component) { return leaving.contains(component); });
}

void SelectionManager::clearSelection()
{
    CALL_TRACE_GUARD();
    if (m_SelectedComponents.isEmpty())
        return;
    // The copy lets both containers be emptied before the first report, so code called by the
    // tracker already finds an empty selection.
    const QList<Data_Component *> unselected = m_SelectedComponents;
    m_SelectedComponents.clear();
    m_SelectedSet.clear();
    for (const Data_Component *component : unselected)
        ComponentUpdateTracker::componentUnselected(component->id());
    GuiManager::refresh();
}

void SelectionManager::selectComponent_Single_Reset(ComponentID id)
{
    CALL_TRACE_GUARD();
    // Clicking the sole selected component ends here, which spares it an unselect and select
    // report.
    if (m_SelectedComponents.size() == 1 && m_SelectedComponents.first() == id.rawPointer())
        return;
    // With A and B selected, a click on A reports both as unselected and then A as selected. A
    // null pointer leaves the selection empty, since append ignores it.
    clearSelection();
    append(id.rawPointer());
    GuiManager::refresh();
}

void SelectionManager::selectComponent_Single_Toggle(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Component *component = id.rawPointer();
    if (m_SelectedSet.contains(component))
        removeAll({component});
    else
        append(component);
    GuiManager::refresh();
}

void SelectionManager::selectComponents_Group_Reset(const QList<ComponentID> &ids)
{
    CALL_TRACE_GUARD();
    clearSelection();
    for (const ComponentID &id : ids)
        append(id.rawPointer());
    GuiManager::refresh();
}

// Decides for the group as a whole before changing anything. With A and B selected, the group {B,
// C} has a new member, so C is added and B stays; the same group again is wholly selected, so B
// and C leave and A remains.
void SelectionManager::selectComponents_Group_Toggle(const QList<ComponentID> &ids)
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> group;
    group.reserve(ids.size());
    bool anyNew = false;
    for (const ComponentID &id : ids) {
        group.append(id.rawPointer());
        // A null pointer does not count as new, otherwise it could turn a removal into an addition
        // that adds nothing.
        anyNew = anyNew || (id.rawPointer() && !m_SelectedSet.contains(id.rawPointer()));
    }
    // Adds when anything in the group is new; removes only a group that was wholly selected.
    if (anyNew) {
        for (Data_Component *component : std::as_const(group))
            append(component);
    } else {
        removeAll(group);
    }
    GuiManager::refresh();
}

// Extends a selected path to the clicked node. Nothing happens unless the ID is an existing node,
// the selection forms a path, the node is not yet on it and a route is found.
void SelectionManager::selectComponents_ShortestPath(ComponentID id)
{
    CALL_TRACE_GUARD();
    if (!id.isNode() || !id.rawPointer())
        return;
    Maybe<QList<Data_Component *>> path = selectedPath();
    if (!path.hasValue() || path.value().contains(id.rawPointer()))
        return;
    // toNode() relies on the isNode() and null checks above.
    Maybe<QList<Data_Component *>> route =
        DataWalker::getShortestPathBetweenComponents(id.rawPointer()->toNode(), path.value());
    if (!route.hasValue())
        return;
    const QList<Data_Component *> components = route.value();
    QList<ComponentID> ids;
    ids.reserve(components.size());
    for (const Data_Component *component : components)
        ids.append(component->id());
    // The toggle adds the route's unselected components and leaves those already selected, so a
    // component shared with the path does not enter twice as long as the route brings something
    // new.
    selectComponents_Group_Toggle(ids);
}

QList<ComponentID> SelectionManager::currentSelection_All()
{
    CALL_TRACE_GUARD();
    QList<ComponentID> ids;
    ids.reserve(m_SelectedComponents.size());
    for (const Data_Component *component : std::as_const(m_SelectedComponents))
        ids.append(component->id());
    return ids;
}

// Scans the whole selection and keeps the pick order; no match gives an empty list.
QList<ComponentID> SelectionManager::currentSelection_OfType(quint16 type)
{
    CALL_TRACE_GUARD();
    QList<ComponentID> ids;
    for (const Data_Component *component : std::as_const(m_SelectedComponents))
        if (component->componentType() == type)
            ids.append(component->id());
    return ids;
}

// This and the typed queries after it differ only in the code they pass, and each call makes its
// own scan.
QList<ComponentID> SelectionManager::currentSelection_Catchments()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::Catchment);
}

QList<ComponentID> SelectionManager::currentSelection_Conduits()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::Conduit);
}

QList<ComponentID> SelectionManager::currentSelection_ControlDevices()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::ControlDevice);
}

QList<ComponentID> SelectionManager::currentSelection_FlowGages()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::FlowGage);
}

QList<ComponentID> SelectionManager::currentSelection_FlowInputs()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::FlowInput);
}

QList<ComponentID> SelectionManager::currentSelection_Links()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::Link);
}

QList<ComponentID> SelectionManager::currentSelection_Nodes()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::Node);
}

QList<ComponentID> SelectionManager::currentSelection_StorageAreas()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::StorageArea);
}

QList<ComponentID> SelectionManager::currentSelection_Images()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::Image);
}

QList<ComponentID> SelectionManager::currentSelection_NodeLabels()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::NodeLabel);
}

QList<ComponentID> SelectionManager::currentSelection_ConduitLabels()
{
    CALL_TRACE_GUARD();
    return currentSelection_OfType(ComponentType::ConduitLabel);
}

// Works out the chain anew on each call from the current list, so the result is never stale.
Maybe<QList<Data_Component *>> SelectionManager::selectedPath()
{
    CALL_TRACE_GUARD();
    return DataWalker::getValidNodeConduitPathFromGroupOfComponents(m_SelectedComponents);
}

Maybe<QList<ComponentID>> SelectionManager::currentSelection_Path()
{
    CALL_TRACE_GUARD();
    Maybe<QList<Data_Component *>> path = selectedPath();
    if (!path.hasValue())
        return {};
    // One named list supplies both crbegin() and crend(), which must belong to the same container.
    const QList<Data_Component *> components = path.value();
    QList<ComponentID> ids;
    ids.reserve(components.size());
    // Walks backwards: a chain of node 1, conduit, node 2 is returned as node 2, conduit, node 1.
    for (auto component = components.crbegin(); component != components.crend(); ++component)
        ids.append((*component)->id());
    return Maybe<QList<ComponentID>>(ids);
}

// Dereferences no component, whereas clearSelection asks each one for its ID.
void SelectionManager::reset()
{
    CALL_TRACE_GUARD();
    m_SelectedComponents.clear();
    m_SelectedSet.clear();
}
