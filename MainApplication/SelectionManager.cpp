#include "SelectionManager.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "GUI/GuiManager.h"

#include <QSet>

namespace {
QList<ComponentID> s_Selection;
QSet<quint64> s_SelectedSet;
} // namespace

void SelectionManager::selectComponent(ComponentID id)
{
    CALL_TRACE_GUARD();
    if (s_SelectedSet.contains(id.pointer()))
        return;
    s_Selection.append(id);
    s_SelectedSet.insert(id.pointer());
    ComponentUpdateTracker::componentSelected(id);
}

QList<ComponentID> SelectionManager::listSelectedComponents()
{
    CALL_TRACE_GUARD();
    return s_Selection;
}

void SelectionManager::clearSelection()
{
    CALL_TRACE_GUARD();
    const QList<ComponentID> dropped = s_Selection;
    s_Selection.clear();
    s_SelectedSet.clear();
    for (const ComponentID &id : dropped)
        ComponentUpdateTracker::componentUnselected(id);
    GuiManager::refresh();
}

void SelectionManager::reset()
{
    CALL_TRACE_GUARD();
    s_Selection.clear();
    s_SelectedSet.clear();
}
