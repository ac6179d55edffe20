/*
 * Collects which components were added, removed, updated or selected between two resets, and tells
 * listeners at once of the first three kinds of change. An addition or removal takes the component
 * out of the updated list and keeps it out until reset, so it is not reported as a mere update as
 * well. An update spreads to attached nodes and conduits, but listeners hear only of the component
 * that was reported. All state is shared by the whole program; reset clears the records and the
 * muting and keeps the listeners.
 */
#include "ComponentUpdateTracker.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"

#include <QHash>
#include <QSet>

namespace {

// Membership is answered by the sets and the index beside the lists, so recording stays constant
// time however many components a refresh collects. An update taken out again leaves an invalid
// placeholder in its slot; the getter skips placeholders, which keeps the recorded order.
QList<ComponentID> s_Added;
QSet<const Data_Component *> s_AddedSet;
QList<ComponentID> s_Removed;
QSet<const Data_Component *> s_RemovedSet;
QList<ComponentID> s_Updated;
// Maps each live update to its index in s_Updated, so any change to that list's order or length
// must be matched here.
QHash<const Data_Component *, qsizetype> s_UpdatedSlot;
qsizetype s_UpdatedPlaceholders = 0;
QList<ComponentID> s_NewlySelected;
QList<ComponentID> s_NewlyUnselected;
bool s_SelectionHasChanged = false;
QList<ComponentUpdateTracker::Listener> s_Listeners;
bool s_UpdatesMuted = false;

void tellListener(const ComponentID &id, ComponentUpdateTracker::Change change)
{
    CALL_TRACE_GUARD();
    if (id.isValid())
        for (ComponentUpdateTracker::Listener listener : std::as_const(s_Listeners))
            listener(id.rawPointer(), change);
}

// Rebuilds the list without placeholders, in the same order. For A, placeholder, C the slot of C
// moves from 2 to 1; without that correction a later removal would blank the wrong entry.
void compactUpdated()
{
    CALL_TRACE_GUARD();
    QList<ComponentID> live;
    live.reserve(s_Updated.size() - s_UpdatedPlaceholders);
    for (const ComponentID &id : std::as_const(s_Updated))
        if (id.isValid()) {
            s_UpdatedSlot[id.rawPointer()] = live.size();
            live.append(id);
        }
    s_Updated = live;
    s_UpdatedPlaceholders = 0;
}

void takeOutOfUpdated(const Data_Component *component)
{
    CALL_TRACE_GUARD();
    const auto slot = s_UpdatedSlot.constFind(component);
    if (slot == s_UpdatedSlot.constEnd())
        return;
    // The slot index is read before the erase, which invalidates the iterator.
    s_Updated[slot.value()] = ComponentID::INVALID_ID;
    s_UpdatedSlot.erase(slot);
    ++s_UpdatedPlaceholders;
    // Waiting until more than half of a sizeable list is placeholders spreads the cost of
    // rebuilding over many removals. With 65 placeholders, a list of 129 entries is compacted and
    // one of 130 is not.
    if (s_UpdatedPlaceholders > 64 && s_UpdatedPlaceholders * 2 > s_Updated.size())
        compactUpdated();
}

} // namespace

void ComponentUpdateTracker::addListener(Listener listener)
{
    CALL_TRACE_GUARD();
    // A listener registered twice is still called once per change.
    if (listener && !s_Listeners.contains(listener))
        s_Listeners.append(listener);
}

void ComponentUpdateTracker::componentAdded(ComponentID id)
{
    CALL_TRACE_GUARD();
    // Listeners run before the change is recorded, so a getter called from one does not show it
    // yet.
    tellListener(id, Change::Added);
    if (!id.isValid())
        return;
    s_Added.append(id);
    s_AddedSet.insert(id.rawPointer());
    takeOutOfUpdated(id.rawPointer());
}

void ComponentUpdateTracker::componentRemoved(ComponentID id)
{
    CALL_TRACE_GUARD();
    tellListener(id, Change::Removed);
    if (!id.isValid())
        return;
    // A repeated removal is recorded once, although listeners are told each time. A component
    // added earlier stays in the added list too, so it can appear in both.
    if (!s_RemovedSet.contains(id.rawPointer())) {
        s_Removed.append(id);
        s_RemovedSet.insert(id.rawPointer());
    }
    takeOutOfUpdated(id.rawPointer());
}

void ComponentUpdateTracker::setUpdatesMuted(bool muted)
{
    CALL_TRACE_GUARD();
    s_UpdatesMuted = muted;
}

void ComponentUpdateTracker::componentUpdated(ComponentID id)
{
    CALL_TRACE_GUARD();
    // Muting silences the listeners as well as the record, but only for updates; additions,
    // removals and selection changes still go through.
    if (s_UpdatesMuted)
        return;
    tellListener(id, Change::Updated);
    // The marking spreads depth first along node-conduit attachments. An explicit stack keeps the
    // order of the recursive rule (each ID is tested when its turn comes, after the whole branch
    // before it) without running out of call stack on long chains.
    QList<ComponentID> pending;
    pending.append(id);
    while (!pending.isEmpty()) {
        const ComponentID next = pending.takeLast();
        if (!next.isValid())
            continue;
        Data_Component *component = next.rawPointer();
        // A component already recorded in one of the three ways ends the spread at that point.
        // This also makes the walk finish on networks with loops, since a component is entered in
        // s_UpdatedSlot before its neighbours are queued.
        if (s_UpdatedSlot.contains(component) || s_AddedSet.contains(component) ||
            s_RemovedSet.contains(component))
            continue;
        s_UpdatedSlot.insert(component, s_Updated.size());
        s_Updated.append(next);
        if (next.isNode()) {
            const QVarLengthArray<Data_Component_Conduit *, 8> conduits = component->toNode()->attachedConduits();
            // Conduits are queued last to first because the stack hands out its newest entry: of
            // conduits 0, 1 and 2, number 0 and its whole branch come first.
            for (qsizetype i = conduits.size() - 1; i >= 0; --i)
                pending.append(conduits.at(i)->id());
        } else if (next.isConduit()) {
            const Data_Component_Conduit *conduit = component->toConduit();
            // Queued first, the downstream node is visited after the upstream node and everything
            // reached from it.
            if (conduit->nodeDS())
                pending.append(conduit->nodeDS()->id());
            if (conduit->nodeUS())
                pending.append(conduit->nodeUS()->id());
        }
    }
}

void ComponentUpdateTracker::componentSelected(ComponentID id)
{
    CALL_TRACE_GUARD();
    s_NewlySelected.append(id);
    // The flag records that something happened, not a net difference: selecting a component and
    // then unselecting it leaves the flag set and the component in both lists.
    s_SelectionHasChanged = true;
}

void ComponentUpdateTracker::componentUnselected(ComponentID id)
{
    CALL_TRACE_GUARD();
    s_NewlyUnselected.append(id);
    s_SelectionHasChanged = true;
}

void ComponentUpdateTracker::reset()
{
    CALL_TRACE_GUARD();
    s_UpdatesMuted = false;
    s_Added.clear();
    s_AddedSet.clear();
    s_Removed.clear();
    s_RemovedSet.clear();
    s_Updated.clear();
    s_UpdatedSlot.clear();
    s_UpdatedPlaceholders = 0;
    s_NewlySelected.clear();
    s_NewlyUnselected.clear();
    s_SelectionHasChanged = false;
}

QList<ComponentID> ComponentUpdateTracker::getAddedComponents()
{
    CALL_TRACE_GUARD();
    return s_Added;
}

QList<ComponentID> ComponentUpdateTracker::getRemovedComponents()
{
    CALL_TRACE_GUARD();
    return s_Removed;
}

QList<ComponentID> ComponentUpdateTracker::getUpdatedComponents()
{
    CALL_TRACE_GUARD();
    // Compacting first means that callers get no invalid IDs from entries that were taken out
    // again.
    if (s_UpdatedPlaceholders > 0)
        compactUpdated();
    return s_Updated;
}

QList<ComponentID> ComponentUpdateTracker::getNewlySelectedComponents()
{
    CALL_TRACE_GUARD();
    return s_NewlySelected;
}

QList<ComponentID> ComponentUpdateTracker::getNewlyUnselectedComponents()
{
    CALL_TRACE_GUARD();
    return s_NewlyUnselected;
}

bool ComponentUpdateTracker::selectionHasChanged()
{
    CALL_TRACE_GUARD();
    return s_SelectionHasChanged;
}
