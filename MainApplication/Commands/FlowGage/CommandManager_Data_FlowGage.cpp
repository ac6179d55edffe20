/*
 * Turns a request to move a flow gage into an undoable command.
 */
#include "Commands/CommandManager_Data.h"
#include "Commands/FlowGage/Command_FlowGage_Position.h"
#include "DataGetter.h"

void CommandManager::Data::FlowGage::position(ComponentID id, const QPointF &position)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_FlowGage *> flowGage = DataGetter::Component::flowGage(id, scenario());
    // An unknown id or an unchanged position pushes nothing; QPointF equality tolerates tiny
    // rounding differences.
    if (!flowGage.hasValue() || flowGage.value()->position() == position)
        return;
    pushInOwnSeries<Command_FlowGage_Position>(QStringLiteral("Move FlowGage"), flowGage.value(), position);
}
