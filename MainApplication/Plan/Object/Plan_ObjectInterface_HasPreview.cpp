/*
 * Keeps the one group of plan items that preview a change together. activateAllPreviews starts it
 * at one item, activatePreview spreads it to the items each member names, updateAllPreviews
 * redraws it during a drag, and endAllPreviews empties it by applying or cancelling. The list
 * holds the order and the set answers membership quickly.
 */
#include "Plan_ObjectInterface_HasPreview.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component.h"

QList<Plan_Component *> Plan_ObjectInterface_HasPreview::m_ListOfActivePreviews;
QSet<const Plan_Component *> Plan_ObjectInterface_HasPreview::m_SetOfActivePreviews;

void Plan_ObjectInterface_HasPreview::leavePreviewGroup(const Plan_Component *self)
{
    CALL_TRACE_GUARD();
    // The flag spares a search of the list for an item that is not previewing.
    if (!m_PreviewActive)
        return;
    m_PreviewActive = false;
    m_ListOfActivePreviews.removeAll(self);
    m_SetOfActivePreviews.remove(self);
}

QList<Plan_Component *> Plan_ObjectInterface_HasPreview::listOfComponentsToPropogatePreviewTo()
{
    CALL_TRACE_GUARD();
    return {};
}

void Plan_ObjectInterface_HasPreview::updatePreview()
{
    CALL_TRACE_GUARD();
}

void Plan_ObjectInterface_HasPreview::applyPreview()
{
    CALL_TRACE_GUARD();
}

bool Plan_ObjectInterface_HasPreview::previewIsActive() const
{
    CALL_TRACE_GUARD();
    return m_PreviewActive;
}

void Plan_ObjectInterface_HasPreview::activatePreview()
{
    CALL_TRACE_GUARD();
    // Flag, list and set are filled before the spread below, which is what ends a cycle: if A and
    // B name each other, B finds A in the set and stops.
    m_PreviewActive = true;
    // An unchecked downcast: whatever derives from this interface must be a Plan_Component.
    auto *self = static_cast<Plan_Component *>(this);
    m_ListOfActivePreviews.append(self);
    m_SetOfActivePreviews.insert(self);
    self->showGhost();
    // If A names B and C, and B names D, the group becomes A, B, D, C.
    const QList<Plan_Component *> propagated = listOfComponentsToPropogatePreviewTo();
    for (Plan_Component *item : propagated)
        if (item && !m_SetOfActivePreviews.contains(item))
            item->activatePreview();
}

void Plan_ObjectInterface_HasPreview::activateAllPreviews(Plan_ObjectInterface_HasPreview *item)
{
    CALL_TRACE_GUARD();
    m_ListOfActivePreviews.clear();
    m_SetOfActivePreviews.clear();
    // A null item leaves the group empty.
    if (item)
        item->activatePreview();
}

void Plan_ObjectInterface_HasPreview::updateAllPreviews()
{
    CALL_TRACE_GUARD();
    // Walked by index with the size read each time, so a list that changes during an update leaves
    // no dangling iterator.
    for (qsizetype i = 0; i < m_ListOfActivePreviews.size(); ++i)
        m_ListOfActivePreviews.at(i)->updatePreview();
}

void Plan_ObjectInterface_HasPreview::applyAllPreviews()
{
    CALL_TRACE_GUARD();
    endAllPreviews(true);
}

void Plan_ObjectInterface_HasPreview::cancelAllPreviews()
{
    CALL_TRACE_GUARD();
    endAllPreviews(false);
}

void Plan_ObjectInterface_HasPreview::endAllPreviews(bool apply)
{
    CALL_TRACE_GUARD();
    // Members leave the group one by one, so that a member deleted by an earlier one's last step is
    // taken out by its destructor instead of being reached. Plain calls, not a pointer to a member
    // function: one declared in this interface would run on the interface part of the item.
    while (!m_ListOfActivePreviews.isEmpty()) {
        // The member is out of the list, the set and its flag before its own last step, so if that
        // step deletes it, leavePreviewGroup returns at once.
        Plan_Component *member = m_ListOfActivePreviews.takeFirst();
        m_SetOfActivePreviews.remove(member);
        member->m_PreviewActive = false;
        member->hideGhost();
        if (apply)
            member->applyPreview();
        else
            member->updateFromData();
    }
}

QList<Plan_Component *> Plan_ObjectInterface_HasPreview::listOfActivePreviews()
{
    CALL_TRACE_GUARD();
    // Returned by value, so the caller's list stays as it is when the group changes.
    return m_ListOfActivePreviews;
}

void Plan_ObjectInterface_HasPreview::reset()
{
    CALL_TRACE_GUARD();
    // The flags are cleared while the list still names the members, so each listed item must still
    // be alive here.
    for (Plan_Component *member : std::as_const(m_ListOfActivePreviews))
        member->m_PreviewActive = false;
    m_ListOfActivePreviews.clear();
    m_SetOfActivePreviews.clear();
}
