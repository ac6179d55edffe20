#pragma once

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"

#include <QString>

class Data_Component_Node;
class Data_CustomNodeType;
class Data_Scenario;

// What the operations of CommandManager::Data share.
namespace CommandManager::Data {

// The scenario in which the operations find their components: the active project's current one,
// or null without a project.
Data_Scenario *scenario();
// True when setting a designed value also sets its lock: implicit locking is on and the end of a
// series (with the design's write-back) is not running.
bool implicitLockingApplies();
// The custom node type of the node in the active project; null when its index names none (a
// damaged file), so that no caller reads past the list.
const Data_CustomNodeType *customNodeTypeOf(const Data_Component_Node *node);

// Opens the series, pushes the one command that sets the value and closes the series.
template <typename CommandType, typename ComponentKind, typename Value>
void pushInOwnSeries(const QString &title, const ComponentKind *component, const Value &value)
{
    CALL_TRACE_GUARD();
    startCommandSeries(title);
    pushCommand(new CommandType(component, value));
    endCommandSeries();
}

// As pushInOwnSeries; with implicit locking, also sets the value's lock in the same step unless it
// is locked already.
template <typename CommandType, typename ComponentKind, typename Value, typename LockFunction>
void pushInOwnSeriesWithImplicitLock(const QString &title, const ComponentKind *component, const Value &value,
                                     bool alreadyLocked, LockFunction lock)
{
    CALL_TRACE_GUARD();
    startCommandSeries(title);
    pushCommand(new CommandType(component, value));
    if (!alreadyLocked && implicitLockingApplies())
        lock();
    endCommandSeries();
}

} // namespace CommandManager::Data
