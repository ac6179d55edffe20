/*
 * Turns edits of a flow input's position and flow into undoable commands, each pushed in its own
 * series. An unknown id is ignored.
 */
#include "Commands/CommandManager_Data.h"
#include "Commands/FlowInput/Command_FlowInput_Flow.h"
#include "Commands/FlowInput/Command_FlowInput_Position.h"
#include "DataGetter.h"

void CommandManager::Data::FlowInput::move(ComponentID id, const QPointF &position)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_FlowInput *> flowInput = DataGetter::Component::flowInput(id, scenario());
    // An unchanged position pushes no command, so the history gains no empty step.
    if (!flowInput.hasValue() || flowInput.value()->position() == position)
        return;
    pushInOwnSeries<Command_FlowInput_Position>(QStringLiteral("Move"), flowInput.value(), position);
}

void CommandManager::Data::FlowInput::flow(ComponentID id, double flow)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_FlowInput *> flowInput = DataGetter::Component::flowInput(id, scenario());
    // The comparison is exact, so even a tiny difference in flow pushes a command.
    if (!flowInput.hasValue() || flowInput.value()->flow() == flow)
        return;
    pushInOwnSeries<Command_FlowInput_Flow>(QStringLiteral("FlowInput flow"), flowInput.value(), flow);
}
